// The depth-layer passes: divisor and blur kernels, the Gaussian itself, the focal layer's erase path,
// empty layers, murk dimming, the final pass with and without murk and shadow, the fog and the glass.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

#include "model/Random.h"
#include "platform/GpuEncoder.h"
#include "platform/ShaderLibrary.h"
#include "render/FogData.h"
#include "render/FrostedGlass.h"
#include "render/PondPasses.h"
#include "sim/VelmSim.h"
#include "tests/render/GpuTest.h"
#include "tests/support/SeedGuard.h"

namespace velm::test {
namespace {

TEST(PondDivisor, ReducedLayersUseHalfOrThirdByFramePixels) {
  struct Case {
    int w, h, div;
  };
  for (const Case c :
       {Case{2560, 1600, 2}, Case{2880, 1800, 3}, Case{2121, 2121, 2}, Case{2122, 2121, 3}, Case{1, 1, 2}}) {
    EXPECT_EQ(PondPasses::divisorFor(c.w, c.h), c.div) << c.w << "x" << c.h;
  }
  // Sigma in reduced pixels: scale × zoom × LBLUR / divisor; the focal layer is never blurred.
  EXPECT_FLOAT_EQ(PondPasses::sigmaFor(0, 2, 2, 2), 6.0f);
  EXPECT_FLOAT_EQ(PondPasses::sigmaFor(1, 2, 2, 2), 3.2f);
  EXPECT_FLOAT_EQ(PondPasses::sigmaFor(3, 1.5, 3, 3), 4.5f);
  EXPECT_FLOAT_EQ(PondPasses::sigmaFor(2, 2, 2, 2), 0.0f);
}

TEST(PondShadow, FadeRisesAndFallsOverThePass) {
  const test::SeedGuard seed(7);
  VelmSim sim;
  EXPECT_EQ(PondPasses::finalExtra(sim, 0.75)[slot::FINAL_SHADOW_POSE * 4 + 3],
            0.f);  // no pass: zero vectors
  EXPECT_EQ(PondPasses::finalExtra(sim, 0.75)[slot::FINAL_MURK * 4], 0.75f);
  sim.shd.on = true;
  sim.shd.e = sim.mk("paramecium");
  sim.shd.dur = 40;
  struct Case {
    double u, fade;
  };
  for (const Case c : {Case{0.5, 0.6}, Case{0.075, 0.3}, Case{0.925, 0.3}, Case{0, 0}, Case{1.2, 0}}) {
    sim.shd.t = c.u * sim.shd.dur;
    const auto x = PondPasses::finalExtra(sim, 0);
    EXPECT_NEAR(x[slot::FINAL_SHADOW_POSE * 4 + 3], c.fade, 1e-5) << "u " << c.u;
  }
  const auto x = PondPasses::finalExtra(sim, 0);
  const double L = sim.shd.e->d->L, r = sim.shd.e->r;
  EXPECT_NEAR(x[slot::FINAL_SHADOW_SIZE * 4], 0.44 * L, 1e-4);
  EXPECT_NEAR(x[slot::FINAL_SHADOW_SIZE * 4 + 1], std::max(0.55 * r, 0.08 * L), 1e-4);
  EXPECT_NEAR(x[slot::FINAL_SHADOW_SIZE * 4 + 2], std::max(std::max(0.55 * r, 0.08 * L), 0.12 * L), 1e-4);
}

TEST(PondFog, SizeAndSources) {
  int fw = 0, fh = 0;
  fogSize(1280, 720, fw, fh);
  EXPECT_EQ(fw, 160);
  EXPECT_EQ(fh, 90);
  fogSize(50, 40, fw, fh);
  EXPECT_EQ(fw, 8);
  EXPECT_EQ(fh, 8);
  fogSize(NAN, 1e300, fw, fh);
  EXPECT_EQ(fw, 8);
  EXPECT_GT(fh, 8);

  const test::SeedGuard seed(3);
  VelmSim sim;
  // Twenty vortices with |g| / rc = i % 10 (i = 0..19): the 16 strongest are ratios 9..2, two each, the
  // earlier of each pair first.
  for (int i = 0; i < 20; ++i) {
    FishVortex v;
    v.x = i;
    v.g = (i % 2 ? -1.0 : 1.0) * (i % 10) * 2;
    v.rc = 2;
    sim.fish.vort.push_back(v);
  }
  sim.water.ed.resize(5);
  for (int i = 0; i < 5; ++i) sim.water.ed[i] = {double(i), 0, 3, 2, 1, 4};  // t/life = 1/4: sin² = 0.5
  sim.fish.body = false;
  const FogSources s = fogData(sim, 0.02, true, 160, 90);
  std::vector<float> xs;
  for (int i = 0; i < slot::FOG_VORTEX_N; ++i) xs.push_back(s[(slot::FOG_VORTEX + i) * 4]);
  EXPECT_EQ(xs, (std::vector<float>{9, 19, 8, 18, 7, 17, 6, 16, 5, 15, 4, 14, 3, 13, 2, 12}));
  EXPECT_NEAR(s[slot::FOG_EDDY * 4 + 3], 2 * 0.5, 1e-6);
  EXPECT_EQ(s[(slot::FOG_EDDY + 3) * 4], 3.f);  // only four eddies
  for (int i = 0; i < slot::FOG_DISC_N; ++i)
    EXPECT_EQ(s[(slot::FOG_DISC + i) * 4 + 2], 0.f) << "fish disc " << i;
  EXPECT_EQ(s[slot::FOG_FISH * 4 + 2], 1.f);
  EXPECT_EQ(s[slot::FOG_SIZE * 4], 160.f);
  EXPECT_NEAR(s[slot::FOG_WORLD * 4 + 3], 0.02, 1e-7);
  sim.fish.body = true;
  sim.fish.s = 100;
  sim.fish.x = 50;
  sim.fish.dir = -1;
  const FogSources b = fogData(sim, 0, false, 8, 8);
  EXPECT_NEAR(b[slot::FOG_DISC * 4], 50 - 42, 1e-4);
  EXPECT_NEAR(b[slot::FOG_DISC * 4 + 2], 10, 1e-4);
  EXPECT_EQ(b[slot::FOG_FISH * 4 + 2], 0.f);
}

TEST(PondGlass, PanesBeyondFourAndThinOnesAreDropped) {
  std::vector<GlassPane> g = {
      {0, 0, 10, 10, 2}, {0, 0, 300, 1, 2}, {5, 5, 20, 20, 3}, {1, 1, 2, 2, 0}, {9, 9, 50, 50, 4}};
  std::array<GlassPane, slot::GLASS_MAX_PANES> out{};
  ASSERT_EQ(FrostedGlass::usablePanes(g, out), 3);
  EXPECT_EQ(out[1].x, 5);
  EXPECT_EQ(out[2].w, 2);
}

TEST(PondPath, CheapPassesOnlyForASoftwareRasteriser) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
      {"LLVMPIPE", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
      {"", false},
  };
  for (const auto& [name, software] : cases) EXPECT_EQ(PondPasses::softwareRenderer(name), software) << name;
}

class PassesTest : public GpuTest {
 protected:
  void SetUp() override {
    std::string err;
    passes = PondPasses::make(*lib(), err);
    ASSERT_TRUE(passes) << err;
    // The cheap passes unless a test asks for the reference, whatever the machine's renderer.
    madeReference = passes->reference();
    passes->setReference(false);
    rngSeed = 11;
    sim = std::make_unique<VelmSim>();
    sim->W = 64;
    sim->H = 32;
    screen = GpuTexture::make(GpuFormat::RGBA8, 64, 32);
  }
  test::SeedGuard seed_{0};  // puts the unseeded source back after each test
  // Renders the layers (world units = pixels at ppu 1) into a 64 x 32 frame.
  void render(std::array<std::vector<VelmVertex>, NL>& layers, std::array<std::vector<ModeRun>, NL>& runs,
              double murk = 0, std::vector<GlassPane> glass = {}, bool reduceTransparency = false) {
    PondPasses::Frame f;
    f.w = screen->width();
    f.h = screen->height();
    f.u = frameUniforms(1, f.w, f.h, 0);
    std::int64_t total = 0;
    for (int i = 0; i < NL; ++i) {
      f.count[i] = static_cast<std::int64_t>(layers[i].size());
      f.offset[i] = total;
      f.runs[i] = &runs[i];
      total += f.count[i];
    }
    GpuBuffer* buf = passes->vertexBuffer(total);
    ASSERT_TRUE(buf);
    for (int i = 0; i < NL; ++i) buf->upload(f.offset[i] * 24, layers[i].data(), layers[i].size() * 24);
    if (giveVertices) {
      all.clear();
      for (const auto& l : layers) all.insert(all.end(), l.begin(), l.end());
      f.vertices = all.data();
    }
    f.murk = murk;
    f.blurScale = blurScale;
    f.zoom = 1;
    f.pointsW = f.w;
    f.pointsH = f.h;
    glassPanes = std::move(glass);
    f.glass = &glassPanes;
    f.reduceTransparency = reduceTransparency;
    passes->render(f, *sim, *screen);
  }
  std::unique_ptr<PondPasses> passes;
  std::unique_ptr<VelmSim> sim;
  std::unique_ptr<GpuTexture> screen;
  std::vector<GlassPane> glassPanes;
  bool madeReference = false;  // the path chosen when the passes were made
  bool giveVertices = false;   // hand the passes the CPU copy, so they learn the focal layer's tiles
  double blurScale = 1;        // 2: the far and front layers blurred at half the reduced size
  std::vector<VelmVertex> all;
};

TEST_F(PassesTest, GaussianHasTheAskedSigmaKeepsEnergyAndClampsAtEdges) {
  auto src = GpuTexture::make(GpuFormat::RGBA16F, 41, 9);
  auto dst = GpuTexture::make(GpuFormat::RGBA16F, 41, 9);
  auto msaa = GpuTexture::make(GpuFormat::RGBA16F, 41, 9, 4);
  // A one-pixel-wide vertical line at x = 20 plus a constant 0.25 everywhere.
  std::vector<VelmVertex> v;
  pushRect(v, 0, 0, 41, 9, 0.25f, 0.25f, 0.25f, 0.25f);
  pushRect(v, 20, 0, 21, 9, 1, 1, 1, 1);
  auto buf = GpuBuffer::make(v.size() * 24);
  buf->upload(0, v.data(), v.size() * 24);
  auto& e = passes->encoder();
  const VelmUniforms u = frameUniforms(1, 41, 9, 0);
  const float none[4] = {0, 0, 0, 0};
  e.begin(*msaa, none);
  e.draw(passes->pipelines().tri, *buf, 0, 0, static_cast<std::int64_t>(v.size()), u.data());
  e.resolve(*msaa, *src);
  e.blur(*src, *dst, 3.0f);
  const auto img = dst->read();
  double sum = 0, m2 = 0;
  const double base = px(img, 41, 0, 4)[0];  // the constant, as half floats hold it
  for (int x = 0; x < 41; ++x) {
    const double c = px(img, 41, x, 4)[0] - base;
    sum += c;
    m2 += c * (x - 20) * (x - 20);
  }
  EXPECT_NEAR(sum, 1.0, 0.01);
  EXPECT_NEAR(std::sqrt(m2 / sum), 3.0, 0.1);
  // Clamped edges: the constant background stays constant at the border, rows blur with nothing.
  EXPECT_NEAR(px(img, 41, 0, 0)[0], 0.25, 2e-3);
  EXPECT_NEAR(px(img, 41, 40, 8)[3], 0.25, 2e-3);
  EXPECT_NEAR(px(img, 41, 20, 0)[0], px(img, 41, 20, 8)[0], 2e-3);
}

// Largest difference of two screen images in levels of 255.
int levels(const std::vector<float>& a, const std::vector<float>& b) {
  float m = 0;
  for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs(a[i] - b[i]));
  return static_cast<int>(std::lround(m * 255));
}

