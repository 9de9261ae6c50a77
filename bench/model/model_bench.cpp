// Cost of the random source and the hot shape helpers, seeded against unseeded draws side by side.
#include <benchmark/benchmark.h>

#include "model/BodyShape.h"
#include "model/Random.h"
#include "model/Species.h"

namespace {

void BM_DrawSeeded(benchmark::State& state) {
  velm::rngSeed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(velm::R());
  velm::rngSeed = 0;
}
BENCHMARK(BM_DrawSeeded);

void BM_DrawUnseeded(benchmark::State& state) {
  velm::rngSeed = 0;
  for (auto _ : state) benchmark::DoNotOptimize(velm::R());
}
BENCHMARK(BM_DrawUnseeded);

void BM_AmoebaPods(benchmark::State& state) {
  velm::Obj o;
  o.d = velm::configuredSpecies()[42];
  o.seed = 3.3;
  o.r = 30;
  for (auto _ : state) {
    o.ph += 0.01;
    benchmark::DoNotOptimize(velm::amoebaPods(o));
  }
}
BENCHMARK(BM_AmoebaPods);

}  // namespace
