// The frame loop with a fake clock, power source and step: sub-steps, the power policy, size changes,
// commands, settings, odd sizes and texture lifetimes, and a seeded frame whose focal layer is sharp.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "model/Random.h"
#include "render/PerfLog.h"
#include "render/PowerPolicy.h"
#include "render/VelmRenderer.h"
#include "tests/render/GpuTest.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/SeedGuard.h"

namespace velm::test {
namespace {

TEST(PowerPolicyTable, FrameRateScaleAndNote) {
  struct Case {
    bool battery, hot, low;
    int fps;
    double scale;
    const char* note;
  };
  const Case cases[] = {
      {false, false, false, 30, 1, "mains"},
      {true, false, false, 24, 0.75, "battery"},
      {false, false, true, 20, 0.75, "low power mode"},
      {false, true, false, 20, 0.75, "hot"},
      {true, true, false, 20, 0.75, "hot"},
      {true, false, true, 20, 0.75, "low power mode"},
      {true, true, true, 20, 0.75, "hot"},
  };
  for (const Case& c : cases) {
    const PowerDecision d = powerPolicy({c.battery, c.hot, c.low});
    EXPECT_EQ(d.fps, c.fps) << c.note;
    EXPECT_EQ(d.scale, c.scale) << c.note;
    EXPECT_STREQ(d.note, c.note);
  }
}

TEST(PerfLogLine, ReportsEveryFiveSecondsFromTheShortGapsOnly) {
  PerfLog log;
  PerfLog::Context c;
  c.alive = 95;
  c.screen = "?";
  c.w = 2560;
  c.h = 1440;
  c.zoom = 2;
  c.threads = 1;
  c.load = 0.35;
  const std::array<std::int64_t, NL> verts = {21000, 30000, 58000, 11000};
  std::optional<std::string> line;
  // 150 frames 1/30 s apart, then one stall of a second that must not count as frame time.
  double t = 0;
  for (int i = 0; i < 150 && !line; ++i)
    line = log.frame(t += 1.0 / 30, 1.0 / 30, 0.002, 0.008, 0.001, verts, c);
  ASSERT_FALSE(line);
  line = log.frame(t += 1.0, 1.0, 0.002, 0.008, 0.001, verts, c);
  ASSERT_TRUE(line);
  EXPECT_EQ(
      *line,
      "frame 33.3 ms (30 fps), 1 gap of 0.25 s or more left out | sim 2.0 | paint 8.0 | encode 1.0 | gpu "
      "0.0 ms | verts 120k (far 21k, near 30k, focus 58k, front 11k), peak 120k | 95 alive | ? 2560x1440 "
      "px, zoom 2.00, blur on | 30 fps at full resolution (mains) | painting on 1 thread, load 35%");
  // A new period: GPU times come in, three threads, the rasteriser's threads said at the end.
  c.threads = 3;
  c.raster = "rasteriser threads 6 (set)";
  log.addGpu(0.0046 * 2, 2);
  for (int i = 0; i < 200 && !(line = log.frame(t += 0.04, 0.04, 0, 0, 0, verts, c)); ++i) {
  }
  ASSERT_TRUE(line);
  EXPECT_NE(line->find("frame 40.0 ms (25 fps), 0 gaps of"), std::string::npos) << *line;
  EXPECT_NE(line->find("gpu 4.6 ms"), std::string::npos) << *line;
  EXPECT_NE(line->find("painting on 3 threads, load 35% | rasteriser threads 6 (set)"), std::string::npos)
      << *line;
}

// The frame time and rate come from the gaps below 0.25 s alone, the longer ones are counted as left
// out, and the per-frame parts still average over every frame of the period.
TEST(PerfLogLine, LongGapsAreLeftOutOfTheFrameTimeAndCounted) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, double>> gaps;  // runs of (frames, gap)
    const char* frame;                         // the line up to " | sim"
  };
  const Case cases[] = {
      {"all short, the first frame without a gap",
       {{1, 0}, {149, 1.0 / 30}},
       "frame 33.3 ms (30 fps), 0 gaps of 0.25 s or more left out"},
      {"a starved run: a few short gaps among many long ones",
       {{20, 0.014}, {13, 0.4}},
       "frame 14.0 ms (71 fps), 13 gaps of 0.25 s or more left out"},
      {"0.25 s is long, just below is not",
       {{2, 0.24}, {1, 0.25}, {1, 0.26}},
       "frame 240.0 ms (4 fps), 2 gaps"},
      {"all long", {{10, 0.3}}, "frame 0.0 ms (0 fps), 10 gaps of 0.25 s or more left out"},
  };
  const std::array<std::int64_t, NL> verts = {1000, 2000, 3000, 4000};
  for (const Case& k : cases) {
    PerfLog log;
    PerfLog::Context c;
    std::optional<std::string> line;
    int n = 0, frames = 0;
    for (const auto& run : k.gaps) frames += run.first;
    for (const auto& [count, gap] : k.gaps)
      for (int i = 0; i < count; ++i, ++n) {
        ASSERT_FALSE(line) << k.name;
        // The period closes on the last frame, whatever the gaps add up to.
        line = log.frame(n + 1 == frames ? 5.0 : 0.001 * n, gap, 0.004, 0.01, 0.002, verts, c);
      }
    ASSERT_TRUE(line) << k.name;
    EXPECT_EQ(line->rfind(k.frame, 0), 0u) << k.name << ": " << *line;
    EXPECT_NE(line->find(" | sim 4.0 | paint 10.0 | encode 2.0 | gpu 0.0 ms | verts 10k"), std::string::npos)
        << k.name << ": " << *line;
    EXPECT_EQ(line->find("rasteriser"), std::string::npos) << "said only when set: " << *line;
  }
}

