/*
 * Pins how the numeric helpers treat NaN, infinities, signed zeros, reversed bounds and magnitudes
 * where doubles are coarser than one turn. Small tables of inputs carry the wanted results, while
 * the angle wrap is also compared with a slow reference loop over seeded random input. Plain
 * EXPECT_EQ marks results that must be exact, EXPECT_DOUBLE_EQ those where rounding is allowed.
 */
#include "model/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/Random.h"
#include "tests/support/SeedGuard.h"

namespace velm {
namespace {

struct Case3 {
  double x, lo, hi, want;
};

TEST(Numeric, ClampComparesInOrder) {
  // The reversed row fixes the order of the two limits: capping 0.5 at hi = 1 and then raising it
  // to lo = 2 gives 2, whereas raising first would give 1.
  const Case3 cases[] = {
      {kNaN, 0, 1, 1},  // a NaN x gives hi
      {0.5, 2, 1, 2},   // lo wins when lo > hi
      {-3, 0, 1, 0},   {4, 0, 1, 1}, {0.25, 0, 1, 0.25}, {kInf, 0, 1, 1}, {-kInf, 0, 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(clamp(c.x, c.lo, c.hi), c.want) << c.x << " " << c.lo << " " << c.hi;
}

TEST(Numeric, UnsetAndTruthiness) {
  // nz replaces NaN alone, so 0 and infinity pass through; orz replaces either zero too. Neither
  // uses a tolerance, hence 1e-300 survives.
  EXPECT_EQ(nz(kNaN, 4), 4);
  EXPECT_EQ(nz(kInf, 4), kInf);
  EXPECT_EQ(nz(0, 4), 0);
  EXPECT_EQ(orz(-0.0, 4), 4);
  EXPECT_EQ(orz(kNaN, 4), 4);
  EXPECT_EQ(orz(1e-300, 4), 1e-300);
  EXPECT_FALSE(tb(kNaN));
  EXPECT_FALSE(tb(-0.0));
  EXPECT_TRUE(tb(1e-300));
  EXPECT_TRUE(tb(-kInf));

  auto p = std::make_shared<int>(1);
  std::weak_ptr<int> w = p;
  EXPECT_TRUE(tb(p));
  EXPECT_TRUE(tb(w));
  // p is the sole owner, so one reset both empties it and expires w.
  p.reset();
  EXPECT_FALSE(tb(p));
  EXPECT_FALSE(tb(w));
}

TEST(Numeric, JsSignGivesPositiveZeroForZeroAndNaN) {
  EXPECT_EQ(jsSign(3), 1);
  EXPECT_EQ(jsSign(-1e-300), -1);
  // -0.0 == 0 holds, so an equality check cannot see the sign of a zero; signbit can.
  EXPECT_FALSE(std::signbit(jsSign(-0.0)));
  EXPECT_EQ(jsSign(-0.0), 0);
  EXPECT_EQ(jsSign(kNaN), 0);
  EXPECT_FALSE(std::signbit(jsSign(kNaN)));
}

// The turn-by-turn wrap as first written, for inputs a few turns out.
double stepwise(double x) {
  while (x > PI) x -= TAU;
  while (x < -PI) x += TAU;
  return x;
}

TEST(Numeric, AngWrapsByWholeTurns) {
  EXPECT_DOUBLE_EQ(ang(3 * PI / 2), -PI / 2);
  EXPECT_EQ(ang(PI), PI);
  EXPECT_EQ(ang(-PI), -PI);
  EXPECT_TRUE(std::isnan(ang(kNaN)));
  test::SeedGuard seed(99);
  for (int i = 0; i < 20000; ++i) {
    const double x = rnd(-200, 200);
    // No tolerance here: ang has to match the rounding of the repeated subtraction, which takes up
    // to 32 steps in this range (200 - 32 * TAU is about -1.06).
    ASSERT_EQ(ang(x), stepwise(x)) << x;
  }
}

TEST(Numeric, AngReturnsForHugeAndInfiniteInput) {
  // At 1e300 subtracting TAU rounds back to the same number, so the stepwise loop would never end.
  // These inputs check that ang returns and stays in range, not which angle it gives.
  for (double x : {1e6, -1e6, 0x1p56, -0x1p56, 1e300, -1e300, 1.7976931348623157e308}) {
    const double a = ang(x);
    EXPECT_GE(a, -PI) << x;
    EXPECT_LE(a, PI) << x;
  }
  EXPECT_TRUE(std::isnan(ang(kInf)));
  EXPECT_TRUE(std::isnan(ang(-kInf)));
}

TEST(Numeric, EaseIsClampedSmoothstep) {
  EXPECT_EQ(ease(-1), 0);
  EXPECT_EQ(ease(0.5), 0.5);
  EXPECT_EQ(ease(2), 1);
  // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
  EXPECT_DOUBLE_EQ(ease(0.25), 0.15625);
}

TEST(Numeric, FloorModuloIsAnIndexForAnyInput) {
  struct Case {
    double x;
    int n, want;
  };
  // x is floored before the modulo, and the result takes no negative sign: -3.5 becomes -4, which
  // is 2 modulo 3. NaN, infinities and an n of zero or less give index 0.
  const Case cases[] = {
      {0, 3, 0},     {2.99, 3, 2}, {3, 3, 0},    {69.9, 3, 0},  // floor(7 * 9.99) = 69
      {-0.5, 3, 2},  {-3, 3, 0},   {-3.5, 3, 2}, {-1e-300, 3, 2}, {kNaN, 3, 0},     {kInf, 3, 0},
      {-kInf, 3, 0}, {5, 0, 0},    {5, -2, 0},   {-7, 1, 0},      {1e15 + 4, 3, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(fmodFloor(c.x, c.n), c.want) << c.x << " mod " << c.n;
  // Huge values still land inside the table.
  for (double x : {1e300, -1e300, 0x1p60, -0x1p53 - 2})
    for (int n : {2, 3, 7, 11}) {
      EXPECT_GE(fmodFloor(x, n), 0);
      EXPECT_LT(fmodFloor(x, n), n);
    }
}

TEST(Numeric, FractOfAnyInput) {
  // The result is x - floor(x), so -0.25 gives -0.25 + 1 = 0.75. For an infinity that difference
  // would be NaN, yet 0 is wanted.
  EXPECT_EQ(fract(2.25), 0.25);
  EXPECT_EQ(fract(-0.25), 0.75);
  EXPECT_EQ(fract(-3), 0);
  EXPECT_EQ(fract(kNaN), 0);
  EXPECT_EQ(fract(kInf), 0);
  EXPECT_EQ(fract(-kInf), 0);
  EXPECT_LT(fract(-1e-300), 1);  // rounds to 1 - 1e-300 == 1 without the guard
  EXPECT_GE(fract(-1e-300), 0);
}

}  // namespace
}  // namespace velm
