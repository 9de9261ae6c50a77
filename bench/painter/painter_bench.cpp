// paintFrame of warmed, seeded ponds as the window makes them, serial against parallel, side by side in
// one run. A 1280 x 720 window at the default size shows a 640 x 360 world at 2 pixels per unit; the
// smallest size setting on a 1920 x 1080 window shows the largest world (1125 x 633 at 1.71 pixels per
// unit). The renderer's tessellation factor at full resolution is 0.75.
//
// Counters: vertices per frame, process CPU milliseconds per frame (all painting threads), the painters
// used. BM_SpeciesTable prints the vertices of one organism of every species posed at 2 pixels per unit,
// plain and halfway through division.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "model/Random.h"
#include "model/SpeciesOrder.h"
#include "painter/Painter.h"
#include "painter/ParallelPainter.h"
#include "sim/VelmSim.h"

namespace {

constexpr double kTess = 0.75;

double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// A pond stepped for 20 seconds, made once per size and density and shared by the serial and the
// parallel benchmark, so both paint the same organisms.
velm::VelmSim& pond(double w, double h, double density) {
  static std::map<std::tuple<double, double, double>, std::unique_ptr<velm::VelmSim>> ponds;
  auto& sim = ponds[{w, h, density}];
  if (!sim) {
    velm::rngSeed = 2024;
    sim = std::make_unique<velm::VelmSim>();
    sim->density = density;
    sim->resize(w, h);
    for (int i = 0; i < 600; ++i) sim->update(1.0 / 30);
    velm::rngSeed = 0;
  }
  return *sim;
}

double gNow = 0;
double slowClock() {  // every reading a second later: the meter sees a full load and stays parallel
  return gNow += 1;
}

void paintFrame(benchmark::State& state, double w, double h, double density, double ppu, bool parallel) {
  velm::VelmSim& sim = pond(w, h, density);
  velm::ParallelPainter::resetMeter();
  velm::ParallelPainter::setClock(parallel ? slowClock : nullptr);
  velm::ParallelPainter pp(parallel ? velm::ParallelPainter::defaultThreads() : 1);
  pp.setTessScale(kTess);
  for (int i = 0; i < 8; ++i) pp.paintFrame(sim, ppu);
  if (parallel && !velm::ParallelPainter::split()) state.SkipWithError("parallel painting did not switch on");
  const double c0 = cpuSeconds();
  std::int64_t frames = 0;
  for (auto _ : state) {
    pp.paintFrame(sim, ppu);
    benchmark::ClobberMemory();
    ++frames;
  }
  const double c1 = cpuSeconds();
  std::int64_t total = 0;
  for (int L = 0; L < velm::NL; ++L) total += pp.count(L);
  state.counters["kverts"] = static_cast<double>(total) / 1000;
  state.counters["cpu_ms"] = frames > 0 ? (c1 - c0) * 1000 / static_cast<double>(frames) : 0;
  state.counters["painters"] = pp.runsUsed();
  state.counters["organisms"] = static_cast<double>(sim.ents.size());
  velm::ParallelPainter::setClock(nullptr);
  velm::ParallelPainter::resetMeter();
}

void BM_Window720Serial(benchmark::State& s) {
  paintFrame(s, 640, 360, s.range(0) / 10.0, 2, false);
}
void BM_Window720Parallel(benchmark::State& s) {
  paintFrame(s, 640, 360, s.range(0) / 10.0, 2, true);
}
void BM_LargestWorldSerial(benchmark::State& s) {
  paintFrame(s, 1125, 633, 1, 1920.0 / 1125, false);
}
void BM_LargestWorldParallel(benchmark::State& s) {
  paintFrame(s, 1125, 633, 1, 1920.0 / 1125, true);
}

BENCHMARK(BM_Window720Serial)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Window720Parallel)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargestWorldSerial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargestWorldParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

// Vertices of one organism of each species at the focal depth, 2 pixels per unit, averaged over eight
// seeded individuals; "divide" is the division picture halfway through (free species only).
void BM_SpeciesTable(benchmark::State& state) {
  velm::rngSeed = 99;
  velm::VelmSim sim;
  sim.density = 0.5;
  sim.resize(640, 360);
  velm::Painter p;
  // What each species adds up to in the warmed window pond at density 1.
  std::array<double, velm::SPECIES_COUNT> inPond{};
  std::array<int, velm::SPECIES_COUNT> seen{};
  {
    velm::VelmSim& dense = pond(640, 360, 1);
    velm::ParallelPainter pp(1);
    pp.setTessScale(kTess);
    pp.paintFrame(dense, 2);
    for (std::size_t k = 0; k < pp.segmentCount(); ++k)
      for (const velm::PaintCost& c : pp.segment(k).lastCosts) {
        inPond[static_cast<std::size_t>(c.idx)] += static_cast<double>(c.n);
        ++seen[static_cast<std::size_t>(c.idx)];
      }
  }
  std::int64_t total = 0;
  for (auto _ : state) {
    std::printf("%-14s %8s %8s %6s %8s\n", "species", "plain", "divide", "count", "in pond");
    for (std::string_view key : velm::SPECIES_ORDER) {
      double plain = 0, div = 0;
      for (int k = 0; k < 8; ++k) {
        velm::VelmSim::Ptr o = sim.mk(key, 320, 180);
        o->z = sim.foc;
        o->t = 10;
        o->bt = 1;
        for (int mode = 0; mode < 2; ++mode) {
          if (mode == 1) {
            if (o->d && o->d->anch) break;
            o->sdur = 1.4;
            o->split = 0.7;
          }
          p.ctx.resetFrame();
          p.ctx.pixelsPerUnit = 2;
          p.ctx.tessScale = kTess;
          p.foc = sim.foc;
          p.paintOne(*o);
          (mode == 0 ? plain : div) += static_cast<double>(p.ctx.vertexTotal()) / 8;
        }
      }
      total += static_cast<std::int64_t>(plain);
      const std::size_t i = static_cast<std::size_t>(velm::speciesIndex(key));
      std::printf("%-14.*s %8.0f %8.0f %6d %8.0f\n", static_cast<int>(key.size()), key.data(), plain, div,
                  seen[i], inPond[i]);
    }
  }
  state.counters["total_plain"] = static_cast<double>(total);
  velm::rngSeed = 0;
}
BENCHMARK(BM_SpeciesTable)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
