// The water effects: the slosh curve and its depth weight, the rain shower, the scheduler's choices and
// waits, the effect bubble's flow and its leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/sim/SimFixture.h"

namespace velm::test {
namespace {

struct Heard {
  std::string name;
  double volume;
};

class Effects : public SimTest {
 protected:
  std::vector<Heard> heard;
  void SetUp() override {
    w.onSound = [this](std::string_view n, double v) { heard.push_back({std::string(n), v}); };
  }
};

TEST_F(Effects, SloshCurveAndDepthWeight) {
  EXPECT_EQ(w.sloshD(0), 0);
  const std::pair<double, double> weights[] = {{-3, 0.3}, {-1, 0.3}, {0, 0.65}, {0.5, 0.825}, {1, 1}, {2, 1}};
  for (const auto& [z, f] : weights) EXPECT_NEAR(w.sloshF(z), f, 1e-12) << z;

  w.sloshStart();
  w.slosh.D = 55;
  EXPECT_TRUE(w.slosh.on);
  double t = 0;
  while (w.slosh.on && t < 20) {
    w.efxUpdate(0.04);
    t += 0.04;
    if (w.slosh.on) {
      // Every point at one depth moves with the same slosh velocity.
      const auto a = w.efxFlow(10, 10, 0.2), b = w.efxFlow(600, 400, 0.2);
      EXPECT_EQ(a.u, b.u);
      EXPECT_EQ(a.v, b.v);
      EXPECT_NEAR(std::hypot(a.u, a.v), w.sloshF(0.2) * std::fabs(w.slosh.v), 1e-9);
    }
  }
  EXPECT_FALSE(w.slosh.on);
  EXPECT_EQ(w.slosh.v, 0);
  EXPECT_GT(w.slosh.t, 16);
  EXPECT_LT(w.slosh.t, 16.05);
  w.efxUpdate(0);
  EXPECT_EQ(w.slosh.v, 0);
}

TEST_F(Effects, RainDropsSplashOneByOneWithASound) {
  w.rainStart();
  ASSERT_GE(w.rainN, 10);
  ASSERT_LE(w.rainN, 12);
  const auto n = w.rainN;
  w.efxUpdate(0.01);  // the first drop falls at once
  EXPECT_EQ(w.rainN, n - 1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].name, "plink");
  EXPECT_GE(heard[0].volume, 0.6);
  EXPECT_LT(heard[0].volume, 0.9);
  ASSERT_EQ(w.fx.size(), 1u);
  ASSERT_EQ(w.spl.size(), 1u);
  EXPECT_TRUE(w.fx[0].splash);
  EXPECT_EQ(w.fx[0].d, 2.6);
  EXPECT_EQ(w.fx[0].r0, 8);
  EXPECT_EQ(w.fx[0].k, heard[0].volume);
  EXPECT_EQ(w.spl[0].k, heard[0].volume);
  EXPECT_EQ(w.spl[0].x, w.fx[0].x);
  EXPECT_TRUE(w.spl[0].src.expired());
  EXPECT_GE(w.rainNext, 0.6);

  double t = 0;
  while (w.rainN > 0 && t < 30) {
    w.efxUpdate(0.04);
    t += 0.04;
  }
  EXPECT_EQ(w.rainN, 0);
  EXPECT_EQ(heard.size(), static_cast<std::size_t>(n));
  EXPECT_GT(t, 0.6 * (n - 1) - 0.05);
  EXPECT_LT(t, 1.6 * (n - 1) + 0.05);

