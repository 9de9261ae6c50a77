// Whole frames of a seeded pond rendered headless (EGL, llvmpipe on machines without a GPU): step, paint,
// upload and encode, and the GPU passes until finished, at 1280 x 720 and 1920 x 1080 pixels. Reports
// the median and the 95th percentile of the whole frame and of each part in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "model/Random.h"
#include "platform/EglHeadless.h"
#include "platform/GpuTexture.h"
#include "platform/ShaderLibrary.h"
#include "render/FishRenderer.h"
#include "render/PondPipelines.h"
#include "render/VelmRenderer.h"

namespace {

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void quantiles(benchmark::State& st, const char* name, std::vector<double>& v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  st.counters[std::string(name) + "_med"] = v[v.size() / 2] * 1000;
  st.counters[std::string(name) + "_p95"] = v[std::min(v.size() - 1, v.size() * 95 / 100)] * 1000;
}

void BM_PondFrame(benchmark::State& st) {
  std::string err;
  static auto ctx = velm::EglHeadless::make(err);
  if (!ctx) {
    st.SkipWithError(("no EGL context: " + err).c_str());
    return;
  }
  auto lib = velm::ShaderLibrary::load(VELM_SHADER_DIR, velm::PondPipelines::functionNames(),
                                       velm::FishRenderer::functionNames());
  velm::rngSeed = 1234;
  double clock = 0;
  // Variants, side by side: 0 the default pond, 1 without murk, 2 with one glass pane, 3 without
  // organisms (scenery, fog and the fixed full-screen passes only).
  const int variant = static_cast<int>(st.range(2));
  velm::VelmRenderer::Hooks h;
  h.clock = [&clock] { return clock; };
  h.step = [variant](velm::VelmSim& sim, double dt) {
    sim.update(dt);
    if (variant == 3) sim.ents.clear();
  };
  velm::RenderSettings settings;
  if (variant == 1) settings.murk = 0;
  auto r = velm::VelmRenderer::make(*lib, settings, std::move(h), err);
  if (r && variant == 2) r->glass = {{40, 40, 360, 240, 14}};
  if (!r) {
    st.SkipWithError(err.c_str());
    return;
  }
  const int w = static_cast<int>(st.range(0)), hgt = static_cast<int>(st.range(1));
  auto screen = velm::GpuTexture::make(velm::GpuFormat::RGBA8, w, hgt);
  velm::VelmRenderer::View v;
  v.pointsW = w;
  v.pointsH = hgt;
  v.backing = 1;
  v.pixelW = w;
  v.pixelH = hgt;
  // Warm-up: the pond settles, buffers and kernels are made.
  for (int i = 0; i < 20; ++i) {
    clock += 1.0 / 30;
    r->drawFrame(v, *screen);
    r->passes().encoder().finish();
  }
  std::vector<double> whole, step, paint, encode, gpu, verts;
  for (auto _ : st) {
    clock += 1.0 / 30;
    const double t0 = seconds();
    r->drawFrame(v, *screen);
    const double t1 = seconds();
    r->passes().encoder().finish();
    const double t2 = seconds();
    whole.push_back(t2 - t0);
    step.push_back(r->lastStep());
    paint.push_back(r->lastPaint());
    encode.push_back(r->lastEncode());
    gpu.push_back(t2 - t1);
    verts.push_back(static_cast<double>(r->lastVertices()) / 1000);
  }
  quantiles(st, "frame", whole);
  quantiles(st, "step", step);
  quantiles(st, "paint", paint);
  quantiles(st, "encode", encode);
  quantiles(st, "gpuwait", gpu);
  std::sort(verts.begin(), verts.end());
  st.counters["kverts_med"] = verts[verts.size() / 2];
  st.counters["alive"] = static_cast<double>(r->sim().ents.size());
  velm::rngSeed = 0;
}

BENCHMARK(BM_PondFrame)
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 2})
    ->Args({1280, 720, 3})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
