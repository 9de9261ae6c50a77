/*
 * Tests the random helpers in both modes of the global rngSeed: a nonzero seed gives a repeatable
 * sequence, and zero selects the unseeded source. Tests set rngSeed directly and the fixture's
 * guard deals with restoring it, so a new test that seeds should use the fixture too. Beyond
 * ranges and distribution, they fix how far each helper advances the seed, because an extra draw
 * would shift all later results of a seeded run.
 */
#include "model/Random.h"

#include "model/BodyShape.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/SeedGuard.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace velm {
namespace {

// What one seeded draw adds to rngSeed; the sums below wrap modulo 2^64, as unsigned arithmetic
// does.
constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

// Restores the unseeded state after each test, as the application runs.
class RandomTest : public ::testing::Test {
 protected:
  test::SeedGuard unseeded_{0};
};

TEST_F(RandomTest, SeededSequenceMatchesSplitMix64) {
  rngSeed = 1;
  EXPECT_DOUBLE_EQ(R(), 0.5665615751722809);
  EXPECT_DOUBLE_EQ(R(), 0.7457817572627011);
  EXPECT_DOUBLE_EQ(R(), 0.9710027535867962);
  EXPECT_EQ(rngSeed, 1 + 3 * kGolden);
}

TEST_F(RandomTest, EveryDrawConsumesExactlyOneStep) {
  rngSeed = 77;
  rnd(2, 9);
  EXPECT_EQ(rngSeed, 77 + kGolden);
  zb();
  zb(1.5);
  EXPECT_EQ(rngSeed, 77 + 3 * kGolden);
}

TEST_F(RandomTest, SameSeedRepeatsDrawForDraw) {
  std::array<double, 64> first{};
  rngSeed = 0xDEADBEEF;
  for (double& v : first) v = R();
  rngSeed = 0xDEADBEEF;
  for (double v : first) EXPECT_EQ(R(), v);
}

TEST_F(RandomTest, UnseededLeavesSeedAtZeroAndStaysInRange) {
  rngSeed = 0;
  double lo = 1, hi = 0, prev = -1;
  int repeats = 0;
  for (int i = 0; i < 100000; ++i) {
    const double v = R();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    // Counts equal neighbours, which a source stuck on one value would produce; prev starts at -1,
    // outside the range, so the first draw cannot match.
    repeats += v == prev;
    prev = v;
  }
  EXPECT_EQ(rngSeed, 0u);
  EXPECT_LT(lo, 0.001);
  EXPECT_GT(hi, 0.999);
  EXPECT_EQ(repeats, 0);
}

TEST_F(RandomTest, RndBounds) {
  rngSeed = 5;
  EXPECT_EQ(rnd(5, 5), 5.0);
  for (int i = 0; i < 1000; ++i) {
    const double v = rnd(3, 1);  // reversed bounds lie in (1, 3]
    ASSERT_GT(v, 1.0);
    ASSERT_LE(v, 3.0);
  }
}

TEST_F(RandomTest, ZbStaysInRangeAndCrowdsTowardsZero) {
  rngSeed = 12345;
  // With this many draws the standard error of the share is about 0.001, so the 0.01 tolerance
  // leaves a wide margin.
  const int n = 200000;
  for (double p : {1.0, 1.5, 2.2, 4.0}) {
    int inner = 0;
    for (int i = 0; i < n; ++i) {
      const double v = zb(p);
      ASSERT_GE(v, -1.0);
      ASSERT_LT(v, 1.0);
      inner += std::fabs(v) < 0.5;
    }
    // P(|u|^p < 0.5) = 0.5^(1/p): 0.5 for a uniform draw, more the larger p.
    EXPECT_NEAR(inner / double(n), std::pow(0.5, 1.0 / p), 0.01) << "p " << p;
  }
}

TEST_F(RandomTest, HotHelpersAllocateNothing) {
  Obj o;
  o.d = std::make_shared<Spec>("amoeba", "Amoeba");
  o.r = 30;
  o.a0 = 0;
  // Seed 0 covers the unseeded source and 3 the seeded one.
  for (std::uint64_t seed : {0ull, 3ull}) {
    rngSeed = seed;
    R();  // warm-up: the unseeded source takes its entropy once per thread
    // Counting starts only now, after the Obj, its Spec and the warm-up draw, which may allocate.
    test::AllocationScope scope;
    double sum = 0;
    for (int i = 0; i < 1000; ++i) {
      sum += R() + rnd(1, 2) + zb();
      o.ph = i * 0.1;
      sum += amoebaPods(o)[i % 6].length + flexY(o, 20, i * 0.05) + hydraTlw(o);
    }
    EXPECT_EQ(scope.count(), 0u) << "seed " << seed;
    EXPECT_TRUE(std::isfinite(sum));
  }
}

}  // namespace
}  // namespace velm
