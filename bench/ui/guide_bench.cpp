// The first frames of the field guide opened over a living pond, rendered headless at 1280 x 720 (EGL,
// llvmpipe on machines without a GPU): the pond's frame, then the overlay with the guide's list, whose
// visible tiles get their thumbnails made a few per frame while they are timed. Side by side with the
// same pond and overlay with no panel open. Reported: the slowest and the median whole frame and overlay
// share (ms), the process's CPU-milliseconds per frame (all threads), and the thumbnails made.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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

namespace {

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Arg: 1 the guide opens at the first timed frame, 0 no panel.
void BM_GuideFirstFrames(benchmark::State& st) {
  std::string err;
  static auto ctx = velm::EglHeadless::make(err);
  if (!ctx) {
    st.SkipWithError(("no EGL context: " + err).c_str());
    return;
  }
  auto lib = velm::ShaderLibrary::load(VELM_SHADER_DIR, velm::PondPipelines::functionNames());
  velm::rngSeed = 1234;
  double clock = 0;
  velm::VelmRenderer::Hooks h;
  h.clock = [&clock] { return clock; };
  h.step = [](velm::VelmSim& sim, double dt) { sim.update(dt); };
  auto r = velm::VelmRenderer::make(*lib, velm::RenderSettings{}, std::move(h), err);
  auto ui = r ? velm::ImGuiBackend::headless() : nullptr;
  if (!r || !ui) {
    st.SkipWithError(r ? "no ImGui" : err.c_str());
    return;
  }
  constexpr int w = 1280, hgt = 720;
  auto screen = velm::GpuTexture::make(velm::GpuFormat::RGBA8, w, hgt);
  velm::VelmRenderer::View v;
  v.pointsW = w;
  v.pointsH = hgt;
  v.backing = 1;
  v.pixelW = w;
  v.pixelH = hgt;
  ui->loadFonts(velm::PanelFonts::requests(), velm::PondFonts::glyphText(), 1);
  velm::ChromeState chrome(r->sim(), velm::VelmSettings{}, velm::ChromeState::CritterSink{},
                           velm::GuideData(std::filesystem::path(VELM_GUIDE_DIR)));
  velm::PondChrome view(chrome);
  velm::PanelHost panels(chrome, *ui);
  panels.install(view);
  const auto frame = [&] {
    clock += 1.0 / 30;
    r->drawFrame(v, *screen);
    ui->newFrame(w, hgt, 1, 1.0 / 30);
    view.frame(w, hgt, 1.0 / 30, 0,
               {ui->font(velm::PondFonts::names11), ui->font(velm::PondFonts::ring12),
                ui->font(velm::PondFonts::icons15)});
    ui->render(screen->fbo());
    r->passes().encoder().finish();
  };
  r->drawFrame(v, *screen);
  for (int i = 0; i < 300; ++i) r->sim().update(1.0 / 30);
  clock += 10;
  for (int i = 0; i < 8; ++i) frame();
  if (st.range(0) == 1) chrome.toggle(velm::PondPanel::guide);
  std::vector<double> whole, over;
  double cpu = 0;
  for (auto _ : st) {
    const double c0 = cpuSeconds(), t0 = seconds();
    clock += 1.0 / 30;
    r->drawFrame(v, *screen);
    r->passes().encoder().finish();
    const double t1 = seconds();
    ui->newFrame(w, hgt, 1, 1.0 / 30);
    view.frame(w, hgt, 1.0 / 30, 0,
               {ui->font(velm::PondFonts::names11), ui->font(velm::PondFonts::ring12),
                ui->font(velm::PondFonts::icons15)});
    ui->render(screen->fbo());
    r->passes().encoder().finish();
    const double t2 = seconds();
    cpu += cpuSeconds() - c0;
    whole.push_back(t2 - t0);
    over.push_back(t2 - t1);
  }
  st.counters["frame_max"] = *std::max_element(whole.begin(), whole.end()) * 1000;
  st.counters["frame_med"] = median(whole) * 1000;
  st.counters["overlay_max"] = *std::max_element(over.begin(), over.end()) * 1000;
  st.counters["overlay_med"] = median(over) * 1000;
  st.counters["cpu_ms"] = cpu / static_cast<double>(whole.size()) * 1000;
  st.counters["thumbs"] = static_cast<double>(chrome.thumbs.size());
  velm::rngSeed = 0;
}

BENCHMARK(BM_GuideFirstFrames)->Arg(0)->Arg(1)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
