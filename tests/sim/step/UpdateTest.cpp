// The frame of the step: which steps it takes, the walk that steps newborns at once, removal at the end,
// and the population tick with its refill and visitor arrivals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/sim/step/StepFixture.h"
#include "tests/support/AllocCounter.h"

namespace velm::test {
namespace {

using Update = StepTest;

TEST_F(Update, AStepThatIsNotAPositiveFiniteTimeChangesNothing) {
  w.W = 680, w.H = 480;
  auto o = put("paramecium", 300, 200);
  auto fell = w.dropIn("euglena", 100, 100);
  w.sprinkle("coleps");  // its first drop is due at once
  w.splashAt(200, 200, 5, nullptr, 1);
  const double x = o->x, y = o->y, a = o->a, ph = o->ph, e = o->e;
  const std::size_t queued = w.dropQ.size();
  const std::uint64_t seedBefore = rngSeed;
  for (double dt : {0.0, -0.04, kNaN, kInf, -kInf}) {
    SCOPED_TRACE(dt);
    w.update(dt);
    EXPECT_EQ(w.tt, 0);
    EXPECT_EQ(w.spawnT, 0);
    EXPECT_EQ(w.sl.rest, 60);
    EXPECT_EQ(o->x, x);
    EXPECT_EQ(o->y, y);
    EXPECT_EQ(o->a, a);
    EXPECT_EQ(o->ph, ph);
    EXPECT_EQ(o->e, e);
    EXPECT_EQ(o->bt, 0);
    EXPECT_EQ(fell->plop, 1);
    EXPECT_EQ(w.air.size(), 1u);
    EXPECT_EQ(w.dropQ.size(), queued);
    EXPECT_EQ(w.spl[0].t, 0);
    EXPECT_EQ(rngSeed, seedBefore);  // not one random draw
  }
}

TEST_F(Update, LongFramesAreSteppedInPiecesOfAtMostFourHundredthsAndAtMostOneSecond) {
  // A crumb's speed decays by 0.9 once per step, whatever the step's length: it counts the steps.
  struct Case {
    double dt, tt;
    int steps;
  };
  for (const Case c : {Case{0.04, 0.04, 1}, Case{0.1, 0.1, 3}, Case{0.05, 0.05, 2}, Case{5, 1, 25}}) {
    SCOPED_TRACE(c.dt);
    VelmSim v;
    v.water.on = false;
    Effect e;
    e.crumb = true;
    e.vx = 10;
    e.d = 100;
    v.fx.push_back(e);
    v.update(c.dt);
    EXPECT_NEAR(v.tt, c.tt, 1e-12);
    ASSERT_EQ(v.fx.size(), 1u);
    EXPECT_NEAR(v.fx[0].vx, 10 * std::pow(0.9, c.steps), 1e-9);
  }
}

TEST_F(Update, PopulationTickFiresOnTheStepAfterMoreThanOneAndAHalfSeconds) {
  S("coleps").n = 2;
  const double dt = 0.03125;  // exact in binary: spawnT reaches 1.5 exactly
  w.spawnT = 1.5 - dt;
  step(dt);
  EXPECT_EQ(w.spawnT, 1.5);
  EXPECT_EQ(count("coleps"), 0);
  step(dt);
  EXPECT_EQ(w.spawnT, 0);
  EXPECT_EQ(count("coleps"), 1);  // one newcomer per tick, from beyond an edge
  step(dt);
  EXPECT_EQ(count("coleps"), 1);
}

TEST_F(Update, RefillTopsUpASpeciesOnlyBelowHalfItsTarget) {
  struct Case {
    const char* key;
    double n;
    int have;
    bool dividing, held;
    int after;
  };
  const Case cases[] = {
      {"coleps", 4, 2, false, false, 2},      // 2 is not below 4 / 2
      {"coleps", 4, 1, false, false, 2},      // one newcomer
      {"coleps", 4, 1, true, false, 1},       // a dividing cell already counts as two
      {"chlorella", 8, 1, true, false, 1},    // a dividing spore-former as its four spores
      {"coleps", 4, 2, false, true, 3},       // a held one is not counted
      {"vorticella", 3, 1, false, false, 2},  // anchored: ceil(3 / 2) = 2 > 1
      {"vorticella", 4, 2, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " have " + std::to_string(c.have));
    w.ents.clear();
    S(c.key).n = c.n;
    for (int i = 0; i < c.have; ++i) {
      auto o = fed(c.key, 200 + 150 * i, 240);
      if (i == 0 && c.dividing) o->split = 5;
      if (i == 0 && c.held) o->held = true;
    }
    w.spawnT = 1.49;
    step(0.04);
    EXPECT_EQ(count(c.key), c.after);
    if (std::string_view(c.key) == "vorticella" && c.after > c.have) {
      const auto& young = w.ents.back();
      EXPECT_GT(young->drift, 0);  // drifts in from outside the view
      EXPECT_EQ(young->c, 0.1);
    }
    S(c.key).n = 0;
  }
}

// A visiting species that is not a giant for the pond, preferring a big one when asked.
std::string visitorKey(const VelmSim& w, bool big) {
  for (const auto& k : w.ORDER) {
    const Spec& s = *w.find(k);
    if ((s.visitor || w.huge(k)) && !w.giant(k) && !s.hidden && w.bigVis(k) == big) return k;
  }
  return {};
}

TEST_F(Update, VisitorsArriveOnlyAfterFiveSecondsAndWhileFewerThanTwoAreHere) {
  auto visitors = [&] {
    int n = 0;
    for (const auto& o : w.ents)
      if (o->spec().visitor || w.huge(o->type)) ++n;
    return n;
  };
  while (w.tt < 5) step(0.04);
  EXPECT_EQ(visitors(), 0);
  while (w.tt < 120 && visitors() == 0) step(0.04);
  ASSERT_EQ(visitors(), 1);

  // Two present and staying: nobody else comes.
  const std::string key = visitorKey(w, false);
  ASSERT_FALSE(key.empty());
  auto second = fed(key, 300, 240);
  for (const auto& o : w.ents) {
    o->t = -1e9;  // no leaving after 45 s
    o->e = 100;   // no hunting, no starving
  }
  const std::size_t n = w.ents.size();
  for (int i = 0; i < 1500; ++i) step(0.04);
  EXPECT_EQ(w.ents.size(), n);
}

TEST_F(Update, BigVisitorSpacingStaysWhileOneIsHereAndCountsDownAfter) {
  const std::string big = visitorKey(w, true);
  ASSERT_FALSE(big.empty());
  w.bigQ = 10;
  auto v = fed(big, 340, 240);
  v->t = -1e9;
  w.spawnT = 1.49;
  step(0.04);
  EXPECT_EQ(w.bigQ, 10);
  w.ents.clear();
  w.spawnT = 1.49;
  step(0.04);
  EXPECT_EQ(w.bigQ, 8.5);
}

TEST_F(Update, OrganismsBornDuringTheWalkAreSteppedInTheSameStep) {
  auto o = fed("paramecium", 300, 200);
  o->split = 0.01;
  o->sdur = 5;
  step(0.04);
  ASSERT_EQ(w.ents.size(), 2u);
  EXPECT_EQ(w.ents[0], o);
  EXPECT_DOUBLE_EQ(w.ents[1]->bt, 1.04);  // born with bt 1 by the division, then stepped
}

TEST_F(Update, FinishedOrganismsAndSpentDebrisLeaveAtTheEndOfTheStep) {
  auto dead = fed("coleps", 200, 200);
  auto gone = fed("coleps", 250, 200);
  auto dying = fed("coleps", 300, 200);
  auto live = fed("coleps", 350, 200);
  dead->st = LifeState::dead;
  gone->st = LifeState::gone;
  w.kill(dying.get());
  w.deb.emplace_back(100, 100, 0.0001);  // decays to nothing in this step
  w.deb.emplace_back(120, 100, 1.0);
  step(0.04);
  ASSERT_EQ(w.ents.size(), 2u);
  EXPECT_EQ(w.ents[0], dying);
  EXPECT_EQ(w.ents[1], live);
  ASSERT_GE(w.deb.size(), 1u);
  EXPECT_NEAR(w.deb[0].l, 1 - 0.02 * 0.04, 1e-12);
}

TEST_F(Update, AnOrganismTheResizeDroppedLeavesItsPreyAndBudsAsALostHostWould) {
  auto host = put("vorticella", 100, 240);
  w.setAnchor(*host, 40, 240);
  auto prey = put("bacteria", 300, 240);
  w.eat(host, prey);
  auto bud = put("vorticella", 300, 300);
  bud->par = host;
  bud->bud = 0.7;      // old enough to settle on its own
  w.resize(400, 480);  // everything moves 140 to the left: the host's anchor ends 100 outside
  ASSERT_EQ(host->st, LifeState::gone);
  step(0.04);
  EXPECT_EQ(prey->st, LifeState::dead);
  EXPECT_FALSE(tb(bud->par));
  EXPECT_GT(bud->drift, 0);  // letting go: it drifts to a spot of its own
}

TEST(UpdateScratch, AWarmPondStepsMostlyWithoutAllocating) {
  SeedScope seed(77);
  VelmSim w;
  w.density = 0.5;
  w.resize(1280, 720);
  for (int i = 0; i < 400; ++i) w.update(1.0 / 30);
  int quiet = 0;
  const int steps = 200;
  for (int i = 0; i < steps; ++i) {
    AllocationScope a;
    w.update(1.0 / 30);
    if (a.count() == 0) ++quiet;
  }
  // Only births, new fragments and growing lists allocate; grids, lists and the census are reused, so a
  // scratch buffer rebuilt every step would leave no quiet step at all. Measured: 150 of the 200 steps
  // (seed 77); the bound leaves room for any change of the seeded run.
  EXPECT_GE(quiet, steps / 2) << quiet;
}

}  // namespace
}  // namespace velm::test
