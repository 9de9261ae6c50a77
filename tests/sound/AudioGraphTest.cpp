// The audio graph rendered offline: players, looping, interruption, the mixer's clamp, buffer ownership
// across threads, the equaliser's response and click-free changes, and no allocation while rendering.
#include "platform/AudioGraph.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

#include "tests/sound/SoundFixtures.h"
#include "tests/support/AllocCounter.h"

namespace velm {
namespace {

constexpr int kRate = AudioGraph::kRate;

std::shared_ptr<AudioBuffer> constant(float v, std::size_t frames, int channels = 1) {
  auto b = std::make_shared<AudioBuffer>();
  b->channels = channels;
  b->rate = kRate;
  b->samples.assign(frames * static_cast<std::size_t>(channels), v);
  return b;
}

std::shared_ptr<AudioBuffer> sine(double hz, double amp, std::size_t frames) {
  auto b = std::make_shared<AudioBuffer>();
  b->rate = kRate;
  b->samples.resize(frames);
  for (std::size_t i = 0; i < frames; ++i)
    b->samples[i] = static_cast<float>(amp * std::sin(2 * M_PI * hz * double(i) / kRate));
  return b;
}

std::vector<float> render(AudioGraph& g, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  g.render(out.data(), frames);
  return out;
}

TEST(AudioGraph, MonoPlaysOnBothChannelsStereoKeepsItsSidesAndLoopsWrap) {
  AudioGraph g(2);
  auto mono = std::make_shared<AudioBuffer>();
  mono->samples = {0.1f, 0.2f, 0.3f};
  auto stereo = std::make_shared<AudioBuffer>();
  stereo->channels = 2;
  stereo->samples = {0.01f, -0.01f, 0.02f, -0.02f};
  ASSERT_NE(g.schedule(1, mono, true), 0u);
  ASSERT_NE(g.schedule(2, stereo, false), 0u);
  g.play(1);
  g.play(2);
  const auto out = render(g, 7);
  const float want[7][2] = {{0.11f, 0.09f}, {0.22f, 0.18f}, {0.3f, 0.3f}, {0.1f, 0.1f},
                            {0.2f, 0.2f},   {0.3f, 0.3f},   {0.1f, 0.1f}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(out[2 * i], want[i][0], 1e-6) << i;
    EXPECT_NEAR(out[2 * i + 1], want[i][1], 1e-6) << i;
  }
}

TEST(AudioGraph, ASecondBufferInterruptsTheFirstAtOnceAndEmptyOrForeignBuffersAreRefused) {
  AudioGraph g(1);
  const auto first = g.schedule(1, constant(0.5f, 10000), false);
  g.play(1);
  render(g, 100);
  EXPECT_TRUE(g.sounding(first));
  const auto second = g.schedule(1, constant(0.25f, 50), false);
  auto out = render(g, 100);
  EXPECT_FALSE(g.sounding(first));
  EXPECT_FALSE(g.sounding(second));  // 50 frames, over within the block
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[2 * 49], 0.25f);
  EXPECT_FLOAT_EQ(out[2 * 50], 0.0f);

  auto wrongRate = constant(0.5f, 100);
  wrongRate->rate = 48000;
  EXPECT_EQ(g.schedule(1, constant(0.5f, 0), true), 0u);  // an empty loop would never advance
  EXPECT_EQ(g.schedule(1, wrongRate, true), 0u);
  EXPECT_EQ(g.schedule(1, nullptr, true), 0u);
  EXPECT_EQ(g.schedule(7, constant(0.5f, 10), true), 0u);
  out = render(g, 64);
  for (float s : out) EXPECT_EQ(s, 0.0f);
}

TEST(AudioGraph, TheMixClampsAndNothingNonFiniteReachesTheOutput) {
  AudioGraph g(6);
  for (int p = 0; p < 7; ++p) {
    g.schedule(p, constant(0.5f, 4096), true);
    g.play(p);
  }
  auto out = render(g, 2048);
  for (std::size_t i = 1000; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], 1.0f) << i;

  // NaN on the ambience (through the equaliser) and on an effect; the other players stay silent.
  AudioGraph h(1);
  auto bad = constant(std::numeric_limits<float>::quiet_NaN(), 256);
  h.schedule(0, bad, false);
  h.schedule(1, constant(std::numeric_limits<float>::infinity(), 256), false);
  h.play(0);
  h.play(1);
  out = render(h, 512);
  for (float s : out) ASSERT_TRUE(std::isfinite(s));
  // The equaliser recovers: a clean buffer afterwards comes out clean and audible.
  h.schedule(0, sine(200, 0.5, 4410), true);
  out = render(h, 4410);
  double peak = 0;
  for (float s : out) {
    ASSERT_TRUE(std::isfinite(s));
    peak = std::max(peak, double(std::abs(s)));
  }
  EXPECT_NEAR(peak, 0.5, 0.05);
}

TEST(AudioGraph, BuffersLiveUntilTheRenderSideLetsGoAndAreFreedOnTheMainSide) {
  AudioGraph g(1);
  std::weak_ptr<AudioBuffer> w;
  {
    auto b = constant(0.5f, 300);
    w = b;
    g.schedule(1, b, false);
  }
  g.play(1);
  render(g, 100);
  g.collect();
  EXPECT_FALSE(w.expired());  // still playing
  render(g, 300);             // ran out
  EXPECT_FALSE(w.expired());  // handed back, not yet collected
  g.collect();
  EXPECT_TRUE(w.expired());

  auto loop = constant(0.1f, 64);
  std::weak_ptr<AudioBuffer> lw = loop;
  g.schedule(0, std::move(loop), true);
  g.play(0);
  render(g, 1000);
  g.stop(0);
  render(g, 10);
  g.collect();
  EXPECT_TRUE(lw.expired());
}

