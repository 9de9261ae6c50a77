// The passes made cheap for software rasterisers against the reference passes, on a seeded pond seen
// through a 1280 x 720 and a 1920 x 1080 window: each blurred layer alone, and the whole frame with murk
// and a glass pane, must differ by a few levels of 255 at most on almost every pixel. With VELM_LOOK_DIR set,
// both pictures of each case are written there as PPM files to be looked at side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/Random.h"
#include "render/VelmRenderer.h"
#include "tests/render/GpuTest.h"
#include "tests/support/SeedGuard.h"

namespace velm::test {
namespace {

struct Diff {
  double within2 = 0, within4 = 0;  // share of channel values within 2 and 4 levels
  int max = 0;
  double meanLevel = 0;  // mean level of the reference, to show the layer is not empty
};

Diff compare(const std::vector<float>& a, const std::vector<float>& b) {
  Diff d;
  std::size_t n = 0, w2 = 0, w4 = 0;
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i % 4 == 3) continue;  // opaque
    const int la = static_cast<int>(std::lround(a[i] * 255)), lb = static_cast<int>(std::lround(b[i] * 255));
    const int e = std::abs(la - lb);
    w2 += e <= 2;
    w4 += e <= 4;
    d.max = std::max(d.max, e);
    sum += lb;
    ++n;
  }
  d.within2 = static_cast<double>(w2) / static_cast<double>(n);
  d.within4 = static_cast<double>(w4) / static_cast<double>(n);
  d.meanLevel = sum / static_cast<double>(n);
  return d;
}

void writePpm(const std::string& file, const std::vector<float>& img, int w, int h) {
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        const float v = std::clamp(img[(static_cast<std::size_t>(y) * w + x) * 4 + c], 0.f, 1.f);
        std::fputc(static_cast<int>(std::lround(v * 255)), f);
      }
  std::fclose(f);
}

// A window of this many points (one pixel each).
class LookTest : public GpuTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LookTest, CheapPassesKeepTheLookOfTheReference) {
  const test::SeedGuard seed(77);
  double now = 50;
  VelmRenderer::Hooks h;
  h.clock = [&now] { return now; };
  h.step = [](VelmSim& sim, double dt) { sim.update(dt); };
  std::string err;
  auto r = VelmRenderer::make(*lib(), RenderSettings{}, std::move(h), err);
  ASSERT_TRUE(r) << err;
  const int W = GetParam().first, H = GetParam().second;
  auto screen = GpuTexture::make(GpuFormat::RGBA8, W, H);
  VelmRenderer::View v;
  v.pointsW = W;
  v.pointsH = H;
  v.pixelW = W;
  v.pixelH = H;
  ASSERT_TRUE(r->drawFrame(v, *screen));
  for (int i = 0; i < 300; ++i) r->sim().update(1.0 / 30);  // ten seconds: every organism faded in
  now += 0.04;
  ASSERT_TRUE(r->drawFrame(v, *screen));

