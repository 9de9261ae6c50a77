// Whole frames of a seeded pond rendered headless (EGL, llvmpipe on machines without a GPU): step, paint,
// upload and encode, and the GPU passes until finished, at 1280 x 720 and 1920 x 1080 pixels. Reports
// the median and the 95th percentile of the whole frame and of each part in milliseconds, and the process's
// CPU milliseconds per frame (painting threads and llvmpipe's included). One variant draws the overlay
// over each frame (names on, a ring with its guide entry, the toolbar) and reports its own share; another
// opens the field guide's list at the first timed frame, so its thumbnails are made while it is timed,
// and reports the slowest frame with the thumbnails made.
#include <benchmark/benchmark.h>

#include <imgui.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "model/Random.h"
#include "platform/EglHeadless.h"
#include "platform/GpuTexture.h"
#include "platform/ImGuiBackend.h"
#include "platform/ShaderLibrary.h"
#include "render/PondPipelines.h"
#include "render/VelmRenderer.h"
#include "ui/ChromeState.h"
#include "ui/PanelFonts.h"
#include "ui/PanelHost.h"
#include "ui/PondChrome.h"
#include "ui/PondFonts.h"

namespace {

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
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
  auto lib = velm::ShaderLibrary::load(VELM_SHADER_DIR, velm::PondPipelines::functionNames());
  velm::rngSeed = 1234;
  double clock = 0;
  // Variants, side by side: 0 the default pond, 1 without murk, 2 with one glass pane, 3 without
  // organisms (scenery, fog and the fixed full-screen passes only), 4 the default pond with the overlay,
  // 5 the overlay with the field guide opened at the first timed frame.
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
  std::unique_ptr<velm::ImGuiBackend> ui;
  std::unique_ptr<velm::ChromeState> chrome;
  std::unique_ptr<velm::PondChrome> view;
  std::unique_ptr<velm::PanelHost> panels;
  if (variant >= 4) {
    ui = velm::ImGuiBackend::headless();
    if (!ui) {
      st.SkipWithError("no ImGui");
      return;
    }
    ui->loadFonts(velm::PanelFonts::requests(), velm::PondFonts::glyphText(), 1);
    chrome =
        std::make_unique<velm::ChromeState>(r->sim(), velm::VelmSettings{}, velm::ChromeState::CritterSink{},
                                            velm::GuideData(std::filesystem::path(VELM_GUIDE_DIR)));
    chrome->names = variant == 4;
    view = std::make_unique<velm::PondChrome>(*chrome);
    panels = std::make_unique<velm::PanelHost>(*chrome, *ui);
    panels->install(*view);
  }
  // The overlay over the finished frame; a ring around the first living organism while none shows.
  const auto overlay = [&] {
    if (!view) return;
    if (variant == 4 && !chrome->ring())
      for (const auto& o : r->sim().ents)
        if (o->st == velm::LifeState::live) {
          chrome->show(o->type, o);
          break;
        }
    ui->newFrame(w, hgt, 1, 1.0 / 30);
    view->frame(w, hgt, 1.0 / 30, velm::ChromeState::ringClock(),
                {ui->font(velm::PondFonts::names11), ui->font(velm::PondFonts::ring12),
                 ui->font(velm::PondFonts::icons15)});
    ui->render(screen->fbo());
  };  // Warm-up: the pond settles, buffers and kernels are made.
  for (int i = 0; i < 20; ++i) {
    clock += 1.0 / 30;
    r->drawFrame(v, *screen);
    overlay();
    r->passes().encoder().finish();
  }
  std::vector<double> whole, step, paint, encode, gpu, verts, cpu, over;
  if (variant == 5) chrome->toggle(velm::PondPanel::guide);
  for (auto _ : st) {
    clock += 1.0 / 30;
    const double c0 = cpuSeconds();
    const double t0 = seconds();
    r->drawFrame(v, *screen);
    const double t1 = seconds();
    r->passes().encoder().finish();
    const double t2 = seconds();
    overlay();
    r->passes().encoder().finish();
    const double t3 = seconds();
    cpu.push_back(cpuSeconds() - c0);
    over.push_back(t3 - t2);
    whole.push_back(t3 - t0);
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
  quantiles(st, "cpu", cpu);
  if (variant == 5) {
    st.counters["frame_max"] = *std::max_element(whole.begin(), whole.end()) * 1000;
    st.counters["cpu_max"] = *std::max_element(cpu.begin(), cpu.end()) * 1000;
    st.counters["overlay_max"] = *std::max_element(over.begin(), over.end()) * 1000;
    st.counters["thumbs"] = static_cast<double>(chrome->thumbs.size());
  }
  if (view) quantiles(st, "overlay", over);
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
    ->Args({1280, 720, 4})
    ->Args({1280, 720, 5})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
