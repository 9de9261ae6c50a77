// The surroundings together: a long seeded run with every visitor and effect forced on keeps every
// position finite and every list bounded, and a warm frame of the visitors, the water and the snow
// allocates nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/sim/SimFixture.h"
#include "tests/support/AllocCounter.h"

namespace velm::test {
namespace {

class Surroundings : public SimTest {
 protected:
  void SetUp() override {
    w.W = 1280;
    w.H = 720;
    w.density = 1;
    w.reset();
    w.fishEvery = 20;
    w.fish.next = 1;
    w.tadEvery = 30;
    w.tad.next = 3;
    w.efxAuto = true;
    w.efxNext = 2;
    w.shadowsAuto = true;
    w.shd.next = 1;
  }
  // The surroundings' share of one step, in the step's order (the scenery left out when `scenery` is
  // false).
  void frame(double dt, bool scenery = true) {
    w.tt += dt;
    w.tadUpdate(dt);
    w.fishUpdate(dt);
    w.shadowUpdate(dt);
    w.waterUpdate(dt);
    if (scenery) w.sceneryPhase(dt);
    w.snowUpdate(dt);
  }
};

bool finite(double a, double b) {
  return std::isfinite(a) && std::isfinite(b);
}

TEST_F(Surroundings, LongRunStaysFiniteAndBounded) {
  w.W = 500;  // small enough that the mosquito and the chaoborus pass as shadows
  w.H = 400;
  w.reset();
  int stirs = 0, passes = 0, schools = 0;
  bool bubbled = false;
  static constexpr EffectKind kEffects[] = {EffectKind::rain, EffectKind::slosh, EffectKind::bubble};
  for (int i = 0; i < 100 * 25; ++i) {  // 100 s
    // The stir keeps the visitor machinery on, which holds the scheduler back: send effects by command.
    if (i % 500 == 100) w.efxStart(kEffects[(i / 500) % 3]);
    if (i % 100 == 0) w.stirMove(100 + (i % 700), 200, 0.04);
    if (i % 100 == 50) {
      w.stirEnd();
      ++stirs;
    }
    if (i % 500 == 250) w.splashAt(200, 200, 10);
    frame(0.04);
    passes += w.fish.body && w.fish.t < 0.041;
    schools += w.tad.body && w.tad.list[0].age < 0.041;
    bubbled = bubbled || w.efxBub;
    if (i % 25 != 0) continue;
    for (const auto& o : w.ents) ASSERT_TRUE(finite(o->x, o->y) && std::isfinite(o->a)) << o->type;
    for (const auto& o : w.env) ASSERT_TRUE(finite(o->x, o->y) && std::isfinite(o->z)) << name(o->kind);
    for (const auto& d : w.deb) ASSERT_TRUE(finite(d.x, d.y));
    for (const auto& s : w.specks) ASSERT_TRUE(finite(s.x, s.y) && s.x >= 0 && s.x < w.W);
    for (const auto& f : w.snow) ASSERT_TRUE(finite(f.x, f.y) && f.y >= -10 && f.y <= w.H + 10);
    for (const auto& v : w.fish.vort) ASSERT_TRUE(finite(v.x, v.y) && std::isfinite(v.g));
    for (const auto& p : w.tad.list) ASSERT_TRUE(finite(p.x, p.y) && std::isfinite(p.a));
    if (w.shd.e) {
      ASSERT_TRUE(finite(w.shd.e->x, w.shd.e->y));
    }
    ASSERT_LE(w.fish.vort.size(), 120u);
    ASSERT_LE(w.water.ed.size(), 1u);
    ASSERT_LE(w.env.size(), 400u);
    ASSERT_LE(w.tad.list.size(), 5u);
  }
  EXPECT_GE(passes, 2);
  EXPECT_GE(schools, 2);
  EXPECT_GT(stirs, 10);
  EXPECT_TRUE(bubbled);
}

TEST_F(Surroundings, WarmFrameOfVisitorsWaterAndSnowAllocatesNothing) {
  w.fishStart("middle");
  w.tadStart();
  w.sloshStart();
  w.shadowStart("chaoborus");
  w.efxAuto = false;
  w.fishEvery = w.tadEvery = 0;
  w.shadowsAuto = false;
  for (int i = 0; i < 100; ++i) frame(0.04, false);
  ASSERT_TRUE(w.fish.body && w.tad.body && w.slosh.on);
  // Vortex lists have grown to their size at this point of the pass; later frames only reuse them.
  w.fish.vort.reserve(w.fish.vort.size() + 64);
  AllocationScope scope;
  for (int i = 0; i < 10; ++i) frame(0.04, false);
  EXPECT_EQ(scope.count(), 0u);
}

}  // namespace
}  // namespace velm::test
