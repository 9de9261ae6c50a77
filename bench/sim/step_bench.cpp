// Cost of one per-frame step, update(1/30), on a 1280 x 720 pond at density 0.5 and a 3840 x 2160 pond at
// density 1, seeded, with the schedules the renderer sets. Each pond is warmed up for 20 simulated
// seconds; then a few hundred steps are timed one by one and the median is reported (counter
// "median_ms"). BM_UpdatePair steps both ponds in turn in the same run and reports both medians, their
// ratio and the ratio of the populations, so that the growth of the cost with the population can be
// read off directly (about linear: the two ratios are close).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/Median.h"
#include "model/Random.h"
#include "sim/VelmSim.h"

namespace {

constexpr double kDt = 1.0 / 30;
constexpr int kWarmSteps = 600;
constexpr int kTimedSteps = 300;

std::unique_ptr<velm::VelmSim> pond(double w, double h, double density) {
  velm::rngSeed = 4242;
  auto sim = std::make_unique<velm::VelmSim>();
  sim->density = density;
  sim->fishEvery = 300;
  sim->fish.next = 150;
  sim->tadEvery = 240;
  sim->tad.next = 120;
  sim->efxAuto = true;
  sim->efxNext = 100;
  sim->shadowsAuto = true;
  sim->shd.next = 100;
  sim->resize(w, h);
  for (int i = 0; i < kWarmSteps; ++i) sim->update(kDt);
  return sim;
}

double stepMs(velm::VelmSim& sim) {
  const auto t0 = std::chrono::steady_clock::now();
  sim.update(kDt);
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void update(benchmark::State& state, double w, double h, double density) {
  auto sim = pond(w, h, density);
  std::vector<double> ms;
  ms.reserve(kTimedSteps);
  for (auto _ : state) ms.push_back(stepMs(*sim));
  state.counters["median_ms"] = velm::bench::median(ms);
  state.counters["organisms"] = static_cast<double>(sim->ents.size());
  velm::rngSeed = 0;
}

void BM_Update720(benchmark::State& s) {
  update(s, 1280, 720, 0.5);
}
void BM_Update2160(benchmark::State& s) {
  update(s, 3840, 2160, 1);
}

void BM_UpdatePair(benchmark::State& state) {
  auto small = pond(1280, 720, 0.5);
  auto large = pond(3840, 2160, 1);
  std::vector<double> a, b;
  double na = 0, nb = 0;
  for (auto _ : state) {
    a.push_back(stepMs(*small));
    b.push_back(stepMs(*large));
    na += static_cast<double>(small->ents.size());
    nb += static_cast<double>(large->ents.size());
  }
  const double ma = velm::bench::median(a), mb = velm::bench::median(b);
  state.counters["median720_ms"] = ma;
  state.counters["median2160_ms"] = mb;
  state.counters["time_ratio"] = ma > 0 ? mb / ma : 0;
  state.counters["population_ratio"] = na > 0 ? nb / na : 0;
  velm::rngSeed = 0;
}

BENCHMARK(BM_Update720)->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Update2160)->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdatePair)->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);

}  // namespace
