// Small ciliates: the halteria's bristles with its jumps and inside a predator, and the euplotes cirri
// whose reach does not grow with the cell.
#include <cmath>

#include "PainterFixture.h"

namespace velm::test {
namespace {

using SmallCiliateDrawings = PainterTest;

// Farthest visible vertex from the organism's centre, in its own (unscaled) units.
double reach(const Canvas& c, const Obj& o, double scale) {
  double R = 0;
  for (const VelmVertex& v : c.layers()[MID])
    if (v.a > 0.04f) R = std::max(R, std::hypot(v.x - o.x, v.y - o.y));
  return R / scale;
}

TEST_F(SmallCiliateDrawings, HalteriaBristlesFollowJumpsAndFoldInsideAPredator) {
  Painter p;
  Obj o = make("halteria");
  o.r = 10;
  o.sc = kNaN;
  o.boost = 0;
  drawOne(p, o);
  const double rest = reach(p.ctx, o, 1) - 0.9 * o.r;  // the longest bristle, and its line width
  struct Row {
    double sc, boost, want;  // reach in units of the unscaled body
  };
  const Row rows[] = {
      {0.95, 0, 0.9 * 10 + rest},        // exactly 0.95: bristles at full length
      {1, 2, 0.9 * 10 + 1.5 * rest},     // a jump of 2: half as long again
      {0.9, 0, 1.15 * 10 + 0.55 + 0.3},  // shrinking: the crown of membranelles reaches farthest
  };
  for (const Row& row : rows) {
    o.sc = row.sc;
    o.boost = row.boost;
    drawOne(p, o);
    EXPECT_NEAR(reach(p.ctx, o, row.sc), row.want, 0.6) << row.sc << " " << row.boost;
  }
}

TEST_F(SmallCiliateDrawings, EuplotesCirriReachAFixedDistanceBeyondTheEdge) {
  Painter p;
  for (double r : {4.0, 9.0, 20.0}) {
    Obj o = make("euplotes");
    o.r = r;
    o.ph = 0;
    drawOne(p, o);
    // Walking cirri end 3 units beyond the half-axis 0.8 r on both sides.
    EXPECT_NEAR(visibleBox(p.ctx).h(), 2 * (0.8 * r + 3), 1.5) << r;
  }
}

}  // namespace
}  // namespace velm::test
