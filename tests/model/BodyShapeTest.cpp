/*
 * Tests the geometry and motion helpers that work out an organism's shape from its Obj state and
 * its Spec: stalk bending, sway, the hydra's mouth, wave and tentacle factor, amoeba pods and
 * worm-like wriggling. Expected values are mostly written out as formulas next to the call, with
 * exact comparison where the result must match to the bit. Random trials run under a fixed seed so
 * that a failure can be repeated.
 */
#include "model/BodyShape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/Random.h"
#include "tests/support/SeedGuard.h"

namespace velm {
namespace {

// Makes an Obj with a species of its own, on which configure sets just the fields the test is
// about; everything else keeps its default.
template <class Configure>
Obj organism(Configure&& configure) {
  Obj o;
  o.d = std::make_shared<Spec>("test", "Test", std::forward<Configure>(configure));
  return o;
}

TEST(FlexY, BaseTipAndBeyond) {
  Obj o = organism([](Spec& s) { s.flex = 0.1; });
  o.a = 0.7;
  o.a0 = 0.2;
  o.ph = 1.3;
  o.seed = 4.2;
  // The lean is a - a0 = 0.7 - 0.2, and the wave's phase is half of ph plus the seed: 0.65 + 4.2 =
  // 4.85.
  const double lean = 0.5, phi = 0.5 * 1.3 + 4.2;
  EXPECT_EQ(flexY(o, 30, 0), 0);
  EXPECT_EQ(flexY(o, 30, -5), 0);
  EXPECT_NEAR(flexY(o, 30, 30), 30 * (std::sin(lean) + 0.1 * std::sin(phi - 3)), 1e-12);
  // Past the tip the stalk runs on straight along its tip slope.
  const double slope = 2 * std::sin(lean) + 0.1 * (std::sin(phi - 3) - 3 * std::cos(phi - 3));
  // Two steps of 10 past the tip must each rise by the same 10 * slope; a curve that went on
  // bending would fail one of them.
  EXPECT_NEAR(flexY(o, 30, 40) - flexY(o, 30, 30), 10 * slope, 1e-12);
  EXPECT_NEAR(flexY(o, 30, 50) - flexY(o, 30, 40), 10 * slope, 1e-12);
  // A stalk shorter than 1 behaves as one of length 1.
  EXPECT_EQ(flexY(o, 0.2, 0.5), flexY(o, 1, 0.5));
  EXPECT_TRUE(std::isnan(flexY(o, 30, kNaN)));
}

TEST(FlexY, StiffStalkAtRestStaysStraight) {
  Obj o = organism([](Spec&) {});
  // With a equal to a0 there is no lean, and no flex is set, so the result is exactly 0 even
  // though ph is not, also at 60, beyond the tip at 30.
  o.a = o.a0 = 1.1;
  o.ph = 2;
  for (double s : {0.5, 10.0, 29.0, 60.0}) EXPECT_EQ(flexY(o, 30, s), 0) << s;
}

TEST(AnchSway, ZeroWithoutSwayAndBoundedWithIt) {
  // A sway frequency alone moves nothing; the amplitude sway has to be set as well.
  Obj still = organism([](Spec& s) { s.swayF = 1; });
  still.seed = 3;
  EXPECT_EQ(anchSway(still, 12.5), 0);
  Obj o = organism([](Spec& s) {
    s.sway = 0.35;
    s.swayF = 1.1;
  });
  o.seed = 2;
  EXPECT_NEAR(anchSway(o, 0), 0.5 * 0.35 * (0.65 * std::sin(2) + 0.35 * std::sin(4.6)), 1e-15);
  // The two sines weigh 0.65 and 0.35, which add up to 1, so the sway cannot pass 0.5 * 0.35 =
  // 0.175; the 1e-12 allows for rounding.
  for (double t = 0; t < 100; t += 0.37) EXPECT_LE(std::fabs(anchSway(o, t)), 0.5 * 0.35 + 1e-12);
}

TEST(HydraMouth, StraightColumnEndsBeyondItsLength) {
  const Pt m = hydraMouth(20, 100, 0);
  // For size 20 and length 100 the mouth lies at 100 + 6.3 = 106.3.
  EXPECT_NEAR(m.x, 100 + 0.315 * 20, 1e-9);
  EXPECT_NEAR(m.y, 0, 1e-12);
  const Pt bent = hydraMouth(20, 100, 0.8);
  EXPECT_GT(bent.y, 0);
  // A bent column reaches less far in a straight line than a straight one.
  EXPECT_LT(std::hypot(bent.x, bent.y), 100 + 0.315 * 20);
  const Pt nanWave = hydraMouth(20, 100, 0.3, kNaN, 1);
  EXPECT_TRUE(std::isnan(nanWave.x));
}

TEST(HydraWave, ZeroAmplitudeIsExactlyZero) {
  EXPECT_EQ(hydraWave(0, 5, 0.5), 0);
  EXPECT_DOUBLE_EQ(hydraWave(0.28, 1, 0.5), 0.28 * std::sin(1 - 1.5) * 0.5);
  EXPECT_TRUE(std::isnan(hydraWave(kNaN, 1, 0.5)));
}

TEST(HydraTlw, SizeAndRegrowth) {
  struct Case {
    double r, tl, want;
  };
  // No single power of r fits all sizes: the rows at 24 and 6 would give 2 at 96, where about 2.5
  // is wanted.
  const Case cases[] = {
      {24, 1, 1},
      {6, 1, 0.5},
      {24, 0.2, 0.5},  // regrowing: f = 0.2 + 0.3
      {24, 0, 1},      // 0 reads as full length
      {24, kNaN, 1},   // as does NaN
      {96, 1, std::pow(96 / 26.0, 0.7)},
  };
  for (const auto& c : cases) {
    Obj o;
    o.r = c.r;
    o.tl = c.tl;
    EXPECT_NEAR(hydraTlw(o), c.want, 1e-12) << "r " << c.r << " tl " << c.tl;
  }
}

TEST(AmoebaPods, RangesAndDeterminism) {
  Obj o = organism([](Spec&) {});
  o.r = 30;
  test::SeedGuard seed(7);
  for (int trial = 0; trial < 4000; ++trial) {
    o.seed = rnd(0, 10);
    o.ph = rnd(0, 500);
    const auto pods = amoebaPods(o);
    for (std::size_t i = 0; i < pods.size(); ++i) {
      const Pod& p = pods[i];
      ASSERT_GE(p.ext, 0);
      ASSERT_LE(p.ext, 1);
      ASSERT_GE(p.width, 0.22);
      ASSERT_LT(p.width, 0.36);
      ASSERT_GE(p.length, 0);
      ASSERT_LT(p.length, 1.2 * o.r);
      // The first four pods stay within 1.2 rad of the heading; the others may point anywhere.
      ASSERT_LE(std::fabs(p.angle), i < 4 ? 1.2 : PI);
    }
    // The pods must depend on the Obj alone: a second call that drew fresh random numbers would
    // give other lengths.
    const auto again = amoebaPods(o);
    for (std::size_t i = 0; i < pods.size(); ++i) ASSERT_EQ(again[i].length, pods[i].length);
  }
}

TEST(AmoebaPods, FirstPodFollowsItsCycle) {
  Obj o = organism([](Spec&) {});
  o.r = 10;
  o.seed = 0;
  // Pod 0 with seed 0 has period 6: ph 0 starts a cycle (e = 0), ph 3.3 is the end of growth (e = 0.55).
  o.ph = 0;
  EXPECT_EQ(amoebaPods(o)[0].ext, 0);
  o.ph = 0.55 * 6;
  EXPECT_NEAR(amoebaPods(o)[0].ext, 1, 1e-12);
  // At e = 0.6 the pod is still fully out; at e = 0.86 below it has drawn back halfway.
  o.ph = 0.6 * 6;
  EXPECT_EQ(amoebaPods(o)[0].ext, 1);
  o.ph = 0.86 * 6;
  EXPECT_NEAR(amoebaPods(o)[0].ext, 0.5, 1e-9);
}

// The growth that drives an amoeba's flow is that of the drawn pods, to the bit: the pods within 1.2 rad
// of the heading, between the phase lag ago and now, also where the two moments lie in different cycles
// of a pod, which has a new size and direction in each.
TEST(AmoebaPods, ForwardGrowthIsThatOfTheDrawnPods) {
  Obj o = organism([](Spec&) {});
  test::SeedGuard seed(11);
  int newCycles = 0;  // forward pods that took a new size and direction within the lag
  // Works out the growth from two sets of pods, one at ph and one at ph - lag: each forward pod's
  // change in length, projected on the heading, per unit of phase and of radius.
  auto fromPods = [&](double lag) {
    const auto now = amoebaPods(o);
    Obj before = o;
    before.ph = o.ph - lag;
    const auto then = amoebaPods(before);
    double sum = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
      // The heading test uses the pod's present angle, even if it pointed elsewhere a lag ago.
      if (!(std::fabs(now[i].angle) < 1.2)) continue;
      sum += std::cos(now[i].angle) * (now[i].length - then[i].length) / (lag * o.r);
      // A pod keeps its width through a cycle, so a changed width shows that a new cycle began
      // within the lag.
      if (now[i].width != then[i].width) ++newCycles;
    }
    return sum;
  };
  for (int trial = 0; trial < 3000; ++trial) {
    o.seed = rnd(0, 10);
    o.r = rnd(5, 40);
    o.ph = rnd(-20, 500);
    const double lag = trial % 2 ? 0.25 : rnd(0.01, 3);
    // Exact equality holds only while both sides do the same arithmetic in the same order;
    // regrouping the sum in one of them can break it.
    ASSERT_EQ(amoebaForwardGrowth(o, lag), fromPods(lag)) << o.seed << " " << o.ph << " " << lag;
  }
  // Makes sure the trials really met the case of two different cycles, not just the easy one.
  EXPECT_GT(newCycles, 100);
}

TEST(Wriggle, PlantWormAndOther) {
  struct Case {
    const char* what;
    void (*configure)(Spec&);
    bool worm;
    double wormV, struggleV, turnFreq, turnScale;
  };
  // The diet decides the motion: without one, worm is 0 and struggle 1, even for the bendy plant
  // that isWorm accepts. With one, a body that fails isWorm, being too short, a producer or of NaN
  // bend, gets the quick values 1 and 6.
  const Case cases[] = {
      {"plant", [](Spec& s) { s.bend = 0.4, s.bl = 5, s.prod = true; }, false, 0, 1, 0, 0},
      {"bendy plant with no diet", [](Spec& s) { s.bend = 0.6, s.bl = 4.5; }, true, 0, 1, 0, 0},
      {"worm", [](Spec& s) { s.bend = 0.6, s.bl = 4.5, s.eats = {"bacteria"}; }, true, 0.15, 1.5, 2.5, 0.8},
      {"short", [](Spec& s) { s.bend = 0.6, s.bl = 1.79, s.eats = {"bacteria"}; }, false, 1, 6, 23, 5},
      {"NaN bend", [](Spec& s) { s.bend = kNaN, s.bl = 4, s.eats = {"bacteria"}; }, false, 1, 6, 23, 5},
      {"producer", [](Spec& s) { s.bend = 0.6, s.bl = 4, s.prod = true, s.eats = {"x"}; }, false, 1, 6, 23,
       5},
  };
  for (const auto& c : cases) {
    Obj o = organism(c.configure);
    o.t = 1.7;
    o.seed = 0.4;
    EXPECT_EQ(isWorm(o), c.worm) << c.what;
    EXPECT_EQ(worm(o), c.wormV) << c.what;
    EXPECT_EQ(struggle(o), c.struggleV) << c.what;
    EXPECT_DOUBLE_EQ(wormTurn(o, 0.3), 0.3 * std::sin(c.turnFreq * 1.7 + 0.4) * c.turnScale) << c.what;
  }
}

// The Obj has no Spec, so the helpers must end the process with a message that holds its type,
// here "ghost".
TEST(BodyShapeDeathTest, OrganismWithoutSpeciesStopsWithItsType) {
  Obj o;
  o.type = "ghost";
  EXPECT_DEATH(isWorm(o), "ghost");
  EXPECT_DEATH(flexY(o, 10, 1), "ghost");
}

}  // namespace
}  // namespace velm
