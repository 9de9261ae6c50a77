// Desmids and colonial greens: the still pictures of micrasterias and closterium, the turning sense and
// rate of the pediastrum plate, and the reach of the scenedesmus spines.
#include <cmath>
#include <vector>

#include "PainterFixture.h"

namespace velm::test {
namespace {

class DesmidDrawings : public PainterTest {};

TEST_F(DesmidDrawings, MicrasteriasIsStillAndSymmetric) {
  Painter p;
  Obj o = make("micrasterias");
  o.ph = 0;
  const auto a = picture(p, o);
  const Box b = visibleBox(p.ctx);
  o.ph = 2.7;
  const auto c = picture(p, o);
  ASSERT_EQ(a.size(), c.size());
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i].x, c[i].x);
  EXPECT_NEAR(b.x0 + b.x1, 2 * o.x, 0.3);
  EXPECT_NEAR(b.y0 + b.y1, 2 * o.y, 0.3);
  EXPECT_LE(b.w(), 2 * o.r + 1.2);       // nothing beyond r, the rim stroke aside
  EXPECT_LT(b.h(), 0.92 * b.w() + 0.5);  // 8 % flatter across
}

TEST_F(DesmidDrawings, ClosteriumMovesOnlyItsCrystals) {
  Painter p;
  Obj o = make("closterium");
  o.ph = 0;
  const auto a = picture(p, o);
  const Box ba = visibleBox(p.ctx);
  o.ph = 1.9;
  const auto c = picture(p, o);
  const Box bc = visibleBox(p.ctx);
  // Everything up to the first vacuole's crystals is the same; the crystals, clipped to the cell, may
  // change the count a little.
  std::size_t same = 0;
  while (same < std::min(a.size(), c.size()) && a[same].x == c[same].x && a[same].y == c[same].y) ++same;
  EXPECT_GT(same, a.size() / 4);
  EXPECT_NEAR(double(a.size()), double(c.size()), 0.1 * double(a.size()));
  EXPECT_NEAR(ba.w(), bc.w(), 0.01);
  EXPECT_NEAR(ba.h(), bc.h(), 0.01);
}

// The plate turns by +(0.08 + 0.06 fract(0.37 seed)) per unit of phase when the seed's whole part is
// odd and by the negative of it when even.
TEST_F(DesmidDrawings, PediastrumTurnsBySeed) {
  Painter p;
  for (auto [seed, rate] : {std::pair{1.2, 0.10664}, std::pair{2.2, -0.12884}}) {
    Obj o = make("pediastrum");
    o.seed = seed;
    o.ph = 0;
    const auto a = picture(p, o);
    o.ph = 2;
    const auto c = picture(p, o);
    ASSERT_EQ(a.size(), c.size());
    std::size_t i = 0;  // the vertex farthest from the centre
    for (std::size_t k = 0; k < a.size(); ++k)
      if (std::hypot(a[k].x - o.x, a[k].y - o.y) > std::hypot(a[i].x - o.x, a[i].y - o.y)) i = k;
    const double turn = ang(std::atan2(c[i].y - o.y, c[i].x - o.x) - std::atan2(a[i].y - o.y, a[i].x - o.x));
    EXPECT_NEAR(turn, 2 * rate, 2e-3) << seed;
  }
}

TEST_F(DesmidDrawings, ScenedesmusSpinesReachBeyondTheEndCells) {
  Painter p;
  Obj o = make("scenedesmus");
  drawOne(p, o);
  const Box b = visibleBox(p.ctx);
  EXPECT_NEAR(b.w(), 2 * 1.52 * o.r, 1.0);
  EXPECT_NEAR(b.h(), 2 * 1.6575 * o.r, 1.0);
}

}  // namespace
}  // namespace velm::test
