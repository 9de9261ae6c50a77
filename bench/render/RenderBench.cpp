// Whole frames of a seeded pond rendered headless (EGL, llvmpipe on machines without a GPU), as a user
// sees them: the pond is sized as a window of that many points makes it (a 1280 x 720 window is a
// 640 x 360 world at zoom 2) and lived in for 20 simulated seconds first, so every organism has faded in.
// Each frame is step, paint, upload and encode, then the GPU passes until finished.
//
// Reported per case: the median and 95th percentile of the whole frame and of each part (ms), the
// CPU-milliseconds per frame over all threads of the process (the painters' and the software
// rasteriser's too; steadier than wall times on a shared machine), the median GPU time of each pass from
// timer queries (gpu_<pass>), the median CPU-milliseconds of each pass from a few more frames with a wait
// after every pass (cpu_<pass>), the vertices drawn and the machine's one-minute load.
//
// Variants (last argument), side by side: 0 the default pond, 1 without murk, 2 with one glass pane,
// 3 without organisms, 4 and 16 every layer's triangles drawn that many times over (the cost per
// thousand vertices), 5 the sunfish crossing the middle of the view (held there), 6 a school of five
// tadpoles swimming in the view (kept there), 7 no scenery and only the organisms of the first four
// species met (a light pond), 100 + any of these: the same through the reference passes (those a GPU
// draws; the others are the ones a software rasteriser gets, whatever this machine's renderer is).
// VELM_BENCH_SHADERS names another shader folder (to time an older build beside this one);
// VELM_BENCH_GENERIC_BLUR=1 blurs with the general programme that reads its taps from uniforms, as
// before kernels had programmes of their own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/Clock.h"
#include "bench/Median.h"
#include "model/Random.h"
#include "platform/EglHeadless.h"
#include "platform/GpuTexture.h"
#include "platform/ShaderLibrary.h"
#include "render/FishRenderer.h"
#include "render/PondPipelines.h"
#include "render/RenderSettings.h"
#include "render/VelmRenderer.h"

