// lakeloop: synthesises the pond's ambience, a quiet lake (a low broadband wash, soft lapping water and
// now and then a small distant drip), as a seamless loop, and writes it as a 32-bit float stereo WAV file.
// Every part is periodic in the loop's length: noise is filtered twice round its own period and only the
// second round kept, slow swells have whole numbers of cycles per loop, and each lap and drip is added
// modulo the length, so the end flows into the start.
//
//   lakeloop --out lake.wav [--seconds 45] [--seed 11]
//   lakeloop --check lake-loop.m4a      # length, level and the seam's figures of a loop file
//
// make-lake-loop.sh runs it and encodes resources/lake-loop.m4a. The build never runs it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/AudioFile.h"
#include "sound/LoopSeam.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

using Random = std::mt19937_64;
using Signal = std::vector<double>;

double U(Random& rng, double a, double b) {
  return a + (b - a) * std::generate_canonical<double, 53>(rng);
}

// RBJ biquad coefficients, normalised by a0.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  static Biquad lowPass(double f, double q) {
    const double w = kTau * f / kRate, c = std::cos(w), al = std::sin(w) / (2 * q), a0 = 1 + al;
    return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - al) / a0};
  }
  static Biquad highPass(double f, double q) {
    const double w = kTau * f / kRate, c = std::cos(w), al = std::sin(w) / (2 * q), a0 = 1 + al;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - al) / a0};
  }
  static Biquad bandPass(double f, double q) {
    const double w = kTau * f / kRate, c = std::cos(w), al = std::sin(w) / (2 * q), a0 = 1 + al;
    return {al / a0, 0, -al / a0, -2 * c / a0, (1 - al) / a0};
  }
  void retune(const Biquad& o) {
    b0 = o.b0;
    b1 = o.b1;
    b2 = o.b2;
    a1 = o.a1;
    a2 = o.a2;
  }
  double operator()(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

Signal whiteNoise(std::size_t n, Random& rng) {
  std::normal_distribution<double> g(0, 1);
  Signal s(n);
  for (double& v : s) v = g(rng);
  return s;
}

// The steady-state response of a chain of filters to a periodic input: two rounds, the second kept.
Signal periodicFilter(const Signal& in, std::vector<Biquad> chain) {
  const std::size_t n = in.size();
  Signal out(n);
  for (std::size_t i = 0; i < 2 * n; ++i) {
    double v = in[i % n];
    for (Biquad& q : chain) v = q(v);
    if (i >= n) out[i - n] = v;
  }
  return out;
}

// A slow periodic swell: 1 + Σ depth·sin(2π k t / L + phase), with whole k cycles per loop.
Signal swell(std::size_t n, std::vector<std::pair<int, double>> parts, Random& rng) {
  Signal s(n, 1.0);
  for (const auto& [k, depth] : parts) {
    const double ph = U(rng, 0, kTau);
    for (std::size_t i = 0; i < n; ++i) s[i] += depth * std::sin(kTau * k * double(i) / double(n) + ph);
  }
  return s;
}

struct Stereo {
  Signal l, r;
  explicit Stereo(std::size_t n) : l(n, 0.0), r(n, 0.0) {}
  void add(std::size_t at, double v, double pan) {
    const std::size_t i = at % l.size();
    // Constant-power pan, pan in -1..1.
    const double a = (pan + 1) * kTau / 8;
    l[i] += v * std::cos(a);
    r[i] += v * std::sin(a);
  }
};

// The low broadband wash: rumble-free low noise with a little upper body, swelling slowly.
void addWash(Stereo& out, Random& rng) {
  const std::size_t n = out.l.size();
  const Signal common = whiteNoise(n, rng), left = whiteNoise(n, rng), right = whiteNoise(n, rng);
  const auto shape = [&](const Signal& w) {
    const Signal low = periodicFilter(w, {Biquad::highPass(35, 0.7), Biquad::lowPass(320, 0.7)});
    const Signal mid = periodicFilter(w, {Biquad::bandPass(900, 0.6)});
    const Signal air = periodicFilter(w, {Biquad::bandPass(3200, 0.8)});
    Signal s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = low[i] + 0.22 * mid[i] + 0.035 * air[i];
    return s;
  };
  const Signal c = shape(common), l = shape(left), r = shape(right);
  const Signal m = swell(n, {{2, 0.22}, {5, 0.12}, {11, 0.07}}, rng);
  for (std::size_t i = 0; i < n; ++i) {
    out.l[i] += 0.055 * m[i] * (0.6 * c[i] + 0.8 * l[i]);
    out.r[i] += 0.055 * m[i] * (0.6 * c[i] + 0.8 * r[i]);
  }
}

// One soft lap of water against the shore: a band of noise sliding down in pitch under a rounded swell,
// with a few small gurgles in it.
void addLap(Stereo& out, std::size_t at, Random& rng) {
  const double len = U(rng, 0.45, 1.2), amp = U(rng, 0.035, 0.075), pan = U(rng, -0.6, 0.6);
  const double fHi = U(rng, 700, 1100), fLo = U(rng, 260, 420), q = U(rng, 1.1, 2.0);
  const auto n = static_cast<std::size_t>(len * kRate);
  std::normal_distribution<double> g(0, 1);
  Biquad bp = Biquad::bandPass(fHi, q), bp2 = Biquad::bandPass(fHi, q);
  for (std::size_t i = 0; i < n; ++i) {
    const double u = double(i) / double(n);
    if (i % 32 == 0) {
      const double f = fHi * std::pow(fLo / fHi, u);
      bp.retune(Biquad::bandPass(f, q));
      bp2.retune(Biquad::bandPass(f, q));
    }
    // Rises over the first third, fades over the rest.
    const double env =
        u < 0.3 ? std::pow(std::sin(u / 0.3 * kTau / 4), 2) : std::pow(1 - (u - 0.3) / 0.7, 1.6);
    out.add(at + i, amp * env * bp2(bp(g(rng))) * 3.0, pan);
  }
  const int gurgles = static_cast<int>(U(rng, 0, 3.5));
  for (int k = 0; k < gurgles; ++k) {
    const auto t0 = static_cast<std::size_t>(U(rng, 0.1, 0.6) * double(n));
    const double f0 = U(rng, 260, 520), rise = U(rng, 1.2, 1.6), d = U(rng, 0.012, 0.03);
    const double a = amp * U(rng, 0.25, 0.5);
    double ph = 0;
    const auto m = static_cast<std::size_t>(d * 7 * kRate);
    for (std::size_t i = 0; i < m; ++i) {
      const double t = double(i) / kRate;
      ph += kTau * f0 * std::pow(rise, std::min(t / (3 * d), 1.0)) / kRate;
      const double e = t < 0.004 ? t / 0.004 : std::exp(-(t - 0.004) / d);
      out.add(at + t0 + i, a * e * std::sin(ph), pan);
    }
  }
}

// A small drip far off: a short rising tone, dulled, with a few faint echoes from the banks.
void addDrip(Stereo& out, std::size_t at, Random& rng) {
  const double f0 = U(rng, 900, 1700), rise = U(rng, 1.25, 1.6), d = U(rng, 0.018, 0.035);
  const double amp = U(rng, 0.05, 0.09), pan = U(rng, -0.8, 0.8);
  const auto m = static_cast<std::size_t>((0.003 + 7 * d) * kRate);
  Signal tone(m);
  double ph = 0;
  Biquad dull = Biquad::lowPass(U(rng, 2200, 3200), 0.7);
  for (std::size_t i = 0; i < m; ++i) {
    const double t = double(i) / kRate;
    ph += kTau * f0 * std::pow(rise, std::min(t / (2.5 * d), 1.0)) / kRate;
    const double e = t < 0.003 ? t / 0.003 : std::exp(-(t - 0.003) / d);
    tone[i] = dull(amp * e * std::sin(ph));
  }
  const double echoes[][2] = {
      {0, 1}, {U(rng, 0.035, 0.05), 0.32}, {U(rng, 0.07, 0.1), 0.18}, {U(rng, 0.12, 0.17), 0.09}};
  for (const auto& e : echoes) {
    const auto off = static_cast<std::size_t>(e[0] * kRate);
    const double p = e[0] == 0 ? pan : -0.5 * pan;
    for (std::size_t i = 0; i < m; ++i) out.add(at + off + i, e[1] * tone[i], p);
  }
}

bool writeWav(const std::string& path, const Stereo& s) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const std::uint32_t frames = static_cast<std::uint32_t>(s.l.size()), bytes = frames * 8;
  const auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(3);  // IEEE float
  u16(2);
  u32(kRate);
  u32(kRate * 8);
  u16(8);
  u16(32);
  f.write("data", 4);
  u32(bytes);
  for (std::size_t i = 0; i < s.l.size(); ++i) {
    const float v[2] = {static_cast<float>(s.l[i]), static_cast<float>(s.r[i])};
    f.write(reinterpret_cast<const char*>(v), sizeof v);
  }
  return static_cast<bool>(f);
}