class RendererTest : public GpuTest {
 protected:
  void SetUp() override {
    rngSeed = 21;
    screen = GpuTexture::make(GpuFormat::RGBA8, 96, 64);
  }
  test::SeedGuard seed_{0};  // puts the unseeded source back after each test
  std::unique_ptr<VelmRenderer> make(RenderSettings s = {}, bool reduceMotion = false,
                                     bool realStep = false) {
    VelmRenderer::Hooks h;
    h.clock = [this] { return now; };
    h.power = [this] { return power; };
    h.step = [this, realStep](VelmSim& sim, double dt) {
      steps.push_back(dt);
      if (realStep) sim.update(dt);
    };
    h.reduceMotion = reduceMotion;
    std::string err;
    auto r = VelmRenderer::make(*lib(), s, std::move(h), err);
    EXPECT_TRUE(r) << err;
    return r;
  }
  bool frame(VelmRenderer& r, double pw = 96, double ph = 64, double backing = 1) {
    VelmRenderer::View v;
    v.pointsW = pw;
    v.pointsH = ph;
    v.backing = backing;
    v.pixelW = static_cast<int>(pw * backing);
    v.pixelH = static_cast<int>(ph * backing);
    return r.drawFrame(v, *screen);
  }
  double now = 100;
  PowerState power{};
  std::vector<double> steps;
  std::unique_ptr<GpuTexture> screen;
};

TEST_F(RendererTest, FirstFrameStepsNothingAndAStallAdvancesAtMostAFrameCap) {
  auto r = make();
  ASSERT_TRUE(frame(*r));
  EXPECT_TRUE(steps.empty());
  now += 0.2;
  frame(*r);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_DOUBLE_EQ(steps[0], 0.04);
  EXPECT_NEAR(steps[1], 0.01, 1e-12);
  steps.clear();
  now += 0.025;
  frame(*r);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_NEAR(steps[0], 0.025, 1e-9);
}

TEST_F(RendererTest, PowerIsReadOnTheFirstFrameAndThenEveryFiveSeconds) {
  power.battery = true;
  auto r = make();
  frame(*r, 96, 64, 2);
  EXPECT_EQ(r->curFPS(), 24);
  EXPECT_EQ(r->powerNote(), "battery");
  EXPECT_EQ(r->frameW(), 144);  // 0.75 of 192 drawable pixels, rendered offscreen
  EXPECT_NEAR(r->ppu(), 144.0 / 96 * 2, 1e-12);
  power.hot = true;
  now += 4;
  frame(*r, 96, 64, 2);
  EXPECT_EQ(r->powerNote(), "battery");
  now += 1.5;
  frame(*r, 96, 64, 2);
  EXPECT_EQ(r->powerNote(), "hot");
  EXPECT_EQ(r->curFPS(), 20);
  power = {};
  now += 5.5;
  frame(*r, 96, 64, 2);
  EXPECT_EQ(r->curFPS(), 30);
  EXPECT_EQ(r->curScale(), 1);
  EXPECT_EQ(r->frameW(), 192);
}

