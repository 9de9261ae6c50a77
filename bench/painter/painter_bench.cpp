// paintFrame of seeded ponds as a window makes them (a 1280 x 720 window is a 640 x 360 world painted
// at 2 pixels per unit), lived in for 20 simulated seconds first so every organism has faded in; serial
// against parallel, side by side in one run. Counters: vertices per layer, the painters used, the
// organisms, and CPU-milliseconds per frame over all threads.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "app/VelmSettings.h"
#include "model/Random.h"
#include "painter/ParallelPainter.h"
#include "sim/VelmSim.h"

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The pond of a window of w x h points at the size setting, one pixel per point; its zoom in `ppu`.
std::unique_ptr<velm::VelmSim> pond(double w, double h, double size, double& ppu) {
  velm::rngSeed = 2024;
  auto sim = std::make_unique<velm::VelmSim>();
  ppu = velm::VelmSettings::fitZoom(size, w, h);
  sim->resize(w / ppu, h / ppu);
  for (int i = 0; i < 600; ++i) sim->update(1.0 / 30);
  velm::rngSeed = 0;
  return sim;
}

double gNow = 0;
double slowClock() {  // every reading a second later: the meter sees a full load and stays parallel
  return gNow += 1;
}

// Args: window width and height in points, size setting × 100, parallel (0 or 1).
void BM_PaintFrame(benchmark::State& state) {
  const bool parallel = state.range(3) != 0;
  double ppu = 1;
  auto sim = pond(static_cast<double>(state.range(0)), static_cast<double>(state.range(1)),
                  static_cast<double>(state.range(2)) / 100, ppu);
  velm::ParallelPainter::resetMeter();
  velm::ParallelPainter::setClock(parallel ? slowClock : nullptr);
  velm::ParallelPainter pp(parallel ? velm::ParallelPainter::defaultThreads() : 1);
  for (int i = 0; i < 8; ++i) pp.paintFrame(*sim, ppu);
  if (parallel && !velm::ParallelPainter::split()) state.SkipWithError("parallel painting did not switch on");
  const double c0 = cpuSeconds();
  for (auto _ : state) {
    pp.paintFrame(*sim, ppu);
    benchmark::ClobberMemory();
  }
  state.counters["cpu_ms"] = (cpuSeconds() - c0) * 1000 / static_cast<double>(state.iterations());
  for (int L = 0; L < velm::NL; ++L)
    state.counters["layer" + std::to_string(L)] = static_cast<double>(pp.count(L));
  state.counters["painters"] = pp.runsUsed();
  state.counters["organisms"] = static_cast<double>(sim->ents.size());
  state.counters["worldW"] = sim->W;
  velm::ParallelPainter::setClock(nullptr);
  velm::ParallelPainter::resetMeter();
}

// A 1280 x 720 and a 3840 x 2160 window at the default size, and the largest world the size setting
// allows (size 1.5 on a window above 1.6 million points).
BENCHMARK(BM_PaintFrame)
    ->ArgNames({"w", "h", "size", "parallel"})
    ->Args({1280, 720, 200, 0})
    ->Args({1280, 720, 200, 1})
    ->Args({3840, 2160, 200, 0})
    ->Args({3840, 2160, 200, 1})
    ->Args({3840, 2160, 150, 0})
    ->Args({3840, 2160, 150, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
