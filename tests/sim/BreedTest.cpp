// Division and regrowth: the breeding gate, every division mode, chain budding and transverse fission.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/BehaviourTables.h"
#include "tests/sim/SimFixture.h"

namespace velm::test {
namespace {

class Breed : public SimTest {
 protected:
  Census counts;
  std::vector<std::shared_ptr<Obj>> newborn(std::size_t from) const {
    return {w.ents.begin() + static_cast<std::ptrdiff_t>(from), w.ents.end()};
  }
};

TEST_F(Breed, GateKeepsAwayFromTheEdgesAndBelowTheCap) {
  w.density = 1.0 / 7;
  w.applyDensity();  // bacteria target 10, cap 15
  w.ents.clear();
  auto o = put("bacteria", 40, 200);
  EXPECT_FALSE(w.canBreed(*o, counts));  // exactly 40 is too close
  o->x = 40.01;
  EXPECT_TRUE(w.canBreed(*o, counts));
  counts[o->spec().idx] = 15;
  EXPECT_FALSE(w.canBreed(*o, counts));
  counts[o->spec().idx] = 14;
  EXPECT_TRUE(w.canBreed(*o, counts));
  o->y = w.H - 40;
  EXPECT_FALSE(w.canBreed(*o, counts));

  auto visitor = put("copepod", 300, 200);  // target 0, but may breed while fewer than 2
  counts[visitor->spec().idx] = 1;
  EXPECT_TRUE(w.canBreed(*visitor, counts));
  counts[visitor->spec().idx] = 2;
  EXPECT_FALSE(w.canBreed(*visitor, counts));
  EXPECT_FALSE(w.canBreed(*put("bursaria", 300, 200), counts));     // never divides
  EXPECT_FALSE(w.canBreed(*put("spirostomum", 300, 200), counts));  // huge in this pond
}

struct SplitCase {
  const char* key;
  std::size_t born;
  double parentScale, childScale;  // of the radius
};

class Division : public Breed, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(Division, PlacesTheDaughtersByTheDivisionMode) {
  const SplitCase c = GetParam();
  auto o = put(c.key, 300, 240);
  o->a = 0.7;
  o->t = 50;
  const double r = o->r, x = o->x, y = o->y;
  const std::size_t before = w.ents.size();
  w.finishSplit(*o);
  const auto kids = newborn(before);
  ASSERT_EQ(kids.size(), c.born);
  EXPECT_NEAR(o->r, r * c.parentScale, 1e-9);
  EXPECT_EQ(o->t, 0);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    EXPECT_NEAR(kids[i]->r, r * c.childScale, 1e-9) << i;
    EXPECT_EQ(kids[i]->bt, 1);
    EXPECT_EQ(kids[i]->z, o->z);
    EXPECT_DOUBLE_EQ(kids[i]->seed, o->seed + 1.7 * static_cast<double>(i + 1));
    EXPECT_EQ(w.ents[before + i]->type, c.key);
  }
  // Parent and daughters separate: nobody stays exactly where the cell was, unless the parent keeps its
  // place ("test", "valve").
  for (const auto& k : kids) EXPECT_GT(std::hypot(k->x - x, k->y - y), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, Division,
                         ::testing::Values(SplitCase{"bacteria", 1, 0.72, 0.72},     // trans
                                           SplitCase{"gastrotrich", 1, 0.72, 0.72},  // no row: trans
                                           SplitCase{"oscillatoria", 1, 1, 1},       // frag keeps the width
                                           SplitCase{"euglena", 1, 0.85, 0.85},      // long
                                           SplitCase{"chlamydomonas", 3, 0.5, 0.5},  // four spores
                                           SplitCase{"vampyrella", 1, 0.5, 0.5},     // two spores
                                           SplitCase{"arcella", 1, 1, 0.95},         // a bud out of the test
                                           SplitCase{"closterium", 1, 1, 1}));       // desmid

TEST_F(Breed, SporesSitOnARingAroundTheOldCentre) {
  auto o = put("chlamydomonas", 300, 240);
  const double r = o->r;
  const std::size_t before = w.ents.size();
  w.finishSplit(*o);
  EXPECT_NEAR(std::hypot(o->x - 300, o->y - 240), 1.44 * r, 1e-9);
  for (const auto& k : newborn(before)) EXPECT_NEAR(std::hypot(k->x - 300, k->y - 240), 1.44 * r, 1e-9);
}

TEST_F(Breed, FragmentsShortenInsteadOfNarrowing) {
  auto o = put("oscillatoria", 300, 240);
  const std::size_t before = w.ents.size();
  w.finishSplit(*o);
  EXPECT_DOUBLE_EQ(o->gl, 0.55);
  EXPECT_DOUBLE_EQ(w.ents[before]->gl, 0.55);
  w.finishSplit(*o);  // a fragment of a fragment
  EXPECT_DOUBLE_EQ(o->gl, 0.55 * 0.55);
}

TEST_F(Breed, ShelledDaughtersShrinkUntilTheyJumpBack) {
  auto o = put("diatom", 300, 240);
  const double R = o->spec().r;
  for (auto [ratio, expect] : {std::pair{10.0 / 13, 0.94 * 10 / 13}, {10.0 / 14, 1.05}}) {
    o->r = R * ratio;
    const std::size_t before = w.ents.size();
    w.finishSplit(*o);
    ASSERT_EQ(w.ents.size(), before + 1);
    EXPECT_NEAR(w.ents[before]->r, R * expect, 1e-9);
    EXPECT_EQ(w.ents[before]->rgt, 0);
    EXPECT_NEAR(o->r, R * ratio, 1e-12);  // the parent keeps its valve
  }
}

TEST_F(Breed, ChainBuddingGrowsZooidsAndSeparatesThem) {
  auto o = put("stenostomum", 300, 240);
  const auto idx = o->spec().idx;
  o->e = 1;
  o->rcool = 0;
  w.paratomy(*o, 0.1, counts);
  EXPECT_EQ(o->zo, 0.001);
  EXPECT_DOUBLE_EQ(o->e, 0.7);
  EXPECT_EQ(counts[idx], 1);

  o->zo = 0.45;
  o->e = 0.9;
  counts[idx] = 1e6;  // no room: no second zooid
  w.paratomy(*o, 0.1, counts);
  EXPECT_EQ(o->zo2, 0);
  counts[idx] = 0;
  w.paratomy(*o, 0.1, counts);
  EXPECT_EQ(o->zo2, 0.001);

  // A grown zooid does not separate during a meal.
  auto prey = put("paramecium", 320, 240);
  w.eat(o, prey);
  o->zo = 1;
  const std::size_t before = w.ents.size();
  w.paratomy(*o, 0.1, counts);
  EXPECT_EQ(w.ents.size(), before);
  prey->st = LifeState::dead;
  const double r = o->r;
  w.paratomy(*o, 0.1, counts);
  ASSERT_EQ(w.ents.size(), before + 1);
  const auto& k = w.ents.back();
  EXPECT_NEAR(k->r, 0.68 * r, 1e-9);
  EXPECT_NEAR(k->rgt, r, 1e-9);
  EXPECT_GT(k->zo, 0);  // the second zooid grows on in the new worm
  EXPECT_EQ(k->rcool, 40);
  EXPECT_NEAR(o->r, 0.72 * r, 1e-9);
  EXPECT_EQ(o->zo, 0);
  EXPECT_EQ(o->rcool, 40);
}

TEST_F(Breed, FissionTearsAWormInTwoAndBothEndsRegrow) {
  auto o = put("planarian", 300, 240);
  const auto idx = o->spec().idx;
  o->e = 1.5;
  o->t = 20;
  w.fission(*o, 0.1, counts);
  EXPECT_EQ(o->pf, 0.001);
  EXPECT_EQ(counts[idx], 1);
  EXPECT_EQ(o->t, 20);
  w.fission(*o, 0.1, counts);
  EXPECT_GE(o->cool, 0.5);  // no hunting while tearing

  const std::size_t before = w.ents.size();
  for (int i = 0; i < 200 && o->pf != 0; ++i) w.fission(*o, 0.1, counts);
  ASSERT_EQ(w.ents.size(), before + 1);
  const auto& tail = w.ents.back();
  EXPECT_EQ(tail->mh, 1);
  EXPECT_EQ(tail->t, -150);
  EXPECT_EQ(o->mtl, 1);
  EXPECT_EQ(o->t, -150);

  o->e = 5;
  o->cool = 0;
  w.fission(*o, 50, counts);  // still regrowing its tail: no new fission
  EXPECT_EQ(o->pf, 0);
  EXPECT_DOUBLE_EQ(o->mtl, 0.5);
  w.fission(*tail, 60, counts);
  EXPECT_DOUBLE_EQ(tail->mh, 0.5);
}

}  // namespace
}  // namespace velm::test
