// Whole frames of the seeded pond with and without the overlay drawn over them (names on, a ring, a
// stand-in toolbar of eight buttons), headless, side by side at 1280 x 720. Reports the median and 95th
// percentile of the whole frame and of the overlay's own share (its ImGui frame, drawn and finished), and
// the process's CPU-milliseconds per frame.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench/Clock.h"
#include "bench/Median.h"
#include "bench/PondRig.h"
#include "platform/ImGuiBackend.h"
#include "ui/ChromeState.h"
#include "ui/PondChrome.h"
#include "ui/PondFonts.h"

namespace {

// A stand-in toolbar of eight square buttons, bottom centre, as the overlay's toolbar slot draws it.
std::array<double, 4> toolbar(double x, double y, bool, std::vector<velm::GlassRect>&) {
  const float w = 8 * 44 + 7 * 6 + 16, h = 44 + 16;
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(x) - w / 2, static_cast<float>(y) - h));
  ImGui::SetNextWindowSize(ImVec2(w, h));
  ImGui::Begin("##toolbar", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
  for (int i = 0; i < 8; ++i) {
    if (i) ImGui::SameLine(0, 6);
    ImGui::PushID(i);
    ImGui::Button("x", ImVec2(44, 44));
    ImGui::PopID();
  }
  ImGui::End();
  return {x - w / 2, y - h, w, h};
}

// Args: window width and height in points, overlay (1) or not (0).
void BM_OverlayFrame(benchmark::State& st) {
  std::string err;
  const int w = static_cast<int>(st.range(0)), hgt = static_cast<int>(st.range(1));
  auto rig = velm::bench::PondRig::make(w, hgt, err);
  if (!rig) {
    st.SkipWithError(err.c_str());
    return;
  }
  auto& r = rig->renderer;
  auto& screen = rig->screen;
  std::unique_ptr<velm::ImGuiBackend> ui;
  std::unique_ptr<velm::ChromeState> chrome;
  std::unique_ptr<velm::PondChrome> view;
  if (st.range(2) == 1) {
    ui = velm::ImGuiBackend::headless();
    if (!ui) {
      st.SkipWithError("no ImGui");
      return;
    }
    ui->loadFonts(velm::PondFonts::requests(), velm::PondFonts::glyphText(), 1);
    chrome = std::make_unique<velm::ChromeState>(
        r->sim(), velm::VelmSettings{}, velm::ChromeState::CritterSink{}, velm::GuideData(std::nullopt));
    chrome->names = true;
    view = std::make_unique<velm::PondChrome>(*chrome);
    view->toolbar = toolbar;
  }
  // The overlay over the finished frame; a ring around the first living organism while none shows.
  const auto overlay = [&] {
    if (!view) return;
    if (!chrome->ring())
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
  };
  // The first frame sizes the world; then 20 simulated seconds of life and a few frames more.
  r->drawFrame(rig->view, *screen);
  for (int i = 0; i < 600; ++i) r->sim().update(1.0 / 30);
  rig->clock += 20;
  auto& enc = r->passes().encoder();
  for (int i = 0; i < 8; ++i) {
    rig->clock += 1.0 / 30;
    r->drawFrame(rig->view, *screen);
    overlay();
    enc.finish();
  }
  std::vector<double> whole, over;
  double cpu = 0;
  for (auto _ : st) {
    rig->clock += 1.0 / 30;
    const double c0 = velm::bench::cpuSeconds();
    const double t0 = velm::bench::seconds();
    r->drawFrame(rig->view, *screen);
    enc.finish();
    const double t1 = velm::bench::seconds();
    overlay();
    enc.finish();
    const double t2 = velm::bench::seconds();
    cpu += velm::bench::cpuSeconds() - c0;
    whole.push_back(t2 - t0);
    over.push_back(t2 - t1);
  }
  const double n = static_cast<double>(whole.size());
  st.counters["frame_med"] = velm::bench::quantile(whole, 0.5) * 1000;
  st.counters["frame_p95"] = velm::bench::quantile(whole, 0.95) * 1000;
  st.counters["overlay_med"] = velm::bench::quantile(over, 0.5) * 1000;
  st.counters["overlay_p95"] = velm::bench::quantile(over, 0.95) * 1000;
  st.counters["cpu_ms"] = n > 0 ? cpu / n * 1000 : 0;
  st.counters["alive"] = static_cast<double>(r->sim().ents.size());
  velm::rngSeed = 0;
}

BENCHMARK(BM_OverlayFrame)
    ->ArgNames({"w", "h", "overlay"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
