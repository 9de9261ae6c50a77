// The fish renderer on the GPU: both meshes upload, the sunfish and a tadpole draw lit, opaque bodies into
// their image, a library without the tadpole functions still draws the sunfish and logs once, and one
// without the sunfish's gives no renderer (and the pond says so and runs on).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "render/FishMeshData.h"
#include "render/FishRenderer.h"
#include "render/VelmRenderer.h"
#include "tests/render/GpuTest.h"

namespace velm::test {
namespace {

class FishRendererTest : public GpuTest {
 protected:
  std::vector<std::string> lines;
  LogSink sink{[this](const std::string& l) { lines.push_back(l); }};
  // The share of pixels the image covers (alpha above 0.5) and the mean colour there.
  static double coverage(const GpuTexture& t, double* brightness = nullptr) {
    const auto img = t.read();
    std::size_t n = 0;
    double sum = 0;
    for (std::size_t i = 0; i < img.size(); i += 4)
      if (img[i + 3] > 0.5f) ++n, sum += img[i] + img[i + 1] + img[i + 2];
    if (brightness) *brightness = n ? sum / double(n) / 3 : 0;
    return double(n) / double(img.size() / 4);
  }
  static std::array<float, 4> viewFor(double ppu, int w, int h) {
    return {static_cast<float>(2 * ppu / w), static_cast<float>(2 * ppu / h), 0.5f, 0.5f};
  }
};

TEST_F(FishRendererTest, BothMeshesUploadAndBadTextsDoNot) {
  auto fish = FishRenderer::unpack(FISH_MESH_POS, FISH_MESH_NOR, FISH_MESH_COL, FISH_MESH_IDX, FISH_MESH_N,
                                   FISH_MESH_T, FISH_MESH_SCALE);
  ASSERT_TRUE(fish);
  EXPECT_EQ(fish->vertexCount(), 7460u);
  EXPECT_EQ(fish->indexCount(), 14430u * 3);
  auto tad = FishRenderer::unpack(TAD_MESH_POS, TAD_MESH_NOR, TAD_MESH_COL, TAD_MESH_IDX, TAD_MESH_N,
                                  TAD_MESH_T, TAD_MESH_SCALE);
  ASSERT_TRUE(tad);
  EXPECT_EQ(tad->vertexCount(), 4074u);
  // The tadpole's texts read as a sunfish are too short.
  EXPECT_FALSE(FishRenderer::unpack(TAD_MESH_POS, TAD_MESH_NOR, TAD_MESH_COL, TAD_MESH_IDX, FISH_MESH_N,
                                    FISH_MESH_T, FISH_MESH_SCALE));
}

TEST_F(FishRendererTest, SunfishAndTadpoleDrawIntoTheirImage) {
  auto r = FishRenderer::make(*lib(), GpuFormat::RGBA16F);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->hasTadpole());
  EXPECT_TRUE(lines.empty());
  // A 320 x 180 image at 2 pixels per world unit: the sunfish's middle in the view.
  const auto view = viewFor(2, 320, 180);
  FishState f;
  f.body = true;
  f.x = 80;
  f.y = 45;
  f.s = 120;  // small enough to see all of it
  f.dir = -1;
  f.ph = 3;
  f.fin = 1;
  TadState none;
  r->encode(f, none, view, 320, 180);
  ASSERT_TRUE(r->color());
  EXPECT_TRUE(r->drewFish());
  EXPECT_EQ(r->drewTadpoles(), 0);
  double lit = 0;
  const double fishCover = coverage(*r->color(), &lit);
  // 1.07 x 0.62 mesh units of 240 pixels, a deep rounded body: a good part of its bounding box.
  EXPECT_GT(fishCover, 0.1);
  EXPECT_LT(fishCover, 0.5);
  EXPECT_GT(lit, 0.03);  // lit, not black
  // The fish gone and one tadpole left: only the tadpole is drawn.
  f.body = false;
  TadState tad;
  tad.body = true;
  Tadpole t;
  t.x = 80;
  t.y = 45;
  t.sc = 0.5;
  t.a = 2.0;
  t.amp = 0.8;
  t.ph = 1;
  tad.list.push_back(t);
  r->encode(f, tad, view, 320, 180);
  EXPECT_FALSE(r->drewFish());
  EXPECT_EQ(r->drewTadpoles(), 1);
  const double tadCover = coverage(*r->color());
  EXPECT_GT(tadCover, 0.01);
  EXPECT_LT(tadCover, fishCover);
  // A new size remakes the image.
  r->encode(f, tad, viewFor(2, 100, 60), 100, 60);
  EXPECT_EQ(r->color()->width(), 100);
}

TEST_F(FishRendererTest, CullingBackFacesChangesNothingInThePicture) {
  auto r = FishRenderer::make(*lib(), GpuFormat::RGBA16F);
  ASSERT_TRUE(r);
  const auto view = viewFor(2, 160, 100);
  for (double dir : {1.0, -1.0})
    for (double a : {0.4, 2.6}) {
      FishState f;
      f.body = true;
      f.x = 40;
      f.y = 25;
      f.s = 60;
      f.dir = dir;
      f.ph = 2;
      f.tilt = 0.3;
      f.pit = 0.2;
      TadState tad;
      tad.body = true;
      Tadpole t;
      t.x = 45;
      t.y = 30;
      t.sc = 0.1;
      t.a = a;
      t.amp = 0.9;
      t.ph = 1;
      tad.list.push_back(t);
      r->setCulling(false);
      r->encode(f, tad, view, 160, 100);
      const auto all = r->color()->read();
      r->setCulling(true);
      r->encode(f, tad, view, 160, 100);
      const auto culled = r->color()->read();
      std::size_t differ = 0, covered = 0;
      for (std::size_t i = 0; i < all.size(); i += 4) {
        covered += all[i + 3] > 0.5f;
        differ += std::fabs(all[i] - culled[i]) + std::fabs(all[i + 3] - culled[i + 3]) > 0.01f;
      }
      EXPECT_GT(covered, 1000u);
      EXPECT_LT(differ, covered / 200) << "dir " << dir << ", heading " << a;
    }
}

TEST_F(FishRendererTest, MissingTadpoleFunctionsLeaveTheSunfishAndLogOnce) {
  auto partial = ShaderLibrary::load(VELM_SHADER_DIR, {"fish_vertex", "fish_fragment"});
  ASSERT_TRUE(partial);
  auto r = FishRenderer::make(*partial, GpuFormat::RGBA16F);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->hasTadpole());
  EXPECT_EQ(lines, std::vector<std::string>{"Velmora: could not build the tadpole."});
  TadState tad;
  tad.body = true;
  tad.list.resize(2);
  FishState f;
  r->encode(f, tad, viewFor(1, 64, 64), 64, 64);
  EXPECT_EQ(r->drewTadpoles(), 0);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(FishRendererTest, WithoutTheSunfishThePondSaysSoAndRunsOn) {
  auto noFish = ShaderLibrary::load(VELM_SHADER_DIR, PondPipelines::functionNames());
  ASSERT_TRUE(noFish);
  EXPECT_FALSE(FishRenderer::make(*noFish, GpuFormat::RGBA16F));
  VelmRenderer::Hooks h;
  double now = 0;
  h.clock = [&now] { return now; };
  h.step = [](VelmSim& sim, double dt) { sim.update(dt); };
  std::string err;
  auto pond = VelmRenderer::make(*noFish, RenderSettings{}, std::move(h), err);
  ASSERT_TRUE(pond) << err;
  EXPECT_EQ(lines, std::vector<std::string>{"Velmora: could not build the fish renderer."});
  lines.clear();
  // With every function the pond builds its fish renderer and logs nothing.
  VelmRenderer::Hooks h2;
  auto full = VelmRenderer::make(*lib(), RenderSettings{}, std::move(h2), err);
  ASSERT_TRUE(full);
  EXPECT_TRUE(full->fishRenderer());
  EXPECT_TRUE(lines.empty());
  // The pond without it still draws frames while a sunfish passes.
  auto screen = GpuTexture::make(GpuFormat::RGBA8, 96, 64);
  VelmRenderer::View v;
  v.pointsW = 96;
  v.pointsH = 64;
  v.pixelW = 96;
  v.pixelH = 64;
  ASSERT_TRUE(pond->drawFrame(v, *screen));
  pond->sendFish();
  now += 0.03;
  EXPECT_TRUE(pond->drawFrame(v, *screen));
}

}  // namespace
}  // namespace velm::test
