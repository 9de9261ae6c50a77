// The sunfish visitor and the user's stir: the start of a pass, the wake, the end of the machinery, the
// bounded visitor flow, what the flow step moves and what it leaves alone, and the stir's vortices.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/sim/SimFixture.h"

namespace velm::test {
namespace {

using Fish = SimTest;

constexpr double kEnter = 942.2807017543861;

TEST_F(Fish, PassStartsJustOutsideAnEdgeOnAPathThroughTheBaseHeight) {
  struct Case {
    const char* pass;
    double base;  // 0 for the random middle band
    double tilt, amp;
  };
  const Case cases[] = {
      {"top", 0.62 * 480 + 421.05263157894734, -0.35, 0.26},
      {"belly", 0.38 * 480 - 385.96491228070175, 0.35, 0.26},
      {"middle", 0, -0.06, 0.52},
  };
  int left = 0, right = 0;
  for (const Case& c : cases) {
    for (int i = 0; i < 40; ++i) {
      w.fishStart(c.pass);
      const FishState& f = w.fish;
      ASSERT_TRUE(f.on && f.body);
      EXPECT_EQ(f.pass, c.pass);
      EXPECT_DOUBLE_EQ(f.s, 2000 / 1.14);
      EXPECT_EQ(f.U, 600);
      EXPECT_EQ(f.tilt, c.tilt);
      EXPECT_LE(std::fabs(f.pit), c.amp);
      EXPECT_DOUBLE_EQ(f.x, f.dir > 0 ? -kEnter : w.W + kEnter);
      (f.dir > 0 ? left : right)++;
      // Where the straight path crosses the middle of the view.
      const double yMid = f.y + std::tan(f.pit) * std::fabs(w.W / 2 - f.x);
      if (c.base != 0) {
        EXPECT_NEAR(yMid, c.base, 1e-9);
      } else {
        EXPECT_GE(yMid, 0.42 * 480 - 1e-9);
        EXPECT_LE(yMid, 0.58 * 480 + 1e-9);
      }
    }
  }
  EXPECT_GT(left, 20);
  EXPECT_GT(right, 20);

  w.fishStart("");
  EXPECT_TRUE(w.fish.pass == "top" || w.fish.pass == "middle" || w.fish.pass == "belly");
}

TEST_F(Fish, WakeAlternatesDecaysAndEndsTheMachineryWhenTheLastVortexDies) {
  w.fishStart("middle");
  const double dt = 0.01;
  std::vector<FishVortex> shed;
  double bodyGone = -1;
  for (int i = 0; i < 4000 && w.fish.on; ++i) {
    const std::size_t before = w.fish.vort.size();
    w.fishUpdate(dt);
    if (w.fish.vort.size() > before) shed.push_back(w.fish.vort.back());
    if (!w.fish.body && bodyGone < 0) bodyGone = w.fish.t;
    if (bodyGone >= 0 && w.fish.on) {
      EXPECT_FALSE(w.fish.vort.empty());
    }
  }
  EXPECT_FALSE(w.fish.on);
  EXPECT_TRUE(w.fish.vort.empty());
  ASSERT_GT(bodyGone, 0);
  // Gone 15 s after the last vortex was shed.
  EXPECT_NEAR(w.fish.t - bodyGone, 15, 0.3);
  ASSERT_GT(shed.size(), 10u);
  for (std::size_t i = 1; i < shed.size(); ++i) EXPECT_EQ(shed[i].g, -shed[i - 1].g);
  // One vortex every 5/22 s, which 0.01 s steps round up to 0.23 s: 138 units of path at 600 units a
  // second; vortices on the same side are two intervals apart.
  for (std::size_t i = 2; i < shed.size(); ++i)
    EXPECT_NEAR(std::hypot(shed[i].x - shed[i - 2].x, shed[i].y - shed[i - 2].y), 2 * 138, 1e-6);

  // One vortex alone: e^-1 of its strength and a core of 115 after 5 s, removed at 15 s.
  w.fish = FishState{};
  w.fish.on = true;
  w.fish.vort.push_back({100, 100, TAU * 70 * 380, 70, 0, false, false});
  for (int i = 0; i < 500; ++i) w.fishUpdate(0.01);
  ASSERT_EQ(w.fish.vort.size(), 1u);
  EXPECT_NEAR(w.fish.vort[0].g, TAU * 70 * 380 * std::exp(-1.0), 1e-6 * TAU * 70 * 380);
  EXPECT_NEAR(w.fish.vort[0].rc, 115, 1e-9);
  for (int i = 0; i < 1001; ++i) w.fishUpdate(0.01);
  EXPECT_TRUE(w.fish.vort.empty());
  EXPECT_FALSE(w.fish.on);
}

TEST_F(Fish, AutomaticTimerCountsOnlyWhileIdle) {
  w.fishEvery = 300;
  w.fish.next = 1;
  w.fish.on = true;  // a stir's vortex is still alive
  w.fish.vort.push_back({0, 0, 1000, 40, 0, true, false});
  w.fishUpdate(2);
  EXPECT_EQ(w.fish.next, 1);
  EXPECT_FALSE(w.fish.body);

  w.fish = FishState{};
  w.fish.next = 0.03;
  w.fishUpdate(0.04);
  EXPECT_TRUE(w.fish.body);
  EXPECT_GE(w.fish.next, 0.6 * 300);
  EXPECT_LT(w.fish.next, 1.4 * 300);

  w.fish = FishState{};
  w.fishEvery = 0;  // none under reduce motion
  for (int i = 0; i < 500; ++i) w.fishUpdate(0.04);
  EXPECT_FALSE(w.fish.on);
}

TEST_F(Fish, FlowIsBoundedInsideTheBodyAndNeverAbove520) {
  w.fishStart("middle");
  for (int i = 0; i < 100; ++i) w.fishUpdate(0.04);  // the body is over the view, vortices behind it
  ASSERT_TRUE(w.fish.body);
  double peak = 0;
  for (double x = -600; x <= 1300; x += 7) {
    for (double y = -400; y <= 900; y += 7) {
      const auto f = w.fishFlow(x, y);
      ASSERT_TRUE(std::isfinite(f.u) && std::isfinite(f.v) && std::isfinite(f.w));
      peak = std::max(peak, std::hypot(f.u, f.v));
    }
  }
  EXPECT_LE(peak, 520 + 1e-9);
  EXPECT_GT(peak, 100);
  // Exactly at a vortex's centre the swirl is zero and the rotation is finite.
  w.fish = FishState{};
  w.fish.vort.push_back({50, 60, 1e5, 40, 0, true, false});
  const auto c = w.fishFlow(50, 60);
  EXPECT_EQ(c.u, 0);
  EXPECT_EQ(c.v, 0);
  EXPECT_NEAR(c.w, 0.55 * 1e5 / (PI * 1600), 1e-9);
}

// A strong stir vortex right on top of (x, y), so the flow step has something to push with.
void swirlAt(VelmSim& w, double x, double y) {
  w.fish = FishState{};
  w.fish.on = true;
  w.fish.vort.push_back({x + 30, y, 2e5, 40, 0, true, false});
}

TEST_F(Fish, FlowStepMovesFreeThingsAndLeavesHeldAndEatenOrganismsAlone) {
  auto free = put("paramecium", 300, 200);
  auto held = put("paramecium", 300, 200);
  held->held = true;
  auto eaten = put("paramecium", 300, 200);
  eaten->st = LifeState::dig;
  auto stalk = put("vorticella", 300, 200);
  stalk->c = 1;
  w.specks.push_back({w.W - 0.5, 200, 1, 0});
  w.deb.emplace_back(300, 200, 1);
  swirlAt(w, 300, 200);
  w.fishUpdate(0.04);

  EXPECT_NE(free->y, 200);
  EXPECT_GT(free->wy, 0);  // the rush startles a fleeing species
  EXPECT_EQ(held->x, 300);
  EXPECT_EQ(held->y, 200);
  EXPECT_EQ(eaten->x, 300);
  EXPECT_EQ(eaten->y, 200);
  EXPECT_EQ(stalk->ax, 300);
  EXPECT_EQ(stalk->c, 0.25);  // contracts in a flow above 110
  EXPECT_NE(stalk->fv, 0);
  EXPECT_NE(w.deb[0].y, 200);
  const Speck& s = w.specks.back();
  EXPECT_GE(s.x, 0);
  EXPECT_LT(s.x, w.W);
}

TEST_F(Fish, FlowStepCarriesEachThingByTheVisitorFlowAtItsPlace) {
  // Body, stir, tadpoles and vortices all at once; the step applies exactly the flow fishFlow reports.
  w.fishStart("middle");
  w.tadStart();
  for (int i = 0; i < 60; ++i) {
    w.tadUpdate(0.04);
    w.fishUpdate(0.04);
  }
  w.stirMove(300, 150, 0.02);
  w.stirMove(340, 150, 0.02);
  ASSERT_TRUE(w.fish.body && w.tad.body && w.fish.stirOn);
  auto o = put("paramecium", 320, 220);
  o->z = 0.5;
  w.deb.emplace_back(500, 100, 1);
  auto leaf = w.mkEnv(SceneryKind::leaf, 200, 300);
  w.env = {leaf};
  const double ox = o->x, oy = o->y, oa = o->a, lx = leaf->x, lz = leaf->z, la = leaf->a;
  w.fishUpdate(0.04);
  const auto f = w.fishFlow(ox, oy);
  EXPECT_DOUBLE_EQ(o->x, ox + f.u * 0.04 * 0.85);
  EXPECT_DOUBLE_EQ(o->y, oy + f.v * 0.04 * 0.85);
  EXPECT_DOUBLE_EQ(o->a, oa + 0.5 * f.w * 0.04 * 0.85);
  const auto g = w.fishFlow(500, 100);
  EXPECT_DOUBLE_EQ(w.deb[0].x, 500 + g.u * 0.04);
  const auto h = w.fishFlow(lx, 300);
  EXPECT_DOUBLE_EQ(leaf->x, lx + h.u * 0.04 * 0.7 * (1 - 0.3 * lz));
  EXPECT_DOUBLE_EQ(leaf->a, la + 0.3 * h.w * 0.04);
}

TEST_F(Fish, StirShedsAVortexPer30UnitsOfAFastDrag) {
  w.stirMove(100, 100, 0.02);
  EXPECT_TRUE(w.fish.stirOn && w.fish.on);
  EXPECT_EQ(w.fish.sU, 0);
  w.stirMove(145, 100, 0.02);  // 45 units in 0.02 s: speed 2250, capped at 900
  EXPECT_EQ(w.fish.sU, 450);
  EXPECT_EQ(w.fish.sgap, 15);
  ASSERT_EQ(w.fish.vort.size(), 1u);
  const FishVortex& v = w.fish.vort[0];
  EXPECT_TRUE(v.st);
  EXPECT_EQ(v.rc, 40);
  EXPECT_DOUBLE_EQ(v.g, -TAU * 40 * 225);
  EXPECT_DOUBLE_EQ(v.x, 145 - 20);
  EXPECT_DOUBLE_EQ(v.y, 100 - 12);
  w.stirMove(145.005, 100, 0.02);  // shorter than 0.01: ignored
  EXPECT_EQ(w.fish.sx, 145);

  // A slow drag (strength below 15) sheds nothing but still consumes the distance.
  w.fish = FishState{};
  w.stirMove(0, 0, 0.1);
  for (int i = 1; i <= 20; ++i) w.stirMove(2.0 * i, 0, 0.1);
  EXPECT_TRUE(w.fish.vort.empty());
  EXPECT_LT(w.fish.sgap, 30);

  // The dipole stops with the drag; its vortices live on.
  w.fish = FishState{};
  w.stirMove(100, 100, 0.02);
  w.stirMove(160, 100, 0.02);
  const std::size_t n = w.fish.vort.size();
  ASSERT_GT(n, 0u);
  w.stirEnd();
  EXPECT_FALSE(w.fish.stirOn);
  EXPECT_EQ(w.fish.sU, 0);
  w.fishUpdate(0.04);
  EXPECT_EQ(w.fish.vort.size(), n);
  EXPECT_TRUE(w.fish.on);
}

TEST_F(Fish, StirKeepsItsVorticesCappedAndIgnoresUnusablePointers) {
  w.stirMove(0, 0, 0.02);
  for (int i = 1; i <= 60; ++i) w.stirMove(40.0 * i, 0, 0.02);
  int stir = 0;
  for (const auto& v : w.fish.vort) stir += v.st;
  EXPECT_EQ(stir, 14);  // the oldest gives way once fifteen are alive

  // One enormous jump is bounded work and leaves the same capped set, signs still alternating.
  w.stirMove(4e12, 0, 0.02);
  EXPECT_EQ(w.fish.vort.size(), 14u);
  EXPECT_LT(w.fish.sgap, 30);
  for (std::size_t i = 1; i < w.fish.vort.size(); ++i) EXPECT_EQ(w.fish.vort[i].g, -w.fish.vort[i - 1].g);

  const double sx = w.fish.sx;
  w.stirMove(kNaN, 3, 0.02);
  w.stirMove(5, kInf, 0.02);
  EXPECT_EQ(w.fish.sx, sx);
  w.stirMove(sx + 40, 0, kNaN);  // a broken interval counts as the shortest one
  EXPECT_TRUE(std::isfinite(w.fish.sU));
}

}  // namespace
}  // namespace velm::test