// The blur on its own: images filled with pixel-aligned rectangles of one channel value, blurred exactly,
// by paired linear taps, and scaled to half size on the way.
class BlurTest : public PassesTest {
 protected:
  std::unique_ptr<GpuTexture> filled(int w, int h, const std::vector<std::array<float, 5>>& rects) {
    auto t = GpuTexture::make(GpuFormat::RGBA16F, w, h);
    std::vector<VelmVertex> v;
    for (const auto& r : rects) pushRect(v, r[0], r[1], r[2], r[3], r[4], r[4], r[4], r[4]);
    buf = GpuBuffer::make(std::max<std::size_t>(v.size(), 1) * 24);
    buf->upload(0, v.data(), v.size() * 24);
    const float none[4] = {0, 0, 0, 0};
    auto& e = passes->encoder();
    e.begin(*t, none);
    e.draw(passes->pipelines().tri, *buf, 0, 0, static_cast<std::int64_t>(v.size()),
           frameUniforms(1, w, h, 0).data());
    return t;
  }
  // Sum and standard deviation about x0 of row y.
  static std::pair<double, double> spread(const std::vector<float>& img, int w, int y, double x0) {
    double sum = 0, m2 = 0;
    for (int x = 0; x < w; ++x) {
      const double c = px(img, w, x, y)[0];
      sum += c;
      m2 += c * (x - x0) * (x - x0);
    }
    return {sum, sum > 0 ? std::sqrt(m2 / sum) : 0};
  }
  std::unique_ptr<GpuBuffer> buf;
};

