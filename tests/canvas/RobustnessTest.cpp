// Inputs far outside what the drawings pass: nothing may crash, hang or grow without bound, and a frame
// allocates nothing once the canvas's lists have grown.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas/Canvas.h"
#include "tests/canvas/CanvasTestUtil.h"
#include "tests/support/AllocCounter.h"

namespace velm {
namespace {

constexpr double kOdd[] = {NAN, INFINITY, -INFINITY, 1e308, -1e308, 0, 1e-300};

// Every operation on a path that mixes ordinary points with the odd value v.
void drawEverything(Canvas& c, double v) {
  c.beginPath();
  c.moveTo(0, 0);
  c.lineTo(v, 5);
  c.lineTo(10, v);
  c.quadraticCurveTo(v, v, 20, 20);
  c.bezierCurveTo(1, v, v, 2, 30, v);
  c.arc(v, 0, 5, 0, TAU);
  c.arc(0, 0, v, 0, TAU);
  c.arc(0, 0, 5, v, 1);
  c.ellipse(0, 0, 5, v, v, 0, v);
  c.rect(v, 0, 10, v);
  c.lineTo(40, 0);
  c.lineTo(40, 40);
  c.closePath();
  c.fill();
  c.stroke();
  c.softFill({1, 1, 1, 1}, v);
  c.fillRect(v, 0, v, 1);
  c.save();
  c.clip();
  c.beginPath();
  c.rect(-5, -5, 60, 60);
  c.clip();
  c.fill();
  c.stroke();
  c.beginPath();
  c.moveTo(v, v);
  c.lineTo(5, v);
  c.lineTo(v, 5);
  c.fill();
  c.stroke();
  c.restore();
}

TEST(CanvasRobustness, OddCoordinatesNeverCrashOrRunAway) {
  for (double v : kOdd) {
    Canvas c(test::kLayers);
    c.layer = test::kSharp;
    drawEverything(c, v);
    EXPECT_LT(c.vertexTotal(), 1000000) << v;  // sweeps of 1e308 give the most arc segments
    EXPECT_LT(c.pathWorld().size(), 20000u) << v;
  }
}

TEST(CanvasRobustness, OddStateNeverCrashesOrRunsAway) {
  for (double v : kOdd) {
    for (int field = 0; field < 8; ++field) {
      Canvas c(test::kLayers);
      c.layer = field % 4;
      switch (field) {
        case 0:
          c.setTransform(v, 0, 0, v, v, 0);
          break;
        case 1:
          c.rotate(v);
          break;
        case 2:
          c.pixelsPerUnit = v;
          break;
        case 3:
          c.tessScale = v;
          break;
        case 4:
          c.lineWidth = v;
          c.penR = v;
          break;
        case 5:
          c.biteCircles.push_back({v, 1, v});
          break;
        case 6:
          c.setBend(BendFn::poly(0, v));
          c.bendN = true;
          break;
        default:
          c.lws = v;
          c.scale(v, 1);
          break;
      }
      drawEverything(c, 3);
      EXPECT_LT(c.vertexTotal(), 200000) << v << " field " << field;
    }
  }
}

TEST(CanvasRobustness, NaNPointsUnderAClipEmitNothingNaN) {
  Canvas c(test::kLayers);
  c.rect(0, 0, 10, 10);
  c.clip();
  c.beginPath();
  c.moveTo(1, 1);
  c.lineTo(NAN, 5);
  c.lineTo(8, 8);
  c.lineTo(2, 9);
  c.fill();
  c.stroke();
  for (const VelmVertex& q : c.layers()[3]) {
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y));
  }
}

TEST(CanvasRobustness, ArcStepCountsStayBounded) {
  struct SweepCase {
    double start, end;
    std::size_t maxPoints;
  };
  const SweepCase cases[] = {
      {0, 1e300, Canvas::kMaxArcSegments + 1},
      {0, 1e7, Canvas::kMaxArcSegments + 1},
      {0, INFINITY, 3},
      {NAN, 1, 3},
      {-1e300, 1e300, Canvas::kMaxArcSegments + 1},
  };
  for (const SweepCase& k : cases) {
    Canvas c(test::kLayers);
    c.arc(0, 0, 1e6, k.start, k.end);
    EXPECT_LE(c.pathWorld().size(), k.maxPoints) << k.end;
  }
  Canvas c(test::kLayers);
  c.tessScale = 1e300;
  c.moveTo(0, 0);
  c.bezierCurveTo(0, 3, 3, 3, 3, 0);
  EXPECT_EQ(c.pathWorld().size(), 25u);  // 24 steps at most, however dense
}

