// Slipper-shaped ciliates: the two forms of the slipper picture, the contraction of the spirostomum and
// the blepharisma's mouth during a catch.
#include <cmath>
#include <memory>

#include "PainterFixture.h"

namespace velm::test {
namespace {

using SlipperDrawings = PainterTest;

// The same organism with a species record whose symbiont gain is replaced.
Obj withPhoto(Obj o, double photo) {
  Spec s = *o.d;
  s.photo = photo;
  o.d = std::make_shared<Spec>(s);
  return o;
}

// Any positive symbiont gain gives the green form: shorter, wider, no caudal tuft, green symbionts.
TEST_F(SlipperDrawings, SymbiontsMakeTheGreenForm) {
  Painter p;
  const Obj base = make("paramecium");
  for (double photo : {0.0, kNaN, 0.004, 1.0}) {
    const Obj o = withPhoto(base, photo);
    drawOne(p, o);
    const Box b = visibleBox(p.ctx);
    const bool green = photo > 0;
    double g = 0, bl = 0;
    for (const VelmVertex& v : p.ctx.layers()[MID]) {
      g += v.g;
      bl += v.b;
    }
    EXPECT_EQ(g > bl, green) << photo;
    if (green)
      EXPECT_GT(b.x0, o.x - 1.3 * o.r) << photo;  // the rear is the body's own, with its cilia
    else
      EXPECT_LT(b.x0, o.x - 1.55 * o.r) << photo;  // the tuft reaches 0.34 r behind the body
  }
}

TEST_F(SlipperDrawings, SpirostomumShortensAsItContracts) {
  Painter p;
  Obj o = make("spirostomum");
  o.tr = 0;
  for (auto [c, length] : {std::pair{1.0, 12.0}, std::pair{kNaN, 12.0}, std::pair{0.3, 3.6}}) {
    o.c = c;
    drawOne(p, o);
    // The cilia reach a little beyond the ends.
    EXPECT_NEAR(visibleBox(p.ctx).w(), length * o.r, 0.25 * o.r + 1.5) << c;
  }
}

TEST_F(SlipperDrawings, BlepharismaShowsItsMouthOnlyDuringACatch) {
  Painter p;
  Obj o = make("blepharisma");
  o.gape = 1;
  o.gt = kNaN;
  drawOne(p, o);
  const auto closed = p.ctx.vertexTotal();
  o.gt = 0.2;
  o.gape = 0;
  drawOne(p, o);
  EXPECT_EQ(p.ctx.vertexTotal(), closed);
  o.gape = 1;
  drawOne(p, o);
  EXPECT_GT(p.ctx.vertexTotal(), closed);
}

}  // namespace
}  // namespace velm::test