TEST_F(BlurTest, ConstantStaysConstantImpulseSpreadsBySigmaEdgesClamp) {
  auto& e = passes->encoder();
  for (const bool exact : {true, false}) {
    for (const float sigma : {0.8f, 1.6f, 3.0f, 6.5f, 20.0f}) {
      const int w = 161;
      SCOPED_TRACE(testing::Message() << "sigma " << sigma << (exact ? " exact" : " paired"));
      auto dst = GpuTexture::make(GpuFormat::RGBA16F, w, 5);
      // A constant image, to its very edges.
      e.blur(*filled(w, 5, {{0, 0, float(w), 5, 0.375f}}), *dst, sigma, exact);
      auto img = dst->read();
      for (int x : {0, 1, w / 2, w - 1}) EXPECT_NEAR(px(img, w, x, 2)[0], 0.375, 1e-3) << "x " << x;
      // An impulse one texel wide in the middle: its energy kept, its spread the sigma.
      e.blur(*filled(w, 5, {{80, 0, 81, 5, 1}}), *dst, sigma, exact);
      img = dst->read();
      const auto [sum, sd] = spread(img, w, 2, 80);
      EXPECT_NEAR(sum, 1, 0.01);
      EXPECT_NEAR(sd, sigma, 0.05 * sigma);
      // An impulse on the edge column: taps beyond the edge read the edge again, so the edge keeps the
      // centre weight and the half of the rest that looks outward.
      e.blur(*filled(w, 5, {{0, 0, 1, 5, 1}}), *dst, sigma, exact);
      img = dst->read();
      float offsets[GpuEncoder::kMaxRadius + 1], weights[GpuEncoder::kMaxRadius + 1];
      GpuEncoder::blurTaps(sigma, true, offsets, weights);
      EXPECT_NEAR(px(img, w, 0, 2)[0], 0.5 + weights[0] / 2, 0.01);
    }
  }
}

TEST_F(BlurTest, KernelsBuiltIntoProgrammesMatchTheGeneralOneEvenAfterEviction) {
  auto& e = passes->encoder();
  auto src = filled(96, 12, {{10, 0, 11, 12, 1}, {40, 2, 47, 9, 0.5f}, {90, 0, 96, 12, 2.5f}});
  auto add = filled(48, 6, {{20, 0, 30, 6, 0.25f}});
  auto full = GpuTexture::make(GpuFormat::RGBA16F, 96, 12),
       half = GpuTexture::make(GpuFormat::RGBA16F, 48, 6);
  auto run = [&](bool fixed, float sigma, bool exact, const GpuTexture& dst) {
    e.setFixedKernels(fixed);
    e.blur(*src, dst, sigma, exact, nullptr, &dst == half.get() ? add.get() : nullptr, 0.75f);
    return dst.read();
  };
  // Twice through more kernels than are kept, so the second round rebuilds evicted ones.
  const int built = e.kernelsBuilt();
  for (int round = 0; round < 2; ++round)
    for (const float sigma : {0.f, 0.5f, 1.25f, 1.6f, 3.f, 7.5f, 21.f})
      for (const bool exact : {false, true})
        for (const GpuTexture* dst : {full.get(), half.get()}) {
          SCOPED_TRACE(testing::Message()
                       << "sigma " << sigma << (exact ? " exact" : "") << " w " << dst->width());
          const auto general = run(false, sigma, exact, *dst), fixed = run(true, sigma, exact, *dst);
          double worst = 0;
          for (std::size_t i = 0; i < general.size(); ++i)
            worst = std::max(worst, double(std::abs(general[i] - fixed[i])));
          EXPECT_LT(worst, 2e-3);
        }
  e.setFixedKernels(true);
  // 7 sigmas, paired and exact, at two sizes (half size adds the exact first direction): more than the
  // dozen kept, each built once a round.
  EXPECT_GT(e.kernelsBuilt() - built, 24);
}

TEST_F(BlurTest, HalfSizeTargetAveragesTwoByTwoThenBlurs) {
  auto& e = passes->encoder();
  for (const float sigma : {1.44f, 3.0f}) {
    SCOPED_TRACE(testing::Message() << "sigma " << sigma);
    auto dst = GpuTexture::make(GpuFormat::RGBA16F, 80, 4);
    // A 2 x 2 block of the 160 x 8 source lands in one target texel (40): a quarter of its energy per
    // target texel row pair, spread by sigma target texels.
    e.blur(*filled(160, 8, {{80, 0, 82, 8, 1}}), *dst, sigma);
    const auto img = dst->read();
    const auto [sum, sd] = spread(img, 80, 2, 40);
    EXPECT_NEAR(sum, 1, 0.01);
    EXPECT_NEAR(sd, sigma, 0.05 * sigma);
    e.blur(*filled(160, 8, {{0, 0, 160, 8, 0.625f}}), *dst, sigma);
    const auto flat = dst->read();
    for (int x : {0, 40, 79}) EXPECT_NEAR(px(flat, 80, x, 0)[0], 0.625, 1e-3);
  }
}

TEST_F(PassesTest, MadeForTheContextsRenderer) {
  // The machines the tests run on have no GPU: the cheap passes, which every other test takes unless it
  // asks for the reference.
  const std::string name = GpuEncoder::rendererName();
  EXPECT_EQ(madeReference, !PondPasses::softwareRenderer(name)) << name;
}

TEST_F(PassesTest, EmptyPondIsTheBackgroundAndEmptyLayersAreSkipped) {
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  passes->setReference(true);
  render(layers, runs);
  const auto f = passes->frameTex()->read();
  const auto c = px(f, 64, 10, 10);
  EXPECT_NEAR(c[0], 4 / 255.f, 1e-3);
  EXPECT_NEAR(c[1], 7 / 255.f, 1e-3);
  EXPECT_NEAR(c[2], 11 / 255.f, 1e-3);
  EXPECT_NEAR(c[3], 1, 1e-3);
  const auto ref = screen->read();
  // The cheap passes add the background in the final pass: the same picture.
  passes->setReference(false);
  render(layers, runs);
  for (int i : {0, 1, 3}) EXPECT_FALSE(passes->hasKeep(i));
  EXPECT_EQ(passes->blurGroups(), 0);
  EXPECT_EQ(passes->kernelsMade(), 0);
  const auto s = screen->read();
  EXPECT_LE(levels(s, ref), 1);
  EXPECT_NEAR(px(s, 64, 3, 3)[2], 11 / 255.f, 2.5f / 255);
  EXPECT_EQ(px(s, 64, 3, 3)[3], 1.f);  // opaque on screen
}

