// Snow and specks: the bulk sets for the pond's area, and the flakes' sinking, sway and wrap-around.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/sim/SimFixture.h"

namespace velm::test {
namespace {

using SnowAndSpecks = SimTest;

TEST_F(SnowAndSpecks, BulkSetsFollowTheArea) {
  w.specksInit();
  ASSERT_EQ(w.snow.size(), 420u);
  ASSERT_EQ(w.specks.size(), 110u);
  std::array<int, 4> cls{};
  for (const Speck& s : w.specks) cls[static_cast<std::size_t>(s.c)]++;
  EXPECT_EQ(cls, (std::array<int, 4>{50, 27, 20, 13}));
  int deep = 0;
  for (const Snow& f : w.snow) {
    deep += f.b == 0;
    EXPECT_GE(f.a, 0.35);
    EXPECT_LT(f.a, 1);
    EXPECT_GE(f.c, 0);
    EXPECT_LE(f.c, 3);
    EXPECT_LT(f.s, f.b == 0 ? 9 : 5.5);
  }
  EXPECT_GT(deep, 200);  // about 60 %
  EXPECT_LT(deep, 300);

  w.W = 1;
  w.H = 1;
  w.specksInit();
  EXPECT_TRUE(w.snow.empty());
  EXPECT_TRUE(w.specks.empty());
  w.snowUpdate(0.04);
}

TEST_F(SnowAndSpecks, FlakesWrapAroundEverySide) {
  w.snow.clear();
  w.snow.push_back({300, w.H + 12, 0, 3, 0, 0.5, 0});  // sunk out at the bottom
  w.snow.push_back({300, -12, 1, 3, 0, 0.5, 0});       // lifted out at the top
  w.snow.push_back({-12, 200, 0, 3, 0, 0.5, 0});       // past the left edge
  w.snow.push_back({w.W + 12, 200, 1, 3, 0, 0.5, 0});  // past the right edge
  w.snowUpdate(0.04);
  EXPECT_LT(w.snow[0].y, -7);
  EXPECT_GT(w.snow[0].y, -10);
  EXPECT_NE(w.snow[0].x, 300);  // a new place along the top
  EXPECT_GT(w.snow[1].y, w.H + 7);
  EXPECT_NEAR(w.snow[1].x, 300, 1);
  EXPECT_NEAR(w.snow[2].x, w.W + 8, 1);
  EXPECT_NEAR(w.snow[2].y, 200, 1);
  EXPECT_NEAR(w.snow[3].x, -8, 1);
  for (const Snow& f : w.snow) {
    EXPECT_EQ(f.s, 3);
    EXPECT_EQ(f.a, 0.5);
    EXPECT_NEAR(f.ph, 0.3 * 0.04, 1e-15);
  }
}

TEST_F(SnowAndSpecks, BandsSinkAtTheirOwnSpeedsAndRideTheCurrentDifferently) {
  w.snow.clear();
  w.snow.push_back({300, 200, 0, 3, 0, 0.5, 0});
  w.snow.push_back({300, 200, 1, 3, 0, 0.5, 0});
  const auto v0 = w.waterAt(300, 200, -1.0), v1 = w.waterAt(300, 200, -0.6);
  w.snowUpdate(0.04);
  EXPECT_NEAR(w.snow[0].y - 200, (0.8 * v0.v + 0.6) * 0.04, 1e-12);
  EXPECT_NEAR(w.snow[1].y - 200, (1.25 * v1.v + 1.1) * 0.04, 1e-12);
  EXPECT_NEAR(w.snow[0].x - 300, (0.6 * std::sin(0.012) + 0.8 * v0.u) * 0.04, 1e-12);
  EXPECT_EQ(w.snow[0].b, 0);
  EXPECT_EQ(w.snow[1].b, 1);
}

}  // namespace
}  // namespace velm::test
