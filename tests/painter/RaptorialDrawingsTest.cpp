// Raptorial ciliates: the lacrymaria's neck and mouth, the didinium's snout and capture threads.
#include <cmath>

#include "PainterFixture.h"

namespace velm::test {
namespace {

using RaptorialDrawings = PainterTest;

// The visible vertex farthest from the organism's centre.
VelmVertex farthest(const Canvas& c, const Obj& o) {
  VelmVertex best{};
  double d = -1;
  for (const VelmVertex& v : c.layers()[MID])
    if (v.a > 0.04f && std::hypot(v.x - o.x, v.y - o.y) > d) {
      d = std::hypot(v.x - o.x, v.y - o.y);
      best = v;
    }
  return best;
}

TEST_F(RaptorialDrawings, LacrymariaNeckPointsWhereItIsTurned) {
  Painter p;
  Obj o = make("lacrymaria");
  o.gt = kNaN;
  o.nl = 4 * o.r;
  o.ph = 0;  // the idle waver is sin(6 ph) = 0: a straight neck
  for (auto [na, side] : {std::pair{kNaN, 0.0}, std::pair{0.8, 1.0}, std::pair{-0.8, -1.0}}) {
    o.na = na;
    drawOne(p, o);
    const VelmVertex tip = farthest(p.ctx, o);
    // The head sits at 0.6 r + L along the turned neck, with its cilia just beyond.
    const double th = std::isnan(na) ? 0.0 : na, hx = 0.6 * o.r + o.nl * std::cos(th);
    EXPECT_NEAR(std::hypot(tip.x - o.x, tip.y - o.y), std::hypot(hx, o.nl * std::sin(th)), 5.0) << na;
    if (side != 0) {
      EXPECT_GT((tip.y - o.y) * side, 0.5 * o.nl) << na;
    }
  }
}

TEST_F(RaptorialDrawings, LacrymariaLipsReplaceTheClosedHeadAsTheMouthOpens) {
  Painter p;
  Obj o = make("lacrymaria");
  o.gt = 0.5;
  o.gape = 0;
  drawOne(p, o);
  const auto closed = p.ctx.vertexTotal();
  o.gape = 0.35;
  drawOne(p, o);
  const auto open = p.ctx.vertexTotal();
  o.gape = 0.1;  // both: the lips at a tenth, the closed head at two thirds of their alphas
  drawOne(p, o);
  EXPECT_GT(p.ctx.vertexTotal(), closed);
  EXPECT_GT(p.ctx.vertexTotal(), open);
  o.gt = kNaN;  // no catch: the gape is ignored (the body's outline may be flattened a little apart)
  drawOne(p, o);
  EXPECT_NEAR(static_cast<double>(p.ctx.vertexTotal()), static_cast<double>(closed), 0.02 * closed);
}

TEST_F(RaptorialDrawings, DidiniumSnoutAndCaptureThreads) {
  Painter p;
  Obj o = make("didinium");
  o.gt = kNaN;
  drawOne(p, o);
  const double closedTip = visibleBox(p.ctx).x1 - o.x;
  EXPECT_NEAR(closedTip, 1.3 * o.r, 1.0);
  // A prey well ahead of the closed snout draws the threads out to its near edge.
  o.gt = 0.3;
  o.gape = 0;
  o.gr = 4;
  o.gx = o.x + 4 * o.r;
  o.gy = o.y;
  drawOne(p, o);
  EXPECT_NEAR(visibleBox(p.ctx).x1 - o.x, 4 * o.r - 0.85 * 4, 1.0);
  // Once the mouth opens the threads stop.
  o.gape = 1;
  drawOne(p, o);
  const Box open = visibleBox(p.ctx);
  EXPECT_LT(open.x1 - o.x, 4 * o.r - 0.85 * 4 - 2);
  // A prey already at the snout draws no threads.
  o.gape = 0;
  o.gx = o.x + 1.3 * o.r + 0.85 * 4;
  drawOne(p, o);
  EXPECT_NEAR(visibleBox(p.ctx).x1 - o.x, closedTip, 0.5);
}

}  // namespace
}  // namespace velm::test