TEST_F(PassesTest, FocalLayerIsClearedAndReadOnlyInTheTilesItsTrianglesReach) {
  // A frame of twelve tiles in a row, so one covered tile is few enough to be cleared alone. The focal
  // layer lights the second tile, then the whole first, then a corner of the first: what the last frame
  // lit must show the background again, and the picture must be the one made with every tile cleared
  // and read.
  constexpr int T = PondPasses::kFocalTile;
  constexpr auto t = static_cast<float>(T);
  screen = GpuTexture::make(GpuFormat::RGBA8, 12 * T, T);
  giveVertices = true;
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  auto lit = [this](int x) { return px(screen->read(), 12 * T, x, T / 2)[0] > 0.5f; };
  pushRect(layers[MID], 1.25f * t, 0.125f * t, 1.875f * t, 0.875f * t, 0.6f, 0.3f, 0.1f, 0.6f);
  render(layers, runs);
  EXPECT_EQ(passes->focalCover().covered(), 1);
  EXPECT_EQ(passes->clearedInTiles(), 1);
  EXPECT_TRUE(lit(3 * T / 2));
  layers[MID].clear();
  pushRect(layers[MID], 2, 2, t - 2, t - 2, 0.6f, 0.3f, 0.1f, 0.6f);
  render(layers, runs);
  EXPECT_TRUE(lit(T / 2));
  EXPECT_FALSE(lit(3 * T / 2));
  EXPECT_EQ(passes->clearedInTiles(), 1);
  layers[MID].clear();
  pushRect(layers[MID], 2, 2, 0.4f * t, t - 2, 0.6f, 0.3f, 0.1f, 0.6f);
  // Drawn up to a pixel of the tile's edge, which the margin still holds.
  pushRect(layers[MID], 0.6f * t, 0.3f * t, t - 1.25f, 0.4f * t, 0.2f, 0.2f, 0.2f, 0.2f);
  render(layers, runs);
  EXPECT_TRUE(passes->focalCover().at(0, 0));
  EXPECT_EQ(passes->focalCover().covered(), 1);
  const auto tiles = screen->read();
  EXPECT_NEAR(px(tiles, 12 * T, T / 2, T / 2)[0], 4 / 255.f, 2.5f / 255);
  EXPECT_TRUE(lit(T / 5 + 1));
  giveVertices = false;
  render(layers, runs);
  EXPECT_TRUE(passes->focalCover().full());
  EXPECT_EQ(passes->clearedInTiles(), 0);
  EXPECT_LE(levels(tiles, screen->read()), 1);
}

TEST_F(PassesTest, OnlyLayersOfOneColourATriangleAreDrawnWithoutInterpolation) {
  // A ramp across the focal and the near layer (one corner of each triangle differs), beside layers of
  // plain rectangles: the ramps must keep their gradient, as the reference draws them, and only the
  // plain layers may skip the interpolation.
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  for (int i : {1, MID}) {
    const VelmVertex a{0, 0, 0, 0, 0, 0}, b{64, 0, 0.8f, 0.6f, 0.4f, 0.8f}, c{64, 32, 0.8f, 0.6f, 0.4f, 0.8f},
        d{0, 32, 0, 0, 0, 0};
    layers[i] = {a, b, c, a, c, d};
  }
  pushRect(layers[0], 8, 8, 40, 24, 0.3f, 0.2f, 0.1f, 0.3f);
  pushRect(layers[3], 20, 4, 60, 20, 0.1f, 0.2f, 0.3f, 0.3f);
  giveVertices = true;
  passes->setReference(true);
  render(layers, runs, 0.5);
  const auto ref = screen->read();
  passes->setReference(false);
  render(layers, runs, 0.5);
  EXPECT_LE(levels(screen->read(), ref), 2);
  EXPECT_GT(px(ref, 64, 56, 16)[0], px(ref, 64, 8, 16)[0] + 0.3f);  // the ramp shows
  EXPECT_TRUE(passes->drewFlat(0));
  EXPECT_FALSE(passes->drewFlat(1));
  EXPECT_FALSE(passes->drewFlat(MID));
  EXPECT_TRUE(passes->drewFlat(3));
  // Without the CPU copy nothing tells, and every layer is interpolated.
  giveVertices = false;
  render(layers, runs, 0.5);
  for (int i = 0; i < NL; ++i) EXPECT_FALSE(passes->drewFlat(i)) << i;
  EXPECT_TRUE(PondPasses::flatColoured(layers[0].data(), static_cast<std::int64_t>(layers[0].size())));
  EXPECT_FALSE(PondPasses::flatColoured(layers[1].data(), static_cast<std::int64_t>(layers[1].size())));
}

TEST_F(PassesTest, ReducedLayersAreResolvedOnlyInTheirTiles) {
  // A 768 x 64 frame: the reduced layers are 384 x 32, twenty-four tiles of 16 by two, so the four tiles
  // each layer reaches are few enough to be cleared and resolved alone. The far layer lights the right
  // end, then only the left end; the near layer a spot in the middle (a group of its own, as its blur
  // differs). Each frame must be the one made with every tile drawn, and nothing of the earlier frame
  // may stay.
  screen = GpuTexture::make(GpuFormat::RGBA8, 768, 64);
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  auto frame = [&](bool tiled, int inTiles = 2) {
    giveVertices = tiled;
    render(layers, runs, 0.5);
    EXPECT_EQ(passes->blurGroups(), 2);
    EXPECT_TRUE(passes->composedDown());  // the first group's second direction taken in composing
    EXPECT_EQ(passes->clearedInTiles(), tiled ? inTiles : 0);
    return screen->read();
  };
  pushRect(layers[0], 700, 20, 730, 44, 0.5f, 0.4f, 0.3f, 0.5f);
  pushRect(layers[1], 380, 28, 400, 36, 0.3f, 0.5f, 0.3f, 0.5f);
  auto first = frame(true);
  EXPECT_LE(levels(first, frame(false)), 1);
  layers[0].clear();
  pushRect(layers[0], 10, 20, 40, 44, 0.5f, 0.4f, 0.3f, 0.5f);
  auto second = frame(true);
  EXPECT_GT(px(first, 768, 715, 32)[0], px(second, 768, 715, 32)[0] + 0.1f);
  EXPECT_GT(px(second, 768, 25, 32)[0], px(first, 768, 25, 32)[0] + 0.1f);
  EXPECT_LE(levels(second, frame(false)), 1);
  // The front layer shares the far layer's image, and both erase part of their own light: the front is
  // drawn alone and added, in its own tiles too.
  for (int i : {0, 3}) {
    const float x = i == 0 ? 10.f : 500.f;
    if (i == 3) pushRect(layers[i], x, 20, x + 30, 44, 0.4f, 0.4f, 0.5f, 0.5f);
    pushRect(layers[i], x, 20, x + 15, 44, 0, 0, 0, 1);
    runs[i] = {{0, false}, {6, true}};
  }
  auto third = frame(true, 3);
  EXPECT_LT(px(third, 768, 25, 32)[0], px(second, 768, 25, 32)[0] - 0.05f);   // the far layer erased
  EXPECT_GT(px(third, 768, 522, 32)[2], px(third, 768, 505, 32)[2] + 0.05f);  // the front's kept half
  EXPECT_LE(levels(third, frame(false)), 1);
  passes->setReference(true);
  render(layers, runs, 0.5);
  EXPECT_LE(levels(third, screen->read()), 2);
  passes->setReference(false);
}

