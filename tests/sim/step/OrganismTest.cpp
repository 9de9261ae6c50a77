// The organism walk: the branches by state, dying, dividing, the edges of the world and leaving,
// energy and growth.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/sim/step/StepFixture.h"

namespace velm::test {
namespace {

using Walk = StepTest;

TEST_F(Walk, AHeldOrganismIsOnlyHeld) {
  auto o = fed("paramecium", 300, 200);
  o->held = true;
  const double x = o->x, y = o->y, a = o->a, e = o->e;
  step(0.04, 5);
  EXPECT_EQ(o->x, x);
  EXPECT_EQ(o->y, y);
  EXPECT_EQ(o->a, a);
  EXPECT_EQ(o->e, e);  // no energy spent: the free step did not run
  EXPECT_NEAR(o->bt, 0.2, 1e-12);
  EXPECT_NEAR(o->t, 0.2, 1e-12);  // held() ran
}

TEST_F(Walk, TheDyingCrumbleIntoDebrisAndShellsUnlessBinned) {
  struct Case {
    const char* key;
    bool trash;
    bool shell;
  };
  for (const Case c :
       {Case{"diatom", false, true}, Case{"diatom", true, false}, Case{"coleps", false, false}}) {
    SCOPED_TRACE(std::string(c.key) + (c.trash ? " binned" : ""));
    w.ents.clear();
    w.deb.clear();
    w.env.clear();
    auto o = put(c.key, 300, 200);
    w.kill(o.get());
    o->trash = c.trash;
    o->dieT = 0.08;
    o->dt0 = 0.04;
    step(0.04);  // dt0 reaches dieT exactly
    EXPECT_EQ(o->st, LifeState::dead);
    EXPECT_TRUE(w.ents.empty());
    if (c.trash)
      EXPECT_TRUE(w.deb.empty());
    else
      EXPECT_GE(w.deb.size(), 5u);
    bool shell = false;
    for (const auto& e : w.env) shell = shell || e->kind == SceneryKind::shell;
    EXPECT_EQ(shell, c.shell);
  }
}

TEST_F(Walk, ADividingCellCreepsStraightAheadIgnoresPredatorsAndEndsInTwo) {
  auto o = fed("paramecium", 300, 200);
  auto pred = fed("didinium", 330, 200);
  o->a = 0.5;
  o->split = 0.08;
  o->sdur = 5;
  const double x = o->x, y = o->y, v = o->v;
  step(0.04);
  EXPECT_NEAR(o->split, 0.04, 1e-12);
  EXPECT_EQ(o->wy, 0);  // no flight
  EXPECT_NEAR(o->x, x + std::cos(o->a) * v * 0.2 * 0.04, 1e-9);
  EXPECT_NEAR(o->y, y + std::sin(o->a) * v * 0.2 * 0.04, 1e-9);
  const std::size_t n = w.ents.size();
  step(0.04);  // split reaches 0 exactly
  EXPECT_EQ(o->split, 0);
  EXPECT_EQ(w.ents.size(), n + 1);
}

TEST_F(Walk, WithinThirtyUnitsOfAnEdgeAnOrganismTurnsToTheCentreEvenInFlight) {
  // A fed peranema heading left, an amoeba close on its right: it would flee straight on, but within
  // the edge band it must turn back toward the centre. Its turn rate is 1.4 rad/s.
  for (const double x : {29.9, 30.0}) {
    SCOPED_TRACE(x);
    w.ents.clear();
    auto o = fed("peranema", x, 240);
    auto amoeba = fed("amoeba", x + 40, 240);
    o->a = PI;
    step(0.04);
    EXPECT_GT(o->wy, 0);  // it saw the predator
    if (x < 30)
      EXPECT_NEAR(std::fabs(ang(o->a - PI)), 1.4 * 0.04, 1e-9);
    else
      EXPECT_NEAR(o->a, PI, 1e-9);  // fleeing straight away, already on its heading
  }
}

TEST_F(Walk, OrganismsBeyondTheirMarginAreGone) {
  struct Case {
    double beyond;
    bool leaving, dividing;
    bool gone;
  };
  const Case cases[] = {
      {0, true, false, false},      // exactly at -m: not yet
      {0.01, true, false, true},    // a leaving one beyond the margin
      {0.01, false, false, true},   // carried out there by the water
      {0.01, false, true, true},    // also while it divides
      {-100, false, false, false},  // well inside the margin
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beyond);
    w.ents.clear();
    auto o = fed("coleps", 0, 240);
    const double m = w.reachOf(*o) + 80;
    o->x = -m - c.beyond;
    o->leaving = c.leaving;
    if (c.dividing) {
      o->split = 5;
      o->v = 0;
    }
    step(0.04);
    EXPECT_EQ(o->st == LifeState::gone, c.gone);
  }
}

TEST_F(Walk, VisitorsLeaveAfterFortyFiveSecondsHeadingAwayFromTheCentre) {
  auto o = fed("tardigrade", 200, 240);
  o->t = 44.99;
  o->a = 0;  // toward the centre
  step(0.04);
  EXPECT_TRUE(o->leaving);
  EXPECT_LT(std::cos(o->a), 1);  // turning away
  for (int i = 0; i < 3000 && o->st == LifeState::live; ++i) step(0.04);
  EXPECT_EQ(o->st, LifeState::gone);
}

TEST_F(Walk, StarvingAnimalsLeaveUnlessRegrowingAndProducersOnlyGain) {
  auto hungry = fed("coleps", 300, 200);
  auto regrowing = fed("coleps", 300, 300);
  auto alga = fed("chlorella", 400, 300);
  hungry->e = regrowing->e = 1e-6;
  regrowing->mh = 0.5;
  alga->e = 0.5;
  step(0.04);
  EXPECT_EQ(hungry->e, 0);
  EXPECT_TRUE(hungry->leaving);
  EXPECT_EQ(regrowing->e, 0);
  EXPECT_FALSE(regrowing->leaving);
  EXPECT_NEAR(alga->e, 0.5 + 0.012 * 0.04, 1e-12);
}

TEST_F(Walk, WellFedCellsGrowTowardTheirTargetAndShellsKeepTheirSize) {
  auto cell = fed("coleps", 300, 200);
  auto shell = fed("diatom", 400, 200);
  cell->e = 1.3;
  const double r0 = cell->r, s0 = shell->r;
  step(0.04);
  EXPECT_EQ(cell->rgt, r0);
  EXPECT_GT(cell->r, r0);
  step(0.04, 1000);
  EXPECT_GT(cell->r, r0);
  EXPECT_LE(cell->r, r0 * (1 + 0.15 * 0.8) + 1e-9);  // the target at e 1.3; energy falls meanwhile
  EXPECT_EQ(shell->r, s0);
}

}  // namespace
}  // namespace velm::test
