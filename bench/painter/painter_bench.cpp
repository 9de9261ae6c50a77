// paintFrame of seeded ponds, serial against parallel, side by side in one run. Counters: vertices per
// layer and the painters used.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/Random.h"
#include "painter/ParallelPainter.h"
#include "sim/VelmSim.h"

namespace {

std::unique_ptr<velm::VelmSim> pond(double w, double h, double density) {
  velm::rngSeed = 2024;
  auto sim = std::make_unique<velm::VelmSim>();
  sim->density = density;
  sim->resize(w, h);
  velm::rngSeed = 0;
  return sim;
}

double gNow = 0;
double slowClock() {  // every reading a second later: the meter sees a full load and stays parallel
  return gNow += 1;
}

void paintFrame(benchmark::State& state, double w, double h, double density, bool parallel) {
  auto sim = pond(w, h, density);
  velm::ParallelPainter::resetMeter();
  velm::ParallelPainter::setClock(parallel ? slowClock : nullptr);
  velm::ParallelPainter pp(parallel ? velm::ParallelPainter::defaultThreads() : 1);
  for (int i = 0; i < 8; ++i) pp.paintFrame(*sim, 1.5);
  if (parallel && !velm::ParallelPainter::split()) state.SkipWithError("parallel painting did not switch on");
  for (auto _ : state) {
    pp.paintFrame(*sim, 1.5);
    benchmark::ClobberMemory();
  }
  for (int L = 0; L < velm::NL; ++L)
    state.counters["layer" + std::to_string(L)] = static_cast<double>(pp.count(L));
  state.counters["painters"] = pp.runsUsed();
  state.counters["organisms"] = static_cast<double>(sim->ents.size());
  velm::ParallelPainter::setClock(nullptr);
  velm::ParallelPainter::resetMeter();
}

void BM_Pond720Serial(benchmark::State& s) {
  paintFrame(s, 1280, 720, 0.5, false);
}
void BM_Pond720Parallel(benchmark::State& s) {
  paintFrame(s, 1280, 720, 0.5, true);
}
void BM_Pond2160Serial(benchmark::State& s) {
  paintFrame(s, 3840, 2160, 1, false);
}
void BM_Pond2160Parallel(benchmark::State& s) {
  paintFrame(s, 3840, 2160, 1, true);
}

BENCHMARK(BM_Pond720Serial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pond720Parallel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pond2160Serial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pond2160Parallel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
