// The lake sound rendered offline (no device): loading and trimming the loop, the start and stop rule, the
// swell and its equaliser, the sound events and the six effect players; the committed loop itself; and the
// device path's failure and retry under SDL's drivers.
#include "sound/LakeSound.h"
#include "sound/LoopSeam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <thread>

#include "platform/AudioFile.h"
#include "platform/Log.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/ScratchDir.h"

namespace velm {
namespace {

namespace fs = std::filesystem;
constexpr int kRate = 44100;
const char* kLoadFailed = "Velmora: could not load lake-loop.m4a; the lake will be silent.";

class Lake : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshTestDir("velm_lake_");
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A WAV loop of one second holding tones at the given frequencies (whole cycles, so it loops cleanly).
  fs::path tones(const std::vector<double>& hz, double amp = 0.2) {
    std::vector<float> s(kRate);
    for (int i = 0; i < kRate; ++i)
      for (double f : hz) s[i] += static_cast<float>(amp * std::sin(2 * M_PI * f * i / kRate));
    const fs::path p = dir / "tones.wav";
    test::writeWav(p, s, 1, kRate);
    return p;
  }
  std::unique_ptr<LakeSound> make(const fs::path& loop, double volume) {
    LakeSound::Options o;
    o.output = AudioEngine::Output::None;
    o.seed = 99;
    return std::make_unique<LakeSound>(loop.string(), volume, o);
  }
  static std::vector<float> render(LakeSound& s, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    s.graph().render(out.data(), frames);
    return out;
  }

