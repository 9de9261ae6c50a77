// Cost of the surroundings' share of a step (tadpoles, sunfish, shadows, water with its effects, scenery,
// snow) on a 1280 x 720 pond at density 0.5 and a 3840 x 2160 pond at density 1, seeded. "Quiet" is the
// pond with its own current and eddy only; "busy" has the sunfish passing, a tadpole school, a slosh,
// the effect bubble and a shadow pass all at once. Each run reports the median per step (counter
// "median_ms") and, for the pair, both medians side by side with the ratio of the particle counts the
// water carries (cost should follow them about linearly).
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

std::unique_ptr<velm::VelmSim> pond(double w, double h, double density, bool busy) {
  velm::rngSeed = 777;
  auto sim = std::make_unique<velm::VelmSim>();
  sim->density = density;
  sim->resize(w, h);
  if (busy) {
    sim->fishStart("middle");
    sim->tadStart();
    sim->sloshStart();
    sim->bubbleStart();
    sim->shadowStart("chaoborus");
  }
  sim->water.ed.push_back({w / 2, h / 2, 140, 4 * velm::PI * 140 * 15, 6, 15});
  for (int i = 0; i < 30; ++i) sim->update(kDt);  // the fish's wake builds up
  return sim;
}

// One step of the surroundings only, in the step's order.
double surroundMs(velm::VelmSim& w) {
  const auto t0 = std::chrono::steady_clock::now();
  w.tt += kDt;
  w.tadUpdate(kDt);
  w.fishUpdate(kDt);
  w.shadowUpdate(kDt);
  w.waterUpdate(kDt);
  w.sceneryPhase(kDt);
  w.snowUpdate(kDt);
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double carried(const velm::VelmSim& w) {
  return static_cast<double>(w.ents.size() + w.deb.size() + w.specks.size() + w.snow.size() + w.env.size());
}

void run(benchmark::State& state, double w, double h, double density, bool busy) {
  auto sim = pond(w, h, density, busy);
  std::vector<double> ms;
  for (auto _ : state) ms.push_back(surroundMs(*sim));
  state.counters["median_ms"] = velm::bench::median(ms);
  state.counters["carried"] = carried(*sim);
  velm::rngSeed = 0;
}

void BM_Quiet720(benchmark::State& s) {
  run(s, 1280, 720, 0.5, false);
}
void BM_Quiet2160(benchmark::State& s) {
  run(s, 3840, 2160, 1, false);
}
void BM_Busy720(benchmark::State& s) {
  run(s, 1280, 720, 0.5, true);
}
void BM_Busy2160(benchmark::State& s) {
  run(s, 3840, 2160, 1, true);
}

void pair(benchmark::State& state, bool busy) {
  auto small = pond(1280, 720, 0.5, busy);
  auto large = pond(3840, 2160, 1, busy);
  std::vector<double> a, b;
  for (auto _ : state) {
    a.push_back(surroundMs(*small));
    b.push_back(surroundMs(*large));
  }
  const double ma = velm::bench::median(a), mb = velm::bench::median(b);
  state.counters["median720_ms"] = ma;
  state.counters["median2160_ms"] = mb;
  state.counters["time_ratio"] = ma > 0 ? mb / ma : 0;
  state.counters["carried_ratio"] = carried(*large) / carried(*small);
  velm::rngSeed = 0;
}

void BM_QuietPair(benchmark::State& s) {
  pair(s, false);
}
void BM_BusyPair(benchmark::State& s) {
  pair(s, true);
}

BENCHMARK(BM_Quiet720)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quiet2160)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Busy720)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Busy2160)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuietPair)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyPair)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
