// Blending of each pipeline on small targets: additive light, erase, source over and the haze gain, and
// the run structure of a layer (plain vertices before the first run, erase runs).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/GpuBuffer.h"
#include "platform/GpuEncoder.h"
#include "render/PondPasses.h"
#include "render/VelmUniforms.h"
#include "tests/render/GpuTest.h"

namespace velm::test {
namespace {

class PipelineTest : public GpuTest {
 protected:
  void SetUp() override {
    std::string err;
    passes = PondPasses::make(*lib(), err);
    ASSERT_TRUE(passes) << err;
    // 8 x 8 pixels at 1 pixel per world unit.
    u = frameUniforms(1.0, 8, 8, 0);
    msaa = GpuTexture::make(GpuFormat::RGBA16F, 8, 8, 4);
    dst = GpuTexture::make(GpuFormat::RGBA16F, 8, 8);
    ASSERT_TRUE(msaa && dst);
  }
  // Draws the vertices (as runs) into dst through msaa, cleared to `clear`.
  std::vector<float> drawRuns(const std::vector<VelmVertex>& v, const std::vector<std::pair<int, bool>>& runs,
                              const std::array<float, 4>& clear) {
    buf = GpuBuffer::make(v.size() * 24 + 24);
    buf->upload(0, v.data(), v.size() * 24);
    auto& e = passes->encoder();
    e.begin(*msaa, clear.data());
    const auto& p = passes->pipelines();
    std::int64_t start = 0;
    bool erase = false;
    for (std::size_t r = 0; r <= runs.size(); ++r) {
      const std::int64_t end = r < runs.size() ? runs[r].first : static_cast<std::int64_t>(v.size());
      e.draw(erase ? p.erase : p.tri, *buf, 0, start, end - start, u.data());
      if (r < runs.size()) {
        start = end;
        erase = runs[r].second;
      }
    }
    e.resolve(*msaa, *dst);
    return dst->read();
  }
  std::unique_ptr<PondPasses> passes;
  VelmUniforms u;
  std::unique_ptr<GpuTexture> msaa, dst;
  std::unique_ptr<GpuBuffer> buf;
};

TEST_F(PipelineTest, AdditiveLightDoublesAndKeepsValuesAboveOne) {
  std::vector<VelmVertex> v;
  pushRect(v, 0, 0, 8, 8, 0.3f, 0.2f, 0.1f, 0.4f);
  pushRect(v, 0, 0, 8, 8, 0.3f, 0.2f, 0.1f, 0.4f);
  auto img = drawRuns(v, {}, {0, 0, 0, 0});
  auto c = px(img, 8, 4, 4);
  EXPECT_NEAR(c[0], 0.6f, 2e-3);
  EXPECT_NEAR(c[1], 0.4f, 2e-3);
  EXPECT_NEAR(c[2], 0.2f, 2e-3);
  EXPECT_NEAR(c[3], 0.8f, 2e-3);
  // Float targets do not clamp: four more layers of 0.4 alpha exceed 1.
  for (int i = 0; i < 4; ++i) pushRect(v, 0, 0, 8, 8, 0.3f, 0.2f, 0.1f, 0.4f);
  img = drawRuns(v, {}, {0, 0, 0, 0});
  EXPECT_NEAR(px(img, 8, 1, 1)[3], 2.4f, 5e-3);
}

TEST_F(PipelineTest, EraseRunLeavesTransparentBlackWhereItCovers) {
  std::vector<VelmVertex> v;
  pushRect(v, 0, 0, 8, 8, 0.5f, 0.6f, 0.7f, 0.9f);
  pushRect(v, 0, 0, 4, 8, 0, 0, 0, 1);        // erase, alpha 1, left half
  pushRect(v, 4, 0, 8, 8, 0, 0, 0, 0.5f);     // erase, alpha 0.5, right half
  pushRect(v, 0, 0, 8, 4, 0.1f, 0, 0, 0.1f);  // plain again: adds on top
  auto img = drawRuns(v, {{6, true}, {18, false}}, {0.2f, 0.2f, 0.2f, 1});
  // Top rows (y > 4 in GL rows) are free of the last rectangle; world y < 4 is GL row >= 4.
  auto left = px(img, 8, 1, 6), right = px(img, 8, 6, 6);
  EXPECT_NEAR(left[0], 0.1f, 2e-3);  // erased to 0, then the final plain run adds 0.1
  EXPECT_NEAR(left[1], 0.0f, 2e-3);
  EXPECT_NEAR(left[3], 0.1f, 2e-3);
  auto leftLow = px(img, 8, 1, 1);
  for (float c : leftLow) EXPECT_NEAR(c, 0.0f, 2e-3);
  // Half erase keeps half of what was there: (0.2 + 0.6) × 0.5.
  auto rightLow = px(img, 8, 6, 1);
  EXPECT_NEAR(rightLow[1], 0.4f, 3e-3);
  EXPECT_NEAR(right[1], 0.4f, 3e-3);
}

TEST_F(PipelineTest, QuadBlendsOverAddAndHazeGain) {
  // Source image: premultiplied (0.4, 0.2, 0.1, 0.5).
  std::vector<VelmVertex> v;
  pushRect(v, 0, 0, 8, 8, 0.4f, 0.2f, 0.1f, 0.5f);
  drawRuns(v, {}, {0, 0, 0, 0});
  auto target = GpuTexture::make(GpuFormat::RGBA16F, 4, 4);  // smaller: the source is scaled onto it
  const auto& p = passes->pipelines();
  auto& e = passes->encoder();
  struct Case {
    const GpuPipeline* pipe;
    float gain;
    std::array<float, 4> expect;
  };
  const float d = 0.2f;  // destination (0.2, 0.2, 0.2, 1)
  const Case cases[] = {
      {&p.add, 1, {0.4f + d, 0.2f + d, 0.1f + d, 1.5f}},
      {&p.over, 1, {0.4f + d * 0.5f, 0.2f + d * 0.5f, 0.1f + d * 0.5f, 0.5f + 0.5f}},
      {&p.haze, 0.7f, {0.28f + d, 0.14f + d, 0.07f + d, 0.35f + 1}},
      {&p.down, 1, {0.4f, 0.2f, 0.1f, 0.5f}},
  };
  for (const Case& c : cases) {
    const std::array<float, 4> clear = {d, d, d, 1};
    e.begin(*target, clear.data());
    e.quad(*c.pipe, dst.get(), nullptr, u.data(), nullptr, 0, c.gain);
    auto img = target->read();
    auto got = px(img, 4, 2, 2);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.expect[k], 3e-3) << "lane " << k << " gain " << c.gain;
  }
}

TEST_F(PipelineTest, PipelineTableMatchesFormatsAndSamples) {
  const auto& p = passes->pipelines();
  EXPECT_EQ(p.tri.samples, 4);
  EXPECT_EQ(p.erase.samples, 4);
  EXPECT_EQ(p.erase.blend, GpuBlend::Erase);
  EXPECT_EQ(p.haze.blend, GpuBlend::Haze);
  EXPECT_EQ(p.fin.format, GpuFormat::RGBA8);
  EXPECT_EQ(p.glass.format, GpuFormat::RGBA8);
  EXPECT_EQ(p.fog.format, GpuFormat::RG16F);
  EXPECT_EQ(p.down.blend, GpuBlend::Off);
}

TEST_F(PipelineTest, ComposingProgrammesWithSomePartsMatchTheOneWithEvery) {
  // Every choice of parts against the programme with all of them, given the same inputs with the parts
  // left out switched off; then a part switched on must change the picture only where it is built in.
  auto& e = passes->encoder();
  std::array<std::unique_ptr<GpuTexture>, 5> tex;
  for (int t = 0; t < 5; ++t) {
    tex[static_cast<std::size_t>(t)] = GpuTexture::make(t == 1 ? GpuFormat::RG16F : GpuFormat::RGBA16F, 8, 8);
    const float c[4] = {0.1f + 0.1f * t, 0.5f - 0.05f * t, 0.2f, t == 0 ? 0.5f : 1.f};
    e.begin(*tex[static_cast<std::size_t>(t)], c);
  }
  const std::array<const GpuTexture*, GpuEncoder::kMaxTextures> in = {
      tex[0].get(), tex[1].get(), tex[2].get(), tex[3].get(), tex[4].get()};
  auto extraFor = [](unsigned parts) {
    std::array<float, slot::FINAL_VECTORS * 4> x{};
    x[slot::FINAL_MURK * 4] = (parts & PondPipelines::kMurk) ? 0.75f : 0.f;
    if (parts & PondPipelines::kShadow) {
      const float pose[4] = {4, 4, 0.3f, 0.5f}, size[4] = {3, 1.5f, 2, 0};
      std::copy(pose, pose + 4, x.begin() + slot::FINAL_SHADOW_POSE * 4);
      std::copy(size, size + 4, x.begin() + slot::FINAL_SHADOW_SIZE * 4);
    }
    const float base[4] = {0.02f, 0.03f, 0.04f, (parts & PondPipelines::kVisitors) ? 1.f : 0.f};
    std::copy(base, base + 4, x.begin() + slot::FINAL_BASE * 4);
    for (unsigned l = 0; l < ((parts >> 3) & 3u); ++l) x[slot::FINAL_LAYER_GAIN * 4 + l] = 0.5f + 0.2f * l;
    return x;
  };
  auto run = [&](const GpuPipeline& p, const std::array<float, slot::FINAL_VECTORS * 4>& x) {
    e.begin(*dst, nullptr);
    e.quad(p, in, u.data(), x.data(), slot::FINAL_VECTORS);
    return px(dst->read(), 8, 3, 5);
  };
  std::string err;
  auto made = PondPipelines::make(*lib(), err);
  ASSERT_TRUE(made) << err;
  PondPipelines& pipes = *made;
  const auto none = run(pipes.compose, extraFor(0));
  for (unsigned parts = 0; parts < 32; ++parts) {
    const GpuPipeline& p = pipes.composeFor(parts);
    ASSERT_NE(p.program, pipes.compose.program) << parts;
    const auto x = extraFor(parts);
    const auto want = run(pipes.compose, x), got = run(p, x);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], 1e-3) << "parts " << parts << " lane " << k;
    if (parts != 0) {
      bool differs = false;
      for (int k = 0; k < 4; ++k) differs = differs || std::abs(want[k] - none[k]) > 1e-3;
      EXPECT_TRUE(differs) << "parts " << parts << " change nothing";
    }
  }
  EXPECT_EQ(pipes.composeBuilt(), 32);
}

TEST_F(PipelineTest, MissingShaderFunctionFailsTheWholeBuild) {
  auto partial = ShaderLibrary::load(VELM_SHADER_DIR, {"velm_vertex", "velm_fragment", "velm_quad"});
  ASSERT_TRUE(partial);
  std::string err;
  EXPECT_FALSE(PondPasses::make(*partial, err));
  EXPECT_NE(err.find("velm_composite"), std::string::npos);
  EXPECT_FALSE(ShaderLibrary::load(VELM_SHADER_DIR, {"velm_vertex", "no_such_function"}));
}

// Every programme the passes draw with is part of the build: a composite whose resolves do not compile
// fails it (the groups' layers would otherwise come out empty, without a word).
TEST_F(PipelineTest, AResolveThatDoesNotCompileFailsTheBuild) {
  const BrokenShaders broken("velm-shaders-resolve", "velm_composite.glsl", "RESOLVE");
  ASSERT_TRUE(broken.lib);
  std::string err;
  EXPECT_FALSE(PondPipelines::make(*broken.lib, err));
  EXPECT_NE(err.find("velm_composite"), std::string::npos) << err;
}

}  // namespace
}  // namespace velm::test
