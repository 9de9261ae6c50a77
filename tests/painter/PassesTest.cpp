/*
 * Checks the painter's scene passes by filling a simulation by hand, running one pass and
 * inspecting the vertices left in the canvas layers. The fixture supplies a simulation without
 * organisms or scenery, and each test makes its own painter, so skip and blur settings carry over
 * only within a test. The order matters: place the objects, reset the frame, paint, then read the
 * layers.
 */
#include "PainterFixture.h"
#include "model/Bit.h"

namespace velm::test {
namespace {

class PainterPasses : public PainterTest {
 protected:
  void SetUp() override {
    PainterTest::SetUp();
    w_ = std::make_unique<VelmSim>();
    w_->ents.clear();
    w_->env.clear();
  }
  std::unique_ptr<VelmSim> w_;
};

// An empty layer gives 0, just as a fully transparent one does, so 0 does not prove that nothing
// was drawn.
double maxAlpha(const Canvas& c, int layer) {
  double a = 0;
  for (const VelmVertex& v : c.layers()[layer]) a = std::max(a, double(v.a));
  return a;
}

TEST_F(PainterPasses, ShadowFadesInAndOutAndStaysDarkPastItsEnd) {
  Painter p;
  ShadowPass& sh = w_->shd;
  sh.on = true;
  sh.e = w_->mk("paramecium", 300, 200);
  sh.dur = 30;
  struct Case {
    double t, dur, alpha;
  };
  // With a duration of 30, t = 2.25 must give half the 0.6 expected at t = 15. A zero duration
  // must give alpha 0, not a non-finite vertex.
  for (const Case c : {Case{15, 30, 0.6}, Case{0.075 * 30, 30, 0.3}, Case{45, 30, 0}, Case{300, 30, 0},
                       Case{5, 0, 0}, Case{0, 0, 0}}) {
    sh.t = c.t;
    sh.dur = c.dur;
    p.ctx.resetFrame();
    p.shadowDraw(*w_);
    EXPECT_TRUE(allFinite(p.ctx));
    EXPECT_NEAR(maxAlpha(p.ctx, 0), c.alpha, 0.02 * c.alpha + 1e-6) << c.t << " of " << c.dur;
    EXPECT_TRUE(p.ctx.layers()[2].empty());
  }
}

TEST_F(PainterPasses, BackPassHonoursSkipAndBlur) {
  w_->specks.push_back({10, 10, 2, 1});
  w_->deb.emplace_back(20, 20, 1.0);
  Snow s;
  s.x = 30;
  s.y = 30;
  s.b = 1;
  s.s = 2;
  s.a = 1;
  w_->snow.push_back(s);
  Painter p;
  p.ctx.resetFrame();
  p.paintBack(*w_);
  EXPECT_EQ(p.ctx.layers()[0].size(), 6u);  // the speck
  EXPECT_GT(p.ctx.layers()[1].size(), 0u);  // band-1 snow
  EXPECT_EQ(p.ctx.layers()[2].size(), 6u);  // debris always in focus
  p.skip = {true, true, false, false};
  p.ctx.resetFrame();
  p.paintBack(*w_);
  EXPECT_TRUE(p.ctx.layers()[0].empty());
  EXPECT_TRUE(p.ctx.layers()[1].empty());
  p.blur = false;
  p.ctx.resetFrame();
  p.paintBack(*w_);
  EXPECT_EQ(p.ctx.layers()[0].size() + p.ctx.layers()[1].size(), 0u);
  // The skip flags are still set, yet everything now lands in layer 2: speck and debris take 6
  // vertices each, so a count above 12 needs the snow too.
  EXPECT_GT(p.ctx.layers()[2].size(), 12u);
}

TEST_F(PainterPasses, FragmentsAreCulledAtTheMarginAndClumpsCutFartherLayers) {
  auto bit = [](double x) {
    auto b = std::make_shared<Bit>(x, 50, 0, 2, Rgb{200, 100, 50}, 0, 0);
    b->d = 2;
    return b;
  };
  w_->bits.push_back(bit(-36));
  Painter p;
  p.ctx.resetFrame();
  p.paintFront(*w_);
  EXPECT_GT(p.ctx.layers()[2].size(), 0u);
  w_->bits[0] = bit(-36.1);
  p.ctx.resetFrame();
  p.paintFront(*w_);
  EXPECT_EQ(p.ctx.vertexTotal(), 0);

  Obj clump;
  clump.kind = SceneryKind::clump;
  clump.x = 100;
  clump.y = 100;
  for (int i = 0; i < 12; ++i) clump.cp.push_back({10 * std::cos(i * 0.52), 10 * std::sin(i * 0.52)});
  // The occluder list holds the clump's address, so the clump must outlive the paintFront call.
  p.envOcc.push_back({&clump, 3, 1.0});
  p.envOcc.push_back({&clump, 0, 1.0});  // layer 0 has nothing behind it
  p.skip[1] = true;
  p.ctx.resetFrame();
  p.paintFront(*w_);
  // The fragment at -36.1 is still culled, so these vertices come from the clump alone.
  EXPECT_GT(p.ctx.layers()[0].size(), 0u);
  EXPECT_TRUE(p.ctx.layers()[1].empty());
  EXPECT_GT(p.ctx.layers()[2].size(), 0u);
  EXPECT_TRUE(p.ctx.layers()[3].empty());
  EXPECT_NEAR(maxAlpha(p.ctx, 0), 1 - std::pow(0.45, 0.2), 1e-5);
  EXPECT_TRUE(p.envOcc.empty());
}

TEST_F(PainterPasses, SplashAndEffectsStayFiniteForAnyStrengthAndDuration) {
  for (double k : {0.0, 1.0, 2.5}) {
    for (double t : {0.0, 0.2, 0.6, 2.0}) {
      Effect e;
      e.splash = true;
      e.x = 100;
      e.y = 100;
      e.t = t;
      e.r0 = 10;
      e.k = k;
      w_->fx.push_back(e);
    }
  }
  Effect ripple;
  ripple.d = 0;  // no duration
  ripple.r0 = 3;
  ripple.r1 = 5;
  w_->fx.push_back(ripple);
  Painter p;
  p.ctx.resetFrame();
  p.paintFront(*w_);
  EXPECT_TRUE(allFinite(p.ctx));
  for (int L : {0, 1, 3}) EXPECT_TRUE(p.ctx.layers()[L].empty());
  EXPECT_FALSE(p.ctx.erase);
  EXPECT_EQ(p.ctx.layer, MID);
}

}  // namespace
}  // namespace velm::test
