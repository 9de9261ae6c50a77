// The device path under SDL's dummy driver (the callback really runs), a driver that cannot open, and the
// file reader on WAV files made here: resampling, channel counts and damaged or missing files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/AudioEngine.h"
#include "platform/AudioFile.h"
#include "platform/AudioGraph.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/EnvGuard.h"

namespace velm {
namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  const fs::path d = fs::temp_directory_path() / ("velm_audio_" + std::to_string(getpid()));
  fs::create_directories(d);
  return d / name;
}

TEST(AudioEngine, TheDummyDeviceRendersTheGraphAndStoppingResetsIt) {
  test::EnvGuard driver("SDL_AUDIODRIVER", "dummy");
  AudioGraph g(1);
  AudioEngine e(g);
  std::string error;
  ASSERT_TRUE(e.start(error)) << error;
  auto b = std::make_shared<AudioBuffer>();
  b->samples.assign(1000, 0.1f);
  g.schedule(0, b, true);
  g.play(0);
  const auto t0 = std::chrono::steady_clock::now();
  while (e.framesRendered() < 4096 && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(5))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(e.framesRendered(), 4096u);
  EXPECT_FALSE(e.lost());
  e.stop();
  EXPECT_FALSE(e.running());
  EXPECT_FALSE(g.playing(0));
  g.collect();
  EXPECT_EQ(b.use_count(), 1);
  // Starts again after a stop.
  ASSERT_TRUE(e.start(error)) << error;
  e.stop();
}

TEST(AudioEngine, ADriverThatCannotOpenIsAnErrorWithItsReason) {
  test::EnvGuard driver("SDL_AUDIODRIVER", "no-such-driver");
  AudioGraph g(1);
  AudioEngine e(g);
  std::string error;
  EXPECT_FALSE(e.start(error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(e.running());
  EXPECT_FALSE(e.lost());
}

TEST(AudioFile, ReadsItsOwnChannelsAndResamplesOnceToTheRateAskedFor) {
  // One second of a 1 kHz tone, stereo at 22,050 Hz, the right side at half level.
  const int rate = 22050;
  std::vector<float> s(2 * rate);
  for (int i = 0; i < rate; ++i) {
    s[2 * i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 1000 * i / rate));
    s[2 * i + 1] = 0.5f * s[2 * i];
  }
  const fs::path p = scratch("tone22k.wav");
  test::writeWav(p, s, 2, rate);
  std::string error;
  const auto a = AudioFile::read(p, 44100, error);
  ASSERT_TRUE(a) << error;
  EXPECT_EQ(a->channels, 2);
  EXPECT_EQ(a->rate, 44100);
  EXPECT_EQ(a->frames(), 44100u);
  EXPECT_NEAR(test::toneLevel(a->samples, 2, 0, 4410, 35280, 1000, 44100), 0.5, 0.01);
  EXPECT_NEAR(test::toneLevel(a->samples, 2, 1, 4410, 35280, 1000, 44100), 0.25, 0.01);

  // At the file's own rate nothing is resampled: the samples come back as written.
  const auto same = AudioFile::read(p, rate, error);
  ASSERT_TRUE(same) << error;
  ASSERT_EQ(same->samples.size(), s.size());
  for (std::size_t i = 0; i < s.size(); i += 97) EXPECT_FLOAT_EQ(same->samples[i], s[i]);
  fs::remove(p);
}

TEST(AudioFile, MissingDamagedAndForeignFilesAreErrors) {
  std::string error;
  EXPECT_FALSE(AudioFile::read(scratch("absent.m4a"), 44100, error));
  EXPECT_FALSE(error.empty());

  // Garbage under a sound file's name; a WAV cut off inside its header; a folder; a FIFO nobody writes to
  // (refused at once rather than waited on).
  const fs::path junk = scratch("junk.m4a"), cut = scratch("cut.wav"), dir = scratch("folder.m4a"),
                 fifo = scratch("fifo.m4a");
  {
    std::ofstream f(junk, std::ios::binary);
    for (int i = 0; i < 5000; ++i) f.put(static_cast<char>((i * 7919) % 251));
  }
  test::writeWav(cut, std::vector<float>(1000, 0.1f), 1, 44100);
  fs::resize_file(cut, 30);
  fs::create_directories(dir);
  fs::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& p : {junk, cut, dir, fifo}) {
    error.clear();
    EXPECT_FALSE(AudioFile::read(p, 44100, error)) << p;
    EXPECT_FALSE(error.empty()) << p;
  }
  fs::remove(junk);
  fs::remove(cut);
  fs::remove(dir);
  fs::remove(fifo);
}

}  // namespace
}  // namespace velm
