/*
 * Chooses random parameters for two water sounds and turns lists of parts into samples. gloop and
 * plink return only lists; render then makes a zeroed buffer and has sweep or noise add each part
 * from its start, so overlapping parts mix. The choices and the noise draw from the generator
 * handed in, so adding or reordering draws changes what a given seed produces.
 */
#include "sound/WaterSounds.h"

#include <algorithm>
#include <cmath>

namespace velm {
namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kToneAttack = 0.003, kNoiseAttack = 0.002;

double U(WaterSounds::Random& rng, double a, double b) {
  return a + (b - a) * std::generate_canonical<double, 53>(rng);
}

}  // namespace

// The finite test must come before the clamp, because a NaN would pass through both max and min.
// The result runs from about 0.55 to 1.41.
double WaterSounds::plinkScale(double size) {
  const double s = std::isfinite(size) ? size : 0.3;
  return std::sqrt(std::min(std::max(s, 0.3), 2.0));
}

std::vector<SoundPart> WaterSounds::gloop(Random& rng) {
  std::vector<SoundPart> parts;
  SweepTone body;
  body.f0 = U(rng, 230, 300);
  body.r = U(rng, 2.2, 2.6);
  body.T = 0.16;
  body.A = 0.32;
  body.D = 0.07;
  parts.push_back({0, body});
  const double start = U(rng, 0.07, 0.11);
  SweepTone tail;
  tail.f0 = U(rng, 800, 1000);
  // The end pitch is drawn in hertz and divided by f0, so the glide ends between 1400 and 1800 Hz
  // wherever it began.
  tail.r = U(rng, 1400, 1800) / tail.f0;
  tail.T = 0.06;
  tail.A = 0.12;
  tail.D = 0.035;
  parts.push_back({start, tail});
  return parts;
}

std::vector<SoundPart> WaterSounds::plink(double size, Random& rng) {
  const double q = plinkScale(size);
  std::vector<SoundPart> parts;
  const double t0 = U(rng, 0, 0.02);
  NoiseBurst splash;
  splash.f = U(rng, 1200, 2600) / std::sqrt(q);
  splash.Q = U(rng, 0.7, 1.4);
  splash.A = U(rng, 0.1, 0.16) * q;
  splash.D = U(rng, 0.008, 0.016);
  parts.push_back({t0, splash});
  // The second tone depends on the first, so about 0.85 × 0.3, or 25.5 %, of plinks have both.
  if (U(rng, 0, 1) < 0.85) {
    const double t1 = t0 + U(rng, 0.004, 0.02);
    SweepTone chirp;
    chirp.f0 = U(rng, 480, 720) / q;
    chirp.D = U(rng, 0.04, 0.07);
    chirp.r = U(rng, 1.4, 2.2);
    chirp.T = U(rng, 2.5, 4) * chirp.D;
    chirp.A = U(rng, 0.22, 0.32) * q;
    parts.push_back({t1, chirp});
    if (U(rng, 0, 1) < 0.3) {
      const double t2 = t1 + U(rng, 0.03, 0.08);
      SweepTone second;
      second.f0 = chirp.f0 * U(rng, 1.5, 2.2);
      second.r = U(rng, 1.3, 1.8);
      second.T = 0.12;
      second.A = q * U(rng, 0.06, 0.1);
      second.D = U(rng, 0.025, 0.04);
      parts.push_back({t2, second});
    }
  }
  return parts;
}

// Seven decay times after the attack the envelope is down to e^-7, about 0.0009 of its peak, so
// cutting there leaves hardly a step. A tone with D 0.07 lasts 0.493 s, 21741 samples at 44100 Hz.
std::size_t WaterSounds::samples(const SoundPart& part, int sr) {
  if (const auto* t = std::get_if<SweepTone>(&part.gen))
    return static_cast<std::size_t>((kToneAttack + 7 * t->D) * sr);
  const auto& n = std::get<NoiseBurst>(part.gen);
  return static_cast<std::size_t>((kNoiseAttack + 7 * n.D) * sr);
}

void WaterSounds::sweep(const SweepTone& p, std::vector<float>& buf, std::size_t first, int sr) {
  const std::size_t n = samples({0, p}, sr);
  double phase = 0;
  for (std::size_t i = 0; i < n && first + i < buf.size(); ++i) {
    const double t = static_cast<double>(i) / sr;
    const double f = p.f0 * std::pow(p.r, std::min(t / p.T, 1.0));
    const double e = t < kToneAttack ? t / kToneAttack : std::exp(-(t - kToneAttack) / p.D);
    // The phase is summed step by step because f changes; the sine of kTau * f * t would bend the
    // glide's pitch.
    phase += kTau * f / sr;
    buf[first + i] += static_cast<float>(p.A * e * std::sin(phase));
  }
}

void WaterSounds::noise(const NoiseBurst& p, std::vector<float>& buf, std::size_t first, int sr,
                        Random& rng) {
  // Band-pass coefficients, already divided by a0; b1 is zero, so the filter line below has no x1
  // term.
  const double w0 = kTau * p.f / sr, alpha = std::sin(w0) / (2 * p.Q), a0 = 1 + alpha;
  const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w0) / a0, a2 = (1 - alpha) / a0;
  std::uniform_real_distribution<double> white(-1.0, std::nextafter(1.0, 2.0));
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  const std::size_t n = samples({0, p}, sr);
  for (std::size_t i = 0; i < n && first + i < buf.size(); ++i) {
    const double x = white(rng);
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    const double t = static_cast<double>(i) / sr;
    const double e = t < kNoiseAttack ? t / kNoiseAttack : std::exp(-(t - kNoiseAttack) / p.D);
    buf[first + i] += static_cast<float>(p.A * e * y);
  }
}

std::vector<float> WaterSounds::render(const std::vector<SoundPart>& parts, double duration, Random& rng) {
  // A negative duration is held to 0 before the unsigned conversion and gives an empty buffer; 0.8
  // s gives 35280 samples.
  std::vector<float> buf(static_cast<std::size_t>(std::max(duration, 0.0) * kRate), 0.0f);
  for (const SoundPart& part : parts) {
    const auto first = static_cast<std::size_t>(std::max(part.start, 0.0) * kRate);
    if (const auto* t = std::get_if<SweepTone>(&part.gen))
      sweep(*t, buf, first, kRate);
    else
      noise(std::get<NoiseBurst>(part.gen), buf, first, kRate, rng);
  }
  return buf;
}

}  // namespace velm