TEST_F(RendererTest, SeedingFollowsSettingsAndReduceMotion) {
  RenderSettings s;
  s.fish = 4.4;
  s.density = 0.3;
  auto r = make(s);
  EXPECT_EQ(r->sim().fishEvery, 240);
  EXPECT_EQ(r->sim().fish.next, 120);
  EXPECT_EQ(r->sim().tadEvery, 240);
  EXPECT_TRUE(r->sim().efxAuto && r->sim().shadowsAuto);
  EXPECT_GE(r->sim().efxNext, 60);
  EXPECT_LT(r->sim().efxNext, 150);
  EXPECT_GE(r->sim().tad.next, 60);
  EXPECT_LT(r->sim().tad.next, 180);
  EXPECT_EQ(r->sim().density, 0.3);
  auto still = make(s, true);
  EXPECT_EQ(still->sim().fishEvery, 0);
  EXPECT_EQ(still->sim().tadEvery, 0);
  EXPECT_FALSE(still->sim().efxAuto || still->sim().shadowsAuto);
  // A later change of the fish minutes under reduce motion keeps the interval at 0.
  s.fish = 2;
  still->apply(s);
  EXPECT_EQ(still->sim().fishEvery, 0);
}

TEST_F(RendererTest, ApplyTouchesOnlyWhatChanged) {
  auto r = make();
  frame(*r, 160, 80);
  const double W = r->sim().W, next = r->sim().fish.next;
  const std::size_t n = r->sim().ents.size();
  RenderSettings s = r->settings();
  s.murk = 0;
  r->apply(s);
  EXPECT_EQ(r->sim().W, W);
  EXPECT_EQ(r->sim().ents.size(), n);
  EXPECT_EQ(r->sim().fish.next, next);
  s.fish = 1;  // a shorter interval takes effect at once
  r->apply(s);
  EXPECT_EQ(r->sim().fishEvery, 60);
  EXPECT_EQ(r->sim().fish.next, 60);
  s.size = 3;
  r->apply(s);
  EXPECT_NEAR(r->sim().W, 160 / 3.0, 1e-9);
}

TEST_F(RendererTest, SizeChangesResizeTheWorldAndReshuffleWaitsForBounds) {
  auto r = make();
  // Before the first frame the bounds are 0 x 0: reshuffling must not reset a 0 x 0 pond.
  r->sim().tt = 5;
  r->reshuffle();
  EXPECT_EQ(r->sim().tt, 5);
  EXPECT_EQ(r->sim().W, 680);
  frame(*r, 200, 100);
  EXPECT_NEAR(r->sim().W, 100, 1e-9);
  EXPECT_NEAR(r->sim().H, 50, 1e-9);
  EXPECT_FALSE(r->sim().ents.empty());
  frame(*r, 300, 100);
  EXPECT_NEAR(r->sim().W, 150, 1e-9);
  r->sim().tt = 7;
  r->reshuffle();
  EXPECT_EQ(r->sim().tt, 0);
  EXPECT_NEAR(r->sim().W, 150, 1e-9);
  // A sunfish already passing is left alone.
  r->sim().fish.body = true;
  r->sim().fish.t = 3;
  r->sendFish();
  EXPECT_EQ(r->sim().fish.t, 3);
}

TEST_F(RendererTest, OddSizesAndRapidResizesNeverCrashOrLeakTextures) {
  auto r = make();
  ASSERT_TRUE(frame(*r, 96, 64));
  EXPECT_FALSE(frame(*r, 96, 0));  // minimised: skipped
  EXPECT_FALSE(frame(*r, 0, 0));
  // Two rounds of rapid resizes: the second ends with exactly the images of the first (the blur keeps
  // a small fixed ring of scratch images), so nothing accumulates.
  const double sizes[][2] = {{1, 1}, {7, 3}, {96, 65}, {97, 64}, {2, 1}, {300, 20}, {96, 64}};
  for (const auto& s : sizes) EXPECT_TRUE(frame(*r, s[0], s[1]));
  const int live = GpuTexture::liveCount();
  for (const auto& s : sizes) EXPECT_TRUE(frame(*r, s[0], s[1]));
  EXPECT_EQ(GpuTexture::liveCount(), live);
  // A 4K drawable gets its targets, then shrinks back without keeping any.
  PondPasses& p = r->passes();
  ASSERT_TRUE(p.ensureTargets(3840, 2160));
  EXPECT_EQ(p.blurDiv(), 3);
  EXPECT_EQ(p.reducedWidth(), 1280);
  ASSERT_TRUE(frame(*r, 96, 64));
  EXPECT_EQ(GpuTexture::liveCount(), live);
}

