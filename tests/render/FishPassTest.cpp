// The visitors in the frame: their image lies over the background and under the focal layer, in the
// composing passes and the reference passes alike; a sunfish crossing the pond is drawn, blurred, and
// costs no allocation per frame; with the fish gone a lone tadpole still is.
#include <gtest/gtest.h>

#include <cmath>

#include "render/PondPasses.h"
#include "render/VelmRenderer.h"
#include "sim/VelmSim.h"
#include "tests/render/GpuTest.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/SeedGuard.h"

namespace velm::test {
namespace {

class FishPassTest : public GpuTest {
 protected:
  void SetUp() override {
    std::string err;
    passes = PondPasses::make(*lib(), err);
    ASSERT_TRUE(passes) << err;
    screen = GpuTexture::make(GpuFormat::RGBA8, 64, 32);
    visitors = GpuTexture::make(GpuFormat::RGBA16F, 32, 16);  // the reduced size of a 64 x 32 frame
    ASSERT_TRUE(screen && visitors);
    // An opaque, evenly coloured visitor over the whole view (premultiplied).
    const float c[4] = {0.2f, 0.05f, 0.0f, 1.0f};
    passes->encoder().begin(*visitors, c);
  }
  // The focal layer holds a grey rectangle over the left half; world units are pixels.
  std::vector<float> render(bool withVisitors) {
    std::vector<VelmVertex> focal;
    pushRect(focal, 0, 0, 32, 32, 0.3f, 0.3f, 0.3f, 0.3f);
    const std::vector<ModeRun> runs = {{0, false}}, none;
    PondPasses::Frame f;
    f.w = 64;
    f.h = 32;
    f.u = frameUniforms(1, 64, 32, 0);
    f.count[MID] = static_cast<std::int64_t>(focal.size());
    for (int i = 0; i < NL; ++i) f.runs[i] = i == MID ? &runs : &none;
    f.blurScale = 1;
    f.zoom = 1;
    f.pointsW = 64;
    f.pointsH = 32;
    f.visitors = withVisitors ? visitors.get() : nullptr;
    f.visitorSigma = 3;
    GpuBuffer* buf = passes->vertexBuffer(f.count[MID]);
    buf->upload(0, focal.data(), focal.size() * 24);
    passes->render(f, sim, *screen);
    return screen->read();
  }
  SeedGuard seed{3};
  VelmSim sim;
  std::unique_ptr<PondPasses> passes;
  std::unique_ptr<GpuTexture> screen, visitors;
};

TEST_F(FishPassTest, VisitorsLieOverTheBackgroundAndUnderTheFocalLayer) {
  for (bool reference : {false, true}) {
    SCOPED_TRACE(reference ? "reference passes" : "composing passes");
    passes->setReference(reference);
    const auto plain = render(false);
    EXPECT_FALSE(passes->usedVisitors());
    const auto with = render(true);
    EXPECT_TRUE(passes->usedVisitors());
    const auto left = px(with, 64, 12, 16), right = px(with, 64, 52, 16);
    // Where only the visitor is, it has covered the background (blue 11/255) with its own colour.
    EXPECT_NEAR(px(plain, 64, 52, 16)[2], 11 / 255.f, 3 / 255.f);
    EXPECT_GT(right[0], 0.16f);
    EXPECT_LT(right[2], 3 / 255.f);
    // Where the focal layer is, its light adds on top of the visitor: nothing of it is hidden.
    EXPECT_GT(left[2], 0.25f);
    EXPECT_GT(left[0] - right[0], 0.22f);
    EXPECT_LT(left[0] - right[0], 0.4f);
    EXPECT_NEAR(left[1] - px(plain, 64, 12, 16)[1], 0.05f - 7 / 255.f, 0.01f);  // visitor for background
  }
}

TEST_F(FishPassTest, SunfishCrossingIsDrawnBlurredUnderThePond) {
  VelmRenderer::Hooks h;
  double now = 0;
  h.clock = [&now] { return now; };
  bool stepping = true;
  h.step = [&stepping](VelmSim& s, double dt) {
    if (stepping) s.update(dt);
  };
  std::string err;
  auto r = VelmRenderer::make(*lib(), RenderSettings{}, std::move(h), err);
  ASSERT_TRUE(r) << err;
  auto big = GpuTexture::make(GpuFormat::RGBA8, 320, 180);
  VelmRenderer::View v;
  v.pointsW = 320;
  v.pointsH = 180;
  v.pixelW = 320;
  v.pixelH = 180;
  ASSERT_TRUE(r->drawFrame(v, *big));
  const auto before = big->read();
  r->sendFish();
  VelmSim& s = r->sim();
  ASSERT_TRUE(s.fish.body);
  s.fish.x = s.W / 2;  // its middle across the view
  for (int i = 0; i < 4; ++i) {
    now += 1.0 / 30;
    ASSERT_TRUE(r->drawFrame(v, *big));
  }
  const FishRenderer* fr = r->fishRenderer();
  ASSERT_TRUE(fr && fr->color());
  EXPECT_TRUE(fr->drewFish());
  EXPECT_TRUE(r->passes().usedVisitors());
  EXPECT_EQ(fr->color()->width(), (r->passes().reducedWidth() + 1) / 2);
  std::size_t covered = 0;
  const auto img = fr->color()->read();
  for (std::size_t i = 3; i < img.size(); i += 4) covered += img[i] > 0.5f;
  EXPECT_GT(covered, img.size() / 4 / 3);  // far larger than the view: a good part of it
  // The picture changed where the fish is, and the blurred image has no hard edges.
  const auto after = big->read();
  double changed = 0;
  for (std::size_t i = 0; i < after.size(); i += 4) changed += std::fabs(after[i] - before[i]) > 0.03f;
  EXPECT_GT(changed / double(after.size() / 4), 0.2);
  const GpuTexture* blurred = r->passes().visitorsBlurred();
  ASSERT_TRUE(blurred);
  const auto b = blurred->read();
  float step = 0;
  for (int y = 0; y < blurred->height(); ++y)
    for (int x = 0; x + 1 < blurred->width(); ++x)
      step =
          std::max(step, std::fabs(px(b, blurred->width(), x + 1, y)[3] - px(b, blurred->width(), x, y)[3]));
  EXPECT_LT(step, 0.35f);
  // After warm-up a frame with the fish allocates nothing (the world's step aside).
  stepping = false;
  now += 1.0 / 30;
  r->drawFrame(v, *big);
  {
    AllocationScope scope;
    now += 1.0 / 30;
    r->drawFrame(v, *big);
    EXPECT_EQ(scope.count(), 0u);
  }
  // The fish gone and one tadpole left: the pass still runs and draws only the tadpole.
  s.fish.body = false;
  s.tad.body = true;
  s.tad.list.clear();
  Tadpole t;
  t.x = s.W / 2;
  t.y = s.H / 2;
  t.sc = 0.2;
  s.tad.list.push_back(t);
  now += 1.0 / 30;
  r->drawFrame(v, *big);
  EXPECT_FALSE(fr->drewFish());
  EXPECT_EQ(fr->drewTadpoles(), static_cast<int>(s.tad.list.size()));
  EXPECT_TRUE(r->passes().usedVisitors());
}

}  // namespace
}  // namespace velm::test
