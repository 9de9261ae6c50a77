// Whole frames of the seeded pond with and without the overlay drawn over them (names on, a ring, a
// stand-in toolbar of eight buttons), headless, side by side at 1280 x 720. Reports the median and 95th
// percentile of the whole frame and of the overlay's own share (its ImGui frame, drawn and finished), and
// the process's CPU-milliseconds per frame.
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/Median.h"
#include "model/Random.h"
#include "platform/EglHeadless.h"
#include "platform/GpuTexture.h"
#include "platform/ImGuiBackend.h"
#include "platform/ShaderLibrary.h"
#include "render/PondPipelines.h"
#include "render/VelmRenderer.h"
#include "ui/ChromeState.h"
#include "ui/PondChrome.h"
#include "ui/PondFonts.h"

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
  if (!r) {
    st.SkipWithError(err.c_str());
    return;
  }
  const int w = static_cast<int>(st.range(0)), hgt = static_cast<int>(st.range(1));
  auto screen = velm::GpuTexture::make(velm::GpuFormat::RGBA8, w, hgt);
  velm::VelmRenderer::View v;
  v.pointsW = w;
  v.pointsH = hgt;
  v.pixelW = w;
  v.pixelH = hgt;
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
  r->drawFrame(v, *screen);
  for (int i = 0; i < 600; ++i) r->sim().update(1.0 / 30);
  clock += 20;
  auto& enc = r->passes().encoder();
  for (int i = 0; i < 8; ++i) {
    clock += 1.0 / 30;
    r->drawFrame(v, *screen);
    overlay();
    enc.finish();
  }
  std::vector<double> whole, over;
  double cpu = 0;
  for (auto _ : st) {
    clock += 1.0 / 30;
    const double c0 = cpuSeconds();
    const double t0 = seconds();
    r->drawFrame(v, *screen);
    enc.finish();
    const double t1 = seconds();
    overlay();
    enc.finish();
    const double t2 = seconds();
    cpu += cpuSeconds() - c0;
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
