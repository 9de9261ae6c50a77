#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas/Canvas.h"
#include "model/Numeric.h"
#include "tests/canvas/CanvasTestUtil.h"

namespace velm {
namespace {

using Sub = Canvas::Subpath;

TEST(CanvasPath, RepeatsWithinTheOpenSubpathAreDroppedButNotAcrossSubpaths) {
  Canvas c(test::kLayers);
  c.beginPath();
  c.moveTo(0, 0);
  c.lineTo(1, 1);
  c.lineTo(1 + 5e-10, 1 - 5e-10);  // within 1e-9 in both coordinates
  c.lineTo(1 + 2e-9, 1);           // not within 1e-9 in x
  c.moveTo(1 + 2e-9, 1);           // onto the end of the previous subpath: a new point
  EXPECT_EQ(c.pathLocal().size(), 4u);
  EXPECT_EQ(c.subpaths(), (std::vector<Sub>{{0, 3, false}}));
  EXPECT_EQ(c.openStart(), 3);
}

TEST(CanvasPath, SubpathsAreRecordedByMoveToAndClosePath) {
  Canvas c(test::kLayers);
  c.moveTo(0, 0);
  c.moveTo(5, 5);  // a one-point subpath
  EXPECT_EQ(c.subpaths(), (std::vector<Sub>{{0, 1, false}}));
  EXPECT_EQ(c.openStart(), 1);
  c.lineTo(6, 5);
  c.closePath();
  c.closePath();  // the second finds an empty open subpath
  EXPECT_EQ(c.subpaths(), (std::vector<Sub>{{0, 1, false}, {1, 3, true}}));
  c.lineTo(9, 9);  // after closePath: a new subpath at this point, no line from (5, 5)
  c.lineTo(9, 10);
  c.closePath();
  EXPECT_EQ(c.subpaths().back(), (Sub{3, 5, true}));
  EXPECT_EQ(c.pathLocal()[3].x, 9);
  c.beginPath();
  EXPECT_TRUE(c.subpaths().empty());
  EXPECT_TRUE(c.pathLocal().empty());
  EXPECT_EQ(c.openStart(), 0);
  c.closePath();
  EXPECT_TRUE(c.subpaths().empty());
}

TEST(CanvasPath, CurveWithoutCurrentPointAddsOnlyItsEnd) {
  Canvas c(test::kLayers);
  c.quadraticCurveTo(50, 50, 100, 0);
  ASSERT_EQ(c.pathLocal().size(), 1u);
  EXPECT_EQ(c.pathLocal()[0].x, 100);
  c.closePath();
  c.bezierCurveTo(1, 1, 2, 2, 30, 0);  // the closed subpath leaves no current point either
  EXPECT_EQ(c.pathLocal().size(), 2u);
}

// A straight curve is one chord however long it is.
TEST(CanvasPath, StraightCurvesAreOneChord) {
  for (const double len : {0.5, 30.0, 1000.0}) {
    for (int layer = 0; layer < test::kLayers; ++layer) {
      Canvas c(test::kLayers);
      c.layer = layer;
      c.moveTo(0, 0);
      c.quadraticCurveTo(len / 2, 0, len, 0);
      c.bezierCurveTo(len, len / 3, len, 2 * len / 3, len, len);
      EXPECT_EQ(c.pathLocal().size(), 3u) << len << " layer " << layer;
    }
  }
}

struct CurveCase {
  double bend;  // the control point of the quadratic (0, 0) (bend / 2, bend) (bend, 0)
  int layer;
  double tess;
  int segments;
};

// A bent curve gets as many chords as keep it within the flattening tolerance of its true course, but
// never more than one per 6 device pixels of control polygon (fewer on blurred layers), 24 at most.
TEST(CanvasPath, CurveStepsFollowTheBowOnScreen) {
  const CurveCase cases[] = {
      {30, 2, 1, 13},    // 60 px of bow: 13 chords, below the 22 of the length rule
      {30, 0, 1, 9},     // the blurred layer allows a coarser course and caps at 10
      {30, 2, 0.5, 9},   // so does a lower density
      {0.5, 2, 1, 2},    // half a pixel of bow: two chords
      {0.1, 2, 1, 1},    // a tenth: one
      {2000, 2, 1, 24},  // 24 at most
      {2.5, 2, 1, 3},    // 5 px of bow wants 5 chords; 11 px of control polygon allow 3
  };
  for (const CurveCase& k : cases) {
    Canvas c(test::kLayers);
    c.layer = k.layer;
    c.tessScale = k.tess;
    c.moveTo(0, 0);
    c.quadraticCurveTo(k.bend / 2, k.bend, k.bend, 0);
    EXPECT_EQ(static_cast<int>(c.pathLocal().size()), k.segments + 1)
        << "bend " << k.bend << " layer " << k.layer;
  }
  // The chords of a cubic stay within the tolerance of the curve: 0.2 pixels, 0.1 units at 2 pixels per
  // unit on the sharp layer.
  Canvas c(test::kLayers);
  c.layer = test::kSharp;
  c.moveTo(0, 0);
  c.bezierCurveTo(0, 10, 60, 10, 60, 0);
  const auto& p = c.pathLocal();
  ASSERT_LT(p.size(), 25u);
  double worst = 0;
  for (int i = 0; i <= 1000; ++i) {
    const double t = i / 1000.0, u = 1 - t;
    const Vec2 q{3 * u * t * t * 60 + t * t * t * 60, 3 * u * u * t * 10 + 3 * u * t * t * 10};
    double best = 1e300;
    for (std::size_t j = 0; j + 1 < p.size(); ++j) {
      const Vec2 d = p[j + 1] - p[j], r = q - p[j];
      const double s = std::clamp(dot(r, d) / dot(d, d), 0.0, 1.0);
      const Vec2 e = r - d * s;
      best = std::min(best, std::sqrt(dot(e, e)));
    }
    worst = std::max(worst, best);
  }
  EXPECT_LE(worst, Canvas::kFlatTol / 2 + 1e-9);
}

TEST(CanvasPath, CurvePointsLieOnTheCurve) {
  Canvas c(test::kLayers);
  c.tessScale = 4;  // dense enough for all 24 steps
  c.moveTo(0, 0);
  c.quadraticCurveTo(50, 100, 100, 0);
  const auto& p = c.pathLocal();
  ASSERT_EQ(p.size(), 25u);  // 24 segments
  EXPECT_NEAR(p[12].x, 50, 1e-12);
  EXPECT_NEAR(p[12].y, 50, 1e-12);  // t = 0.5: 2 * 0.25 * 100
  EXPECT_EQ(p.back().x, 100);
  c.beginPath();
  c.moveTo(0, 0);
  c.bezierCurveTo(0, 60, 60, 60, 60, 0);
  const auto& q = c.pathLocal();
  EXPECT_NEAR(q[q.size() / 2].y, 45, 1e-12);  // t = 0.5: 0.75 * 60
}

struct ArcCase {
  double r;
  int layer;
  double sweep;
  int segments;
};

TEST(CanvasPath, EllipseSegmentsFollowScreenSizeAndSweep) {
  const ArcCase cases[] = {
      {0.25, 2, TAU, 3},                         // s = 0.5 pixels of radius: a triangle
      {0.5, 2, TAU, 5},                          // s = 1: five
      {1.2, 2, TAU, 6},                          // s = 2.4: six
      {5, 2, TAU, 10},                           // s = 10: 10 per turn
      {6, 2, TAU, 11},                           // s = 12: 11 per turn
      {100, 2, TAU, 40},                         // 40 per turn at most
      {20, 0, TAU, 14},                          // s = 40 * 0.45 = 18: 14 per turn
      {20, 1, TAU, 18},                          // s = 40 * 0.7 = 28: 18 per turn
      {100, 2, PI, 20},                          // half a turn
      {100, 2, 2 * TAU, 80}, {100, 2, 0.01, 1},  // at least 1
      {-5, 2, TAU, 3},                           // a negative radius gets the fewest steps
  };
  for (const ArcCase& k : cases) {
    Canvas c(test::kLayers);
    c.layer = k.layer;
    c.moveTo(1000, 1000);  // the arc continues the open subpath
    c.arc(0, 0, k.r, 0, k.sweep);
    EXPECT_EQ(static_cast<int>(c.pathLocal().size()), k.segments + 2) << "r " << k.r << " layer " << k.layer;
    if (k.segments > 3) {
      EXPECT_NEAR(c.pathLocal().back().x, k.r * std::cos(k.sweep), 1e-9);
    }
  }
  Canvas c(test::kLayers);
  c.ellipse(0, 0, 10, 10, 0, 1, 1);  // no sweep: the two equal points collapse to one
  EXPECT_EQ(c.pathLocal().size(), 1u);
  c.beginPath();
  c.ellipse(0, 0, 0.5, 0.2, 0, 0, TAU);  // half a pixel on the blurred default layer: a triangle
  EXPECT_EQ(c.pathLocal().size(), 4u);
  c.beginPath();
  c.ellipse(0, 0, 1, 0.2, 0, 0, TAU);  // 0.9 pixels there: five
  EXPECT_EQ(c.pathLocal().size(), 6u);
}

// A dot of three steps is widened to the area of its ellipse, so small dots keep their light.
TEST(CanvasPath, SmallDotsKeepTheAreaOfTheirEllipse) {
  for (const double r : {0.05, 0.1, 0.2, 0.35}) {
    Canvas c(test::kLayers);
    c.layer = test::kSharp;
    c.ellipse(0, 0, r, 0.7 * r, 0.3, 0, TAU);
    c.fill();
    const auto& v = c.layers()[test::kSharp];
    ASSERT_LE(v.size(), 12u) << r;
    EXPECT_NEAR(test::trianglesArea(v), PI * r * 0.7 * r, 1e-6 * r * r) << r;
  }
}

TEST(CanvasPath, ArcSweepsFromStartTowardsEnd) {
  Canvas c(test::kLayers);
  c.arc(0, 0, 10, 0, PI);
  const auto forward = c.pathLocal();
  c.beginPath();
  c.arc(0, 0, 10, PI, 0);
  const auto backward = c.pathLocal();
  ASSERT_EQ(forward.size(), backward.size());
  EXPECT_NEAR(forward.front().x, 10, 1e-12);
  EXPECT_NEAR(forward.back().x, -10, 1e-12);
  for (std::size_t i = 0; i < forward.size(); ++i) {
    EXPECT_GE(forward[i].y, -1e-12);  // through the positive-y side, downwards on screen
    EXPECT_NEAR(backward[i].x, forward[forward.size() - 1 - i].x, 1e-9);
    EXPECT_NEAR(backward[i].y, forward[forward.size() - 1 - i].y, 1e-9);
  }
}

TEST(CanvasPath, EllipseIsRotatedAndPlacedInTheTransform) {
  Canvas c(test::kLayers);
  c.translate(100, 0);
  c.scale(2, 2);
  c.ellipse(0, 0, 10, 5, PI / 2, 0, PI / 2);
  const auto& L = c.pathLocal();
  EXPECT_NEAR(L.front().x, 0, 1e-12);  // rotated by pi/2: the x radius points along +y
  EXPECT_NEAR(L.front().y, 10, 1e-12);
  EXPECT_NEAR(L.back().x, -5, 1e-12);
  EXPECT_NEAR(L.back().y, 0, 1e-12);
  EXPECT_NEAR(c.pathWorld().back().x, 90, 1e-12);
}

TEST(CanvasPath, BendDisplacesPointsVerticallyOrAlongTheNormal) {
  const double th = std::atan(0.1);
  for (int normal = 0; normal < 2; ++normal) {
    Canvas c(test::kLayers);
    c.setBend(BendFn::poly(0, 0.1));
    c.bendN = normal != 0;
    c.moveTo(10, 2);
    if (normal) {
      EXPECT_NEAR(c.pathLocal()[0].x, 10 - 2 * std::sin(th), 1e-12);
      EXPECT_NEAR(c.pathLocal()[0].y, 1 + 2 * std::cos(th), 1e-12);
    } else {
      EXPECT_EQ(c.pathLocal()[0].x, 10);
      EXPECT_NEAR(c.pathLocal()[0].y, 3, 1e-12);
    }
    // An ellipse moves with the bent centre and turns with the slope, without being deformed.
    c.beginPath();
    c.ellipse(10, 0, 5, 1, 0, 0, 0);
    EXPECT_NEAR(c.pathLocal()[0].x, 10 + 5 * std::cos(th), 1e-12);
    EXPECT_NEAR(c.pathLocal()[0].y, 1 + 5 * std::sin(th), 1e-12);
  }
}

TEST(CanvasPath, BendIsMeasuredInTheFrameItWasSetIn) {
  Canvas c(test::kLayers);
  c.translate(5, 0);
  auto fn = BendFn::poly(0, 0.1);
  c.setBend(fn);
  EXPECT_EQ(c.bendBase(), (Affine{1, 0, 0, 1, 5, 0}));
  c.save();
  c.translate(10, 0);  // a sub-frame: bend(10) of the body frame applies
  c.moveTo(0, 2);
  EXPECT_NEAR(c.pathWorld()[0].x, 15, 1e-12);
  EXPECT_NEAR(c.pathWorld()[0].y, 3, 1e-12);
  EXPECT_NEAR(c.pathLocal()[0].y, 3, 1e-12);
  c.beginPath();
  c.ellipse(0, 0, 4, 4, 0, 0, 0);  // the slope is taken at the body-frame x of the centre
  EXPECT_NEAR(c.pathWorld()[0].x, 15 + 4 * std::cos(std::atan(0.1)), 1e-12);
  c.setBend(BendFn{});
  c.restore();
  EXPECT_EQ(c.bend(), fn);  // the saved bend comes back with its frame
  EXPECT_EQ(c.bendBase(), (Affine{1, 0, 0, 1, 5, 0}));
}

TEST(CanvasPath, CurvesBendTheirControlPointsOnly) {
  Canvas c(test::kLayers);
  c.setBend(BendFn::poly(0, 0, 0.01));
  c.moveTo(0, 0);
  c.quadraticCurveTo(10, 0, 20, 0);  // control (10, 1), end (20, 4)
  const auto& p = c.pathLocal();
  EXPECT_NEAR(p.back().y, 4, 1e-12);
  const std::size_t mid = (p.size() - 1) / 2;
  const double t = static_cast<double>(mid) / (p.size() - 1);
  EXPECT_NEAR(p[mid].y, 2 * (1 - t) * t * 1 + t * t * 4, 1e-12);  // on the curve of the bent points
}

TEST(CanvasPath, RectIsFourPointsClosed) {
  Canvas c(test::kLayers);
  c.rect(1, 2, 3, 4);
  EXPECT_EQ(c.subpaths(), (std::vector<Sub>{{0, 4, true}}));
  EXPECT_EQ(c.pathLocal()[2].x, 4);
  EXPECT_EQ(c.pathLocal()[2].y, 6);
}

}  // namespace
}  // namespace velm
