#include <gtest/gtest.h>

#include <cmath>

#include "canvas/Canvas.h"
#include "tests/canvas/CanvasTestUtil.h"

namespace velm {
namespace {

using test::pos;

TEST(CanvasFillRect, TwoTrianglesInTheLocalFrame) {
  Canvas c(test::kLayers);
  c.fillRect(0, 0, 2, 1);
  c.setBend(BendFn::poly(3, 1));
  c.fillRect(0, 0, 2, 1);  // moved down by bend(0) = 3 as a whole, corners not bent one by one
  c.setBend(BendFn{});
  c.translate(10, 0);
  c.scale(2, 2);
  c.fillRect(0, 0, 2, 1);
  const auto& v = c.layers()[3];
  ASSERT_EQ(v.size(), 18u);
  const Vec2 want[6] = {{0, 0}, {2, 0}, {0, 1}, {0, 1}, {2, 0}, {2, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(pos(v[i]).x, want[i].x);
    EXPECT_EQ(pos(v[i]).y, want[i].y);
    EXPECT_EQ(pos(v[6 + i]).x, want[i].x);
    EXPECT_EQ(pos(v[6 + i]).y, want[i].y + 3);
    EXPECT_EQ(pos(v[12 + i]).x, 10 + 2 * want[i].x);
    EXPECT_EQ(pos(v[12 + i]).y, 2 * want[i].y);
  }
}

TEST(CanvasFillRect, HasNoAlphaThresholdAndHonoursErase) {
  Canvas c(test::kLayers);
  c.fillStyle.a = 0;
  c.fillRect(0, 0, 1, 1);
  c.erase = true;
  c.fillStyle = {1, 1, 1, 0.5f};
  c.fillRect(0, 0, 1, 1);
  ASSERT_EQ(c.layers()[3].size(), 12u);
  EXPECT_EQ(c.layers()[3][0].a, 0);
  EXPECT_EQ(c.layers()[3][6].r, 0);
  EXPECT_EQ(c.layers()[3][6].a, 0.5f);
  EXPECT_EQ(c.modes()[3], (std::vector<ModeRun>{{6, true}}));
}

// Ring k of point i of an n-point subpath: the second vertex of the first strip triangle (k-1, i), or a
// corner of the centre fan for ring 0.
Vec2 ringPoint(const std::vector<VelmVertex>& v, int n, int k, int i) {
  if (k == 0) return pos(v[3 * i + 1]);
  return pos(v[3 * n + ((k - 1) * n + i) * 6 + 1]);
}

TEST(CanvasSoftFill, NineRingsGive51VerticesPerOutlinePoint) {
  Canvas c(test::kLayers);
  c.moveTo(50, 50);  // one- and two-point subpaths contribute nothing
  c.moveTo(0, 0);
  c.lineTo(1, 1);
  c.rect(0, 0, 10, 10);
  c.softFill({1, 0.5f, 0.25f, 0.8f}, 2);
  const auto& v = c.layers()[3];
  ASSERT_EQ(v.size(), 204u);
  EXPECT_EQ(v[0].x, 5);  // the fan starts at the centre
  EXPECT_EQ(v[0].y, 5);
  EXPECT_NEAR(v[0].a, 0.8 * 0.99379, 1e-6);
  // Ring 4 is the outline itself at half the alpha; ring 8 lies 2.5 sigma (sigma = 1) further out.
  const Vec2 r4 = ringPoint(v, 4, 4, 2), r8 = ringPoint(v, 4, 8, 2);
  EXPECT_NEAR(r4.x, 10, 1e-5);
  EXPECT_NEAR(r4.y, 10, 1e-5);
  EXPECT_NEAR(std::hypot(r8.x - 5, r8.y - 5), std::hypot(5, 5) + 2.5, 1e-5);
  EXPECT_FLOAT_EQ(v[3 * 4 + (3 * 4 + 2) * 6 + 1].a, 0.8f * 0.5f);
  EXPECT_NEAR(v[3 * 4 + (7 * 4 + 2) * 6 + 1].a, 0.8 * 0.00621, 1e-5);
}

TEST(CanvasSoftFill, AlphaThresholdAndEmptyPaths) {
  const std::pair<float, std::size_t> cases[] = {{0.001f, 0}, {0.0011f, 204}};
  for (const auto& [a, want] : cases) {
    Canvas c(test::kLayers);
    c.rect(0, 0, 10, 10);
    c.softFill({1, 1, 1, a}, 1);
    EXPECT_EQ(c.layers()[3].size(), want) << a;
  }
  Canvas c(test::kLayers);
  c.softFill({1, 1, 1, 1}, 1);
  EXPECT_EQ(c.vertexTotal(), 0);
}

TEST(CanvasSoftFill, SigmaFollowsWidthAndTransform) {
  struct SigmaCase {
    double width, scale, sigma;
  };
  const SigmaCase cases[] = {{2, 1, 1}, {2, 2, 2}, {0, 1, 1e-6}, {-4, 1, 1e-6}, {NAN, 1, 1e-6}};
  for (const SigmaCase& k : cases) {
    Canvas c(test::kLayers);
    c.scale(k.scale, k.scale);
    c.rect(0, 0, 10, 10);
    c.softFill({1, 1, 1, 1}, k.width);
    const auto& v = c.layers()[3];
    const double centre = 5 * k.scale, d = std::hypot(centre, centre);
    const Vec2 r8 = ringPoint(v, 4, 8, 0), r0 = ringPoint(v, 4, 0, 0);
    EXPECT_NEAR(std::hypot(r8.x - centre, r8.y - centre), d + 2.5 * k.sigma, 1e-5) << k.width;
    EXPECT_NEAR(std::hypot(r0.x - centre, r0.y - centre), d - 2.5 * k.sigma, 1e-5) << k.width;
  }
}

TEST(CanvasSoftFill, PointAtTheCentreGrowsAlongPlusX) {
  Canvas c(test::kLayers);
  c.moveTo(-3, 0);
  c.lineTo(0, 0);  // the mean of the three points
  c.lineTo(3, 0);
  c.softFill({1, 1, 1, 1}, 4);  // sigma 2
  const auto& v = c.layers()[3];
  ASSERT_EQ(v.size(), 153u);
  const Vec2 r8 = ringPoint(v, 3, 8, 1), r0 = ringPoint(v, 3, 0, 1);
  EXPECT_NEAR(r8.x, 5, 1e-6);
  EXPECT_EQ(r8.y, 0);
  EXPECT_EQ(r0.x, 0);  // inner rings collapse onto the centre
}

}  // namespace
}  // namespace velm
