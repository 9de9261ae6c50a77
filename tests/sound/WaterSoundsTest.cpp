// The synthesised water sounds: buffer lengths, the two generators, the size rule of a plink and the
// timing of every part, over many random draws.
#include "sound/WaterSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/sound/SoundFixtures.h"

namespace velm {
namespace {

constexpr int kRate = WaterSounds::kRate;

// Rounds the start down to a whole sample before adding the part's sample count, so the end in
// seconds lies on the sample grid.
double partEnd(const SoundPart& p) {
  return std::floor(p.start * kRate) / kRate + double(WaterSounds::samples(p, kRate)) / kRate;
}

TEST(WaterSounds, BuffersHaveTheirFixedLengths) {
  // At 44100 samples a second these lengths are 0.8 s for the gloop and 0.6 s for the plink.
  WaterSounds::Random rng(1);
  EXPECT_EQ(WaterSounds::render(WaterSounds::gloop(rng), WaterSounds::kGloopSeconds, rng).size(), 35280u);
  EXPECT_EQ(WaterSounds::render(WaterSounds::plink(1, rng), WaterSounds::kPlinkSeconds, rng).size(), 26460u);
}

TEST(WaterSounds, SweepToneRisesThenDecaysAndGlidesToItsEndFrequency) {
  SweepTone t;
  t.f0 = 500;
  t.r = 2;
  t.T = 0.05;
  t.A = 0.3;
  t.D = 0.04;
  std::vector<float> buf(30000, 0.0f);
  WaterSounds::sweep(t, buf, 1000, kRate);
  // The tone spans 0.003 s plus seven times D, here 0.283 s, which is 12480 whole samples at 44100
  // Hz. Everything from 1000 + n on must be untouched.
  const std::size_t n = static_cast<std::size_t>((0.003 + 7 * 0.04) * kRate);
  for (std::size_t i = 0; i < 1000; ++i) ASSERT_EQ(buf[i], 0.0f);
  EXPECT_EQ(buf[1000], 0.0f);  // the attack starts from nothing
  EXPECT_NE(buf[1001], 0.0f);
  for (std::size_t i = 1000 + n; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0.0f);
  double peak = 0;
  for (float s : buf) peak = std::max(peak, double(std::abs(s)));
  EXPECT_LE(peak, 0.3);
  EXPECT_GT(peak, 0.25);
  // Held at f0 × r after T: the tone after 0.06 s is at 1 kHz, not at 500 Hz.
  const std::size_t at = 1000 + static_cast<std::size_t>(0.06 * kRate);
  // The 882 samples are 20 ms at 44100 Hz, which holds 20 cycles of 1000 Hz and 10 of 500 Hz. With
  // whole cycles of both, neither tone leaks much into the other's reading.
  EXPECT_GT(test::toneLevel(buf, 1, 0, at, 882, 1000, kRate),
            5 * test::toneLevel(buf, 1, 0, at, 882, 500, kRate));
  // Near the end of the buffer a generator only writes what fits.
  std::vector<float> tail(100, 0.0f);
  // Starting at 90 leaves room for ten samples, far fewer than the tone needs, and the last slot
  // must still be filled.
  WaterSounds::sweep(t, tail, 90, kRate);
  EXPECT_NE(tail[99], 0.0f);
}

TEST(WaterSounds, NoiseBurstIsBandPassedAroundItsCentre) {
  NoiseBurst b;
  b.f = 2000;
  b.Q = 1.4;
  b.A = 1;
  b.D = 0.05;
  // Levels are summed over twenty seeds, because a single noise burst can be strong or weak at one
  // frequency by chance.
  double inBand = 0, outBand = 0;
  for (int seed = 1; seed <= 20; ++seed) {
    WaterSounds::Random rng(static_cast<std::uint64_t>(seed));
    std::vector<float> buf(20000, 0.0f);
    WaterSounds::noise(b, buf, 0, kRate, rng);
    // The first sample past the burst's length of 0.002 s plus seven times D.
    EXPECT_EQ(buf[static_cast<std::size_t>((0.002 + 7 * 0.05) * kRate)], 0.0f);
    inBand += test::toneLevel(buf, 1, 0, 88, 4410, 2000, kRate);
    outBand +=
        test::toneLevel(buf, 1, 0, 88, 4410, 200, kRate) + test::toneLevel(buf, 1, 0, 88, 4410, 15000, kRate);
  }
  EXPECT_GT(inBand, 3 * outBand);
}

TEST(WaterSounds, PlinkSizesAreHeldToTheirRangeAndANonFiniteSizeCountsAsTheSmallest) {
  struct Row {
    double size, same;
  };
  const Row rows[] = {{0.1, 0.3},
                      {-4, 0.3},
                      {5, 2},
                      {1e9, 2},
                      {std::numeric_limits<double>::quiet_NaN(), 0.3},
                      {std::numeric_limits<double>::infinity(), 0.3},
                      {-std::numeric_limits<double>::infinity(), 0.3}};
  for (const Row& r : rows) {
    // Equal seeds give both sides the same draws, so the buffers match exactly only if the two
    // sizes lead to the same parts. Infinity goes to 0.3, not to 2 as a large finite size does.
    WaterSounds::Random a(42), b(42);
    const auto x = WaterSounds::render(WaterSounds::plink(r.size, a), WaterSounds::kPlinkSeconds, a);
    const auto y = WaterSounds::render(WaterSounds::plink(r.same, b), WaterSounds::kPlinkSeconds, b);
    EXPECT_EQ(x, y) << r.size;
    double energy = 0;
    for (float s : x) {
      ASSERT_TRUE(std::isfinite(s)) << r.size;
      energy += s * s;
    }
    // Two silent buffers would also compare equal, so each must hold some sound.
    EXPECT_GT(energy, 0) << r.size;
  }
  // The scale is the square root of the size after it is held to 0.3..2, so 0.1 gives about 0.548
  // and 3 gives about 1.414.
  EXPECT_NEAR(WaterSounds::plinkScale(0.1), std::sqrt(0.3), 1e-12);
  EXPECT_NEAR(WaterSounds::plinkScale(3), std::sqrt(2.0), 1e-12);
  // Larger drops are louder: the splash's amplitude rises with the scale.
  WaterSounds::Random a(5), b(5);
  // Both start from seed 5, so the size alone accounts for the differences in the splash, which is
  // the first part.
  const auto small = WaterSounds::plink(0.3, a), big = WaterSounds::plink(2, b);
  EXPECT_GT(std::get<NoiseBurst>(big[0].gen).A, std::get<NoiseBurst>(small[0].gen).A);
  EXPECT_LT(std::get<NoiseBurst>(big[0].gen).f, std::get<NoiseBurst>(small[0].gen).f);
}

TEST(WaterSounds, EveryPartEndsBeforeItsBufferAndTheSplashBy134ms) {
  int chirps = 0, seconds = 0;
  const int n = 4000;
  for (int seed = 1; seed <= n; ++seed) {
    WaterSounds::Random rng(static_cast<std::uint64_t>(seed));
    // Steps through seven sizes from 0.3 to 2: remainder 0 gives 0.3, 3 gives 1.15 and 6 gives 2.
    const double size = 0.3 + 1.7 * (seed % 7) / 6.0;
    const auto plink = WaterSounds::plink(size, rng);
    ASSERT_GE(plink.size(), 1u);
    ASSERT_LE(plink.size(), 3u);
    ASSERT_TRUE(std::holds_alternative<NoiseBurst>(plink[0].gen));
    EXPECT_LE(partEnd(plink[0]), 0.134 + 1e-9);
    for (const auto& p : plink) EXPECT_LT(partEnd(p), WaterSounds::kPlinkSeconds);
    chirps += plink.size() >= 2;
    seconds += plink.size() == 3;
    const auto gloop = WaterSounds::gloop(rng);
    ASSERT_EQ(gloop.size(), 2u);
    // The tolerance of 0.0001 s is wider than one sample, so cutting the length to whole samples
    // passes.
    EXPECT_NEAR(double(WaterSounds::samples(gloop[0], kRate)) / kRate, 0.493, 1e-4);
    EXPECT_NEAR(double(WaterSounds::samples(gloop[1], kRate)) / kRate, 0.248, 1e-4);
    for (const auto& p : gloop) EXPECT_LT(partEnd(p), WaterSounds::kGloopSeconds);
    const auto& tail = std::get<SweepTone>(gloop[1].gen);
    EXPECT_GE(tail.f0 * tail.r, 1400 - 1e-9);
    EXPECT_LT(tail.f0 * tail.r, 1800);
  }
  // The first chirp with probability 0.85; the second with 0.3 after a first.
  EXPECT_NEAR(double(chirps) / n, 0.85, 0.02);
  // Divided by the plinks that have a first chirp, not by n, since the second depends on the
  // first.
  EXPECT_NEAR(double(seconds) / chirps, 0.3, 0.03);
}

}  // namespace
}  // namespace velm