  // Without a hook the shower is silent but still falls.
  w.onSound = nullptr;
  w.rainStart();
  w.efxUpdate(0.01);
  EXPECT_EQ(heard.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(w.spl.size(), static_cast<std::size_t>(n + 1));
}

TEST_F(Effects, SchedulerNeverRepeatsAKindAndWaitsForVisitorsAndRunningEffects) {
  w.efxAuto = true;
  w.efxLast = EffectKind::rain;
  w.efxNext = 0.01;
  w.efxUpdate(0.04);
  EXPECT_TRUE(w.efxLast == EffectKind::slosh || w.efxLast == EffectKind::bubble);
  EXPECT_TRUE(w.slosh.on || w.efxBub);
  EXPECT_GE(w.efxNext, 90);
  EXPECT_LT(w.efxNext, 180);

  // Over many picks a kind never follows itself.
  std::optional<EffectKind> last = w.efxLast;
  for (int i = 0; i < 60; ++i) {
    w.slosh.on = false;
    w.efxBub.reset();
    w.rainN = 0;
    w.efxNext = 0.01;
    w.efxUpdate(0.04);
    EXPECT_NE(w.efxLast, last);
    last = w.efxLast;
  }

  // While an effect runs the scheduler does not count.
  for (int which = 0; which < 3; ++which) {
    w.slosh.on = which == 0;
    w.rainN = which == 1 ? 3 : 0;
    w.rainNext = 100;
    w.efxBub.reset();
    if (which == 2) w.bubbleStart();
    w.efxNext = 50;
    w.efxUpdate(0.04);
    EXPECT_EQ(w.efxNext, 50) << which;
  }

  // A visitor on: look again in four seconds.
  w.slosh.on = false;
  w.rainN = 0;
  w.env.clear();
  w.efxUpdate(0.04);  // the bubble left: cleared
  w.fish.on = true;
  w.efxNext = 0.01;
  const std::optional<EffectKind> before = w.efxLast;
  w.efxUpdate(0.04);
  EXPECT_EQ(w.efxNext, 4);
  EXPECT_EQ(w.efxLast, before);
  w.fish.on = false;
  w.tad.on = true;
  w.efxNext = 0.01;
  w.efxUpdate(0.04);
  EXPECT_EQ(w.efxNext, 4);
}

TEST_F(Effects, BubbleRisesFromBelowPushesNearbyWaterAndLeavesWithOneGloop) {
  w.bubbleStart();
  auto b = w.efxBub;
  ASSERT_TRUE(b);
  ASSERT_EQ(w.env.size(), 1u);
  EXPECT_EQ(w.env[0], b);
  EXPECT_EQ(b->kind, SceneryKind::airbub);
  EXPECT_GT(b->y, w.H);
  EXPECT_LE(b->y, w.H + 50);
  EXPECT_LT(b->vy, -55 + 1e-9);
  EXPECT_EQ(b->z, b->zo);
  w.waterUpdate(0.04);  // the current's far-scenery rule keeps it
  EXPECT_EQ(w.env.size(), 1u);

  b->x = 300;
  b->y = 200;
  b->ox = 0;
  b->vy = -60;
  b->z = 0;
  const double R = b->r;
  const auto near = w.efxFlow(300 + 1.5 * R, 200, 0);
  EXPECT_GT(std::hypot(near.u, near.v), 1);
  const auto behind = w.efxFlow(300, 200 + 3 * R, 0);  // in its wake
  EXPECT_LT(behind.v, 0);
  const auto far = w.efxFlow(300 + 8.01 * R, 200, 0);
  EXPECT_EQ(far.u, 0);
  EXPECT_EQ(far.v, 0);
  const auto deep = w.efxFlow(300 + 1.5 * R, 200, -1.2);  // depth weight below 0.02
  EXPECT_EQ(deep.u, 0);
  EXPECT_EQ(deep.v, 0);
  b->vy = 0;  // at rest: no push, no wake
  const auto rest = w.efxFlow(300, 200 + 3 * R, 0);
  EXPECT_EQ(rest.u, 0);
  EXPECT_EQ(rest.v, 0);
  const auto inside = w.efxFlow(300, 200, 0);
  EXPECT_TRUE(std::isfinite(inside.u) && std::isfinite(inside.v));

  // Gone from env: cleared at the next update, with exactly one gloop.
  w.env.clear();
  b.reset();
  w.efxUpdate(0.04);
  EXPECT_FALSE(w.efxBub);
  w.efxUpdate(0.04);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].name, "gloop");
  EXPECT_EQ(heard[0].volume, 1);
}

// Between the scenery step, which takes the risen bubble out of env, and the next efxUpdate the bubble
// is still the world's: it still flows and still keeps the tadpoles waiting, and a bubble started in
// that gap does not swallow the first one's gloop.
TEST_F(Effects, RisenBubbleStaysHeldUntilTheEffectsReportItGone) {
  w.env.clear();
  w.bubbleStart();
  const auto first = w.efxBub;
  first->x = 300;
  first->y = -(2 * first->r + 30);  // risen out above the top edge
  first->vy = -60;
  w.sceneryPhase(0.04);
  ASSERT_TRUE(std::none_of(w.env.begin(), w.env.end(), [&](const auto& o) { return o == first; }));
  EXPECT_EQ(w.efxBub, first);
  const auto flow = w.efxFlow(300 + 1.5 * first->r, first->y, first->z);
  EXPECT_GT(std::hypot(flow.u, flow.v), 0);

  // The tadpoles' timer still sees the bubble and waits five seconds.
  w.tadEvery = 240;
  w.tad.next = 0.01;
  w.tadUpdate(0.04);
  EXPECT_FALSE(w.tad.on);
  EXPECT_DOUBLE_EQ(w.tad.next, 5);

  // A new bubble in the gap: the first one leaves with its gloop before the second is held.
  w.bubbleStart();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].name, "gloop");
  EXPECT_NE(w.efxBub, first);
  w.efxUpdate(0.04);
  EXPECT_EQ(heard.size(), 1u);  // the second is still rising
}

TEST_F(Effects, StartDispatchesByKind) {
  w.efxStart(EffectKind::slosh);
  EXPECT_TRUE(w.slosh.on);
  EXPECT_FALSE(w.efxBub);
  w.efxStart(EffectKind::bubble);
  EXPECT_TRUE(w.efxBub);
  EXPECT_EQ(w.rainN, 0);
  w.efxStart(EffectKind::rain);
  EXPECT_GE(w.rainN, 10);
}

}  // namespace
}  // namespace velm::test