TEST_F(PassesTest, ManyFaintTrianglesOfAReducedLayerKeepTheirSum) {
  // Forty-eight rectangles over one another, each a fifth of a level (a tenth in the reduced layers'
  // 8-bit image, which holds half the light): rounded each on its own they would add nothing. Their sum,
  // about ten levels, must come out as the reference passes make it, on every pixel.
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  const float c = 0.2f / 255;
  for (int k = 0; k < 48; ++k) pushRect(layers[0], 0, 0, 64, 32, c, c, c, c);
  passes->setReference(true);
  render(layers, runs);
  const auto ref = screen->read();
  EXPECT_NEAR(px(ref, 64, 32, 16)[0], (4 + 48 * 0.2f) / 255, 1.5f / 255);
  passes->setReference(false);
  render(layers, runs);
  EXPECT_LE(levels(screen->read(), ref), 1);
}

TEST_F(PassesTest, FaintStretchesAreDrawnApartAndErasedAsTheLayerIs) {
  // Eight faint squares over the whole far layer, an erase of its left half, then four more faint squares
  // and a bright bar: the left half keeps only the later four, the right half all twelve. Each square is
  // under a level in the reduced layers' image, so both faint stretches are drawn apart from it; the
  // picture must still be the reference's. It is the first frame to need the faint image, which must be
  // made before the layer's own pass begins, not in the middle of it.
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  giveVertices = true;
  const float c = 1.5f / 255;
  for (int k = 0; k < 8; ++k) pushRect(layers[0], -8, -8, 72, 40, c, c, c, c);
  pushRect(layers[0], -8, -8, 32, 40, 0, 0, 0, 1);
  for (int k = 0; k < 4; ++k) pushRect(layers[0], -8, -8, 72, 40, c, c, c, c);
  pushRect(layers[0], 40, 12, 44, 20, 0.8f, 0.6f, 0.4f, 0.8f);
  runs[0] = {{48, true}, {54, false}};
  render(layers, runs);
  ASSERT_EQ(passes->faintFills(0).size(), 2);
  EXPECT_EQ(passes->faintFills(0)[1].first, 54);
  EXPECT_EQ(passes->faintFills(0)[1].count, 24);
  const auto cheap = screen->read();
  const float bg = PondPasses::kBackground[0];
  EXPECT_NEAR(px(cheap, 64, 4, 16)[0], bg + 4 * c, 1.f / 255);
  EXPECT_NEAR(px(cheap, 64, 60, 8)[0], bg + 12 * c, 1.f / 255);
  passes->setReference(true);
  render(layers, runs);
  EXPECT_LE(levels(cheap, screen->read()), 1);
}

TEST_F(PassesTest, ALayerBlurredAtHalfSizeIsResolvedByTheBoxOutToTheFarEdges) {
  // A 130 x 66 frame seen at twice the scale: the far layer's blur is wide enough to be made at half the
  // reduced size, 33 x 17 from 65 x 33, so the resolve's 2 x 2 box reaches past the last column and row
  // and must take them again, as a filtered read of the resolved image would. A field over the whole
  // view and a spot in the middle: along the far edges the picture is the reference's, not darkened by
  // samples from beyond them.
  screen = GpuTexture::make(GpuFormat::RGBA8, 130, 66);
  blurScale = 2;
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  for (bool tiled : {false, true}) {
    giveVertices = tiled;
    layers[0].clear();
    pushRect(layers[0], -8, -8, 140, 76, 0.3f, 0.25f, 0.2f, 0.3f);
    pushRect(layers[0], 60, 28, 70, 38, 0.5f, 0.5f, 0.5f, 0.5f);
    passes->setReference(true);
    render(layers, runs);
    const auto ref = screen->read();
    passes->setReference(false);
    render(layers, runs);
    const auto cheap = screen->read();
    EXPECT_EQ(passes->reducedWidth(), 65);
    int worst = 0;
    auto edge = [&](int x, int y) {
      for (int c = 0; c < 3; ++c)
        worst = std::max(
            worst,
            static_cast<int>(std::lround(std::abs(px(cheap, 130, x, y)[c] - px(ref, 130, x, y)[c]) * 255)));
    };
    for (int y = 0; y < 66; ++y) edge(129, y);
    for (int x = 0; x < 130; ++x) edge(x, 65);
    EXPECT_LE(worst, 2) << (tiled ? "in tiles" : "whole");
  }
}

TEST_F(PassesTest, WithoutTheComposingProgrammeThatBlursDownTheGroupIsBlurredWhole) {
  // The composing programme that takes a group's second blur direction is built on first use; if it does
  // not build, that frame and every later one blur the group in both directions themselves, and the
  // picture is the same.
  const BrokenShaders broken("velm-shaders-down", "velm_final.glsl", "DOWN_TAPS");
  ASSERT_TRUE(broken.lib);
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  pushRect(layers[0], 10, 8, 30, 24, 0.5f, 0.4f, 0.3f, 0.5f);
  pushRect(layers[1], 36, 8, 50, 24, 0.3f, 0.5f, 0.3f, 0.5f);
  render(layers, runs);
  ASSERT_TRUE(passes->composedDown());
  const auto good = screen->read();
  std::string err;
  passes = PondPasses::make(*broken.lib, err);
  ASSERT_TRUE(passes) << err;
  passes->setReference(false);
  for (int frame = 0; frame < 2; ++frame) {
    render(layers, runs);
    EXPECT_FALSE(passes->composedDown());
    EXPECT_LE(levels(screen->read(), good), 1) << "frame " << frame;
  }
}

