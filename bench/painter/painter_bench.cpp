// paintFrame of seeded ponds as a window makes them (a 1280 x 720 window at the default size is a
// 640 x 360 world painted at 2 pixels per unit, one pixel per point), lived in for 20 simulated seconds
// first so every organism has faded in; serial against parallel, side by side in one run, with the
// renderer's tessellation factor at full resolution (0.75). Counters: vertices per frame, CPU
// milliseconds per frame over all threads, the median and 95th percentile of the frames (ms), the painters
// used, the organisms and the world's width.
//
// BM_SpeciesTable prints the vertices of one organism of every species posed at 2 pixels per unit,
// plain and halfway through division, and what the species adds up to in the dense window pond.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/Clock.h"
#include "bench/Median.h"
#include "model/Random.h"
#include "model/SpeciesOrder.h"
#include "painter/Painter.h"
#include "painter/ParallelPainter.h"
#include "settings/VelmSettings.h"
#include "sim/VelmSim.h"

namespace {

using velm::bench::cpuSeconds;

constexpr double kTess = 0.75;

// The pond of a window of w x h points at the size setting and density, stepped for 20 seconds; its
// zoom in `ppu`. Made once per set of arguments and shared by the serial and the parallel benchmark, so
// both paint the same organisms.
velm::VelmSim& pond(double w, double h, double size, double density, double& ppu) {
  static std::map<std::tuple<double, double, double, double>, std::unique_ptr<velm::VelmSim>> ponds;
  ppu = velm::VelmSettings::fitZoom(size, w, h);
  auto& sim = ponds[{w, h, size, density}];
  if (!sim) {
    velm::rngSeed = 2024;
    sim = std::make_unique<velm::VelmSim>();
    sim->density = density;
    sim->resize(w / ppu, h / ppu);
    for (int i = 0; i < 600; ++i) sim->update(1.0 / 30);
    velm::rngSeed = 0;
  }
  return *sim;
}

double gNow = 0;
double slowClock() {  // every reading a second later: the meter sees a full load and stays parallel
  return gNow += 1;
}

// Args: window width and height in points, size setting x 100, density x 10, parallel (0 or 1).
void BM_PaintFrame(benchmark::State& state) {
  const bool parallel = state.range(4) != 0;
  double ppu = 1;
  velm::VelmSim& sim =
      pond(static_cast<double>(state.range(0)), static_cast<double>(state.range(1)),
           static_cast<double>(state.range(2)) / 100, static_cast<double>(state.range(3)) / 10, ppu);
  velm::ParallelPainter::resetMeter();
  velm::ParallelPainter::setClock(parallel ? slowClock : nullptr);
  velm::ParallelPainter pp(parallel ? velm::ParallelPainter::defaultThreads() : 1);
  pp.setTessScale(kTess);
  for (int i = 0; i < 8; ++i) pp.paintFrame(sim, ppu);
  if (parallel && !velm::ParallelPainter::split()) state.SkipWithError("parallel painting did not switch on");
  std::vector<double> wall;
  wall.reserve(4096);
  const double c0 = cpuSeconds();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    pp.paintFrame(sim, ppu);
    benchmark::ClobberMemory();
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["cpu_ms"] = (cpuSeconds() - c0) * 1000 / static_cast<double>(state.iterations());
  state.counters["median_ms"] = velm::bench::median(wall);
  state.counters["p95_ms"] = velm::bench::quantile(wall, 0.95);
  std::int64_t total = 0;
  for (int L = 0; L < velm::NL; ++L) total += pp.count(L);
  state.counters["kverts"] = static_cast<double>(total) / 1000;
  state.counters["painters"] = pp.runsUsed();
  state.counters["organisms"] = static_cast<double>(sim.ents.size());
  state.counters["worldW"] = sim.W;
  velm::ParallelPainter::setClock(nullptr);
  velm::ParallelPainter::resetMeter();
}

// A 1280 x 720 window at the default size at densities 0.5 and 1, and the largest world the size
// setting allows (size 1.5 on a window above 1.6 million points) at density 1.
BENCHMARK(BM_PaintFrame)
    ->ArgNames({"w", "h", "size", "density", "parallel"})
    ->Args({1280, 720, 200, 5, 0})
    ->Args({1280, 720, 200, 5, 1})
    ->Args({1280, 720, 200, 10, 0})
    ->Args({1280, 720, 200, 10, 1})
    ->Args({3840, 2160, 150, 10, 0})
    ->Args({3840, 2160, 150, 10, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The back and the front pass alone (one painter each) on the largest world: the part of a frame that
// the organism painters do not share.
void BM_Passes(benchmark::State& state) {
  double ppu = 1;
  velm::VelmSim& sim = pond(3840, 2160, 1.5, 1, ppu);
  velm::Painter p;
  const bool front = state.range(0) != 0;
  for (auto _ : state) {
    p.ctx.resetFrame();
    p.ctx.pixelsPerUnit = ppu;
    p.ctx.tessScale = kTess;
    p.foc = sim.foc;
    if (front) {
      p.paintFront(sim);
    } else {
      p.paintBack(sim);
    }
    benchmark::ClobberMemory();
  }
  state.counters["kverts"] = static_cast<double>(p.ctx.vertexTotal()) / 1000;
}
BENCHMARK(BM_Passes)->ArgName("front")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    double ppu = 2;
    velm::VelmSim& dense = pond(1280, 720, 2, 1, ppu);
    velm::ParallelPainter pp(1);
    pp.setTessScale(kTess);
    pp.paintFrame(dense, ppu);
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
