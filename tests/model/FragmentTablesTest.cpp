/*
 * Checks the constant lookup tables against independent copies of their contents: body colours
 * against rows read from pal.txt, and the kind, gut and solid-eater tables against key sets
 * written out here. The set-based tests walk SPECIES_ORDER, so a table key outside that list shows
 * up only through a size check or a direct probe.
 */
#include "model/FragmentTables.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/model/TableFile.h"

namespace velm {
namespace {

TEST(FragmentTables, BodyColoursAsListed) {
  const auto rows = test::readTable("pal.txt");
  // Equal sizes plus a hit for each row leave no room for an extra key, provided the file repeats
  // none. Each row needs four cells: the key and three numbers.
  ASSERT_EQ(rows.size(), PAL.size());
  for (const auto& r : rows) {
    const Rgb* c = PAL.find(r[0]);
    ASSERT_NE(c, nullptr) << r[0];
    EXPECT_EQ(*c, (Rgb{std::stod(r[1]), std::stod(r[2]), std::stod(r[3])})) << r[0];
  }
  EXPECT_EQ(PAL.find("tardigrade"), nullptr);
  EXPECT_EQ(PAL.findOr("tardigrade", PAL_DEFAULT), (Rgb{210, 225, 235}));
  EXPECT_EQ(FOODC, (Rgb{205, 190, 150}));
}

TEST(FragmentTables, FragmentKinds) {
  const std::set<std::string_view> green{
      "pbursaria", "phacus",        "lepocinclis", "oscillatoria", "spirogyra", "closterium", "pediastrum",
      "volvox",    "chlamydomonas", "chlorella",   "scenedesmus",  "anabaena",  "euglena",    "micrasterias"};
  const std::set<std::string_view> hard{"difflugia", "arrenurus", "diatom",   "navicula",
                                        "arcella",   "coleps",    "ostracod", "copepod",
                                        "daphnia",   "nauplius",  "mite",     "rotifer"};
  // The loop below cannot see an entry whose key is not in SPECIES_ORDER; the total, 14 + 12 = 26,
  // can.
  EXPECT_EQ(BITK.size(), green.size() + hard.size());
  for (auto key : SPECIES_ORDER) {
    const std::int64_t want = green.count(key) ? 1 : hard.count(key) ? 2 : 0;
    EXPECT_EQ(BITK.findOr(key, 0), want) << key;
  }
}

TEST(FragmentTables, GutAndSolidEaters) {
  std::set<std::string_view> guts, solids;
  for (auto key : SPECIES_ORDER) {
    if (GUTS.contains(key)) guts.insert(key);
    if (SOLIDS.contains(key)) solids.insert(key);
  }
  EXPECT_EQ(guts, (std::set<std::string_view>{"stenostomum", "rotifer", "asplanchna", "daphnia", "copepod",
                                              "nauplius", "gastrotrich", "nematode", "aeolosoma", "chaoborus",
                                              "mosquito", "hydra", "bdelloid"}));
  EXPECT_EQ(solids, (std::set<std::string_view>{"mite", "arrenurus", "ostracod", "planarian", "hatchling",
                                                "tardigrade"}));
  EXPECT_FALSE(GUTS.contains("debris"));
  // contains takes numbers as well as keys, and both of these must read as absent.
  EXPECT_FALSE(SOLIDS.contains(-1));
  EXPECT_FALSE(SOLIDS.contains(64));
}

TEST(FragmentTables, LookSwitches) {
  static_assert(Look::zones && Look::farGlow && Look::haze && !Look::slowBack);
  SUCCEED();
}

}  // namespace
}  // namespace velm
