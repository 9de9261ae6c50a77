// The soak runs' visitor pace: only a plain number of seconds from 1 to 600 turns it on; on, it brings
// the sunfish, the tadpoles, a shadow and the automatic effects round within the pace, even when the
// schedules were off (as under reduce motion).
#include <gtest/gtest.h>

#include "settings/VisitPace.h"
#include "sim/VelmSim.h"
#include "tests/support/SeedGuard.h"

namespace velm {
namespace {

TEST(VisitPace, OnlyAPlainNumberOfSecondsInRangeTurnsItOn) {
  EXPECT_FALSE(VisitPace::fromText(nullptr).on());
  for (const char* off : {"", "0", "0.5", "-20", "601", "nan", "inf", "20s", "twenty"})
    EXPECT_FALSE(VisitPace::fromText(off).on()) << off;
  for (const char* on : {"1", "20", "7.5", "600"}) EXPECT_TRUE(VisitPace::fromText(on).on()) << on;
}

TEST(VisitPace, EveryVisitorAndEffectComesRoundWithinThePace) {
  test::SeedGuard seed(11);
  VelmSim sim;
  sim.W = 680;
  sim.H = 480;
  sim.density = 0.3;
  sim.reset();
  // The schedules as reduce motion leaves them: nothing comes by itself.
  sim.fishEvery = sim.tadEvery = 0;
  sim.efxAuto = sim.shadowsAuto = false;
  const VisitPace off = VisitPace::fromText(nullptr), pace = VisitPace::fromText("5");
  off.apply(sim);
  EXPECT_EQ(sim.fishEvery, 0);
  EXPECT_FALSE(sim.efxAuto);

  bool fish = false, tad = false, shadow = false, effect = false;
  for (int i = 0; i < 90 * 25; ++i) {  // 90 s
    pace.apply(sim);
    ASSERT_LE(sim.fish.next, 15);
    ASSERT_LE(sim.tad.next, 15);
    ASSERT_LE(sim.efxNext, 5);
    ASSERT_LE(sim.shd.next, 5);
    sim.update(0.04);
    fish = fish || sim.fish.on;
    tad = tad || sim.tad.on;
    shadow = shadow || sim.shd.on;
    effect = effect || sim.slosh.on || sim.rainN > 0 || sim.efxBub;
  }
  EXPECT_TRUE(fish);
  EXPECT_TRUE(tad);
  EXPECT_TRUE(shadow);
  EXPECT_TRUE(effect);
}

}  // namespace
}  // namespace velm
