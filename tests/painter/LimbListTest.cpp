// The limb ribbon against a canvas that records every fill and stroke with its path and style.
#include "painter/animals/LimbList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velm {
namespace {

struct RecCanvas {
  struct Draw {
    bool fill = false;  // else a stroke
    bool erase = false;
    Rgba style;
    double lineWidth = 0;
    std::vector<Vec2> pts;
  };
  Rgba fillStyle, strokeStyle;
  double lineWidth = 1;
  bool erase = false;
  std::vector<Vec2> path;
  std::vector<Draw> draws;

  void beginPath() { path.clear(); }
  void moveTo(double x, double y) { path.push_back({x, y}); }
  void lineTo(double x, double y) { path.push_back({x, y}); }
  void closePath() {}
  void fill() { draws.push_back({true, erase, fillStyle, lineWidth, path}); }
  void stroke() { draws.push_back({false, erase, strokeStyle, lineWidth, path}); }
};

const RibbonLook kLook{{1, 0.5, 0.25, 1}, 0.75, {1, 1, 1, 1}, 0.5, 0.3, 0.18};

struct Seg {
  Vec2 A, B;
  double w, a, dark;
};

TEST(LimbList, MergeRuleAndWidths) {
  struct Case {
    const char* name;
    std::vector<Seg> segs;
    std::vector<int> ribbonPoints;  // points per ribbon, in drawing order
    double midHalfWidth;            // half-width of the first ribbon at its second point (pen scale 1)
  };
  const Case cases[] = {
      {"joined, equal alpha", {{{0, 0}, {1, 0}, 0.2, 0.6, 0}, {{1, 0}, {2, 0}, 0.1, 0.6, 0}}, {3}, 0.075},
      {"within 0.01", {{{0, 0}, {1, 0}, 0.2, 0.6, 0}, {{1.005, 0.004}, {2, 0}, 0.1, 0.6, 0}}, {3}, 0.075},
      {"just beyond 0.01",
       {{{0, 0}, {1, 0}, 0.2, 0.6, 0}, {{1.006, 0.005}, {2, 0}, 0.1, 0.6, 0}},
       {2, 2},
       0.1},
      {"alphas 0.6 and 0.55", {{{0, 0}, {1, 0}, 0.2, 0.6, 0}, {{1, 0}, {2, 0}, 0.1, 0.55, 0}}, {2, 2}, 0.1},
      {"three in a row",
       {{{0, 0}, {1, 0}, 0.2, 1, 0}, {{1, 0}, {1, 1}, 0.2, 1, 0}, {{1, 1}, {0, 1}, 0.2, 1, 0}},
       {4},
       0.1},
  };
  for (const Case& c : cases) {
    RecCanvas rc;
    LimbList L(kLook, 10, 1);  // r = 10: pen scale 1
    for (const Seg& s : c.segs) L.add(rc, s.A, s.B, s.w, s.a, s.dark);
    L.flush(rc);
    std::vector<int> got;
    for (const auto& d : rc.draws)
      if (d.fill) got.push_back(static_cast<int>(d.pts.size() / 2));
    EXPECT_EQ(got, c.ribbonPoints) << c.name;
    ASSERT_FALSE(rc.draws.empty()) << c.name;
    // Fill outline: point i on one side, the same point mirrored on the way back.
    const auto& P = rc.draws[0].pts;
    const std::size_t n = P.size() / 2;
    const double hw = std::hypot(P[1].x - P[2 * n - 2].x, P[1].y - P[2 * n - 2].y) / 2;
    EXPECT_NEAR(hw, c.midHalfWidth, 1e-12) << c.name;
    // Every ribbon is followed by its highlight, one point per ribbon point.
    for (std::size_t i = 0; i + 1 < rc.draws.size(); i += 2) {
      EXPECT_TRUE(rc.draws[i].fill);
      EXPECT_FALSE(rc.draws[i + 1].fill);
      EXPECT_EQ(rc.draws[i + 1].pts.size() * 2, rc.draws[i].pts.size());
    }
    EXPECT_EQ(L.pending(), 0u);
  }
}

TEST(LimbList, RibbonAlphaFollowsItsFirstPointAndPenScale) {
  RecCanvas rc;
  LimbList L(kLook, 50, 0.8);  // r = 50: pen scale clamps to 1.4
  L.add(rc, {0, 0}, {1, 0}, 0.2, 0.5, 0);
  L.flush(rc);
  ASSERT_EQ(rc.draws.size(), 2u);
  EXPECT_FLOAT_EQ(rc.draws[0].style.a, 0.75f * 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(rc.draws[1].style.a, 0.5f * 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(rc.draws[0].style.g, 0.5f);
  EXPECT_NEAR(rc.draws[0].pts[0].y, 0.2 * 1.4 / 2, 1e-12);
  EXPECT_DOUBLE_EQ(rc.draws[1].lineWidth, 0.3 * 0.2);
  EXPECT_NEAR(std::fabs(rc.draws[1].pts[0].y), 0.22 * 0.2, 1e-12);  // highlight offset: no pen scale
}

TEST(LimbList, HighlightFacesUpAndBackWhateverTheDirection) {
  for (int k = 0; k < 16; ++k) {
    const double t = TAU * (k + 0.3) / 16;
    RecCanvas rc;
    LimbList L(kLook, 10, 1);
    L.add(rc, {0, 0}, {std::cos(t), std::sin(t)}, 0.2, 1, 0);
    L.flush(rc);
    ASSERT_EQ(rc.draws.size(), 2u);
    const Vec2 h = rc.draws[1].pts[0];
    EXPECT_GT(-0.6 * h.x - 0.8 * h.y, 0) << "direction " << t;
  }
  // Along +x and along -x the highlight lies at -y.
  for (const double dx : {1.0, -1.0}) {
    RecCanvas rc;
    LimbList L(kLook, 10, 1);
    L.add(rc, {0, 0}, {dx, 0}, 0.2, 1, 0);
    L.flush(rc);
    EXPECT_LT(rc.draws[1].pts[0].y, 0) << dx;
    EXPECT_LT(rc.draws[1].pts[1].y, 0) << dx;
  }
}

TEST(LimbList, EmptyFlushAndJointLines) {
  RecCanvas rc;
  LimbList L(kLook, 10, 1);
  L.flush(rc);
  EXPECT_TRUE(rc.draws.empty());
  // A joint line at A, across the limb, in erase mode, drawn before the ribbon it lies under.
  L.add(rc, {1, 1}, {1, 3}, 0.2, 1, 1);
  ASSERT_EQ(rc.draws.size(), 1u);
  const auto& j = rc.draws[0];
  EXPECT_TRUE(j.erase);
  EXPECT_FALSE(j.fill);
  EXPECT_FALSE(rc.erase);
  EXPECT_FLOAT_EQ(j.style.a, 0.3f);
  EXPECT_EQ(j.style.r + j.style.g + j.style.b, 0.0f);
  EXPECT_DOUBLE_EQ(j.lineWidth, 0.18 * 0.2);
  ASSERT_EQ(j.pts.size(), 2u);
  EXPECT_NEAR(j.pts[0].x, 1.11, 1e-12);
  EXPECT_NEAR(j.pts[1].x, 0.89, 1e-12);
  EXPECT_DOUBLE_EQ(j.pts[0].y, 1);
  // NaN and 0 ask for none; a zero-length segment draws a collapsed ribbon without NaN.
  L.add(rc, {1, 3}, {1, 3}, 0.2, 1, kNaN);
  L.add(rc, {5, 5}, {5, 5}, 0.2, 0.5, 0);
  L.flush(rc);
  L.flush(rc);
  int joints = 0;
  for (const auto& d : rc.draws) {
    joints += d.erase;
    for (const Vec2& p : d.pts) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
  EXPECT_EQ(joints, 1);
  EXPECT_EQ(rc.draws.size(), 5u);  // the joint line and two ribbons with their highlights
}

}  // namespace
}  // namespace velm
