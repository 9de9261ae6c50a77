// The lake sound's graph rendered offline, as the device's callback would: the committed ambience loop
// through the equaliser with the swell moving, and all six effect players sounding at once. Reports the
// ratio of render time to audio time (wall and thread CPU), and over ten minutes of audio in blocks of the
// device's 1024 frames the worst block against the block's own duration (23.2 ms).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "sound/LakeSound.h"
#include "sound/WaterSounds.h"

namespace {

constexpr int kRate = velm::AudioGraph::kRate;
constexpr int kBlock = 1024;

double wall() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double cpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The seeded lake with no output device, rendered offline; nullptr (and the benchmark skipped) when it
// does not start.
std::unique_ptr<velm::LakeSound> busyLake(benchmark::State& st) {
  velm::LakeSound::Options o;
  o.output = velm::AudioEngine::Output::None;
  o.seed = 7;
  auto lake = std::make_unique<velm::LakeSound>(VELM_LAKE_LOOP, 0.15, o);
  lake->setAllowed(true);
  if (lake->running()) return lake;
  st.SkipWithError("the lake did not start");
  return nullptr;
}

// Keeps every effect player sounding: a fresh plink or gloop wherever the last one has ended.
void keepBusy(velm::LakeSound& lake, std::vector<std::uint64_t>& ids) {
  ids.resize(velm::LakeSound::kEffects, 0);
  for (auto& id : ids)
    if (!lake.graph().sounding(id)) id = (lake.fxIndex() % 5 == 0) ? lake.gloop() : lake.plink(1.2);
}

void BM_RenderOneSecondAllPlayersBusy(benchmark::State& st) {
  auto lake = busyLake(st);
  if (!lake) return;
  std::vector<float> out(2 * kBlock);
  std::vector<std::uint64_t> ids;
  double renderWall = 0, renderCpu = 0, audio = 0;
  int tick = 0;
  for (auto _ : st) {
    for (int at = 0; at < kRate; at += kBlock) {
      st.PauseTiming();
      keepBusy(*lake, ids);
      if (++tick % 2 == 0) lake->setSwell(0.5 + 0.5 * std::sin(tick * 0.05));
      st.ResumeTiming();
      const double w = wall(), c = cpu();
      lake->graph().render(out.data(), kBlock);
      renderWall += wall() - w;
      renderCpu += cpu() - c;
      audio += double(kBlock) / kRate;
      benchmark::DoNotOptimize(out.data());
    }
  }
  st.counters["wall_ratio_pct"] = 100 * renderWall / audio;
  st.counters["cpu_ratio_pct"] = 100 * renderCpu / audio;
}
BENCHMARK(BM_RenderOneSecondAllPlayersBusy)->Unit(benchmark::kMillisecond);

void BM_WorstBlockOfTenMinutes(benchmark::State& st) {
  auto lake = busyLake(st);
  if (!lake) return;
  std::vector<float> out(2 * kBlock);
  std::vector<std::uint64_t> ids;
  const double blockS = double(kBlock) / kRate;
  for (auto _ : st) {
    std::vector<double> walls, cpus;
    const int blocks = static_cast<int>(600 / blockS);
    walls.reserve(static_cast<std::size_t>(blocks));
    cpus.reserve(static_cast<std::size_t>(blocks));
    for (int b = 0; b < blocks; ++b) {
      keepBusy(*lake, ids);
      lake->setSwell(0.5 + 0.5 * std::sin(b * 0.01));
      const double w = wall(), c = cpu();
      lake->graph().render(out.data(), kBlock);
      walls.push_back(wall() - w);
      cpus.push_back(cpu() - c);
      benchmark::DoNotOptimize(out.data());
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    st.counters["worst_wall_pct_of_block"] = 100 * walls.back() / blockS;
    st.counters["worst_cpu_pct_of_block"] = 100 * cpus.back() / blockS;
    st.counters["median_wall_us"] = 1e6 * walls[walls.size() / 2];
    st.counters["p999_wall_us"] = 1e6 * walls[walls.size() * 999 / 1000];
  }
}
BENCHMARK(BM_WorstBlockOfTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