TEST_F(PassesTest, FocalEraseRemovesOnlyItsOwnLightNeverTheBackground) {
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  render(layers, runs);
  const auto empty = screen->read();
  pushRect(layers[MID], 0, 0, 64, 32, 0.5f, 0.5f, 0.5f, 0.5f);
  pushRect(layers[MID], 0, 0, 32, 32, 0, 0, 0, 1);
  runs[MID] = {{0, false}, {6, true}};
  passes->setReference(true);
  render(layers, runs);
  EXPECT_TRUE(passes->usedLayerPass());
  const auto f = passes->frameTex()->read();
  EXPECT_NEAR(px(f, 64, 10, 10)[2], 11 / 255.f, 1e-3);         // erased: background remains
  EXPECT_NEAR(px(f, 64, 50, 10)[2], 0.5f + 11 / 255.f, 2e-3);  // kept: added on the background
  const auto ref = screen->read();
  passes->setReference(false);
  render(layers, runs);
  const auto s = screen->read();
  EXPECT_LE(levels(s, ref), 1);
  EXPECT_NEAR(px(s, 64, 10, 10)[2], px(empty, 64, 10, 10)[2], 1.5f / 255);
  EXPECT_GT(px(s, 64, 50, 10)[2], px(empty, 64, 50, 10)[2] + 0.45f);
  // Without erase runs the reference draws the focal layer straight onto the background.
  runs[MID] = {{0, false}};
  layers[MID].resize(6);
  passes->setReference(true);
  render(layers, runs);
  EXPECT_FALSE(passes->usedLayerPass());
  EXPECT_NEAR(px(passes->frameTex()->read(), 64, 10, 10)[2], 0.5f + 11 / 255.f, 2e-3);
  // Light summed far beyond white keeps its excess until the picture is made: three times white with
  // three quarters of it erased again is still some three quarters of white, not a quarter.
  layers[MID].clear();
  for (int k = 0; k < 6; ++k) pushRect(layers[MID], 0, 0, 64, 32, 0.5f, 0.5f, 0.5f, 0.5f);
  pushRect(layers[MID], 0, 0, 32, 32, 0, 0, 0, 0.75f);
  runs[MID] = {{0, false}, {36, true}};
  passes->setReference(true);
  render(layers, runs);
  EXPECT_NEAR(px(passes->frameTex()->read(), 64, 10, 10)[2], 0.75f + 11 / 255.f, 2e-3);
  const auto bright = screen->read();
  passes->setReference(false);
  render(layers, runs);
  EXPECT_LE(levels(screen->read(), bright), 1);
}

TEST_F(PassesTest, MurkDimsTheLayersBehindTheFocusOnly) {
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  auto brightness = [&](std::initializer_list<int> which, double murk, int* cheapDiff) {
    for (auto& l : layers) l.clear();
    for (int layer : which) pushRect(layers[layer], 0, 0, 64, 32, 0.25f, 0.25f, 0.25f, 0.25f);
    passes->setReference(true);
    render(layers, runs, murk);
    const float b = px(passes->frameTex()->read(), 64, 32, 16)[0] - 4 / 255.f;
    const auto ref = screen->read();
    passes->setReference(false);
    render(layers, runs, murk);
    *cheapDiff = levels(screen->read(), ref);
    return b;
  };
  struct Case {
    std::initializer_list<int> layers;
    double murk, gain;
  };
  // Each layer alone, and the far and front layers sharing one blurred image at their two gains.
  for (const Case c :
       {Case{{0}, 0, 1}, Case{{0}, 0.75, 0.7}, Case{{1}, 0.75, 0.85}, Case{{0}, 1.5, 0.6}, Case{{1}, 1, 0.8},
        Case{{3}, 1.5, 1}, Case{{0, 3}, 0.75, 1.7}, Case{{0, 1, 3}, 1, 2.4}}) {
    int diff = 0;
    EXPECT_NEAR(brightness(c.layers, c.murk, &diff), 0.25 * c.gain, 3e-3) << "murk " << c.murk;
    EXPECT_LE(diff, 1) << "cheap passes against the reference, murk " << c.murk;
  }
  EXPECT_TRUE(passes->hasKeep(3));
  EXPECT_EQ(passes->blurGroups(), 2);  // far with front; near apart
  int diff = 0;
  brightness({3}, 1.5, &diff);
  EXPECT_FALSE(passes->hasKeep(0));
  // Both layers of the shared image erasing: the second is drawn apart and added, so neither cuts into
  // the other's light.
  for (const int first : {0, 3}) {
    for (auto& l : layers) l.clear();
    for (int i : {0, 3}) {
      pushRect(layers[i], 0, 0, 64, 32, 0.3f, 0.2f, 0.1f, 0.3f);
      pushRect(layers[i], i == 0 ? 0.f : 32.f, 0, i == 0 ? 32.f : 64.f, 32, 0, 0, 0, 1);
      runs[i] = {{0, false}, {6, true}};
    }
    if (first == 3) runs[0] = {{0, false}};  // only the front erases
    passes->setReference(true);
    render(layers, runs, 0.75);
    const auto ref = screen->read();
    passes->setReference(false);
    render(layers, runs, 0.75);
    EXPECT_LE(levels(screen->read(), ref), 2) << "first erasing layer " << first;
  }
  runs = {};
}

TEST_F(PassesTest, FinalPassDrawsFogOnlyWithMurkAndDarkensUnderTheShadow) {
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  pushRect(layers[MID], 0, 0, 64, 32, 0.4f, 0.4f, 0.4f, 0.4f);
  render(layers, runs, 0);
  EXPECT_FALSE(passes->fogThisFrame());
  const auto plain = screen->read();
  render(layers, runs, 0.75);
  EXPECT_TRUE(passes->fogThisFrame());
  EXPECT_EQ(passes->fog().width(), 8);
  render(layers, runs, 0.75);  // a second step is no longer an init step
  EXPECT_EQ(passes->fog().lastSources()[slot::FOG_FISH * 4 + 2], 0.f);
  const auto murky = screen->read();
  double diff = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) diff += std::abs(plain[i] - murky[i]);
  EXPECT_GT(diff / (64 * 32), 0.01);

  // The shadow of a giant centred in the view at u = 0.5 darkens the middle, not the far corner.
  sim->shd.on = true;
  sim->shd.e = sim->mk("paramecium");
  sim->shd.e->x = 32;
  sim->shd.e->y = 16;
  sim->shd.e->r = 6;
  sim->shd.dur = 10;
  sim->shd.t = 5;
  render(layers, runs, 0);
  const auto shaded = screen->read();
  EXPECT_LT(px(shaded, 64, 32, 16)[0], px(plain, 64, 32, 16)[0] - 0.1f);
  EXPECT_NEAR(px(shaded, 64, 1, 1)[0], px(plain, 64, 1, 1)[0], 2e-3);
}