int synth(const std::string& out, double seconds, std::uint64_t seed) {
  Random rng(seed);
  const auto n = static_cast<std::size_t>(seconds * kRate);
  Stereo s(n);
  addWash(s, rng);
  for (double t = U(rng, 0, 1); t < seconds; t += U(rng, 1.3, 3.6))
    addLap(s, static_cast<std::size_t>(t * kRate), rng);
  for (double t = U(rng, 1, 4); t < seconds; t += U(rng, 3.5, 9))
    addDrip(s, static_cast<std::size_t>(t * kRate), rng);
  double peak = 0;
  for (std::size_t i = 0; i < n; ++i) peak = std::max({peak, std::abs(s.l[i]), std::abs(s.r[i])});
  // Peaks at -6 dBFS: room for the swell's shelf and the volume's lift.
  const double k = 0.5 / peak;
  for (std::size_t i = 0; i < n; ++i) {
    s.l[i] *= k;
    s.r[i] *= k;
  }
  if (!writeWav(out, s)) {
    std::fprintf(stderr, "lakeloop: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("lakeloop: %s, %.1f s, %zu frames\n", out.c_str(), seconds, n);
  return 0;
}

int check(const std::string& path) {
  std::string error;
  const auto buf = velm::AudioFile::read(path, kRate, error);
  if (!buf || buf->frames() < 4096) {
    std::fprintf(stderr, "lakeloop: cannot read %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  const std::size_t n = buf->frames();
  const int ch = buf->channels;
  double sum2 = 0, peak = 0, seamJump = 0, maxJump = 0;
  std::vector<double> jumps;
  for (int c = 0; c < ch; ++c) {
    for (std::size_t i = 0; i < n; ++i) {
      const double v = buf->at(i, c), next = buf->at((i + 1) % n, c);
      sum2 += v * v;
      peak = std::max(peak, std::abs(v));
      const double j = std::abs(next - v);
      if (i + 1 == n)
        seamJump = std::max(seamJump, j);
      else {
        maxJump = std::max(maxJump, j);
        jumps.push_back(j);
      }
    }
  }
  std::nth_element(jumps.begin(), jumps.begin() + static_cast<std::ptrdiff_t>(jumps.size() * 999 / 1000),
                   jumps.end());
  const double p999 = jumps[jumps.size() * 999 / 1000];
  const double seamHf = velm::loopSeamHighFrequencyRatio(*buf);
  std::printf("%s: %zu frames, %d channel(s), %.3f s; peak %.3f, rms %.1f dBFS\n", path.c_str(), n, ch,
              double(n) / kRate, peak, 10 * std::log10(sum2 / double(n * ch)));
  std::printf("seam jump %.5f; other jumps: 99.9th percentile %.5f, max %.5f; seam HF energy / median %.2f\n",
              seamJump, p999, maxJump, seamHf);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, checkPath;
  double seconds = 45;
  std::uint64_t seed = 11;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--out")
      out = argv[i + 1];
    else if (a == "--seconds")
      seconds = std::atof(argv[i + 1]);
    else if (a == "--seed")
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (a == "--check")
      checkPath = argv[i + 1];
  }
  if (!checkPath.empty()) return check(checkPath);
  if (out.empty() || !(seconds >= 1 && seconds <= 120)) {
    std::fprintf(stderr, "usage: lakeloop --out lake.wav [--seconds 45] [--seed 11] | --check file\n");
    return 2;
  }
  return synth(out, seconds, seed);
}