namespace {

using velm::bench::cpuSeconds;
using velm::bench::seconds;

void quantiles(benchmark::State& st, const std::string& name, std::vector<double>& v) {
  if (v.empty()) return;
  st.counters[name + "_med"] = velm::bench::quantile(v, 0.5) * 1000;
  st.counters[name + "_p95"] = velm::bench::quantile(v, 0.95) * 1000;
}

const char* shaderDir() {
  const char* d = std::getenv("VELM_BENCH_SHADERS");
  return d && *d ? d : VELM_SHADER_DIR;
}

bool genericBlur() {
  const char* g = std::getenv("VELM_BENCH_GENERIC_BLUR");
  return g && *g == '1';
}

// Variant 3 keeps no organisms, variant 7 no scenery and only the organisms of the first four species
// in the list.
void thin(velm::VelmSim& sim, int variant) {
  if (variant == 3) sim.ents.clear();
  if (variant != 7) return;
  sim.env.clear();
  std::vector<std::string> kept;
  for (const auto& o : sim.ents)
    if (o && kept.size() < 4 && std::find(kept.begin(), kept.end(), o->type) == kept.end())
      kept.push_back(o->type);
  std::erase_if(sim.ents, [&kept](const auto& o) {
    return !o || std::find(kept.begin(), kept.end(), o->type) == kept.end();
  });
}

// Args: window width and height in points (one pixel per point), size setting × 100, variant.
void BM_PondFrame(benchmark::State& st) {
  std::string err;
  static auto ctx = velm::EglHeadless::make(err);
  if (!ctx) {
    st.SkipWithError(("no EGL context: " + err).c_str());
    return;
  }
  auto lib = velm::ShaderLibrary::load(shaderDir(), velm::PondPipelines::functionNames(),
                                       velm::FishRenderer::functionNames());
  velm::rngSeed = 1234;
  double clock = 0;
  const int variant = static_cast<int>(st.range(3)) % 100;
  const bool reference = st.range(3) >= 100;
  velm::VelmRenderer::Hooks h;
  h.clock = [&clock] { return clock; };
  bool visitors = false;  // once the measured frames start
  h.step = [variant, &visitors](velm::VelmSim& sim, double dt) {
    sim.update(dt);
    thin(sim, variant);
    if (!visitors) return;
    if (variant == 5) {
      if (!sim.fish.body) sim.fishStart("middle");
      sim.fish.x = sim.W / 2;
    } else if (variant == 6) {
      for (int k = 0; k < 20 && sim.tad.list.size() < 5; ++k) sim.tadStart();
      // Swimming on, but never out of the view.
      for (velm::Tadpole& t : sim.tad.list) {
        t.x = sim.W * 0.1 + std::fmod(std::fmod(t.x - sim.W * 0.1, sim.W * 0.8) + sim.W * 0.8, sim.W * 0.8);
        t.y = sim.H * 0.15 + std::fmod(std::fmod(t.y - sim.H * 0.15, sim.H * 0.7) + sim.H * 0.7, sim.H * 0.7);
      }
    }
  };
  h.overdraw = variant == 4 || variant == 16 ? variant : 1;
  velm::RenderSettings settings;
  settings.size = static_cast<double>(st.range(2)) / 100;
  if (variant == 1) settings.murk = 0;
  auto r = velm::VelmRenderer::make(*lib, settings, std::move(h), err);
  if (!r) {
    st.SkipWithError(err.c_str());
    return;
  }
  if (variant == 2) r->glass = {{40, 40, 360, 240, 14}};
  r->passes().setReference(reference);
  const int w = static_cast<int>(st.range(0)), hgt = static_cast<int>(st.range(1));
  auto screen = velm::GpuTexture::make(velm::GpuFormat::RGBA8, w, hgt);
  velm::VelmRenderer::View v;
  v.pointsW = w;
  v.pointsH = hgt;
  v.backing = 1;
  v.pixelW = w;
  v.pixelH = hgt;
  // The first frame sizes the world; then 20 simulated seconds of life, then a few frames more so
  // buffers, images and kernels exist.
  r->drawFrame(v, *screen);
  for (int i = 0; i < 600; ++i) {
    r->sim().update(1.0 / 30);
    thin(r->sim(), variant);
  }
  clock += 20;
  visitors = true;
  for (int i = 0; i < 8; ++i) {
    clock += 1.0 / 30;
    r->drawFrame(v, *screen);
    r->passes().encoder().finish();
  }
  auto& enc = r->passes().encoder();
  enc.setFixedKernels(!genericBlur());
  enc.setPassTiming(true);
  std::vector<double> whole, step, paint, encode, gpu, verts;
  std::map<std::string, std::vector<double>> passes;
  std::array<velm::GpuEncoder::PassTime, velm::GpuEncoder::kMaxMarks> pt{};
  double cpu = 0, fishFrames = 0, tadpoles = 0;
  for (auto _ : st) {
    clock += 1.0 / 30;
    const double c0 = cpuSeconds();
    const double t0 = seconds();
    r->drawFrame(v, *screen);
    const double t1 = seconds();
    enc.finish();
    const double t2 = seconds();
    cpu += cpuSeconds() - c0;
    whole.push_back(t2 - t0);
    step.push_back(r->lastStep());
    paint.push_back(r->lastPaint());
    encode.push_back(r->lastEncode());
    gpu.push_back(t2 - t1);
    verts.push_back(static_cast<double>(r->lastVertices()) / 1000);
    if (const velm::FishRenderer* fr = r->fishRenderer(); fr && r->passes().usedVisitors()) {
      fishFrames += fr->drewFish();
      tadpoles += fr->drewTadpoles();
    }
    const int n = enc.passTimes(pt);
    for (int i = 0; i < n; ++i)
      passes[pt[static_cast<std::size_t>(i)].label].push_back(pt[static_cast<std::size_t>(i)].seconds);
  }
  // Then a few frames with a wait after every pass, for each pass's CPU-milliseconds.
  enc.setPassTiming(true, true);
  std::map<std::string, std::vector<double>> passCpu;
  for (int k = 0; k < 20; ++k) {
    clock += 1.0 / 30;
    r->drawFrame(v, *screen);
    enc.finish();
    const int np = enc.passTimes(pt);
    for (int i = 0; i < np; ++i)
      passCpu[pt[static_cast<std::size_t>(i)].label].push_back(pt[static_cast<std::size_t>(i)].cpuSeconds);
  }
  enc.setPassTiming(false);
  for (auto& [label, times] : passCpu) {
    std::string key = "cpu_" + label;
    std::replace(key.begin(), key.end(), ' ', '_');
    times.resize(20, 0.0);
    st.counters[key] = velm::bench::quantile(times, 0.5) * 1000;
  }
  const double n = static_cast<double>(whole.size());
  quantiles(st, "frame", whole);
  quantiles(st, "step", step);
  quantiles(st, "paint", paint);
  quantiles(st, "encode", encode);
  quantiles(st, "gpuwait", gpu);
  st.counters["cpu_ms"] = n > 0 ? cpu / n * 1000 : 0;
  for (auto& [label, times] : passes) {
    std::string key = "gpu_" + label;
    std::replace(key.begin(), key.end(), ' ', '_');
    // A pass that runs only on some frames counts as zero on the others.
    times.resize(whole.size(), 0.0);
    st.counters[key] = velm::bench::quantile(times, 0.5) * 1000;
  }
  st.counters["kverts"] = velm::bench::quantile(verts, 0.5);
  st.counters["fish"] = n > 0 ? fishFrames / n : 0;    // share of frames with the sunfish drawn
  st.counters["tadpoles"] = n > 0 ? tadpoles / n : 0;  // tadpoles drawn per frame
  st.counters["draws"] = enc.drawsThisFrame();
  st.counters["alive"] = static_cast<double>(r->sim().ents.size());
  st.counters["worldW"] = r->sim().W;
  double load[1] = {0};
  if (getloadavg(load, 1) == 1) st.counters["load1"] = load[0];
  velm::rngSeed = 0;
}

// 1280 x 720 side by side with the reference passes; the light pond and the default one at 1920 x 1080;
// the larger windows; the largest world (size 1.5 on a window above 1.6 million points).
BENCHMARK(BM_PondFrame)
    ->ArgNames({"w", "h", "size", "variant"})
    ->Args({1280, 720, 200, 0})
    ->Args({1280, 720, 200, 5})
    ->Args({1280, 720, 200, 6})
    ->Args({1280, 720, 200, 100})
    ->Args({1280, 720, 200, 1})
    ->Args({1280, 720, 200, 2})
    ->Args({1280, 720, 200, 102})
    ->Args({1280, 720, 200, 3})
    ->Args({1280, 720, 200, 103})
    ->Args({1280, 720, 200, 7})
    ->Args({1920, 1080, 200, 7})
    ->Args({1920, 1080, 200, 0})
    ->Args({1920, 1080, 200, 100})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The overdrawn ponds (millions of vertices) and the largest windows, in fewer frames.
BENCHMARK(BM_PondFrame)
    ->ArgNames({"w", "h", "size", "variant"})
    ->Args({1280, 720, 200, 4})
    ->Args({1280, 720, 200, 16})
    ->Args({3840, 2160, 200, 0})
    ->Args({3840, 2160, 150, 0})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

namespace {

// One Gaussian blur of a w x h RGBA16F image on its own, paired linear taps against every tap at its
// texel (last argument 1), until finished.
void BM_Blur(benchmark::State& st) {
  std::string err;
  static auto ctx = velm::EglHeadless::make(err);
  auto lib = velm::ShaderLibrary::load(shaderDir(), velm::PondPipelines::functionNames());
  auto passes = velm::PondPasses::make(*lib, err);
  if (!ctx || !passes) {
    st.SkipWithError(err.c_str());
    return;
  }
  const int w = static_cast<int>(st.range(0)), h = static_cast<int>(st.range(1));
  const auto fmt = st.range(3) == 2 ? velm::GpuFormat::RGBA8 : velm::GpuFormat::RGBA16F;
  auto a = velm::GpuTexture::make(fmt, w, h);
  auto b = velm::GpuTexture::make(fmt, w, h);
  auto& enc = passes->encoder();
  enc.setFixedKernels(!genericBlur());
  const float sigma = static_cast<float>(st.range(2)) / 100;
  const double c0 = cpuSeconds();
  for (auto _ : st) {
    enc.blur(*a, *b, sigma, st.range(3) == 1);
    enc.finish();
  }
  st.counters["cpu_ms"] = (cpuSeconds() - c0) * 1000 / static_cast<double>(st.iterations());
}

BENCHMARK(BM_Blur)
    ->ArgNames({"w", "h", "sigma100", "exact"})
    ->Args({640, 360, 300, 1})
    ->Args({640, 360, 300, 0})
    ->Args({640, 360, 160, 0})
    ->Args({640, 360, 160, 2})
    ->Args({320, 180, 144, 0})
    ->Args({320, 180, 0, 0})
    ->Args({16, 16, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
