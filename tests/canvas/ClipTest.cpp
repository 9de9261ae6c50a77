/*
 * Checks how a canvas turns its current path into a clip polygon, and what that polygon then does
 * to drawing. The tests build a path, call clip(), then either read back the polygon and its
 * version or draw a shape and look at the triangles left in a layer. beginPath() between steps
 * keeps the points of one shape out of the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas/Canvas.h"
#include "tests/canvas/CanvasTestUtil.h"

namespace velm {
namespace {

using test::polygonArea;

// The loop stops before the full turn, so the path has exactly n points and none repeats the
// first; the size checks rely on that.
void circlePath(Canvas& c, int n, double r, double cx = 0, double cy = 0) {
  c.beginPath();
  for (int i = 0; i < n; ++i) {
    const double a = TAU * i / n;
    c.lineTo(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  c.closePath();
}

struct Box {
  double x0, y0, x1, y1;
};

// Starts inside out so that the first point sets all four sides. An empty polygon gives back that
// inverted box.
Box bounds(const std::vector<Vec2>& p) {
  Box b{1e300, 1e300, -1e300, -1e300};
  for (const Vec2 q : p) {
    b.x0 = std::min(b.x0, q.x);
    b.y0 = std::min(b.y0, q.y);
    b.x1 = std::max(b.x1, q.x);
    b.y1 = std::max(b.y1, q.y);
  }
  return b;
}

TEST(CanvasClip, PathsTooSmallForAPolygonLeaveTheClipAlone) {
  Canvas c(test::kLayers);
  c.clip();  // empty path
  c.moveTo(0, 0);
  c.lineTo(1, 0);
  c.clip();  // two points
  c.beginPath();
  c.moveTo(3, 3);
  c.moveTo(3, 3);
  c.moveTo(3, 3);
  c.clip();  // three equal points
  c.beginPath();
  c.moveTo(0, 0);
  c.lineTo(1, 0);
  c.lineTo(1 + 1e-7, 0);
  c.lineTo(1e-7, 0);
  c.clip();  // near-repeats within a millionth of the extent leave too few points
  EXPECT_FALSE(c.hasClip());
  // A rejected path does not count as a change of clip.
  EXPECT_EQ(c.clipVersion(), 0);
}

TEST(CanvasClip, LongPathsAreSampledToAtMost64Points) {
  // The wanted sizes follow from keeping every k-th point with k = n / 64 rounded up: 65 points
  // give k = 2 and 33 points, 1000 give k = 16 and 63.
  const std::pair<int, std::size_t> cases[] = {{64, 64}, {65, 33}, {200, 50}, {3, 3}, {1000, 63}};
  for (const auto& [n, want] : cases) {
    Canvas c(test::kLayers);
    circlePath(c, n, 50);
    c.clip();
    EXPECT_EQ(c.clipPolygon().size(), want) << n;
  }
}

TEST(CanvasClip, ClosingRepeatIsDropped) {
  Canvas c(test::kLayers);
  c.arc(0, 0, 20, 0, TAU);  // the last point comes back to the first
  const std::size_t n = c.pathWorld().size();
  // Above 64 points sampling would thin the path as well, and n - 1 would no longer show the
  // dropped repeat alone.
  ASSERT_LE(n, 64u);
  c.clip();
  EXPECT_EQ(c.clipPolygon().size(), n - 1);
}

TEST(CanvasClip, ConvexClipsIntersect) {
  Canvas c(test::kLayers);
  c.rect(0, 0, 10, 10);
  c.clip();
  c.beginPath();
  c.rect(5, 5, 15, 15);
  c.clip();
  const Box b = bounds(c.clipPolygon());
  EXPECT_NEAR(b.x0, 5, 1e-12);
  EXPECT_NEAR(b.y0, 5, 1e-12);
  EXPECT_NEAR(b.x1, 10, 1e-12);
  EXPECT_NEAR(b.y1, 10, 1e-12);
  EXPECT_NEAR(std::fabs(polygonArea(c.clipPolygon())), 25, 1e-9);
  EXPECT_EQ(c.clipVersion(), 2);

  // A concave path inside a convex clip is cut by it too.
  c.beginPath();
  c.moveTo(0, 0);
  c.lineTo(20, 0);
  c.lineTo(20, 20);
  c.lineTo(7, 7);  // the notch
  c.lineTo(0, 20);
  c.clip();
  // The notch takes the triangle (7, 7), (10, 10), (5.4, 10) out of the 5 to 10 square, about 6.9
  // of its 25.
  EXPECT_LT(std::fabs(polygonArea(c.clipPolygon())), 25);
}

TEST(CanvasClip, DisjointClipsLeaveAPointThatHidesEverything) {
  Canvas c(test::kLayers);
  c.rect(0, 0, 10, 10);
  c.clip();
  c.beginPath();
  c.rect(20, 20, 5, 5);
  c.clip();
  ASSERT_EQ(c.clipPolygon().size(), 3u);
  EXPECT_EQ(c.clipPolygon()[0].x, c.clipPolygon()[2].x);
  EXPECT_EQ(c.clipPolygon()[0].y, c.clipPolygon()[1].y);
  c.beginPath();
  // Spans -100 to 200 both ways, over both clip rectangles, so anything let through would show up
  // as area.
  c.rect(-100, -100, 300, 300);
  c.fill();
  c.stroke();
  EXPECT_EQ(test::trianglesArea(c.layers()[3]), 0);
}

TEST(CanvasClip, TwoConcaveClipsReplaceInsteadOfIntersecting) {
  auto lShape = [](Canvas& c, double x) {
    c.beginPath();
    c.moveTo(x, 0);
    c.lineTo(x + 10, 0);
    c.lineTo(x + 10, 3);
    c.lineTo(x + 3, 3);
    c.lineTo(x + 3, 10);
    c.lineTo(x, 10);
    c.closePath();
  };
  Canvas c(test::kLayers);
  lShape(c, 0);
  c.clip();
  // The two shapes lie 90 apart, so an intersection would have no area; six corners starting at x
  // = 100 can only be the second outline.
  lShape(c, 100);
  c.clip();
  ASSERT_EQ(c.clipPolygon().size(), 6u);
  EXPECT_EQ(c.clipPolygon()[0].x, 100);
}

TEST(CanvasClip, CollinearPolygonCountsAsConvex) {
  Canvas c(test::kLayers);
  c.moveTo(0, 0);
  c.lineTo(5, 5);
  c.lineTo(10, 10);
  c.clip();
  ASSERT_EQ(c.clipPolygon().size(), 3u);
  c.beginPath();
  c.rect(-1, -1, 4, 4);
  c.clip();  // intersected with the zero-area polygon: nothing is left
  EXPECT_LT(std::fabs(polygonArea(c.clipPolygon())), 1e-12);
  for (const Vec2 p : c.clipPolygon()) EXPECT_NEAR(p.x, p.y, 1e-12);
}

TEST(CanvasClip, SaveClipRestoreBringsBackThePreviousClip) {
  Canvas c(test::kLayers);
  c.rect(0, 0, 10, 10);
  c.clip();
  const auto before = c.clipPolygon();
  const std::int64_t ver = c.clipVersion();
  c.save();
  c.beginPath();
  c.rect(2, 2, 3, 3);
  c.clip();
  c.restore();
  ASSERT_EQ(c.clipPolygon().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(c.clipPolygon()[i].x, before[i].x);
  // The clip and the restore each raise the version by one, so it differs from ver although the
  // polygon is the same again.
  EXPECT_EQ(c.clipVersion(), ver + 2);
  c.save();
  c.beginPath();
  c.rect(2, 2, 3, 3);
  c.clip();
  // The save above is still open here; the reset must drop the clip all the same.
  c.resetFrame();
  EXPECT_FALSE(c.hasClip());
}

// The clip is kept in world coordinates: later transforms do not move it.
TEST(CanvasClip, ClipStaysInPlaceUnderLaterTransforms) {
  Canvas c(test::kLayers);
  c.layer = 2;
  c.rect(0, 0, 10, 10);
  c.clip();
  c.translate(5, 0);
  c.scale(2, 2);
  c.beginPath();
  c.rect(-10, -10, 40, 40);  // covers the clip
  c.fill();
  // The clip's own 10 x 10. Had it followed the transform it would be 20 x 20, with an area of
  // 400.
  EXPECT_NEAR(test::trianglesArea(c.layers()[2]), 100, 1e-4);
  for (const VelmVertex& v : c.layers()[2]) {
    EXPECT_GE(v.x, -1e-5);
    EXPECT_LE(v.x, 10 + 1e-5);
  }
}

TEST(CanvasClip, SingularTransformDrawsUnclipped) {
  Canvas c(test::kLayers);
  c.rect(0, 0, 10, 10);
  c.clip();
  c.scale(1e-13, 1e-13);  // singular for the clip, yet a visible square at this resolution
  // The side of 5 shrinks to 5e-13 units, which at this resolution is still 50 pixels.
  c.pixelsPerUnit = 1e14;
  c.beginPath();
  c.rect(100, 100, 5, 5);  // far outside the clip in any frame
  c.fill();
  EXPECT_EQ(c.layers()[3].size(), 6u);
}

}  // namespace
}  // namespace velm
