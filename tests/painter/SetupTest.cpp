/*
 * Checks what surrounds an organism's own drawing: its alpha factor, the scale of its body frame,
 * division, the glow of far organisms and the opaque silhouette. The tests set fields on an Obj,
 * draw it, and read the outcome back from the vertices and blend runs in the painter's canvas. One
 * Painter serves several drawings within a test, so a measurement has to be taken before the next
 * draw replaces the picture.
 */
#include "PainterFixture.h"
#include "canvas/Colour.h"

namespace velm::test {
namespace {

using PainterSetup = PainterTest;

// A centric diatom: a circle of radius 0.85 r, easy to measure.
Obj centric(const Obj& base) {
  Obj o = base;
  o.vr = true;
  o.r = 10;
  // NaN means no extra scale, so the case that sets sc to 0.5 is measured against a full-size
  // body.
  o.sc = kNaN;
  return o;
}

double maxAlpha(const Canvas& c, int layer) {
  double a = 0;
  for (const VelmVertex& v : c.layers()[layer]) a = std::max(a, double(v.a));
  return a;
}

TEST_F(PainterSetup, AlphaFactorHoldsLightGainWeightAndDepthFade) {
  Painter p;
  Obj o = centric(make("diatom"));
  // At 1 the life factor takes nothing away, which leaves 0.6 * 0.74 = 0.444 as the highest alpha.
  o.fade = 1;
  drawOne(p, o);
  // The plastids are filled at 0.6 f; the diatom's gain is 0.74.
  EXPECT_NEAR(maxAlpha(p.ctx, MID), 0.6 * 0.74, 1e-6);
  EXPECT_DOUBLE_EQ(p.fade(0), 1);
  // Needs blur still on: the same depth fades further, to 0.55, once blur is off.
  EXPECT_DOUBLE_EQ(p.fade(1), 0.8);
  p.blur = false;
  EXPECT_DOUBLE_EQ(p.fade(1), 0.55);
  EXPECT_DOUBLE_EQ(p.fade(kNaN), 1);

  o.st = LifeState::dying;
  o.dt0 = 3;
  o.dieT = 3;
  EXPECT_EQ(p.lf(o), 0);
  o.dieT = 0;  // zero duration: over, not NaN
  EXPECT_EQ(p.lf(o), 0);
  // Zero over zero would be NaN if it were divided out.
  o.dt0 = 0;
  EXPECT_EQ(p.lf(o), 0);
  o.st = LifeState::live;
  o.bt = 0.5;
  // A NaN fade takes no part, so the result comes from bt alone.
  o.fade = kNaN;
  EXPECT_DOUBLE_EQ(p.lf(o), 0.5);
}

TEST_F(PainterSetup, BulgePlopDyingAndSquashScaleTheBodyFrame) {
  Painter p;
  const Obj base = centric(make("diatom"));
  drawOne(p, base);
  const Box b0 = visibleBox(p.ctx);
  ASSERT_GT(b0.n, 0);
  struct Case {
    const char* name;
    void (*set)(Obj&);
    double sx, sy;
  };
  const Case cases[] = {
      {"bulge", [](Obj& o) { o.bulge = 1; }, 1.3, 1.3},
      {"plop", [](Obj& o) { o.plop = 1; }, 1.7, 1.7},
      {"dying half way",
       [](Obj& o) {
         // Progress is dt0 / dieT = 1/4, so the expected scale is 0.9625; an unscaled body would
         // miss it by 0.0375, just over the tolerance.
         o.st = LifeState::dying;
         o.dt0 = 1;
         o.dieT = 4;
       },
       1 - 0.15 * 0.25, 1 - 0.15 * 0.25},
      {"squashed prey",
       [](Obj& o) {
         o.st = LifeState::dig;
         o.sqz = 1;
       },
       1.25, 0.6},
      {"depth", [](Obj& o) { o.z = 0.5; }, 1.06, 1.06},
      {"shrinking inside a predator", [](Obj& o) { o.sc = 0.5; }, 0.5, 0.5},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one state's scale from multiplying into the next.
    Obj o = base;
    c.set(o);
    drawOne(p, o);
    const Box b = visibleBox(p.ctx);
    EXPECT_NEAR(b.w() / b0.w(), c.sx, 0.03) << c.name;
    EXPECT_NEAR(b.h() / b0.h(), c.sy, 0.03) << c.name;
  }
}

TEST_F(PainterSetup, BrokenScalesAndDurationsNeverGiveNaNVertices) {
  Painter p;
  // The unary plus turns each lambda into a plain function pointer, giving the list the single
  // element type it needs.
  for (auto set :
       {+[](Obj& o) { o.sc = 0; }, +[](Obj& o) { o.sc = kInf; }, +[](Obj& o) { o.z = kNaN; },
        +[](Obj& o) {
          o.st = LifeState::dying;
          o.dieT = 0;
          o.dt0 = 0;
        },
        +[](Obj& o) {
          o.split = 1;
          o.sdur = 0;
        },
        +[](Obj& o) { o.r = 0; }, +[](Obj& o) { o.seed = kNaN; }, +[](Obj& o) { o.seed = 1e300; }}) {
    for (const char* type : {"diatom", "navicula", "chlorella", "chlamydomonas", "spirostomum", "nematode"}) {
      Obj o = make(type);
      set(o);
      drawOne(p, o);
      EXPECT_TRUE(allFinite(p.ctx)) << type;
      // The painter is reused for every combination, so an unbalanced save or a cpass left set
      // would leak into later drawings.
      EXPECT_EQ(p.ctx.saveDepth(), 0);
      EXPECT_FALSE(p.cpass);
    }
  }
}

TEST_F(PainterSetup, DivisionDrawsDaughtersFromACopy) {
  Painter p;
  Obj o = make("chlorella");  // divides by autospores
  o.split = 0.7;
  o.sdur = 1.4;
  const double r = o.r;
  drawOne(p, o);
  EXPECT_GT(p.ctx.vertexTotal(), 0);
  EXPECT_EQ(o.r, r);

  Obj t = make("chlamydomonas");
  const double tr = t.r;
  t.sdur = 2;
  t.split = 1;  // half way through
  drawOne(p, t);
  const Box half = visibleBox(p.ctx);
  t.split = 0;
  drawOne(p, t);
  const Box whole = visibleBox(p.ctx);
  EXPECT_EQ(t.r, tr);
  EXPECT_GT(half.n, whole.n);  // two daughters, drawn in strips
}

TEST_F(PainterSetup, FarFreeOrganismsGlowInsteadOfTheirDrawing) {
  Painter p;
  Obj o = make("paramecium");
  drawOne(p, o);
  const std::int64_t full = p.ctx.vertexTotal();
  EXPECT_GT(full, 0);
  // Layer sizes are compared below, so the full drawing's vertices must be cleared first.
  p.ctx.resetFrame();
  o.z = -1;  // far behind the focus: only a glow, in layer 0
  p.paintOne(o);
  EXPECT_GT(p.ctx.layers()[0].size(), 0u);
  EXPECT_LT(static_cast<std::int64_t>(p.ctx.layers()[0].size()), full / 4);
  EXPECT_EQ(p.ctx.layers()[2].size(), 0u);
  p.blur = false;  // no depth of field: never a glow, the full drawing in layer 2
  p.ctx.resetFrame();
  p.paintOne(o);
  EXPECT_EQ(p.ctx.layers()[0].size(), 0u);
  EXPECT_GT(p.ctx.layers()[2].size(), 0u);
}

TEST_F(PainterSetup, OpaqueSpeciesCutASilhouetteUnlessBeingEaten) {
  Painter p;
  Obj o = make("mite");
  drawOne(p, o);
  // Guards the index on the next line, which reads the first blend run.
  ASSERT_FALSE(p.ctx.modes()[MID].empty());
  EXPECT_TRUE(p.ctx.modes()[MID][0].erase);
  o.st = LifeState::dig;
  drawOne(p, o);
  // Without the silhouette the picture opens with the mite's own (adding) strokes: no erase run at the
  // first vertex.
  EXPECT_TRUE(p.ctx.modes()[MID].empty() || p.ctx.modes()[MID][0].first > 0);
  Obj w = make("planarian");
  w.str = 1.2;
  drawOne(p, w);
  EXPECT_GT(p.ctx.layers()[MID].size(), 40u);
  EXPECT_TRUE(allFinite(p.ctx));
}

}  // namespace
}  // namespace velm::test
