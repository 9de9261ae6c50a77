/*
 * Checks the configured species against species.txt, whose rows hold index, key, label, real
 * length and a cell of settings. The settings cell is split into items, each compared with the
 * Spec field of that name, and fields the cell doesn't name must still have their defaults. So a
 * setting added on one side alone fails. Further tests cover the catalogue's order, the real
 * lengths, the population and the planarian pair.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "model/Species.h"
#include "tests/model/RecordFields.h"
#include "tests/model/TableFile.h"

namespace velm {
namespace {

// Treats two NaNs as equal, which == does not, so that a field whose default is NaN can be
// compared.
bool same(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// "n 70, eats [a, b], noflee" -> {"n 70", "eats [a, b]", "noflee"}
std::vector<std::string> settings(const std::string& cell) {
  std::vector<std::string> out;
  std::string cur;
  int depth = 0;
  for (char ch : cell) {
    // Counts open brackets: the comma in "eats [a, b]" is met at depth 1 and stays in the item,
    // while one at depth 0 ends it.
    depth += (ch == '[') - (ch == ']');
    if (ch == ',' && depth == 0) {
      out.push_back(test::trim(cur));
      cur.clear();
    } else {
      cur += ch;
    }
  }
  // The last item has no comma after it, so it is added here; a blank cell gives no items at all.
  if (!test::trim(cur).empty()) out.push_back(test::trim(cur));
  return out;
}

class Catalogue : public ::testing::Test {
 protected:
  // The tests use one index for both rows and species, which relies on the two being in the same
  // order; the first test checks that.
  const test::TableRows rows = test::readTable("species.txt");
  const std::vector<std::shared_ptr<Spec>> species = configuredSpecies();
};

TEST_F(Catalogue, OrderHoldsTheSixtyKeysOnce) {
  ASSERT_EQ(rows.size(), 60u);
  ASSERT_EQ(species.size(), 60u);
  std::set<std::string_view> keys(SPECIES_ORDER.begin(), SPECIES_ORDER.end());
  EXPECT_EQ(keys.size(), 60u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][0], std::to_string(i));
    EXPECT_EQ(SPECIES_ORDER[i], rows[i][1]);
    EXPECT_EQ(species[i]->key, rows[i][1]);
    EXPECT_EQ(speciesIndex(rows[i][1]), static_cast<int>(i));
  }
  EXPECT_EQ(SPECIES_ORDER.front(), "bacteria");
  EXPECT_EQ(SPECIES_ORDER.back(), "mosquito");
  EXPECT_EQ(speciesIndex("debris"), -1);
  EXPECT_EQ(speciesIndex(""), -1);
}

TEST_F(Catalogue, EverySpeciesSetsExactlyItsValues) {
  // Pointers to members let a field name read from the text pick the Spec field to compare.
  std::map<std::string, double Spec::*> numbers;
  std::map<std::string, bool Spec::*> flags;
  std::map<std::string, double> numberDefaults;
  for (const auto& f : test::kSpecNumbers) numbers[f.name] = f.field, numberDefaults[f.name] = f.dflt;
  for (const auto& f : test::kSpecFlags) flags[f.name] = f.field;

  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Spec& s = *species[i];
    SCOPED_TRACE(s.key);
    EXPECT_EQ(s.label, rows[i][2]);
    std::set<std::string> touched;
    std::vector<std::string> wantEats;
    Gait wantGait = Gait::none;
    for (const std::string& item : settings(rows[i][4])) {
      const auto space = item.find(' ');
      // "n 70" gives field "n" and value "70". An item without a space, such as "noflee", is all
      // field with an empty value, which marks it as a flag.
      const std::string field = item.substr(0, space);
      const std::string value = space == std::string::npos ? "" : item.substr(space + 1);
      touched.insert(field);
      if (field == "eats") {
        // The word "empty" lists a diet with nothing in it, so wantEats stays empty.
        if (value != "empty")
          for (const auto& k : test::split(value.substr(1, value.size() - 2), ", ")) wantEats.push_back(k);
      } else if (field == "gait") {
        wantGait = *parseGait(value.substr(1, value.size() - 2));
      } else if (value.empty()) {
        // Must come before the lookup: operator[] would add an unknown name with a null member
        // pointer, and reading through that is undefined.
        ASSERT_TRUE(flags.count(field)) << "unknown flag " << field;
        EXPECT_TRUE(s.*flags[field]) << field;
      } else {
        ASSERT_TRUE(numbers.count(field)) << "unknown number " << field;
        EXPECT_EQ(s.*numbers[field], std::stod(value)) << field;
      }
    }
    EXPECT_EQ(s.eats, wantEats);
    EXPECT_EQ(s.gait, wantGait);
    // Catches values set in the code but not listed: each field the row didn't name must equal its
    // default.
    for (const auto& [field, member] : numbers)
      if (!touched.count(field)) {
        EXPECT_TRUE(same(s.*member, numberDefaults[field])) << field << " kept its default";
      }
    for (const auto& [field, member] : flags)
      if (!touched.count(field)) {
        EXPECT_FALSE(s.*member) << field << " kept its default";
      }
    // The listing has no say on these three, so they are checked directly: no species may come
    // configured with them.
    EXPECT_FALSE(s.gfitSet());
    EXPECT_FALSE(s.mouth);
    EXPECT_EQ(s.meal, MealMode::swallow);
  }
}

TEST_F(Catalogue, RealLengths) {
  std::set<std::string> without;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double* um = REAL_UM.find(rows[i][1]);
    if (rows[i][3] == "none") {
      EXPECT_EQ(um, nullptr) << rows[i][1];
      without.insert(rows[i][1]);
    } else {
      ASSERT_NE(um, nullptr) << rows[i][1];
      EXPECT_EQ(*um, std::stod(rows[i][3])) << rows[i][1];
      // Compares pointers: index and key must lead to the same entry.
      EXPECT_EQ(REAL_UM.at(static_cast<std::int64_t>(i)), um);
    }
  }
  EXPECT_EQ(without, (std::set<std::string>{"oscillatoria", "spirogyra", "anabaena", "hydra"}));
  // 60 species less the four without a length.
  EXPECT_EQ(REAL_UM.size(), 56u);
  // -1 and 60 lie just outside the valid indexes 0 to 59.
  EXPECT_EQ(REAL_UM.at(-1), nullptr);
  EXPECT_EQ(REAL_UM.at(60), nullptr);
  EXPECT_EQ(REAL_UM.find("debris"), nullptr);
}

TEST_F(Catalogue, PopulationFacts) {
  double total = 0;
  for (const auto& s : species) {
    total += s->n;
    if (s->visitor) {
      EXPECT_EQ(s->n, 0) << s->key << " is a visitor";
    }
  }
  // The sum over all species, so changing any single n means changing this number too.
  EXPECT_EQ(total, 274);
}

TEST_F(Catalogue, HatchlingAndAdultPlanarianDifferOnlyWhereTheyShould) {
  const Spec& adult = *species[speciesIndex("planarian")];
  const Spec& young = *species[speciesIndex("hatchling")];
  EXPECT_EQ(adult.label, "Girardia tigrina (adult)");
  EXPECT_EQ(young.label, "Girardia tigrina");
  std::set<std::string> differ;
  for (const auto& f : test::kSpecNumbers)
    if (!same(adult.*f.field, young.*f.field)) differ.insert(f.name);
  for (const auto& f : test::kSpecFlags)
    if (adult.*f.field != young.*f.field) differ.insert(f.name);
  // The exact set of differing fields: a setting changed on only one of the two species shows up
  // here, so shared traits have to be changed on both.
  EXPECT_EQ(differ, (std::set<std::string>{"hidden", "vw", "juv"}));
  // Compared as sets, so the order of the diet doesn't matter.
  EXPECT_EQ(std::set(adult.eats.begin(), adult.eats.end()), std::set(young.eats.begin(), young.eats.end()));
  EXPECT_NE(*REAL_UM.find("planarian"), *REAL_UM.find("hatchling"));
}

}  // namespace
}  // namespace velm
