#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas/Canvas.h"
#include "tests/canvas/CanvasTestUtil.h"

namespace velm {
namespace {

using test::pos;

TEST(CanvasStroke, PenThinsTheBandBetweenSixTenthsAndTwiceK) {
  struct PenCase {
    double penR, w, want;
  };
  const PenCase cases[] = {
      {10, 0.5, 0.5},   {10, 1, 0.7175},  {10, 2, 0.9144}, {10, 3, 2.0269}, {10, 4, 4},
      {40, 3, 1.0539},  {40, 6, 1.3432},  {40, 12, 12},    {10, 0.6, 0.6},  {10, -3, -3},
      {NAN, 1, 0.7175}, {-50, 3, 2.0269}, {10, 100, 100},
  };
  for (const PenCase& k : cases) {
    Canvas c(test::kLayers);
    c.penR = k.penR;
    EXPECT_NEAR(c.pen(k.w), k.want, 1e-4) << k.penR << " " << k.w;
  }
}

TEST(CanvasStroke, SingleSegmentIsARectangleWithButtEnds) {
  Canvas c(test::kLayers);
  c.lineWidth = 4;  // beyond the thinned band: 4 units wide
  c.moveTo(0, 0);
  c.lineTo(10, 0);
  c.stroke();
  const auto& v = c.layers()[3];
  ASSERT_EQ(v.size(), 6u);
  const Vec2 want[6] = {{0, 2}, {0, -2}, {10, 2}, {10, 2}, {0, -2}, {10, -2}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].x, want[i].x) << i;
    EXPECT_EQ(v[i].y, want[i].y) << i;
  }
}

// The offset at a join lies on the bisector of the two normals; it is the true mitre up to a turn of 120°
// and twice the half width beyond; a full reversal takes the outgoing normal.
TEST(CanvasStroke, JoinsAreMitredAndCappedAtTwiceTheHalfWidth) {
  struct JoinCase {
    double turnDeg;
    double length;
  };
  const JoinCase cases[] = {{0.01, 2}, {45, 2 / std::cos(PI / 8)}, {90, 2 * std::sqrt(2.0)}, {120, 4},
                            {170, 4},  {-90, 2 * std::sqrt(2.0)}};
  for (const JoinCase& k : cases) {
    Canvas c(test::kLayers);
    c.pixelsPerUnit = 1e9;  // fine enough that the straight join is not simplified away
    c.lineWidth = 4;
    const double t = k.turnDeg * PI / 180;
    c.moveTo(0, 0);
    c.lineTo(10, 0);
    c.lineTo(10 + 10 * std::cos(t), 10 * std::sin(t));
    c.stroke();
    const auto& v = c.layers()[3];
    ASSERT_EQ(v.size(), 12u);
    const Vec2 off = pos(v[6]) - Vec2{10, 0};  // left edge at the join
    EXPECT_NEAR(std::sqrt(dot(off, off)), k.length, 1e-5) << k.turnDeg;
    const Vec2 bis{-std::sin(t / 2), std::cos(t / 2)};  // direction of the summed normals
    EXPECT_NEAR(dot(off, bis), k.length, 1e-5) << k.turnDeg;
    EXPECT_EQ(v[2].x, v[6].x);  // the two segments share the join's offset
    EXPECT_EQ(v[5].y, v[7].y);
  }
  Canvas c(test::kLayers);
  c.lineWidth = 4;
  c.moveTo(0, 0);
  c.lineTo(10, 0);
  c.lineTo(0, 0);  // straight back
  c.stroke();
  const Vec2 off = pos(c.layers()[3][6]) - Vec2{10, 0};
  EXPECT_NEAR(off.x, 0, 1e-6);
  EXPECT_NEAR(off.y, -2, 1e-6);  // the outgoing segment's normal
}

TEST(CanvasStroke, ClosedSubpathsJoinAtEveryPointButTwoPointOnesStayOpen) {
  Canvas c(test::kLayers);
  c.lineWidth = 4;
  c.rect(0, 0, 10, 10);
  c.stroke();
  const auto& v = c.layers()[3];
  ASSERT_EQ(v.size(), 24u);
  EXPECT_NEAR(v[0].x, 2, 1e-6);  // the first point is mitred too, on the bisector of its corner
  EXPECT_NEAR(v[0].y, 2, 1e-6);
  EXPECT_NEAR(v[1].x, -2, 1e-6);
  EXPECT_NEAR(v[1].y, -2, 1e-6);

  for (int repeat = 0; repeat < 2; ++repeat) {
    Canvas d(test::kLayers);
    d.moveTo(0, 0);
    d.lineTo(10, 0);
    if (repeat) d.lineTo(0, 0);
    d.closePath();
    d.stroke();
    ASSERT_EQ(d.layers()[3].size(), 6u) << repeat;
    EXPECT_EQ(d.layers()[3][0].x, 0);  // butt end at the start
  }
}