TEST_F(PassesTest, FogClockFollowsTheSimulationAndNeverRunsBackwards) {
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  auto stepAt = [&](double tt, double murk) {
    sim->tt = tt;
    render(layers, runs, murk);
    const auto& s = passes->fog().lastSources();
    return std::pair<float, float>{s[slot::FOG_WORLD * 4 + 3], s[slot::FOG_FISH * 4 + 2]};
  };
  EXPECT_EQ(stepAt(10, 1), (std::pair<float, float>{0, 1}));  // first step: dt 0, init
  EXPECT_EQ(stepAt(10.03f, 1).second, 0.f);                   // then the real dt, no init
  EXPECT_NEAR(passes->fog().lastSources()[slot::FOG_WORLD * 4 + 3], 0.03, 1e-5);
  EXPECT_EQ(stepAt(0.5, 1).first, 0.f);        // clock restarted: dt 0
  EXPECT_NEAR(stepAt(3, 1).first, 0.1, 1e-6);  // long gap: 0.1 at most
  stepAt(3.02, 0);                             // murk off for a frame
  EXPECT_FALSE(passes->fogThisFrame());
  EXPECT_EQ(stepAt(3.04, 1), (std::pair<float, float>{0, 1}));  // starts afresh
}

TEST_F(PassesTest, GlassBlursInsidePanesOnlyAndRespectsReducedTransparency) {
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  // Vertical stripes of one pixel: sharp outside, blurred to their mean inside.
  for (int x = 0; x < 64; x += 2) pushRect(layers[MID], x, 0, x + 1, 32, 0.8f, 0.8f, 0.8f, 0.8f);
  render(layers, runs, 0, {{2, 2, 30, 28, 4}});
  EXPECT_TRUE(passes->usedGlass());
  ASSERT_TRUE(passes->glass().quarter());
  EXPECT_EQ(passes->glass().quarter()->width(), 16);
  EXPECT_FLOAT_EQ(passes->glass().sigma(), 3.f);  // 12 points × 1 pixel per point × 0.25
  const auto img = screen->read();
  auto contrast = [&](int x0, int y) {
    float lo = 1, hi = 0;
    for (int x = x0; x < x0 + 6; ++x) {
      lo = std::min(lo, px(img, 64, x, y)[0]);
      hi = std::max(hi, px(img, 64, x, y)[0]);
    }
    return hi - lo;
  };
  EXPECT_LT(contrast(12, 16), 0.05f);  // inside the pane
  EXPECT_GT(contrast(44, 16), 0.5f);   // outside
  // Thin panes and reduced transparency take the plain path.
  render(layers, runs, 0, {{2, 2, 300, 1, 4}});
  EXPECT_FALSE(passes->usedGlass());
  render(layers, runs, 0, {{2, 2, 30, 28, 4}}, true);
  EXPECT_FALSE(passes->usedGlass());
}

TEST_F(PassesTest, GlassOfOneToFourPanesIsTheReferences) {
  // The cheap passes lay the glass with a programme built for the number of panes: each count must show
  // every pane, as the reference's programme for any count does. Stripes, so that the glass shows.
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  for (int x = 0; x < 64; x += 2) pushRect(layers[MID], x, 0, x + 1, 32, 0.8f, 0.8f, 0.8f, 0.8f);
  const std::vector<GlassPane> all = {
      {1, 1, 14, 14, 3}, {17, 1, 14, 14, 3}, {33, 17, 14, 14, 3}, {49, 17, 14, 14, 3}};
  for (std::size_t n = 1; n <= all.size(); ++n) {
    const std::vector<GlassPane> panes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
    passes->setReference(true);
    render(layers, runs, 0, panes);
    const auto ref = screen->read();
    passes->setReference(false);
    render(layers, runs, 0, panes);
    EXPECT_TRUE(passes->usedGlass());
    EXPECT_LE(levels(screen->read(), ref), 2) << n << " panes";
  }
}

TEST_F(PassesTest, GlassCopyIsTheReferencesAndHoldsNoEarlierFrame) {
  // A frame of twelve tiles in a row (two rows in the last case), under one pane. The first frame lights
  // one tile four times over, to its edge; the second draws one-pixel stripes only in the tile beside it.
  // Through the glass the stripes blur as the reference's bilinear copy of the finished picture makes
  // them, and the tile drawn no more adds nothing, even where the picture is no multiple of four pixels
  // wide or high, so that pixels of the quarter-size copy chosen by the drawn tile lie over its edge.
  // Tiles are counted from the top, so with a height that is no multiple of a tile the bottom row of
  // tiles is the partial one.
  constexpr int T = PondPasses::kFocalTile;
  constexpr auto t = static_cast<float>(T);
  struct Case {
    int w, h;
    int litCol, litRow, drawnCol, drawnRow;
  };
  const Case cases[] = {
      {12 * T, T, 5, 0, 6, 0},
      // Sizes at which a quarter pixel's centre lies within half a pixel of the edge.
      {12 * T - 15, T, 6, 0, 7, 0},
      {12 * T, 2 * T - 7, 6, 0, 6, 1},
  };
  giveVertices = true;
  for (const Case& c : cases) {
    const auto x0 = static_cast<float>(c.drawnCol * T), y0 = static_cast<float>(c.drawnRow * T);
    const float x1 = x0 + t, y1 = std::min(y0 + t, static_cast<float>(c.h));
    std::array<std::vector<float>, 2> out;
    for (int ref = 0; ref < 2; ++ref) {
      passes->setReference(ref == 1);
      screen = GpuTexture::make(GpuFormat::RGBA8, c.w, c.h);
      std::array<std::vector<VelmVertex>, NL> layers{};
      std::array<std::vector<ModeRun>, NL> runs{};
      const auto lx = static_cast<float>(c.litCol * T), ly = static_cast<float>(c.litRow * T);
      for (int k = 0; k < 4; ++k) pushRect(layers[MID], lx, ly, lx + t, ly + t, 1, 1, 1, 1);
      render(layers, runs);
      layers[MID].clear();
      for (float x = x0 + 2; x < x1 - 2; x += 2)
        pushRect(layers[MID], x, y0 + 2, x + 1, y1 - 2, 0.8f, 0.8f, 0.8f, 0.8f);
      render(layers, runs, 0, {{1, 1, c.w - 2.0, c.h - 2.0, 2}});
      EXPECT_TRUE(passes->usedGlass());
      if (ref == 0) {
        EXPECT_EQ(passes->focalCover().covered(), 1) << c.w << " x " << c.h;
      }
      out[static_cast<std::size_t>(ref)] = screen->read();
    }
    EXPECT_LE(levels(out[0], out[1]), 2) << c.w << " x " << c.h;
  }
  passes->setReference(false);
}

