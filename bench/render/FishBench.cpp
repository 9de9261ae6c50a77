// The visitors' mesh pass alone, headless: the sunfish filling the view (it is far larger than the view
// when it passes) or a school of five tadpoles, drawn into an image of the given size until finished.
// Reports wall and CPU-milliseconds per pass.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

#include "bench/Clock.h"
#include "platform/EglHeadless.h"
#include "platform/GpuTexture.h"
#include "platform/ShaderLibrary.h"
#include "render/FishRenderer.h"
#include "render/PondPasses.h"
#include "render/PondPipelines.h"
#include "sim/VelmSim.h"

namespace {

using velm::bench::cpuSeconds;

// Args: image width and height in pixels, 0 the sunfish or 1 five tadpoles.
void BM_FishPass(benchmark::State& st) {
  std::string err;
  static auto ctx = velm::EglHeadless::make(err);
  if (!ctx) {
    st.SkipWithError(("no EGL context: " + err).c_str());
    return;
  }
  auto lib = velm::ShaderLibrary::load(VELM_SHADER_DIR, velm::PondPipelines::functionNames(),
                                       velm::FishRenderer::functionNames());
  auto fr = lib ? velm::FishRenderer::make(*lib, velm::GpuFormat::RGBA16F) : nullptr;
  auto passes = lib ? velm::PondPasses::make(*lib, err) : nullptr;  // for its encoder's finish()
  if (!fr || !passes) {
    st.SkipWithError("no fish renderer");
    return;
  }
  const int w = static_cast<int>(st.range(0)), h = static_cast<int>(st.range(1));
  // A 640 x 360 world (a 1280 x 720 window at zoom 2) on this image.
  const double ppu = w / 640.0;
  const std::array<float, 4> view = {static_cast<float>(2 * ppu / w), static_cast<float>(2 * ppu / h), 0.5f,
                                     0.5f};
  velm::FishState f;
  velm::TadState tad;
  if (st.range(2) == 0) {
    f.body = true;
    f.x = 320;
    f.y = 360 * 0.42;
    f.s = velm::FISH_LENGTH / velm::FISH_MESH_LENGTH;
    f.tilt = -0.06;
  } else {
    tad.body = true;
    for (int i = 0; i < 5; ++i) {
      velm::Tadpole t;
      t.x = 120 + 100 * i;
      t.y = 90 + 40 * (i % 3);
      t.a = 0.3 * i;
      t.amp = 0.8;
      tad.list.push_back(t);
    }
  }
  fr->encode(f, tad, view, w, h);
  double cpu = 0;
  for (auto _ : st) {
    f.ph += 0.4;
    for (auto& t : tad.list) t.ph += 0.5;
    const double c0 = cpuSeconds();
    fr->encode(f, tad, view, w, h);
    passes->encoder().finish();
    cpu += cpuSeconds() - c0;
  }
  st.counters["cpu_ms"] = cpu * 1000 / static_cast<double>(st.iterations());
}

BENCHMARK(BM_FishPass)
    ->ArgNames({"w", "h", "tadpoles"})
    ->Args({320, 180, 0})
    ->Args({640, 360, 0})
    ->Args({1280, 720, 0})
    ->Args({320, 180, 1})
    ->Args({640, 360, 1})
    ->Args({1280, 720, 1})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