TEST(CanvasStroke, RepeatsAndTinySubpathsDrawNothing) {
  Canvas c(test::kLayers);
  c.moveTo(5, 5);
  c.stroke();
  c.beginPath();
  c.moveTo(0, 0);
  c.lineTo(5e-7, 0);
  c.lineTo(0, 5e-7);
  c.stroke();
  c.strokeStyle.a = 0.001f;
  c.beginPath();
  c.moveTo(0, 0);
  c.lineTo(10, 0);
  c.stroke();
  EXPECT_EQ(c.vertexTotal(), 0);
}

TEST(CanvasStroke, LinesThinnerThanAPixelAreOnePixelWideAndFainter) {
  struct HairCase {
    double lineWidth;
    float alpha;
    float wantAlpha;
  };
  const HairCase cases[] = {
      {0.1, 1.0f, 0.2f}, {0, 1.0f, 0.05f}, {-2, 1.0f, 0.05f}, {0.01, 0.5f, 0.025f}, {0.1, 0.002f, 0.0004f},
  };
  for (const HairCase& k : cases) {
    Canvas c(test::kLayers);  // pixelsPerUnit 2: one pixel is half a unit
    c.lineWidth = k.lineWidth;
    c.strokeStyle.a = k.alpha;
    c.moveTo(0, 0);
    c.lineTo(10, 0);
    c.stroke();
    const auto& v = c.layers()[3];
    ASSERT_EQ(v.size(), 6u) << k.lineWidth;
    EXPECT_FLOAT_EQ(v[0].y - v[1].y, 0.5f) << k.lineWidth;
    EXPECT_FLOAT_EQ(v[0].a, k.wantAlpha) << k.lineWidth;
  }
}

TEST(CanvasStroke, WidthScalesWithTheSquareRootOfTheAreaScale) {
  struct ScaleCase {
    double sx, sy, width;
  };
  const ScaleCase cases[] = {{1, 1, 4}, {3, 3, 12}, {2, 0.5, 4}, {0.5, 2, 4}, {-2, 2, 8}};
  for (const ScaleCase& k : cases) {
    Canvas c(test::kLayers);
    c.lineWidth = 2;
    c.lws = 2;
    c.scale(k.sx, k.sy);
    c.moveTo(0, 0);
    c.lineTo(10, 0);
    c.stroke();
    const auto& v = c.layers()[3];
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(std::fabs(v[0].y - v[1].y), k.width, 1e-5) << k.sx << " " << k.sy;
  }
}

TEST(CanvasStroke, ClipKeepsTheInsideStretchesWithFlatEndsAtTheEdge) {
  Canvas c(test::kLayers);
  c.lineWidth = 4;
  c.rect(0, 0, 10, 10);
  c.clip();
  c.beginPath();
  c.moveTo(-5, 5);
  c.lineTo(15, 5);
  c.stroke();
  ASSERT_EQ(c.layers()[3].size(), 6u);
  const Vec2 want[6] = {{0, 7}, {0, 3}, {10, 7}, {10, 7}, {0, 3}, {10, 3}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(c.layers()[3][i].x, want[i].x, 1e-6) << i;
    EXPECT_NEAR(c.layers()[3][i].y, want[i].y, 1e-6) << i;
  }

  // Through two corners of the clip: the double crossings make empty pieces, the middle one stays, and
  // its corners, which stick out past the clip's corners, are cut off along the clip.
  c.resetFrame();
  c.lineWidth = 4;
  c.beginPath();
  c.rect(0, 0, 10, 10);
  c.clip();
  c.beginPath();
  c.moveTo(-5, -5);
  c.lineTo(15, 15);
  c.stroke();
  const auto& v = c.layers()[3];
  ASSERT_GE(v.size(), 6u);
  for (const VelmVertex& q : v) {
    EXPECT_GE(q.x, -1e-5);
    EXPECT_LE(q.x, 10 + 1e-5);
    EXPECT_GE(q.y, -1e-5);
    EXPECT_LE(q.y, 10 + 1e-5);
  }
  const double band = 10 - 2 * std::sqrt(2.0);  // the legs of the two corners the band leaves out
  EXPECT_NEAR(test::trianglesArea(v), 100 - band * band, 1e-4);
}

// A wide stroke across a concave clip (a U) covers the part of its band inside the U along the stretches
// of its centre line inside the U: nothing in the notch, nothing beyond the outline, whichever way the
// line runs.
TEST(CanvasStroke, WideStrokeStaysInsideAConcaveClip) {
  const std::vector<Vec2> U = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
  for (int dir = 0; dir < 2; ++dir) {
    Canvas c(test::kLayers);
    test::polygonPath(c, U);
    c.clip();
    c.beginPath();
    c.lineWidth = 8;  // the band y in [8, 16] crosses the notch's floor at y = 10
    c.moveTo(dir ? 40 : -10, 12);
    c.lineTo(dir ? -10 : 40, 12);
    c.stroke();
    const auto& v = c.layers()[3];
    // The band over the two arms, y 8 to 16: the centre line runs through the notch between them.
    EXPECT_NEAR(test::trianglesArea(v), 2 * 10 * 8, 1e-3) << dir;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      const double cx = (double(v[i].x) + v[i + 1].x + v[i + 2].x) / 3;
      const double cy = (double(v[i].y) + v[i + 1].y + v[i + 2].y) / 3;
      EXPECT_FALSE(cx > 10 + 1e-4 && cx < 20 - 1e-4 && cy > 10 + 1e-4)
          << "in the notch at " << cx << ", " << cy;
      EXPECT_TRUE(cx >= -1e-4 && cx <= 30 + 1e-4 && cy >= 8 - 1e-4 && cy <= 16 + 1e-4) << cx << ", " << cy;
    }
  }
}

