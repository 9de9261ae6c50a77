// The euglenids: the feeding mouth of the peranema, the bent tail of the phacus, the sliding stripes of the
// lepocinclis, and the lengthwise division of a turning euglena.
#include <cmath>
#include <vector>

#include "PainterFixture.h"

namespace velm::test {
namespace {

class EuglenidDrawings : public PainterTest {};

TEST_F(EuglenidDrawings, PeranemaOpensItsFrontOnlyDuringACatch) {
  Painter p;
  Obj o = make("peranema");
  o.gape = 1;
  o.gt = kNaN;
  const auto idle = picture(p, o).size();
  o.gt = -1;
  EXPECT_EQ(picture(p, o).size(), idle);
  o.gt = 0.5;
  o.gape = 0;
  EXPECT_EQ(picture(p, o).size(), idle);
  o.gape = 0.6;
  const auto open = picture(p, o).size();
  EXPECT_GT(open, idle);
  // The opening widens with the prey.
  o.gr = 2;
  drawOne(p, o);
  const Box narrow = visibleBox(p.ctx);
  o.gr = 12;
  drawOne(p, o);
  const Box wide = visibleBox(p.ctx);
  EXPECT_GT(wide.h(), narrow.h() + 1);
}

TEST_F(EuglenidDrawings, PhacusTailBendsToThePlusYSide) {
  Painter p;
  for (double ph : {0.0, 1.0, 2.5}) {
    Obj o = make("phacus");
    o.ph = ph;
    drawOne(p, o);
    // The rearmost visible vertex is the tail tip at (−1.55 r, 0.12 w), below the axis in y-down terms.
    const VelmVertex* tip = nullptr;
    for (const VelmVertex& v : p.ctx.layers()[MID])
      if (v.a > 0.04f && (!tip || v.x < tip->x)) tip = &v;
    ASSERT_NE(tip, nullptr);
    EXPECT_NEAR(tip->x, o.x - 1.55 * o.r, 1.2);  // the rim stroke reaches a little beyond
    EXPECT_GT(tip->y, o.y);
  }
}

TEST_F(EuglenidDrawings, LepocinclisLooksTheSameHalfATurnOfPhaseLater) {
  Painter p;
  Obj o = make("lepocinclis");
  o.ph = 0.7;
  const auto a = picture(p, o);
  o.ph = 0.7 + PI;
  const auto b = picture(p, o);
  ASSERT_EQ(a.size(), b.size());
  double worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    worst = std::max({worst, double(std::fabs(a[i].x - b[i].x)), double(std::fabs(a[i].y - b[i].y))});
  EXPECT_LT(worst, 1e-3);
  o.ph = 0.7 + PI / 2;  // a quarter turn moves the stripes by half a spacing
  const auto c = picture(p, o);
  worst = 0;
  for (std::size_t i = 0; i < std::min(a.size(), c.size()); ++i)
    worst = std::max(worst, double(std::fabs(a[i].x - c[i].x)));
  EXPECT_GT(worst, 0.1);
}

// A dividing euglena that turns hard still shows both daughters: the strips that cross-fade them are cut
// in the straight body frame, not carried off sideways by the bend.
TEST_F(EuglenidDrawings, ATurningEuglenaDividesInFull) {
  Painter p;
  for (double progress : {0.1, 0.5, 0.9}) {
    Obj o = make("euglena");
    o.sdur = 10;
    o.split = 10 * (1 - progress);
    o.tr = 0;
    drawOne(p, o);
    const Box straight = visibleBox(p.ctx);
    o.tr = 1;
    drawOne(p, o);
    const Box turning = visibleBox(p.ctx);
    EXPECT_GT(turning.n, straight.n / 2) << progress;
    EXPECT_NEAR(turning.w(), straight.w(), 0.35 * straight.w()) << progress;
  }
}

}  // namespace
}  // namespace velm::test
