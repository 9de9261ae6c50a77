#include <array>
#include <limits>
#include <vector>

#include "PainterFixture.h"
#include "painter/GuideCritter.h"

namespace velm::test {
namespace {

using PainterQueries = PainterTest;

TEST_F(PainterQueries, MeasureGivesTheVisibleExtentOfAPosedOrganism) {
  Painter p;
  Obj o = make("diatom", 200, 150);
  o.vr = true;  // a circle of radius 0.85 r plus its rim
  o.r = 10;
  const auto m = p.measure(o, 200, 150);
  ASSERT_TRUE(m.has_value());
  EXPECT_NEAR(m->cx, 0, 0.3);
  EXPECT_NEAR(m->cy, 0, 0.3);
  EXPECT_GT(m->R, 8.5);
  EXPECT_LT(m->R, 10.5);
  EXPECT_EQ(p.ctx.vertexTotal(), 0);  // the canvas is left empty
  EXPECT_FALSE(p.MEAS);

  o.fade = 0.01;  // everything at most 0.04 alpha: nothing visible
  EXPECT_FALSE(p.measure(o, 0, 0).has_value());
  EXPECT_FALSE(p.touches(o, 200, 150, 5));
  Obj gone = make("paramecium");  // at the end of dying: nothing visible
  gone.st = LifeState::dying;
  gone.dieT = 3;
  gone.dt0 = 3;
  EXPECT_FALSE(p.measure(gone, 0, 0).has_value());
}

TEST_F(PainterQueries, TouchesHitsVisibleTrianglesOrWithinTheTip) {
  Painter p;
  Obj o = make("chlorella", 100, 100);
  o.seed = 1.5;  // one cell of radius r
  o.r = 8;
  EXPECT_TRUE(p.touches(o, 100, 100, 0));
  EXPECT_TRUE(p.touches(o, 105, 100, 0));
  EXPECT_FALSE(p.touches(o, 112, 100, 0));
  EXPECT_TRUE(p.touches(o, 112, 100, 4));
  EXPECT_FALSE(p.touches(o, 130, 100, 4));
  EXPECT_EQ(p.ctx.vertexTotal(), 0);
}

TEST_F(PainterQueries, CritterPoseFrameAndCompanions) {
  GuideCritter c(*sim_, "diatom", {1, 2, 3});  // not four values: the default frame
  const double r = sim_->find("diatom")->r;
  EXPECT_EQ(c.fr, (std::array<double, 4>{0, 0, 4 * r, 3 * r}));
  EXPECT_FALSE(c.bac.has_value());
  EXPECT_EQ(c.e.r, r);
  c.pose(2, 0.3);
  EXPECT_EQ(c.e.z, 0.3);
  EXPECT_DOUBLE_EQ(c.e.a, 0.12 * std::sin(0.31 * 2 + 1) - 0.25);

  GuideCritter b(*sim_, "bacteria", {0, 0, 40, 30});
  ASSERT_TRUE(b.bac.has_value());
  EXPECT_EQ(b.bac->size(), 6u);
  EXPECT_EQ((*b.bac)[4].seed, 4.85);

  GuideCritter a(*sim_, "vorticella", {});
  a.pose(1, 0);
  EXPECT_EQ(a.e.ax, 0);
  EXPECT_EQ(a.e.x, a.e.mx);
  EXPECT_GT(std::hypot(a.e.mx, a.e.my), 0);
}

// A frame is used only when its four numbers are finite, its sides within 1/16 and 16 times the default
// frame's (4 r by 3 r) and its centre within 16 default frames of the body; any other gives the default.
TEST_F(PainterQueries, CritterFramesOutsideTheirBoundsGiveTheDefault) {
  const double r = sim_->find("diatom")->r, w = 4 * r, h = 3 * r, k = GuideCritter::kFrameSpan;
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double below = 1 - 1e-9, above = 1 + 1e-9;
  struct Row {
    std::vector<double> fr;
    bool used;
  };
  const std::vector<Row> rows{
      {{-3, 2, w, h}, true},
      {{0, 0, w / k, h / k}, true},
      {{0, 0, w * k, h * k}, true},
      {{-w * k, h * k, w, h}, true},
      {{0, 0, 0, h}, false},
      {{0, 0, w, 0}, false},
      {{0, 0, -w, h}, false},  // would mirror the picture
      {{0, 0, w, -h}, false},
      {{0, 0, w / k * below, h}, false},
      {{0, 0, w, h / k * below}, false},
      {{0, 0, w * k * above, h}, false},
      {{0, 0, w, h * k * above}, false},
      {{w * k * above, 0, w, h}, false},
      {{0, -h * k * above, w, h}, false},
      {{nan, 0, w, h}, false},
      {{0, inf, w, h}, false},
      {{0, 0, inf, h}, false},
      {{0, 0, w, nan}, false},
      {{0, 0, w, h, 1}, false},
      {{}, false},
  };
  for (const Row& row : rows) {
    const GuideCritter c(*sim_, "diatom", row.fr);
    const std::array<double, 4> want = row.used
                                           ? std::array<double, 4>{row.fr[0], row.fr[1], row.fr[2], row.fr[3]}
                                           : std::array<double, 4>{0, 0, w, h};
    EXPECT_EQ(c.fr, want) << ::testing::PrintToString(row.fr);
  }
}

TEST_F(PainterQueries, GuidePictureIsFittedIntoTheView) {
  Painter p;
  GuideCritter c(*sim_, "navicula", {});
  p.paintGuide(c, 3, 400, 100, 2, 0);  // wide: the height limits the scale
  const Box wide = visibleBox(p.ctx, MID);
  ASSERT_GT(wide.n, 0);
  EXPECT_NEAR((wide.x0 + wide.x1) / 2, 200, 10);
  EXPECT_NEAR((wide.y0 + wide.y1) / 2, 50, 10);
  for (int L : {0, 1, 3}) EXPECT_TRUE(p.ctx.layers()[L].empty());
  p.paintGuide(c, 3, 100, 400, 2, 0);  // tall: the width limits it
  const Box tall = visibleBox(p.ctx, MID);
  const double r = sim_->find("navicula")->r;
  EXPECT_NEAR(wide.w() / tall.w(), (0.8 * 100 / (3 * r)) / (0.84 * 100 / (4 * r)), 0.05);
}

}  // namespace
}  // namespace velm::test