TEST(CanvasStroke, UnderAClipJoinsBecomeButtEnds) {
  for (int clipped = 0; clipped < 2; ++clipped) {
    Canvas c(test::kLayers);
    c.lineWidth = 4;
    if (clipped) {
      c.rect(-100, -100, 200, 200);
      c.clip();
    }
    c.beginPath();
    c.moveTo(2, 2);
    c.lineTo(8, 2);
    c.lineTo(8, 8);
    c.stroke();
    const auto& v = c.layers()[3];
    ASSERT_EQ(v.size(), 12u);
    EXPECT_NEAR(v[2].x, clipped ? 8 : 6, 1e-6);  // the first segment's end: plain, or the mitre
    EXPECT_NEAR(v[2].y, 4, 1e-6);
  }
}

TEST(CanvasStroke, BitesRemoveWholeSegmentsOrPieces) {
  for (int clipped = 0; clipped < 2; ++clipped) {
    Canvas c(test::kLayers);
    if (clipped) {
      c.rect(-100, -100, 200, 200);
      c.clip();
    }
    c.biteCircles.push_back({15, 1.5, 1});
    c.beginPath();
    c.moveTo(0, 0);
    c.lineTo(10, 0);
    c.lineTo(20, 3);  // midpoint (15, 1.5): inside the bite
    c.lineTo(30, 0);
    c.stroke();
    EXPECT_EQ(c.layers()[3].size(), 12u) << clipped;
  }
}

TEST(CanvasStroke, EraseStrokesFormAnEraseRun) {
  Canvas c(test::kLayers);
  c.fillRect(0, 0, 1, 1);
  c.erase = true;
  c.strokeStyle = {1, 0, 0, 0.5f};
  c.moveTo(0, 0);
  c.lineTo(5, 5);
  c.stroke();
  EXPECT_EQ(c.modes()[3], (std::vector<ModeRun>{{6, true}}));
  EXPECT_EQ(c.layers()[3][6].r, 0);
  EXPECT_EQ(c.layers()[3][6].a, 0.5f);
}

}  // namespace
// Points that lie on the chords within the flattening tolerance (0.2 pixels) are left out of strokes and
// fills; corners and real bends stay.
TEST(CanvasStroke, PointsOnTheChordsAreLeftOut) {
  for (const double amp : {0.02, 5.0}) {
    Canvas c(test::kLayers);
    c.layer = test::kSharp;
    c.moveTo(0, 0);
    for (int i = 1; i <= 50; ++i) c.lineTo(i, amp * std::sin(i * 0.2));
    c.lineTo(50, 20);  // a corner
    c.stroke();
    const auto& v = c.layers()[test::kSharp];
    const std::size_t segs = v.size() / 6;
    if (amp < 1) {
      EXPECT_LE(segs, 3u);  // runs of at most 32 points are left out
    } else {
      EXPECT_GT(segs, 10u);
      EXPECT_LT(segs, 50u);
    }
    // Every point of the line lies within the tolerance (0.1 units) of the drawn centre line.
    for (int i = 0; i <= 50; ++i) {
      const Vec2 p{double(i), amp * std::sin(i * 0.2)};
      double best = 1e300;
      for (std::size_t k = 0; k < segs; ++k) {
        const Vec2 a = (pos(v[6 * k]) + pos(v[6 * k + 1])) * 0.5,
                   b = (pos(v[6 * k + 2]) + pos(v[6 * k + 5])) * 0.5;
        const Vec2 d = b - a, r = p - a;
        const Vec2 e = r - d * std::clamp(dot(r, d) / dot(d, d), 0.0, 1.0);
        best = std::min(best, std::sqrt(dot(e, e)));
      }
      EXPECT_LE(best, 0.1 + 1e-5) << amp << " " << i;
    }
  }
  // A square of 40 points a side fills as the four-cornered square it is.
  Canvas c(test::kLayers);
  c.layer = test::kSharp;
  for (int side = 0; side < 4; ++side)
    for (int i = 0; i < 40; ++i) {
      const double t = i / 4.0;
      const Vec2 p = side == 0   ? Vec2{t, 0}
                     : side == 1 ? Vec2{10, t}
                     : side == 2 ? Vec2{10 - t, 10}
                                 : Vec2{0, 10 - t};
      c.lineTo(p.x, p.y);
    }
  c.fill();
  EXPECT_LE(c.layers()[test::kSharp].size(), 3u * 12);
  EXPECT_NEAR(test::trianglesArea(c.layers()[test::kSharp]), 100, 1e-4);
}

}  // namespace velm