TEST(AudioGraph, RenderingAllocatesNothing) {
  AudioGraph g(6);
  for (int p = 0; p < 7; ++p) {
    g.schedule(p, sine(300 + 100 * p, 0.1, 20000), p == 0);
    g.play(p);
  }
  std::vector<float> out(2 * 1024);
  g.render(out.data(), 1024);
  test::AllocationScope scope;
  for (int i = 0; i < 50; ++i) {
    g.setLowPass(18000 * std::pow(0.025, i / 50.0));
    g.setLowShelf(7 * i / 50.0);
    g.setVolume(0, 1 + i / 50.0f);
    g.render(out.data(), 1024);
  }
  EXPECT_EQ(scope.count(), 0u);
}

TEST(AudioGraph, AStreamOfBuffersFromTheMainThreadWhileAnotherThreadRenders) {
  AudioGraph g(6);
  std::atomic<bool> done{false};
  std::thread renderer([&] {
    std::vector<float> out(2 * 256);
    while (!done.load()) g.render(out.data(), 256);
  });
  std::vector<std::weak_ptr<AudioBuffer>> all;
  g.schedule(0, sine(220, 0.2, 4410), true);
  g.play(0);
  for (int i = 0; i < 3000; ++i) {
    auto b = sine(400 + i % 700, 0.1, 200 + static_cast<std::size_t>(i % 5) * 500);
    all.push_back(b);
    const int p = 1 + i % 6;
    g.schedule(p, std::move(b), false);
    if (!g.playing(p)) g.play(p);
    g.setLowPass(450 + i % 1000 * 10.0);
    g.setVolume(p, 0.5f);
    if (i % 50 == 0) std::this_thread::yield();
  }
  for (int p = 0; p < 7; ++p) g.stop(p);
  // The render thread takes the stops and hands every buffer back; the main thread frees them.
  const auto alive = [&] {
    g.collect();
    int n = 0;
    for (const auto& w : all) n += !w.expired();
    return n;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (alive() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  done = true;
  renderer.join();
  EXPECT_EQ(alive(), 0);
}

// The equaliser of the ambience player: flat at rest; darker and fuller when moved to its swell setting.
TEST(AudioGraph, EqualiserResponse) {
  struct Row {
    double lpHz, shelfDb, hz, wantDb, tol;
  };
  const Row rows[] = {
      // Flat: a Butterworth low-pass far above, a shelf of 0 dB.
      {18000, 0, 60, 0, 0.05},
      {18000, 0, 1000, 0, 0.05},
      {18000, 0, 8000, 0, 0.1},
      // The low end lifted by the full 7 dB, half of it at the 250 Hz corner; the low-pass 3 dB down at its
      // corner and falling 12 dB an octave above it.
      {450, 7, 60, 7.0, 0.3},
      {450, 7, 250, 3.1, 0.5},
      {450, 7, 450, -2.35, 0.5},
      {450, 7, 1000, -14.0, 0.5},
      {450, 7, 4000, -38.4, 1.5},
  };
  for (const Row& r : rows) {
    AudioGraph g(0);
    g.setLowPass(r.lpHz);
    g.setLowShelf(r.shelfDb);
    g.schedule(0, sine(r.hz, 0.25, kRate), true);
    g.play(0);
    const auto out = render(g, kRate);
    const double got = test::dB(test::toneLevel(out, 2, 0, kRate / 2, kRate / 2, r.hz, kRate) / 0.25);
    EXPECT_NEAR(got, r.wantDb, r.tol)
        << r.lpHz << " Hz low-pass, " << r.shelfDb << " dB shelf, tone " << r.hz;
  }
}

TEST(AudioGraph, VolumeAndEqualiserChangesGlideWithoutClicks) {
  AudioGraph g(1);
  g.schedule(1, constant(0.8f, kRate), true);
  g.play(1);
  render(g, 256);
  g.setVolume(1, 0);
  auto out = render(g, 4410);
  float last = 0.8f, maxStep = 0;
  for (std::size_t i = 0; i < out.size(); i += 2) {
    EXPECT_LE(out[i], last + 1e-7f);
    maxStep = std::max(maxStep, last - out[i]);
    last = out[i];
  }
  EXPECT_LT(maxStep, 0.01f);
  EXPECT_LT(last, 1e-3f);

  // The low-pass thrown from 18 kHz to 450 Hz under a 300 Hz tone: no step steeper than the tone's own.
  AudioGraph h(0);
  h.schedule(0, sine(300, 0.5, kRate), true);
  h.play(0);
  render(h, 4410);
  h.setLowPass(450);
  h.setLowShelf(7);
  out = render(h, 8820);
  const double toneSlope = 0.5 * 2 * M_PI * 300 / kRate;
  double steepest = 0;
  for (std::size_t i = 2; i < out.size(); i += 2)
    steepest = std::max(steepest, double(std::abs(out[i] - out[i - 2])));
  EXPECT_LT(steepest, 2.5 * toneSlope);
}

}  // namespace
}  // namespace velm
