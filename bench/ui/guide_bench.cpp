// The first frames of the field guide opened over a living pond, rendered headless at 1280 x 720 (EGL,
// llvmpipe on machines without a GPU): the pond's frame, then the overlay with the guide's list, whose
// visible tiles get their thumbnails made a few per frame while they are timed. Side by side with the
// same pond and overlay with no panel open. Reported: the slowest and the median whole frame and overlay
// share (ms), the process's CPU-milliseconds per frame (all threads), and the thumbnails made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bench/Clock.h"
#include "bench/Median.h"
#include "bench/PondRig.h"
#include "platform/ImGuiBackend.h"
#include "ui/ChromeState.h"
#include "ui/PanelFonts.h"
#include "ui/PanelHost.h"
#include "ui/PondChrome.h"

namespace {

// Arg: 1 the guide opens at the first timed frame, 0 no panel.
void BM_GuideFirstFrames(benchmark::State& st) {
  std::string err;
  constexpr int w = 1280, hgt = 720;
  auto rig = velm::bench::PondRig::make(w, hgt, err);
  auto ui = rig ? velm::ImGuiBackend::headless() : nullptr;
  if (!rig || !ui) {
    st.SkipWithError(rig ? "no ImGui" : err.c_str());
    return;
  }
  auto& r = rig->renderer;
  auto& screen = rig->screen;
  ui->loadFonts(velm::PanelFonts::requests(), velm::PondFonts::glyphText(), 1);
  velm::ChromeState chrome(r->sim(), velm::VelmSettings{}, velm::ChromeState::CritterSink{},
                           velm::GuideData(std::filesystem::path(VELM_GUIDE_DIR)));
  velm::PondChrome view(chrome);
  velm::PanelHost panels(chrome, *ui);
  panels.install(view);
  // The overlay over the frame drawn last.
  const auto overlay = [&] {
    ui->newFrame(w, hgt, 1, 1.0 / 30);
    view.frame(w, hgt, 1.0 / 30, 0,
               {ui->font(velm::PondFonts::names11), ui->font(velm::PondFonts::ring12),
                ui->font(velm::PondFonts::icons15)});
    ui->render(screen->fbo());
    r->passes().encoder().finish();
  };
  const auto frame = [&] {
    rig->clock += 1.0 / 30;
    r->drawFrame(rig->view, *screen);
    overlay();
  };
  r->drawFrame(rig->view, *screen);
  for (int i = 0; i < 300; ++i) r->sim().update(1.0 / 30);
  rig->clock += 10;
  for (int i = 0; i < 8; ++i) frame();
  if (st.range(0) == 1) chrome.toggle(velm::PondPanel::guide);
  std::vector<double> whole, over;
  double cpu = 0;
  for (auto _ : st) {
    const double c0 = velm::bench::cpuSeconds(), t0 = velm::bench::seconds();
    rig->clock += 1.0 / 30;
    r->drawFrame(rig->view, *screen);
    r->passes().encoder().finish();
    const double t1 = velm::bench::seconds();
    overlay();
    const double t2 = velm::bench::seconds();
    cpu += velm::bench::cpuSeconds() - c0;
    whole.push_back(t2 - t0);
    over.push_back(t2 - t1);
  }
  st.counters["frame_max"] = *std::max_element(whole.begin(), whole.end()) * 1000;
  st.counters["frame_med"] = velm::bench::median(whole) * 1000;
  st.counters["overlay_max"] = *std::max_element(over.begin(), over.end()) * 1000;
  st.counters["overlay_med"] = velm::bench::median(over) * 1000;
  st.counters["cpu_ms"] = cpu / static_cast<double>(whole.size()) * 1000;
  st.counters["thumbs"] = static_cast<double>(chrome.thumbs.size());
  velm::rngSeed = 0;
}

BENCHMARK(BM_GuideFirstFrames)->Arg(0)->Arg(1)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
