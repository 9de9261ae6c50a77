// The quick distance tests: whatever they settle agrees with hypot, and they settle the clear cases; the
// exact comparisons built on them answer as hypot compared with the range does.
#include "sim/DistanceBound.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "model/Random.h"
#include "tests/support/SeedGuard.h"

namespace velm {
namespace {

TEST(DistanceBound, WhatItSettlesAgreesWithHypot) {
  test::SeedGuard seed(5);
  int settled = 0, cases = 0;
  for (double scale : {1e-150, 1e-5, 1.0, 300.0, 1e9, 1e150, 1e200}) {
    for (int trial = 0; trial < 400; ++trial) {
      const double dx = scale * rnd(-1, 1), dy = scale * rnd(-1, 1);
      const double h = std::hypot(dx, dy);
      // Ranges a few rounding steps around the distance, and clearly inside and outside it.
      for (double f : {1 - 4e-16, 1.0, 1 + 4e-16, 1 - 1e-10, 1 + 1e-10, 1 - 1e-8, 1 + 1e-8, 0.5, 2.0}) {
        const double range = h * f;
        ++cases;
        if (dist::inside(dx, dy, range)) {
          ++settled;
          ASSERT_LT(h, range) << dx << " " << dy << " " << range;
        }
        if (dist::beyond(dx, dy, range)) {
          ++settled;
          ASSERT_GT(h, range) << dx << " " << dy << " " << range;
        }
        ASSERT_EQ(dist::closer(dx, dy, range), h < range) << dx << " " << dy << " " << range;
        ASSERT_EQ(dist::atLeast(dx, dy, range), h >= range) << dx << " " << dy << " " << range;
      }
      if (scale >= 1e-5 && scale <= 1e150 && h > 0) {
        ASSERT_TRUE(dist::inside(dx, dy, 2 * h));
        ASSERT_TRUE(dist::beyond(dx, dy, 0.5 * h));
      }
    }
  }
  EXPECT_GT(settled, cases / 3);
}

// NaNs settle nothing, infinities only what hypot says as well, and tiny ranges are left alone.
TEST(DistanceBound, NonFiniteAndTinyCases) {
  const double inf = HUGE_VAL, nan = std::nan("");
  for (double v : {nan, inf, -inf, 0.0, 1.0, 1e300}) {
    for (const auto& [dx, dy, range] :
         {std::array<double, 3>{v, 1, 10}, {1, v, 10}, {1, 1, v}, {v, v, 1e300}}) {
      const double h = std::hypot(dx, dy);
      if (dist::inside(dx, dy, range)) {
        EXPECT_LT(h, range) << dx << " " << dy << " " << range;
      }
      if (dist::beyond(dx, dy, range)) {
        EXPECT_GT(h, range) << dx << " " << dy << " " << range;
      }
      EXPECT_EQ(dist::closer(dx, dy, range), h < range) << dx << " " << dy << " " << range;
      EXPECT_EQ(dist::atLeast(dx, dy, range), h >= range) << dx << " " << dy << " " << range;
      if (std::isnan(dx) || std::isnan(dy) || std::isnan(range)) {
        EXPECT_FALSE(dist::inside(dx, dy, range) || dist::beyond(dx, dy, range));
      }
    }
  }
  EXPECT_FALSE(dist::inside(0, 0, 1e-200));  // squares in the subnormal numbers
  EXPECT_FALSE(dist::inside(0, 0, 0));
  EXPECT_FALSE(dist::beyond(0, 0, 0));
}

}  // namespace
}  // namespace velm