TEST(CanvasRobustness, HugeOutlinesFinish) {
  // A comb: hundreds of thousands of ear tests per corner; the clipper's budget runs out and the rest is
  // fanned, still n - 2 triangles.
  const int teeth = 4000;
  std::vector<Vec2> p;
  for (int i = 0; i < teeth; ++i) {
    p.push_back({i * 2.0, 0});
    p.push_back({i * 2.0 + 1, 100});
  }
  p.push_back({teeth * 2.0, -10});
  p.push_back({0, -10});
  Canvas c(test::kLayers);
  test::polygonPath(c, p);
  c.fill();
  EXPECT_EQ(c.layers()[3].size(), 3 * (p.size() - 2));
  c.stroke();
  c.clip();
  EXPECT_LE(c.clipPolygon().size(), 64u);

  // A circle of 200 000 points is fanned in one pass (at a resolution where none of them is dropped).
  c.resetFrame();
  c.pixelsPerUnit = 1e12;
  c.beginPath();
  for (int i = 0; i < 200000; ++i) c.lineTo(std::cos(i * 5e-6 * TAU), std::sin(i * 5e-6 * TAU));
  c.fill();
  EXPECT_EQ(c.layers()[3].size(), 600000u);
}

TEST(CanvasRobustness, DeepSaveStacksAndStrayRestores) {
  Canvas c(test::kLayers);
  for (int i = 0; i < 10000; ++i) {
    c.save();
    c.translate(1, 0);
  }
  for (int i = 0; i < 10005; ++i) c.restore();
  EXPECT_EQ(c.saveDepth(), 0);
  c.moveTo(0, 0);
  EXPECT_EQ(c.pathWorld()[0].x, 0);
  for (int i = 0; i < 100; ++i) {  // nested convex clips do not pile up points
    c.beginPath();
    c.rect(i * 0.01, 0, 10, 10);
    c.clip();
  }
  EXPECT_LE(c.clipPolygon().size(), 8u);
}

// A frame in the manner of the painters: many shapes under save, transform, bend, clip and bites, in
// several layers, with erase runs and soft fills.
void paintFrame(Canvas& c, const BendFn& bend) {
  c.resetFrame();
  c.pixelsPerUnit = 2;
  for (int k = 0; k < 40; ++k) {
    c.layer = k % 4;
    c.save();
    c.translate(k * 13.0, k * 7.0);
    c.rotate(0.1 * k);
    c.setBend(bend);
    c.fillStyle = {0.2f, 0.6f, 0.3f, 0.5f};
    c.lineWidth = 0.3 + 0.1 * k;
    c.beginPath();
    c.ellipse(0, 0, 20, 10, 0, 0, TAU);
    c.fill();
    c.stroke();
    c.save();
    c.clip();
    c.beginPath();
    c.arc(0, 0, 15, -2, 2);
    c.arc(5, 0, 10, 2, -2);  // a crescent, ear-clipped
    c.fill();
    c.stroke();
    c.beginPath();
    c.rect(-30, -4, 60, 8);
    c.clip();
    c.biteCircles.push_back({2, 0, 3});
    c.beginPath();
    c.rect(-25, -25, 50, 50);
    c.fill();
    c.stroke();
    c.erase = true;
    c.fillRect(0, 0, 2, 2);
    c.erase = false;
    c.restore();
    c.softFill({1, 1, 1, 0.3f}, 4);
    c.restore();
  }
}

TEST(CanvasRobustness, AFrameAllocatesNothingAfterWarmUp) {
  Canvas c(test::kLayers);
  const auto bend = BendFn::poly(0, 0.05);
  for (int i = 0; i < 3; ++i) paintFrame(c, bend);
  const std::int64_t vertices = c.vertexTotal();
  test::AllocationScope scope;
  paintFrame(c, bend);
  EXPECT_EQ(scope.count(), 0u);
  EXPECT_EQ(c.vertexTotal(), vertices);
  EXPECT_GT(vertices, 10000);
}

}  // namespace
}  // namespace velm
