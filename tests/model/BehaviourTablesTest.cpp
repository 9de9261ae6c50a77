/*
 * Checks the per-species behaviour tables against text listings: for division, moods and small
 * mouths the row counts must match and every listed key must be found with the listed values.
 * Numbers are compared exactly, so a value changed in a table has to change in its listing too.
 * Other tests cover what a species without a row gets, and that lookup by index and by key agree.
 */
#include "model/BehaviourTables.h"

#include <gtest/gtest.h>

#include "tests/model/TableFile.h"

namespace velm {
namespace {

TEST(BehaviourTables, DivisionRowsAsListed) {
  const auto rows = test::readTable("div.txt");
  ASSERT_EQ(rows.size(), DIV.size());
  for (const auto& r : rows) {
    SCOPED_TRACE(r[0]);
    const Div* d = DIV.find(r[0]);
    // Stops the test here, since the lines below dereference the row.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(name(d->m), r[1]);
    EXPECT_EQ(d->t, std::stod(r[2]));
    EXPECT_EQ(d->h, std::stod(r[3]));
    EXPECT_EQ(d->w, std::stod(r[4]));
    EXPECT_EQ(d->n, std::stoi(r[5]));
  }
  EXPECT_EQ(DIV.find("vampyrella")->n, 2);
  EXPECT_EQ(DIV.find("chlorella")->n, 4);
  EXPECT_EQ(DIV.find("euglena")->w, 1);  // a real ratio, not the 0.6 fallback
}

TEST(BehaviourTables, SpeciesWithoutADivisionRowFallsBack) {
  EXPECT_EQ(DIV.find("rotifer"), nullptr);
  // findOr hands back the given fallback when the key has no row, so DIVD's own values are what is
  // checked here.
  const Div& d = DIV.findOr("rotifer", DIVD);
  EXPECT_EQ(d.m, DivMode::trans);
  EXPECT_EQ(d.t, 9);
  EXPECT_EQ(d.h + d.w, 0);
  EXPECT_EQ(d.n, 0);
}

TEST(BehaviourTables, MoodRowsAsListed) {
  const auto rows = test::readTable("moods.txt");
  ASSERT_EQ(rows.size(), MOODS.size());
  for (const auto& r : rows) {
    SCOPED_TRACE(r[0]);
    const Mood* m = MOODS.find(r[0]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(name(m->s), r[1]);
    EXPECT_EQ(m->ta, std::stod(r[2]));
    EXPECT_EQ(m->w, std::stod(r[3]));
    EXPECT_EQ(m->g, std::stod(r[4]));
    if (r[5] == "nil") {
      EXPECT_FALSE(m->p);
    } else {
      ASSERT_TRUE(m->p);
      // Drops the enclosing character at each end of the cell and splits the rest into the four
      // numbers.
      const auto want = test::split(r[5].substr(1, r[5].size() - 2), ", ");
      for (int i = 0; i < 4; ++i) EXPECT_EQ((*m->p)[i], std::stod(want[i]));
    }
  }
  const Mood empty{};
  EXPECT_EQ(empty.s, Search::none);
  EXPECT_EQ(name(empty.s), "");
  EXPECT_FALSE(empty.p);
}

TEST(BehaviourTables, HalfWidthsAndMouths) {
  EXPECT_EQ(HALFW.size(), 22u);
  EXPECT_EQ(*HALFW.find("nematode"), 0.15);
  EXPECT_EQ(*HALFW.find("paramecium"), 0.5);
  EXPECT_EQ(HALFW.findOr("rotifer", HALFW_DEFAULT), 0.8);
  const auto rows = test::readTable("smallmouth.txt");
  ASSERT_EQ(rows.size(), SMALLMOUTH.size());
  for (const auto& r : rows) {
    const SmallMouth* m = SMALLMOUTH.find(r[0]);
    ASSERT_NE(m, nullptr) << r[0];
    EXPECT_EQ(m->along, std::stod(r[1])) << r[0];
    EXPECT_EQ(m->across, std::stod(r[2])) << r[0];
  }
  EXPECT_LT(SMALLMOUTH.find("spirostomum")->along, 0);
  EXPECT_LT(SMALLMOUTH.find("blepharisma")->along, 0);
}

TEST(BehaviourTables, LookupByIndexMatchesLookupByKey) {
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
    const auto key = SPECIES_ORDER[i];
    const auto idx = static_cast<std::int64_t>(i);
    // These compare pointers, not values: both lookups must reach the same row, or both give null
    // where the species has none.
    EXPECT_EQ(DIV.at(idx), DIV.find(key));
    EXPECT_EQ(MOODS.at(idx), MOODS.find(key));
    EXPECT_EQ(HALFW.at(idx), HALFW.find(key));
    EXPECT_EQ(SMALLMOUTH.at(idx), SMALLMOUTH.find(key));
  }
  EXPECT_EQ(MOODS.find("nobody"), nullptr);
  // An index past the catalogue gives null, as an unknown key does.
  EXPECT_EQ(MOODS.at(1000), nullptr);
}

}  // namespace
}  // namespace velm
