// Cost of seeding a pond and of the neighbour searches. Search cost must follow the organisms near the
// searcher, not the population: compare density 1 with 0.25 on the same pond (both the nearby count and
// the population change fourfold) and a large pond with a small one at the same density (the population
// grows ninefold, the nearby count stays).
#include <benchmark/benchmark.h>

#include <memory>

#include "model/Random.h"
#include "sim/VelmSim.h"

namespace {

using velm::VelmSim;

void BM_Reset(benchmark::State& state) {
  velm::rngSeed = 7;
  VelmSim w;
  w.W = static_cast<double>(state.range(0));
  w.H = static_cast<double>(state.range(1));
  w.density = static_cast<double>(state.range(2)) / 100;
  for (auto _ : state) {
    w.reset();
    benchmark::DoNotOptimize(w.ents.data());
  }
  state.counters["organisms"] = static_cast<double>(w.ents.size());
  velm::rngSeed = 0;
}
BENCHMARK(BM_Reset)->Args({1280, 720, 50})->Args({1280, 720, 100})->Unit(benchmark::kMillisecond);

// A seeded pond with its live grid, as the step builds them.
struct Pond {
  std::unique_ptr<VelmSim> w = std::make_unique<VelmSim>();
  VelmSim::List live;
  velm::Grid grid;
  Pond(double W, double H, double density) {
    velm::rngSeed = 11;
    w->W = W;
    w->H = H;
    w->density = density;
    w->reset();
    velm::rngSeed = 0;
    for (const auto& o : w->ents)
      if (o->st == velm::LifeState::live) live.push_back(o);
    w->grid(live, grid);
  }
};

// One flee search and one hunt search per organism, walking the live list round-robin.
void BM_Searches(benchmark::State& state) {
  Pond p(static_cast<double>(state.range(0)), static_cast<double>(state.range(1)),
         static_cast<double>(state.range(2)) / 100);
  std::size_t i = 0;
  for (auto _ : state) {
    const velm::Obj& o = *p.live[i];
    benchmark::DoNotOptimize(p.w->fleeSearch(o, p.grid));
    benchmark::DoNotOptimize(p.w->huntSearch(o, p.grid));
    if (++i == p.live.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
  state.counters["organisms"] = static_cast<double>(p.live.size());
}
BENCHMARK(BM_Searches)->Args({3840, 2160, 100})->Args({3840, 2160, 25})->Args({1280, 720, 100});

void BM_GridBuild(benchmark::State& state) {
  Pond p(static_cast<double>(state.range(0)), static_cast<double>(state.range(1)),
         static_cast<double>(state.range(2)) / 100);
  for (auto _ : state) {
    p.w->grid(p.live, p.grid);
    benchmark::DoNotOptimize(p.grid.size());
  }
  state.counters["organisms"] = static_cast<double>(p.live.size());
}
BENCHMARK(BM_GridBuild)->Args({3840, 2160, 100})->Args({3840, 2160, 25});

}  // namespace