  fs::path dir;
  std::vector<std::string> lines;
  LogSink sink{[this](const std::string& l) { lines.push_back(l); }};
};

TEST_F(Lake, SilenceIsTrimmedFromBothEndsOnChannelZero) {
  // 100 quiet frames, 300 of sound, 50 quiet; channel 1 is loud everywhere and does not count.
  std::vector<float> s;
  for (int i = 0; i < 450; ++i) {
    const bool sound = i >= 100 && i < 400;
    s.push_back(sound ? 0.3f : 0.00009f);
    s.push_back(0.5f);
  }
  test::writeWav(dir / "padded.wav", s, 2, kRate);
  auto lake = make(dir / "padded.wav", 0.5);
  ASSERT_TRUE(lake->loop());
  EXPECT_EQ(lake->loop()->frames(), 300u);
  EXPECT_EQ(lake->loop()->channels, 2);
  EXPECT_FLOAT_EQ(lake->loop()->at(0, 0), 0.3f);

  // All below the threshold: only the last frame is kept, and it still plays.
  test::writeWav(dir / "quiet.wav", std::vector<float>(1000, 0.00005f), 1, kRate);
  lake = make(dir / "quiet.wav", 0.5);
  ASSERT_TRUE(lake->loop());
  EXPECT_EQ(lake->loop()->frames(), 1u);
  lake->setAllowed(true);
  EXPECT_TRUE(lake->running());
  render(*lake, 1000);
  EXPECT_TRUE(lines.empty());

  // Sound from the first frame to the last: kept as read.
  AudioBuffer whole;
  whole.samples = {0.5f, 0.0f, 0.5f};
  EXPECT_EQ(LakeSound::trimmed(whole).frames(), 3u);
}

TEST_F(Lake, AMissingDamagedOrEmptyLoopLeavesTheLakeSilentForGood) {
  test::writeWav(dir / "empty.wav", {}, 2, kRate);
  {
    std::ofstream f(dir / "bad.m4a", std::ios::binary);
    f << "ftypM4A not really an mp4 file at all";
  }
  // The real loop cut off halfway: its index at the end is missing.
  fs::copy_file(VELM_LAKE_LOOP, dir / "half.m4a");
  fs::resize_file(dir / "half.m4a", fs::file_size(VELM_LAKE_LOOP) / 2);
  for (const fs::path& p : {dir / "absent.m4a", dir / "bad.m4a", dir / "empty.wav", dir / "half.m4a"}) {
    lines.clear();
    auto lake = make(p, 0.5);
    ASSERT_EQ(lines.size(), 1u) << p;
    EXPECT_EQ(lines[0], kLoadFailed);
    EXPECT_FALSE(lake->loop());
    lake->setAllowed(true);
    lake->setVolume(0.8);
    EXPECT_FALSE(lake->running());
    EXPECT_EQ(lake->plink(1), 0u);
    EXPECT_EQ(lake->fxIndex(), 0u);
    for (float s : render(*lake, 512)) ASSERT_EQ(s, 0.0f);
  }
}

TEST_F(Lake, TheCommittedLoopIsAQuietSeamlessLakeOfHalfAMinuteToAMinute) {
  EXPECT_LT(fs::file_size(VELM_LAKE_LOOP), 1000000u);
  auto lake = make(VELM_LAKE_LOOP, 0.15);
  ASSERT_TRUE(lake->loop()) << (lines.empty() ? "" : lines[0]);
  const AudioBuffer& b = *lake->loop();
  const std::size_t n = b.frames();
  EXPECT_EQ(b.rate, kRate);
  EXPECT_GE(n, 30u * kRate);
  EXPECT_LE(n, 60u * kRate);
  double sum2 = 0, peak = 0, maxJump = 0, seamJump = 0;
  for (int c = 0; c < b.channels; ++c)
    for (std::size_t i = 0; i < n; ++i) {
      const double v = b.at(i, c), j = std::abs(b.at((i + 1) % n, c) - v);
      sum2 += v * v;
      peak = std::max(peak, std::abs(v));
      (i + 1 == n ? seamJump : maxJump) = std::max(i + 1 == n ? seamJump : maxJump, j);
    }
  const double rmsDb = 10 * std::log10(sum2 / double(n * static_cast<std::size_t>(b.channels)));
  EXPECT_GT(rmsDb, -40);
  EXPECT_LT(rmsDb, -15);
  EXPECT_LT(peak, 0.9);
  // The step from the last frame to the first is an ordinary step of the sound.
  EXPECT_LE(seamJump, maxJump);
  // No click: the high-frequency energy (second difference) across the seam is that of any other moment.
  EXPECT_LT(loopSeamHighFrequencyRatio(b), 2);
}

TEST_F(Lake, VolumeZeroStopsEverythingAndAPositiveVolumeRestartsTheLoopFromItsStart) {
  const fs::path p = tones({441});
  auto lake = make(p, 0);
  lake->setAllowed(true);
  EXPECT_FALSE(lake->running());  // volume 0 at start-up: never started
  for (float s : render(*lake, 512)) ASSERT_EQ(s, 0.0f);
  lake->setVolume(0.5);
  ASSERT_TRUE(lake->running());
  const auto first = render(*lake, 4096);
  render(*lake, 10000);
  lake->setVolume(0);
  EXPECT_FALSE(lake->running());
  EXPECT_FALSE(lake->graph().playing(0));
  lake->setVolume(0.5);
  ASSERT_TRUE(lake->running());
  EXPECT_EQ(render(*lake, 4096), first);
  double peak = 0;
  for (float s : first) peak = std::max(peak, double(std::abs(s)));
  EXPECT_NEAR(peak, 0.5 * 0.2, 0.005);  // a tone of 0.2 at volume 0.5

  lake->setAllowed(false);
  EXPECT_FALSE(lake->running());
  EXPECT_TRUE(lines.empty());
}

TEST_F(Lake, SwellEasesTowardsTheSunfishAndColoursTheAmbience) {
  auto lake = make(tones({60, 1000, 4000}), 0.5);
  lake->setAllowed(true);
  VelmSim sim;
  lake->follow(&sim);
  sim.fish.body = true;
  sim.fish.x = sim.W / 2;
  sim.fish.s = 1;
  for (int i = 0; i < 10; ++i) lake->swellTick();
  EXPECT_NEAR(lake->swell(), 1 - std::exp(-1.25), 1e-9);  // ≈ 0.71
  sim.fish.body = false;
  const double top = lake->swell();
  for (int i = 0; i < 24; ++i) lake->swellTick();
  EXPECT_NEAR(lake->swell(), top * std::exp(-1.0), 1e-9);  // 1.2 s of the falling time constant

  // Off to the side by 0.55 × scale + W/2 the target is 0; halfway there it is 0.5^0.7.
  sim.fish.body = true;
  sim.fish.x = sim.W / 2 + 0.55 * sim.fish.s + sim.W / 2;
  lake->setSwell(0);
  lake->swellTick();
  EXPECT_NEAR(lake->swell(), 0, 1e-9);
  lake->setSwell(0);
  sim.fish.x = sim.W / 2 - (0.55 * sim.fish.s + sim.W / 2) / 2;
  lake->swellTick();
  EXPECT_NEAR(lake->swell(), std::pow(0.5, 0.7) * (1 - std::exp(-0.05 / 0.4)), 1e-9);
  // Water sounds off: the swell drops to 0 at once and its target stays 0.
  lake->setWaterFx(false);
  EXPECT_EQ(lake->swell(), 0);
  sim.fish.x = sim.W / 2;
  lake->swellTick();
  EXPECT_EQ(lake->swell(), 0);
  lake->setWaterFx(true);
  // A world with nonsense in it makes no nonsense swell.
  sim.fish.x = std::numeric_limits<double>::quiet_NaN();
  lake->swellTick();
  EXPECT_EQ(lake->swell(), 0);

  // The ambience at swell 0 and 1, tone by tone, against the loop's own level (volume 0.5).
  struct Row {
    double swell, hz, wantDb, tol;
  };
  const Row rows[] = {
      {0, 60, 0, 0.1},
      {0, 1000, 0, 0.1},
      {0, 4000, 0, 0.1},
      // 1.4 × the volume (+2.9 dB) on top of the +7 dB shelf, the 450 Hz low-pass and 12 dB an octave.
      {1, 60, 9.9, 0.4},
      {1, 1000, -11.1, 0.6},
      {1, 4000, -35.5, 1.5},
  };
  for (const Row& r : rows) {
    lake->setSwell(r.swell);
    const auto out = render(*lake, kRate);
    const double got = test::dB(test::toneLevel(out, 2, 1, kRate / 2, kRate / 2, r.hz, kRate) / (0.2 * 0.5));
    EXPECT_NEAR(got, r.wantDb, r.tol) << "swell " << r.swell << ", " << r.hz << " Hz";
  }
  lake->follow(nullptr);
  EXPECT_FALSE(sim.onSound);
}

TEST_F(Lake, TicksComeEveryFiftyMillisecondsOnPumpWithoutCatchingUp) {
  auto lake = make(tones({440}), 0.5);
  lake->setAllowed(true);
  VelmSim sim;
  sim.fish.body = true;
  sim.fish.x = sim.W / 2;
  lake->follow(&sim);
  lake->pump(100.0);
  EXPECT_EQ(lake->swell(), 0);
  EXPECT_NEAR(lake->nextTick(), 100.05, 1e-9);
  lake->pump(100.04);
  EXPECT_EQ(lake->swell(), 0);
  lake->pump(100.05);
  const double one = lake->swell();
  EXPECT_NEAR(one, 1 - std::exp(-0.05 / 0.4), 1e-9);
  lake->pump(103.0);  // late: one tick, not sixty
  EXPECT_NEAR(lake->swell(), 1 - std::pow(std::exp(-0.05 / 0.4), 2), 1e-9);
  EXPECT_NEAR(lake->nextTick(), 103.05, 1e-9);
}

TEST_F(Lake, EventsPlayOnTheMainThreadOnlyWhileRunningWithWaterSoundsAndAreNeverQueued) {
  auto lake = make(tones({440}), 0);
  lake->setAllowed(true);
  VelmSim sim;
  lake->follow(&sim);
  ASSERT_TRUE(sim.onSound);
  sim.onSound("plink", 1);
  lake->pump(0);
  EXPECT_EQ(lake->fxIndex(), 0u);  // not running: dropped
  lake->setVolume(0.4);
  lake->pump(0.01);
  EXPECT_EQ(lake->fxIndex(), 0u);  // and not kept for later
  sim.onSound("plink", 0.7);
  std::thread other([&] { sim.onSound("gloop", 1); });
  other.join();
  EXPECT_EQ(lake->fxIndex(), 0u);  // posted, not yet played
  lake->pump(0.02);
  EXPECT_EQ(lake->fxIndex(), 2u);
  lake->setWaterFx(false);
  sim.onSound("plink", 1);
  lake->pump(0.03);
  EXPECT_EQ(lake->fxIndex(), 2u);
  EXPECT_EQ(lake->gloop(), 0u);
  lake->setWaterFx(true);
  // The gloop is heard: the effect players add to the ambience.
  const auto withFx = render(*lake, 8192);
  double e = 0;
  for (float s : withFx) e += s * s;
  EXPECT_GT(e, 0);

  // The hook holds the sound weakly: called after the sound is gone, it does nothing.
  lake.reset();
  ASSERT_TRUE(sim.onSound);
  sim.onSound("plink", 1);
}

TEST_F(Lake, SixEffectPlayersInTurnTheSeventhSoundCutsOffTheFirst) {
  auto lake = make(tones({440}), 0.3);
  lake->setAllowed(true);
  std::vector<std::uint64_t> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(lake->plink(1));
  render(*lake, 256);
  for (auto id : ids) EXPECT_TRUE(lake->graph().sounding(id));
  ids.push_back(lake->gloop());
  render(*lake, 256);
  EXPECT_FALSE(lake->graph().sounding(ids[0]));
  for (int i = 1; i < 7; ++i) EXPECT_TRUE(lake->graph().sounding(ids[i])) << i;
  EXPECT_EQ(lake->fxIndex(), 7u);
  // A drop of non-finite size plays like the smallest one, with finite samples.
  ids.push_back(lake->plink(std::numeric_limits<double>::quiet_NaN()));
  for (float s : render(*lake, 26460)) ASSERT_TRUE(std::isfinite(s));
}

// Every volume change retries the engine, but its failure is said once until a start succeeds (a slider
// drag gives dozens of retries); after a start, the next failure is said again.
TEST_F(Lake, AnEngineThatWillNotStartIsSaidOnceAndRetriedOnEachVolumeChange) {
  const std::string failed = "Velmora: the audio engine could not start: ";
  const fs::path p = tones({440});
  std::optional<test::EnvGuard> driver;
  driver.emplace("SDL_AUDIODRIVER", "no-such-driver");
  auto lake = std::make_unique<LakeSound>(p.string(), 0.3);
  lake->setAllowed(true);
  EXPECT_FALSE(lake->running());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(failed, 0), 0u) << lines[0];
  EXPECT_GT(lines[0].size(), failed.size());
  EXPECT_EQ(lake->plink(1), 0u);
  for (int i = 1; i <= 20; ++i) lake->setVolume(0.3 + i * 0.01);  // a drag of the slider
  EXPECT_FALSE(lake->running());
  EXPECT_EQ(lines.size(), 1u);

  driver.reset();  // the first guard puts the old value back before the second is made
  driver.emplace("SDL_AUDIODRIVER", "dummy");
  lake->setVolume(0.4);
  EXPECT_TRUE(lake->running());
  EXPECT_NE(lake->plink(1), 0u);
  lake->pump(0);
  EXPECT_EQ(lines.size(), 1u);

  // Stopped at volume 0; the device fails again on the way back up: said once more, then quiet again.
  lake->setVolume(0);
  driver.reset();
  driver.emplace("SDL_AUDIODRIVER", "no-such-driver");
  for (int i = 1; i <= 5; ++i) lake->setVolume(i * 0.1);
  EXPECT_FALSE(lake->running());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind(failed, 0), 0u) << lines[1];
  lake.reset();
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace velm