TEST_F(RendererTest, ZoomOrScaleChangesMakeNewBlurKernels) {
  auto r = make(RenderSettings{}, false, true);
  frame(*r, 96, 64);
  now += 0.03;
  frame(*r, 96, 64);
  const int made = r->passes().kernelsMade();
  ASSERT_GT(made, 0);
  now += 0.03;
  frame(*r, 96, 64);
  EXPECT_EQ(r->passes().kernelsMade(), made);  // cached
  RenderSettings s = r->settings();
  s.size = 2.5;
  r->apply(s);
  now += 0.03;
  frame(*r, 96, 64);
  EXPECT_GT(r->passes().kernelsMade(), made);
}

TEST_F(RendererTest, OverdrawRepeatsEveryLayerWithItsRuns) {
  auto once = make(RenderSettings{}, false, true);
  rngSeed = 21;
  VelmRenderer::Hooks h;
  h.clock = [this] { return now; };
  h.step = [](VelmSim& sim, double dt) { sim.update(dt); };
  h.overdraw = 3;
  std::string err;
  auto thrice = VelmRenderer::make(*lib(), RenderSettings{}, std::move(h), err);
  ASSERT_TRUE(thrice) << err;
  rngSeed = 5;  // the same pond in both
  ASSERT_TRUE(frame(*once));
  rngSeed = 5;
  ASSERT_TRUE(frame(*thrice));
  ASSERT_GT(once->lastVertices(), 0);
  EXPECT_EQ(thrice->lastVertices(), 3 * once->lastVertices());
}

TEST_F(RendererTest, FrameLoopAllocatesNothingAfterWarmUp) {
  auto r = make(RenderSettings{}, false, false);
  for (int i = 0; i < 6; ++i) {
    now += 0.033;
    frame(*r, 96, 64);
  }
  now += 0.033;
  AllocationScope scope;
  frame(*r, 96, 64);
  EXPECT_EQ(scope.count(), 0u);
}

// Sharpness of an image: mean absolute neighbour difference over mean brightness above the background.
double sharpness(const std::vector<float>& img, int w, int h) {
  double grad = 0, sum = 0;
  for (int y = 0; y + 1 < h; ++y)
    for (int x = 0; x + 1 < w; ++x) {
      auto l = [&](int xx, int yy) {
        const auto c = px(img, w, xx, yy);
        return c[0] + c[1] + c[2];
      };
      const double c = l(x, y);
      grad += std::abs(l(x + 1, y) - c) + std::abs(l(x, y + 1) - c);
      sum += c - (4 + 7 + 11) / 255.0;
    }
  return sum > 0 ? grad / sum : 0;
}

TEST_F(RendererTest, SeededFrameHasASharpFocalLayerOverBlurredOnes) {
  RenderSettings s;
  s.murk = 0;
  s.density = 0.8;
  auto r = make(s, false, true);
  for (int i = 0; i < 3; ++i) {
    now += 0.04;
    ASSERT_TRUE(frame(*r, 240, 160));
    // The organic mass is a soft-edged fill by design and covers much of so small a pond: sharp or not,
    // its layer would measure as soft. It is left out of the comparison.
    auto& env = r->sim().env;
    std::erase_if(env, [](const auto& e) { return e->kind == SceneryKind::mass; });
  }
  EXPECT_GT(r->lastVertices(), 0);
  // Each layer alone, from the painter's last frame.
  auto [layers, runs] = copyLayers(r->painter());
  auto alone = [&](int layer) {
    PondPasses::Frame f;
    f.w = 240;
    f.h = 160;
    f.u = frameUniforms(r->ppu(), 240, 160, 0);
    f.count[layer] = static_cast<std::int64_t>(layers[layer].size());
    for (int i = 0; i < NL; ++i) f.runs[i] = &runs[i];
    f.blurScale = 1;
    f.zoom = r->zoom();
    f.pointsW = 240;
    f.pointsH = 160;
    GpuBuffer* b = r->passes().vertexBuffer(f.count[layer]);
    b->upload(0, layers[layer].data(), layers[layer].size() * 24);
    auto target = GpuTexture::make(GpuFormat::RGBA8, 240, 160);
    r->passes().render(f, r->sim(), *target);
    return sharpness(target->read(), 240, 160);
  };
  ASSERT_GT(layers[MID].size(), 0u);
  const double focus = alone(MID);
  int compared = 0;
  for (int i : {0, 1, 3}) {
    if (layers[i].empty()) continue;
    ++compared;
    EXPECT_GT(focus, 2 * alone(i)) << "layer " << i;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace velm::test
