// How free organisms move: lunges and hops, the gaits, contraction and escape, and the trails of worms.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/sim/step/StepFixture.h"

namespace velm::test {
namespace {

using Gaits = StepTest;

TEST_F(Gaits, ALurkerCreepsAtItsIdleSpeedAndItsLungeClockRunsOnlyWhileChasing) {
  w.W = w.H = 2000;  // the phantom midge larva is no giant here
  auto o = fed("chaoborus", 1000, 1000);
  o->lt = 0.5;
  step(0.04);
  // Content and waiting: 0.4 of its speed, and between lunges only the idle fraction of that.
  EXPECT_NEAR(o->vs, 0.4 * S("chaoborus").idle * o->v, 1e-9);
  EXPECT_EQ(o->lt, 0.5);

  // Chasing: the clock runs down and a lunge starts when it is out.
  auto prey = put("paramecium", 1060, 1000);
  prey->r = 6;
  o->e = 0.5;
  o->lt = 0.03;
  step(0.04);
  EXPECT_GE(o->lt, 0.8);
  EXPECT_LT(o->lt, 1.6);
  EXPECT_NEAR(o->boost, std::exp(-3 * 0.04), 1e-12);
}

TEST_F(Gaits, HoppersBurstWhenTheirClockRunsOutAndJumpersTurnAtEachJump) {
  auto jumper = fed("halteria", 200, 240);
  auto hopper = fed("nauplius", 400, 240);
  jumper->lt = hopper->lt = 0.03;
  jumper->a = hopper->a = 0;
  step(0.04);
  EXPECT_NEAR(jumper->boost, std::exp(-9 * 0.04), 1e-12);
  EXPECT_GE(jumper->lt, 0.8);
  EXPECT_LT(jumper->lt, 2.6);
  EXPECT_LE(std::fabs(ang(jumper->a)), 2.5 + 0.2);
  EXPECT_NEAR(hopper->boost, std::exp(-4 * 0.04), 1e-12);
  EXPECT_GE(hopper->lt, 0.6);
  EXPECT_LT(hopper->lt, 1.3);
}

TEST_F(Gaits, GaitsShapeTheSpeed) {
  // The phase after this step's upkeep (ph + dt) is chosen so that each gait takes a known value.
  struct Case {
    const char* key;
    double phAfter;  // wanted ph within the gait step; the seed is added where the gait uses it
    bool seeded;
    double factor;  // speed over v, mood included
  };
  const Case cases[] = {
      {"euplotes", PI / 6, false, 0.7 * 1.3},             // walking: sin(3 ph) = 1
      {"euplotes", PI / 2, false, 0.7 * 0.08},            // sin(3 ph) = -1
      {"nematode", PI / 32, false, 0.7 * (0.85 + 0.15)},  // thrashing: sin(16 ph) = 1
      {"navicula", -PI / 2, true, -1},                    // shuttling backwards: sin(0.6 ph + seed) = -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.phAfter));
    w.ents.clear();
    auto o = fed(c.key, 340, 240);
    const double ph = c.seeded ? (c.phAfter - o->seed) / 0.6 : c.phAfter;
    o->ph = ph - 0.04;
    const double x = o->x, y = o->y;
    step(0.04);
    EXPECT_NEAR(o->vs, std::fabs(c.factor) * o->v, 1e-6);
    if (c.factor < 0) {
      // It moved against its heading.
      EXPECT_LT((o->x - x) * std::cos(o->a) + (o->y - y) * std::sin(o->a), 0);
    }
  }
}

TEST_F(Gaits, AFilterFeederSwimsAndFeedsInTurnAndStandsStillWhileFeeding) {
  auto o = fed("bdelloid", 340, 240);
  o->feeding = true;
  o->fm = 5;
  step(0.04);
  EXPECT_EQ(o->vs, 0);
  EXPECT_NEAR(o->fe, std::min(3 * 0.04, 1.0), 1e-12);  // from 0 toward 1
  o->fm = 0.01;                                        // the phase ends: now swimming, 3 to 6 s
  step(0.04);
  EXPECT_FALSE(o->feeding);
  EXPECT_GE(o->fm, 3);
  EXPECT_LT(o->fm, 6);
}

TEST_F(Gaits, AThreatenedCellStopsUntilItHasStretchedOutAgainThenSwimsOff) {
  auto o = fed("spirostomum", 340, 240);
  auto threat = put("amoeba", 340, 250);  // large: a threat whatever it eats
  threat->e = 1.25;
  step(0.04);
  EXPECT_EQ(o->ct, 0.3);
  EXPECT_TRUE(o->esc);
  EXPECT_GE(o->cr, 15);
  EXPECT_LT(o->cr, 25);
  EXPECT_LT(o->c, 0.85);
  EXPECT_EQ(o->vs, 0);
  w.ents.erase(w.ents.begin() + 1);  // the threat leaves
  int still = 0;
  while (o->esc && still < 1000) {
    step(0.04);
    if (o->esc) {
      EXPECT_EQ(o->vs, 0);
      ++still;
    }
  }
  EXPECT_GE(o->c, 0.85);
  EXPECT_EQ(o->ct, 1);
  EXPECT_NEAR(o->etT, 3 - 0.04, 1e-12);  // the escape started this step, speed halved
  EXPECT_GT(still * 0.04, 1.5);          // contracted at least 1.5 s, then re-extending slowly
}

TEST_F(Gaits, AWormsTrailGrowsWithItsHeadFollowsPushesAndRestartsAfterAJump) {
  auto o = fed("nematode", 340, 240);
  step(0.04);
  ASSERT_EQ(o->trl.size(), 1u);
  step(0.04, 50);
  const std::size_t n = o->trl.size();
  EXPECT_GT(n, 1u);
  for (std::size_t i = 1; i < n; ++i)
    EXPECT_GT(std::hypot(o->trl[i].x - o->trl[i - 1].x, o->trl[i].y - o->trl[i - 1].y), 1.5);

  // Standing still: no new points.
  o->v = 0;
  step(0.04, 5);
  const std::size_t m = o->trl.size();
  step(0.04, 5);
  EXPECT_LE(o->trl.size(), m + 1);

  // A push from outside carries every point with the body.
  const Pt first = o->trl.front();
  o->x += 20;
  step(0.04);
  EXPECT_NEAR(o->trl.front().x, first.x + 20, 1e-9);

  // Turning a short body round moves the head point far: the trail starts again. (A longer trail would
  // hold the head within 0.6 rad of the body's line.)
  o->trl.resize(2);
  o->a += PI;
  step(0.04);
  EXPECT_EQ(o->trl.size(), 1u);
}

}  // namespace
}  // namespace velm::test