// The 64 x 32 frame is twice as wide as high: had width and height traded places anywhere on the way to
// the GPU (uniforms, fog world size, glass geometry), these marks would land elsewhere.
TEST_F(PassesTest, NonSquareFramePutsEveryPassWhereTheWorldSaysIt) {
  std::array<std::vector<VelmVertex>, NL> layers{};
  std::array<std::vector<ModeRun>, NL> runs{};
  auto lum = [](const std::vector<float>& img, int x, int worldY) {
    const auto c = px(img, 64, x, 31 - worldY);  // rows are read bottom to top
    return c[0] + c[1] + c[2];
  };
  // A sharp mark and a blurred one, both in the right half near the top.
  pushRect(layers[MID], 40, 4, 48, 8, 0.6f, 0.6f, 0.6f, 0.6f);
  pushRect(layers[0], 40, 20, 48, 28, 0.6f, 0.6f, 0.6f, 0.6f);
  render(layers, runs);
  auto img = screen->read();
  EXPECT_GT(lum(img, 44, 6), 1.2f);
  EXPECT_LT(lum(img, 44, 14), 0.2f);  // just below: not there
  EXPECT_LT(lum(img, 20, 6), 0.2f);
  EXPECT_GT(lum(img, 44, 24), 0.6f);  // the blurred mark keeps its place
  EXPECT_GT(lum(img, 44, 24), 4 * lum(img, 24, 24));
  EXPECT_GT(lum(img, 44, 24), 4 * lum(img, 44, 8 + 4));

  // The giant's shadow over the sharp mark darkens it; the blurred mark beside it stays.
  const auto before = img;
  sim->shd.on = true;
  sim->shd.e = sim->mk("paramecium");
  sim->shd.e->x = 44;
  sim->shd.e->y = 6;
  sim->shd.e->a = 0;
  sim->shd.e->r = 2;
  sim->shd.dur = 10;
  sim->shd.t = 5;
  render(layers, runs);
  img = screen->read();
  EXPECT_LT(lum(img, 44, 6), 0.7f * lum(before, 44, 6));
  EXPECT_NEAR(lum(img, 44, 26), lum(before, 44, 26), 0.02f);
  sim->shd.on = false;

  // A glass pane over the top right quarter blurs stripes there only.
  for (auto& l : layers) l.clear();
  for (int x = 0; x < 64; x += 2) pushRect(layers[MID], x, 0, x + 1, 32, 0.8f, 0.8f, 0.8f, 0.8f);
  render(layers, runs, 0, {{32, 0, 32, 16, 0}});
  img = screen->read();
  auto contrast = [&](int x0, int worldY) {
    float lo = 9, hi = 0;
    for (int x = x0; x < x0 + 6; ++x) {
      lo = std::min(lo, lum(img, x, worldY));
      hi = std::max(hi, lum(img, x, worldY));
    }
    return hi - lo;
  };
  EXPECT_LT(contrast(44, 6), 0.15f);
  EXPECT_GT(contrast(12, 6), 1.5f);
  EXPECT_GT(contrast(44, 26), 1.5f);

  // The fog: the sunfish body pushed hard through the top right stirs the state there only.
  for (auto& l : layers) l.clear();
  sim->W = 64;
  sim->H = 32;
  sim->tt = 1;
  sim->water.ed.clear();
  sim->fish.vort.clear();
  render(layers, runs, 1);  // first step: the state starts afresh
  const auto calm = passes->fog().current()->read();
  sim->fish.body = true;
  sim->fish.x = 48;
  sim->fish.y = 8;
  sim->fish.s = 30;  // discs of about 7 units
  sim->fish.dir = 1;
  sim->fish.U = 3000;  // fetches from far upstream, clamped to the view's edge
  sim->tt = 1.1;
  render(layers, runs, 1);
  const auto stirred = passes->fog().current()->read();
  const int fw = passes->fog().width(), fh = passes->fog().height();
  ASSERT_EQ(fw, 8);
  ASSERT_EQ(fh, 8);
  double near = 0, far = 0;
  for (int ty = 0; ty < fh; ++ty)
    for (int tx = 0; tx < fw; ++tx) {
      // Texel centre in world units (y down).
      const double wx = (tx + 0.5) * 64 / fw, wy = 32 - (ty + 0.5) * 32 / fh;
      const double d = std::abs(px(stirred, fw, tx, ty)[0] - px(calm, fw, tx, ty)[0]);
      double& m = wx > 28 && wy < 16 ? near : far;  // the body spans x 34..61, y 1..15
      m = std::max(m, d);
    }
  EXPECT_GT(near, 4 * far + 1e-3) << "near " << near << " far " << far;
}

TEST_F(PassesTest, QuarterGlassTargetsRoundUp) {
  FrostedGlass g;
  ASSERT_TRUE(g.targets(1281, 7));
  EXPECT_EQ(g.quarter()->width(), 321);
  EXPECT_EQ(g.blurred()->height(), 2);
  const GpuTexture* same = g.finalTex();
  EXPECT_EQ(g.targets(1281, 7), same);  // unchanged size: kept
}

TEST_F(PassesTest, VertexBuffersRotateGrowWithHeadroomAndHaveAFloor) {
  passes->vertexBuffer(10);
  EXPECT_EQ(passes->bufferLength(0), 1048576u);
  passes->vertexBuffer(100000);  // 2.4 MB: 3,120,000 bytes with 30 % headroom
  EXPECT_EQ(passes->bufferLength(1), 3120000u);
  passes->vertexBuffer(0);
  EXPECT_EQ(passes->bufferLength(2), 1048576u);
  passes->vertexBuffer(43690);  // fits the first buffer: reused
  EXPECT_EQ(passes->bufferLength(0), 1048576u);
}

}  // namespace
}  // namespace velm::test
