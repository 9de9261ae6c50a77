// Helpers of the sound tests: WAV files written by the test, tone levels measured with the Goertzel
// algorithm, and a scratch folder per test.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velm::test {

// Writes interleaved float samples as a 32-bit float WAV file.
inline void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int channels,
                     int rate) {
  std::ofstream f(path, std::ios::binary);
  const auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 4);
  f.write("RIFF", 4);
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(3);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 4));
  u16(static_cast<std::uint16_t>(channels * 4));
  u16(32);
  f.write("data", 4);
  u32(bytes);
  f.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
}

// Amplitude of the tone at `hz` in channel `ch` of interleaved samples (frames [from, from + n)).
inline double toneLevel(const std::vector<float>& s, int channels, int ch, std::size_t from, std::size_t n,
                        double hz, int rate) {
  const double w = 2 * M_PI * hz / rate, c = 2 * std::cos(w);
  double q1 = 0, q2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double q0 = c * q1 - q2 + s[(from + i) * static_cast<std::size_t>(channels) + ch];
    q2 = q1;
    q1 = q0;
  }
  const double re = q1 - q2 * std::cos(w), im = q2 * std::sin(w);
  return 2 * std::sqrt(re * re + im * im) / static_cast<double>(n);
}

inline double dB(double ratio) {
  return 20 * std::log10(ratio);
}

}  // namespace velm::test
