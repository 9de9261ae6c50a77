// Cost of one per-frame step, update(1/30), on seeded ponds with the schedules the renderer sets (the
// sunfish, tadpole visits, water effects and shadow passes all on). Each pond is warmed up for 20
// simulated seconds; then a few hundred steps are timed one by one and the medians of the wall time and
// of the thread's CPU time are reported ("median_ms", "cpu_ms"). The machine may be shared: the CPU time
// is the steadier figure, and ratios should be read within one run.
//
// BM_UpdatePair steps a 1280 x 720 and a 3840 x 2160 pond in turn in the same run, the large one at
// density 1 and the small one at the density given as the argument (in percent), and reports both
// medians, the ratio of the populations and "org_cost_ratio": the CPU time per organism on the large
// pond over the same on the small one (1 when the cost grows linearly with the population), and
// "quiet2160_ms", the lowest median CPU time of the large pond's steps over blocks of 50 in a row: what
// a step costs while the shared machine leaves it alone for a quarter of a second.
#include <benchmark/benchmark.h>

#include <time.h>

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

double cpuNowMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The timings of the steps of one pond.
struct Steps {
  std::vector<double> wall, cpu;
  double organisms = 0;  // summed over the steps
  void step(velm::VelmSim& sim) {
    const double c0 = cpuNowMs();
    const auto t0 = std::chrono::steady_clock::now();
    sim.update(kDt);
    const auto t1 = std::chrono::steady_clock::now();
    cpu.push_back(cpuNowMs() - c0);
    wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    organisms += static_cast<double>(sim.ents.size());
  }
  double meanOrganisms() const { return wall.empty() ? 0 : organisms / static_cast<double>(wall.size()); }
};

void update(benchmark::State& state, double w, double h, double density) {
  auto sim = pond(w, h, density);
  Steps s;
  for (auto _ : state) s.step(*sim);
  state.counters["median_ms"] = velm::bench::median(s.wall);
  state.counters["p95_ms"] = velm::bench::quantile(s.wall, 0.95);
  state.counters["cpu_ms"] = velm::bench::median(s.cpu);
  state.counters["organisms"] = s.meanOrganisms();
  velm::rngSeed = 0;
}

void BM_Update720(benchmark::State& s) {
  update(s, 1280, 720, 0.5);
}
void BM_Update2160(benchmark::State& s) {
  update(s, 3840, 2160, 1);
}

void BM_UpdatePair(benchmark::State& state) {
  auto small = pond(1280, 720, static_cast<double>(state.range(0)) / 100);
  auto large = pond(3840, 2160, 1);
  Steps a, b;
  for (auto _ : state) {
    a.step(*small);
    b.step(*large);
  }
  const double ca = velm::bench::median(a.cpu), cb = velm::bench::median(b.cpu);
  const double na = a.meanOrganisms(), nb = b.meanOrganisms();
  state.counters["median720_ms"] = velm::bench::median(a.wall);
  state.counters["median2160_ms"] = velm::bench::median(b.wall);
  state.counters["p95_720_ms"] = velm::bench::quantile(a.wall, 0.95);
  state.counters["p95_2160_ms"] = velm::bench::quantile(b.wall, 0.95);
  state.counters["cpu720_ms"] = ca;
  state.counters["cpu2160_ms"] = cb;
  state.counters["quiet2160_ms"] = velm::bench::quietMedian(b.cpu, 50);
  state.counters["population_ratio"] = na > 0 ? nb / na : 0;
  state.counters["org_cost_ratio"] = ca > 0 && nb > 0 ? (cb / nb) / (ca / na) : 0;
  velm::rngSeed = 0;
}

BENCHMARK(BM_Update720)->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Update2160)->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdatePair)->Arg(100)->Arg(50)->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);

}  // namespace
