// Drops, splashes and debris in the step: landing with its sound, effect and ring, the drop queue, the
// splash rings' push and life, the short effects, and debris drifting, decaying and raining in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/sim/step/StepFixture.h"

namespace velm::test {
namespace {

class Drops : public StepTest {
 protected:
  void SetUp() override {
    StepTest::SetUp();
    w.onSound = [this](std::string_view name, double volume) {
      sounds.push_back({std::string(name), volume});
    };
  }
  struct Heard {
    std::string name;
    double volume;
  };
  std::vector<Heard> sounds;

  // An organism that only the water and the rings can move: dividing, with no speed of its own.
  std::shared_ptr<Obj> inert(std::string_view key, double x, double y, double r) {
    auto o = put(key, x, y);
    o->v = 0;
    o->split = 100;
    o->r = r;
    return o;
  }
};

TEST_F(Drops, ADropLandsWhenItsFallEndsWithOnePlinkAnEffectAndARing) {
  auto o = w.dropIn("paramecium", 300, 200);
  ASSERT_TRUE(o);
  step(0.033);
  EXPECT_NEAR(o->plop, 0.175, 1e-12);
  EXPECT_TRUE(sounds.empty());
  ASSERT_EQ(w.air.size(), 1u);
  step(0.033);
  EXPECT_EQ(o->plop, 0);
  EXPECT_TRUE(w.air.empty());
  ASSERT_EQ(w.ents.size(), 1u);
  EXPECT_EQ(w.ents[0], o);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].name, "plink");
  EXPECT_EQ(sounds[0].volume, 1.5);
  ASSERT_EQ(w.fx.size(), 1u);
  EXPECT_TRUE(w.fx[0].splash);
  EXPECT_EQ(w.fx[0].d, 2.6);
  EXPECT_EQ(w.fx[0].r0, o->r);
  EXPECT_EQ(w.fx[0].k, 1.5);
  ASSERT_EQ(w.spl.size(), 1u);
  EXPECT_EQ(w.spl[0].src.lock(), o);
  EXPECT_EQ(w.spl[0].k, 1.5);
  EXPECT_EQ(w.spl[0].x, 300);
}

TEST_F(Drops, QueuedDropsDueInTheSameStepAreReleasedTogetherAndFallAtOnceWithTheLargestStep) {
  const auto idx = w.find("coleps")->idx;
  w.dropQ.push_back({"coleps", idx, 0.01, 200, 200});
  w.dropQ.push_back({"coleps", idx, 0.03, 300, 200});
  w.dropQ.push_back({"coleps", idx, 0.5, 400, 200});
  step(0.04);
  EXPECT_EQ(w.dropQ.size(), 1u);
  EXPECT_TRUE(w.air.empty());  // released and landed in the same step
  EXPECT_EQ(count("coleps"), 2);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].volume, 0.5);

  // With a smaller step a released drop lands ceil(0.04 / dt) - 1 steps later.
  w.dropQ.clear();
  w.dropQ.push_back({"coleps", idx, 0.005, 200, 300});
  step(0.01);
  EXPECT_EQ(w.air.size(), 1u);
  step(0.01, 2);
  EXPECT_EQ(w.air.size(), 1u);
  step(0.01);
  EXPECT_TRUE(w.air.empty());
}

TEST_F(Drops, AnAnchoredDropDriftsToASpotNearWhereItFell) {
  auto o = w.dropIn("vorticella", 300, 240);
  step(0.04);
  ASSERT_TRUE(w.air.empty());
  EXPECT_GT(o->drift, 0);
  EXPECT_LE(std::fabs(o->dtx - 300), 70 + 20 + 1e-9);
  EXPECT_LE(std::fabs(o->dty - 240), 70 + 20 + 1e-9);
  EXPECT_EQ(w.spl[0].x, 300);  // the ring is where it fell
}