  auto [layers, runs] = copyLayers(r->painter());
  // A dense stand-in for the drawings still to come, the hard case for a blur made at coarser pixels:
  // bright bars 0.3 to 4 units wide and discs of 1 to 12 units at odd places, over the pond's own.
  std::array<std::vector<VelmVertex>, NL> dense = layers;
  std::array<std::vector<ModeRun>, NL> denseRuns = runs;
  for (int i : {0, 1, 3}) {
    unsigned s = 12345u + static_cast<unsigned>(i);
    auto rnd01 = [&s] {
      s = s * 1664525u + 1013904223u;
      return static_cast<float>((s >> 8) & 0xffff) / 65536.f;
    };
    std::vector<VelmVertex> add;
    for (int k = 0; k < 400; ++k) {
      const float x = rnd01() * static_cast<float>(r->sim().W), y = rnd01() * static_cast<float>(r->sim().H);
      const float a = 0.2f + 0.8f * rnd01();
      const float c[3] = {a * rnd01(), a * rnd01(), a * rnd01()};
      if (k % 2) {
        const float wdt = 0.3f + 3.7f * rnd01(), len = 4 + 30 * rnd01();
        if (k % 4 == 1)
          pushRect(add, x, y, x + wdt, y + len, c[0], c[1], c[2], a);
        else
          pushRect(add, x, y, x + len, y + wdt, c[0], c[1], c[2], a);
      } else {
        const float rad = 1 + 11 * rnd01();
        for (int t = 0; t < 16; ++t) {
          const float a0 = t * 0.3926991f, a1 = (t + 1) * 0.3926991f;
          add.push_back({x, y, c[0], c[1], c[2], a});
          add.push_back({x + rad * std::cos(a0), y + rad * std::sin(a0), c[0], c[1], c[2], a});
          add.push_back({x + rad * std::cos(a1), y + rad * std::sin(a1), c[0], c[1], c[2], a});
        }
      }
    }
    // Appended as a plain run after whatever the layer holds.
    denseRuns[i].push_back({static_cast<std::int64_t>(dense[i].size()), false});
    dense[i].insert(dense[i].end(), add.begin(), add.end());
  }
  PondPasses& passes = r->passes();
  const char* dir = std::getenv("VELM_LOOK_DIR");
  auto renderBoth = [&](const std::array<std::vector<VelmVertex>, NL>& layers,
                        const std::array<std::vector<ModeRun>, NL>& runs, const std::array<bool, NL>& use,
                        double murk, const std::vector<GlassPane>& glass, const std::string& name) {
    std::array<std::vector<float>, 2> out;
    for (int ref = 0; ref < 2; ++ref) {
      PondPasses::Frame f;
      f.w = W;
      f.h = H;
      f.u = frameUniforms(r->ppu(), W, H, r->sim().tt);
      std::int64_t total = 0;
      for (int i = 0; i < NL; ++i) {
        f.count[i] = use[i] ? static_cast<std::int64_t>(layers[i].size()) : 0;
        f.offset[i] = total;
        f.runs[i] = &runs[i];
        total += f.count[i];
      }
      GpuBuffer* b = passes.vertexBuffer(total);
      // The passes read the CPU copy too, for the tiles each layer can touch.
      std::vector<VelmVertex> all;
      for (int i = 0; i < NL; ++i)
        if (f.count[i] > 0) all.insert(all.end(), layers[i].begin(), layers[i].end());
      b->upload(0, all.data(), all.size() * 24);
      f.vertices = all.data();
      f.murk = murk;
      f.blurScale = 1;
      f.zoom = r->zoom();
      f.pointsW = W;
      f.pointsH = H;
      f.glass = &glass;
      passes.setReference(ref == 1);
      passes.render(f, r->sim(), *screen);
      out[ref] = screen->read();
      if (dir)
        writePpm(
            std::string(dir) + "/" + std::to_string(W) + "-" + name + (ref ? "-reference.ppm" : "-cheap.ppm"),
            out[ref], W, H);
    }
    passes.setReference(false);
    return compare(out[0], out[1]);
  };
  struct Case {
    const char* name;
    std::array<bool, NL> use;
    double murk;
    std::vector<GlassPane> glass;
  };
  const Case cases[] = {
      {"far", {true, false, false, false}, 0.75, {}},
      {"near", {false, true, false, false}, 0.75, {}},
      {"front", {false, false, false, true}, 0, {}},
      {"frame", {true, true, true, true}, 0.75, {}},
      {"glass", {true, true, true, true}, 0.75, {{40, 40, 360, 240, 14}}},
  };
  for (int k = 0; k < 2; ++k)
    for (const Case& c : cases) {
      const std::string name = std::string(k ? "dense-" : "pond-") + c.name;
      const Diff d = k ? renderBoth(dense, denseRuns, c.use, c.murk, c.glass, name)
                       : renderBoth(layers, runs, c.use, c.murk, c.glass, name);
      std::printf("%-12s within 2 levels %.4f, within 4 %.5f, max %d, mean level %.1f\n", name.c_str(),
                  d.within2, d.within4, d.max, d.meanLevel);
      EXPECT_GT(d.within2, 0.99) << name;
      EXPECT_GT(d.within4, 0.999) << name;
    }
  for (int i : {0, 1, 3}) EXPECT_GT(layers[i].size(), 0u) << "layer " << i << " is empty: nothing compared";
  // Which path the near layer's blur takes at this size (see the sizes below).
  EXPECT_EQ(PondPasses::shrinkFor(PondPasses::sigmaFor(1, 1, r->zoom(), PondPasses::divisorFor(W, H))),
            W >= 1920 ? 2 : 1);
}

// The sizes of the window where the blurs of the layers change their path: at 1920 x 1080 the world is
// seen at a larger zoom, so every blur is wider, and the near layer's is blurred at half the reduced size
// too, its sigma there only just above the least that is.
INSTANTIATE_TEST_SUITE_P(Windows, LookTest, ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace velm::test
