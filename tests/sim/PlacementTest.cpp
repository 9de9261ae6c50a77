// Anchoring, placement, edge placements, depth settling, species classes, drifting and visits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/sim/SimFixture.h"

namespace velm::test {
namespace {

using Placement = SimTest;

// The exact zero matters because a stray draw would shift every later random value under a fixed
// seed. The foot (ax, ay) and the head point (mx, my) both start on the given position.
TEST_F(Placement, SetAnchorWithBothCoordinatesDrawsNothing) {
  Obj o;
  const std::uint64_t before = rngSeed;
  w.setAnchor(o, 12.5, -3);
  EXPECT_EQ(drawsSince(before), 0u);
  EXPECT_EQ(o.x, 12.5);
  EXPECT_EQ(o.ax, 12.5);
  EXPECT_EQ(o.mx, 12.5);
  EXPECT_EQ(o.y, -3);
  EXPECT_EQ(o.ay, -3);
  EXPECT_EQ(o.my, -3);
}

// The margin is 70 on both sides, so a width of 120 would leave a span of 120 - 140 = -20. The
// expected range of 70 to 71 holds the span at 1 instead of letting it turn negative.
TEST_F(Placement, RandomFootInANarrowPondLiesJustInsideTheMargin) {
  w.W = 120;
  for (int i = 0; i < 50; ++i) {
    Obj o;
    w.setAnchor(o, std::nullopt, 10);
    EXPECT_GE(o.ax, 70);
    EXPECT_LT(o.ax, 71);
  }
}

TEST_F(Placement, PlaceAnchorTakesTheFirstCandidateWhenNothingIsNear) {
  auto o = w.mk("vorticella");
  std::uint64_t before = rngSeed;
  w.placeAnchor(*o, 300, 200, 20);
  EXPECT_EQ(drawsSince(before), 2u);  // empty pond: the first candidate

  auto far = put("vorticella", 600, 400);
  before = rngSeed;
  w.placeAnchor(*o, 100, 100, 20);
  EXPECT_EQ(drawsSince(before), 2u);  // one distant neighbour scores above 1.2
  (void)far;
}

TEST_F(Placement, PlaceAnchorTriesAllSixteenAndKeepsTheBestWhenCrowded) {
  auto n1 = put("vorticella", 300, 200);
  auto o = w.mk("vorticella");
  // Brings the organism to the depth that put() gave the neighbour, so that depth does not
  // separate the two.
  o->z = 0;
  const std::uint64_t before = rngSeed;
  w.placeAnchor(*o, 300, 200, 5);  // every candidate lies on top of the neighbour
  // A candidate costs two draws, one for each coordinate, so sixteen candidates make 32.
  EXPECT_EQ(drawsSince(before), 32u);
  EXPECT_LE(std::fabs(o->ax - 300), 5);

  // Neighbours that are dying, being eaten or mobile do not keep it away.
  n1->st = LifeState::dying;
  put("paramecium", 300, 200);
  const std::uint64_t b2 = rngSeed;
  w.placeAnchor(*o, 300, 200, 5);
  // Two draws again mean that the first candidate was accepted at once, although a dying organism
  // and a mobile one both sit on the target.
  EXPECT_EQ(drawsSince(b2), 2u);
}

TEST_F(Placement, TargetedCandidatesStayFortyUnitsInside) {
  auto o = w.mk("vorticella");
  for (int i = 0; i < 20; ++i) {
    // A spread of 20 around 45 would reach down to 25, so the lower limit of 40 has to come into
    // play here.
    w.placeAnchor(*o, 45, 45, 20);
    EXPECT_GE(o->ax, 40);
    EXPECT_GE(o->ay, 40);
  }
}

TEST_F(Placement, EdgeAnchorDrawsFiveWithoutASideAndNoneWithOne) {
  auto o = w.mk("hydra");
  std::uint64_t before = rngSeed;
  w.edgeAnchor(*o, std::nullopt, 0);
  EXPECT_EQ(drawsSince(before), 5u);
  EXPECT_TRUE(o->side == 0 || o->side == 1 || o->side >= 3);  // never the top edge itself
  EXPECT_LE(o->side, 7);
  before = rngSeed;
  // Passing back the side that was just chosen re-places the foot on that side, and nothing is
  // left to chance, so the random sequence stays where it was.
  w.edgeAnchor(*o, o->side, 50);
  EXPECT_EQ(drawsSince(before), 0u);
}

TEST_F(Placement, LeftEdgeFootLiesBehindTheBorder) {
  auto o = w.mk("hydra");
  o->r = 10;
  o->side = 0;
  o->ein = 0.2;
  o->eja = 0;
  o->ef = 0.5;
  // The foot sits p units beyond x = 0, and ef = 0.5 puts it halfway down the pond, at 0.5 * 480 =
  // 240.
  w.edgeAnchor(*o, 0, 0);  // p = (2.2 + 0.25) 10 - 10 * 0.2 = 22.5
  EXPECT_DOUBLE_EQ(o->ax, -22.5);
  EXPECT_DOUBLE_EQ(o->ay, 240);
  EXPECT_DOUBLE_EQ(o->a0, 0);
  EXPECT_DOUBLE_EQ(o->trc, 1);  // small against the view

  Spec longStalk = *o->d;  // the same with a stalk of 3 radii: 30.5 units out
  longStalk.len = 3;
  Obj q = *o;
  // The copy gets a Spec of its own, because changing the one behind o->d would change it for o as
  // well. The stalk length takes the place of 2.2: (3 + 0.25) * 10 - 10 * 0.2 = 30.5.
  q.d = std::make_shared<Spec>(longStalk);
  w.edgeAnchor(q, 0, 0);
  EXPECT_DOUBLE_EQ(q.ax, -30.5);

  o->r = 400;  // large against the view
  w.edgeAnchor(*o, 0, 0);
  EXPECT_DOUBLE_EQ(o->trc, 0.2);
}

TEST_F(Placement, CornerPlacementPointsDiagonallyIn) {
  auto o = w.mk("hydra");
  o->side = 7;  // bottom right
  o->eja = 0;
  w.edgeAnchor(*o, 7, 0);
  // The heading is -3/4 pi, up and to the left, since y grows downwards and the foot lies below H
  // and right of W.
  EXPECT_NEAR(o->a0, std::atan2(-1, -1), 1e-12);
  EXPECT_GT(o->ax, w.W);
  EXPECT_GT(o->ay, w.H);
}

struct Zone {
  double v, expect;  // expect: NaN means "unchanged"
};

class ZoneSettle : public SimTest, public ::testing::WithParamInterface<Zone> {};

// The cases fit layers at -1, -0.5, 0 and 1. One second covers 35 % of the way to the nearest one:
// -0.3 goes to -0.3 - 0.2 * 0.35 = -0.37, and 0.6 goes to 0.6 + 0.4 * 0.35 = 0.74.
TEST_P(ZoneSettle, EasesTowardTheNearestLayer) {
  const Zone z = GetParam();
  const double got = w.zoneSettle(z.v, 1);
  // NaN compares unequal to everything, itself included, so the marker needs isnan. The unchanged
  // cases are compared exactly, because a depth close enough to its layer must come back
  // untouched.
  if (std::isnan(z.expect))
    EXPECT_EQ(got, z.v);
  else
    EXPECT_NEAR(got, z.v + (z.expect - z.v) * 0.35, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoneSettle,
                         ::testing::Values(Zone{-0.45, NAN},  // 0.1 from layer 1
                                           Zone{-0.3, -0.5}, Zone{0.6, 1.0}, Zone{0.0, NAN}, Zone{-1.0, NAN},
                                           Zone{0.2, 0.0},
                                           Zone{1.7, NAN}));  // beyond +1: already on the last layer

TEST_F(Placement, SpeciesClassesFollowThePondSize) {
  EXPECT_FALSE(w.giant("hydra"));   // an edge species is never giant
  EXPECT_FALSE(w.huge("stentor"));  // nor is an anchored one huge
  EXPECT_TRUE(w.giant("chaoborus"));
  EXPECT_TRUE(w.huge("spirostomum"));
  EXPECT_TRUE(w.bigVis("spirostomum"));
  EXPECT_TRUE(w.bigVis("nematode"));  // 1000 µm
  EXPECT_TRUE(w.tiny("bacteria"));
  EXPECT_TRUE(w.tiny("diatom"));
  EXPECT_TRUE(w.tiny("euglena"));   // exactly 80 µm
  EXPECT_FALSE(w.tiny("nassula"));  // 150 µm
  EXPECT_FALSE(w.tiny("hydra"));    // no real size
  // An unknown key has no species behind it and must answer false instead of failing.
  EXPECT_FALSE(w.giant("unicorn"));
  EXPECT_FALSE(w.tiny("unicorn"));
  // The organisms keep their lengths, and only the pond grows, so these classes have to be worked
  // out from the current W and H and not stored once.
  w.W = 4000;
  w.H = 3000;
  EXPECT_FALSE(w.giant("chaoborus"));
  EXPECT_FALSE(w.huge("spirostomum"));
}

TEST_F(Placement, FactoryPlacesAnchoredAndEdgeSpecies) {
  w.reset();
  auto edge = w.mk("hydra");
  EXPECT_EQ(edge->c, 1);
  EXPECT_EQ(edge->e, 1);
  EXPECT_TRUE(edge->inF);
  EXPECT_GE(edge->ef, 0.25);
  // ef is the position along the side as a fraction, so this range keeps the foot in the middle
  // half, away from the corners.
  EXPECT_LT(edge->ef, 0.75);
  const bool outside = edge->ax <= 0 || edge->ax >= w.W || edge->ay <= 0 || edge->ay >= w.H;
  EXPECT_TRUE(outside);
  auto anch = w.mk("stentor");
  EXPECT_EQ(anch->c, 1);
  EXPECT_GE(anch->ax, 70);
  EXPECT_LT(anch->ax, w.W - 70);
  EXPECT_EQ(anch->ax, anch->x);
  EXPECT_TRUE(std::isfinite(anch->a0));
}

// ---- Drifting and visits ----

using Drift = SimTest;

TEST_F(Drift, MovesAtDefaultSpeedAndLandsOnTheTarget) {
  auto o = put("vorticella", 200, 200);
  o->dtx = 210;
  o->dty = 200;
  o->drift = 1;
  w.driftStep(*o, 0.5);
  // No dsp was set, so the default of 10 units a second applies: half a second covers 5 units.
  EXPECT_DOUBLE_EQ(o->ax, 205);
  EXPECT_EQ(o->drift, 1);
  // Only 0.4 units remain. The foot must be set exactly on the target and the drift cleared, where
  // a full step of 5 units would overshoot.
  o->ax = 209.6;
  w.driftStep(*o, 0.5);
  EXPECT_DOUBLE_EQ(o->ax, 210);
  EXPECT_EQ(o->drift, 0);
}

TEST_F(Drift, FastDriftSlowsButNeverBelowSix) {
  auto o = put("vorticella", 0, 200);
  o->ax = 0;
  o->dtx = 1000;
  o->dty = 200;
  o->drift = 1;
  o->dsp = 60;
  w.driftStep(*o, 0.1);
  // The speed is the smaller of dsp and 0.9 times the distance left: 900 is cut to 60, which makes
  // 6 units in 0.1 s.
  EXPECT_DOUBLE_EQ(o->ax, 6);
  o->ax = 995;  // 0.9 * 5 = 4.5 is below 6
  w.driftStep(*o, 0.1);
  EXPECT_DOUBLE_EQ(o->ax, 995.6);
}

TEST_F(Drift, DriftingOffEndsSeventyUnitsOutside) {
  auto o = put("vorticella", 10, 200);
  w.driftOff(*o);
  // The target lies 90 units beyond the nearest edge, but removal already comes at 70, so the loop
  // ends before the target is reached. Small steps keep the final position within two units of
  // that limit.
  EXPECT_EQ(o->dtx, -90);
  EXPECT_EQ(o->dty, 200);
  int steps = 0;
  while (o->st == LifeState::live && steps < 1000) {
    w.driftStep(*o, 0.1);
    ++steps;
  }
  EXPECT_EQ(o->st, LifeState::gone);
  EXPECT_LT(o->ax, -70);
  EXPECT_GT(o->ax, -72);

  auto corner = put("vorticella", 0, 0);
  w.driftOff(*corner);
  EXPECT_EQ(corner->dtx, -90);
  EXPECT_EQ(corner->dty, -90);
}

TEST_F(Drift, EdgeOrganismDriftingOffIsGoneAtItsTarget) {
  auto h = w.mk("hydra");
  w.ents.push_back(h);
  w.driftOff(*h);
  EXPECT_NEAR(std::hypot(h->dtx - h->ax, h->dty - h->ay), 2.5 * h->r, 1e-9);
  h->dsp = 1e6;  // 0.9 of the remaining distance per second
  // Holds the distance left at the start of the latest step. Arrival is judged on that distance
  // before moving: a step begun at 0.5 or more leaves the organism alive, and the step that ends
  // the loop must have begun below 0.5.
  double before = 0;
  for (int i = 0; i < 100 && h->st == LifeState::live; ++i) {
    before = std::hypot(h->dtx - h->ax, h->dty - h->ay);
    w.driftStep(*h, 1);
    if (h->st == LifeState::live) {
      EXPECT_GE(before, 0.5);
    }
  }
  EXPECT_EQ(h->st, LifeState::gone);
  EXPECT_LT(before, 0.5);
}

TEST_F(Drift, DriftInStartsOutsideAndHeadsForAFreeSpot) {
  auto o = w.mk("vorticella");
  w.driftIn(*o);
  EXPECT_EQ(o->drift, 1);
  // doff marks a drift that ends in removal. It has to be clear here, or the newcomer would count
  // as leaving.
  EXPECT_EQ(o->doff, 0);
  const bool outside = o->ax == -40 || o->ax == w.W + 40 || o->ay == -40 || o->ay == w.H + 40;
  EXPECT_TRUE(outside);
  EXPECT_GE(o->dtx, 40);
  EXPECT_LE(o->dtx, w.W - 40);
}

TEST_F(Drift, DriftNearStartsFromTheCurrentFoot) {
  auto o = put("vorticella", 300, 300);
  // The wanted spot is far outside, so the target is pulled back to 40 units inside the edges. The
  // foot itself stays put until driftStep moves it.
  w.driftNear(*o, 5000, -5000, 20);
  EXPECT_EQ(o->ax, 300);
  EXPECT_EQ(o->ay, 300);
  EXPECT_LE(o->dtx, w.W - 40);
  EXPECT_GE(o->dty, 40);
  EXPECT_EQ(o->drift, 1);
}

TEST_F(Drift, VisitClockStandsStillWhileDriftingOrEating) {
  auto h = w.mk("hydra");
  w.ents.push_back(h);
  h->vst = VisitState::stay;
  h->vt = 10;
  h->drift = 1;
  w.edgeVisit(*h, 5);
  EXPECT_EQ(h->vt, 10);
  h->drift = 0;
  auto prey = put("rotifer", h->mx, h->my);
  w.eat(h, prey);
  ASSERT_TRUE(w.eating(*h));
  w.edgeVisit(*h, 5);
  EXPECT_EQ(h->vt, 10);
  // Once the prey is dead the meal no longer holds the clock, and the full 5 seconds come off: 10
  // - 5 = 5.
  prey->st = LifeState::dead;
  w.edgeVisit(*h, 5);
  EXPECT_EQ(h->vt, 5);
}

TEST_F(Drift, FirstVisitAwayMovesOutAtOnce) {
  int away = 0, stay = 0;
  for (std::uint64_t s = 1; s <= 60; ++s) {
    rngSeed = s;
    auto h = w.mk("hydra");
    const double ax = h->ax, ay = h->ay;
    w.edgeVisit(*h, 0.01);
    if (h->vst == VisitState::away) {
      ++away;
      // An organism that begins away is put outside in one jump of 4 radii, not by a drift, so the
      // distance is complete after a single short call.
      EXPECT_NEAR(std::hypot(h->ax - ax, h->ay - ay), 4 * h->r, 1e-6);
      // The new clock has already lost the 0.01 s of this call, which is why the lower bound is
      // reduced by that much.
      EXPECT_GE(h->vt, 20 - 0.01);
      EXPECT_LT(h->vt, 90);
    } else {
      ++stay;
      EXPECT_EQ(h->ax, ax);
      EXPECT_GE(h->vt, 120 - 0.01);
      EXPECT_LT(h->vt, 600);
    }
  }
  EXPECT_GT(away, 0);
  EXPECT_GT(stay, away);
}

TEST_F(Drift, StayEndsWithADriftOutAndAwayWithADriftInElsewhere) {
  auto h = w.mk("hydra");
  h->vst = VisitState::stay;
  // Less time is left than the next call takes, so the stay runs out within that one call.
  h->vt = 0.01;
  const double ax = h->ax, ay = h->ay;
  w.edgeVisit(*h, 0.1);
  EXPECT_EQ(h->vst, VisitState::away);
  EXPECT_EQ(h->ax, ax);  // drifts out from where it was
  EXPECT_EQ(h->ay, ay);
  EXPECT_NEAR(std::hypot(h->dtx - ax, h->dty - ay), 4 * h->r, 1e-6);
  EXPECT_EQ(h->drift, 1);
  // The clock stands still during a drift, so the drift has to be cleared by hand before the time
  // away can run out.
  h->drift = 0;
  h->vt = 0.01;
  w.edgeVisit(*h, 0.1);
  EXPECT_EQ(h->vst, VisitState::stay);
  EXPECT_GE(h->vt, 360);
  EXPECT_EQ(h->drift, 1);
}

TEST_F(Drift, EdgeSpawnStartsBeyondAnEdgeByTheReach) {
  for (std::uint64_t s = 1; s <= 20; ++s) {
    rngSeed = s;
    auto o = w.edgeSpawn("paramecium");
    ASSERT_EQ(w.ents.back(), o);
    const double reach = w.reachOf(*o);
    // An edge that was not crossed gives a negative number, so the largest of the four is the
    // distance beyond the crossed one. With a reach of 10 and x = -25 it is 25, which is 15 + 10.
    const double out = std::max({-o->x, o->x - w.W, -o->y, o->y - w.H});
    EXPECT_NEAR(out, 15 + reach, 1e-9);
    EXPECT_EQ(o->bt, 1);
  }
}

}  // namespace
}  // namespace velm::test