TEST_F(Drops, ARingPushesOutwardSmallThingsHarderAndSparesItsSource) {
  // Two organisms the same distance from the centre, on either side: radius 5 gets 1.4, radius 50 gets 0.4
  // of the push. The source itself stays where it is.
  auto small = inert("paramecium", 300 - 40, 240, 5);
  auto large = inert("paramecium", 300 + 40, 240, 50);
  auto src = inert("paramecium", 300, 280, 8);
  w.deb.emplace_back(300, 200, 1.0);
  w.splashAt(300, 240, 5, src, 1);
  step(0.04);
  const double ds = 260 - small->x, dl = large->x - 340;
  EXPECT_GT(ds, 0);
  EXPECT_GT(dl, 0);
  EXPECT_NEAR(ds / dl, 1.4 / 0.4, 1e-9);
  EXPECT_NEAR(src->x, 300, 1e-12);
  EXPECT_NEAR(src->y, 280, 1e-12);
  EXPECT_LT(w.deb[0].y, 200 + 0.04 * 1.5 + 1e-9);  // pushed up, away from the centre
}

TEST_F(Drops, ARingLivesTwoPointTwoTimesItsStrengthAndOneWithoutStrengthGoesAtOnce) {
  w.spl.push_back({300, 240, 0, {}, 0.5});
  step(0.04, 27);  // 1.08 s
  EXPECT_EQ(w.spl.size(), 1u);
  step(0.04);  // 1.12 s
  EXPECT_TRUE(w.spl.empty());

  // A ring of strength 0 or below would fade by 0 / 0: it leaves without pushing anything.
  w.deb.emplace_back(320, 240, 1.0);
  auto o = inert("paramecium", 310, 240, 5);
  w.spl.push_back({300, 240, 0, {}, 0});
  w.spl.push_back({300, 240, 0, {}, -1});
  w.spl.push_back({300, 240, 0, {}, kNaN});
  step(0.04);
  EXPECT_TRUE(w.spl.empty());
  EXPECT_TRUE(std::isfinite(w.deb[0].x));
  EXPECT_NEAR(o->x, 310, 1e-12);
}

TEST_F(Drops, EffectsAgeCrumbsMoveAndSlowDownAndSpentOnesGo) {
  Effect crumb;
  crumb.crumb = true;
  crumb.x = 100, crumb.y = 100, crumb.vx = 10, crumb.vy = -5, crumb.d = 0.1;
  Effect ring;
  ring.splash = true;
  ring.x = 200, ring.y = 200, ring.vx = 10, ring.d = 1;
  Effect broken;
  broken.d = kNaN;
  w.fx = {crumb, ring, broken};
  step(0.04);
  ASSERT_EQ(w.fx.size(), 2u);
  EXPECT_NEAR(w.fx[0].x, 100.4, 1e-12);
  EXPECT_NEAR(w.fx[0].y, 99.8, 1e-12);
  EXPECT_NEAR(w.fx[0].vx, 9, 1e-12);
  EXPECT_EQ(w.fx[1].x, 200);  // only crumbs and spray move
  EXPECT_NEAR(w.fx[1].t, 0.04, 1e-12);
  step(0.04, 2);  // the crumb's 0.1 s are up
  ASSERT_EQ(w.fx.size(), 1u);
  EXPECT_TRUE(w.fx[0].splash);
}

TEST_F(Drops, DebrisRainsInAtAboutThreeASecondAndLastsFiftySeconds) {
  // Scenery sheds debris too: it is cleared before every step, so only the rain adds any.
  auto run = [&](int n) {
    for (int i = 0; i < n; ++i) {
      w.env.clear();
      step(0.04);
    }
  };
  w.density = 1;  // on the 680 x 480 reference pond
  run(500);       // 20 s: 60 expected
  EXPECT_GT(w.deb.size(), 35u);
  EXPECT_LT(w.deb.size(), 85u);
  for (const Debris& p : w.deb) {
    EXPECT_GT(p.l, 1 - 0.02 * 20 - 1e-9);
    EXPECT_LE(p.l, 1);
  }
  w.deb.clear();
  w.deb.emplace_back(300, 200, 1.0);
  w.density = 0;  // no more rain
  run(1249);
  EXPECT_EQ(w.deb.size(), 1u);
  run(2);
  EXPECT_TRUE(w.deb.empty());
}

}  // namespace
}  // namespace velm::test
