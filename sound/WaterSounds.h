// The pond's short water sounds, synthesised when they are needed: a "plink" (a drop, a rain drop, a
// splash) is a band-passed noise burst followed, usually, by one or two rising tones; a "gloop" (the big
// bubble leaving) is a low tone gliding upwards with a brighter chirp on top. A sound is a list of parts,
// each a start time and a generator that adds its samples into one mono buffer at 44,100 Hz.
//
// Random choices come from the generator handed in (the sound's own, not the simulation's source).
#pragma once

#include <cstddef>
#include <random>
#include <variant>
#include <vector>

namespace velm {

// A tone gliding exponentially from f0 to f0 × r over T seconds, then holding; 3 ms attack, decay D.
struct SweepTone {
  double f0 = 440, r = 1, T = 0.1, A = 0.1, D = 0.05;
};
// White noise through a band-pass (constant 0 dB peak) at f with quality Q; 2 ms attack, decay D.
struct NoiseBurst {
  double f = 1000, Q = 1, A = 0.1, D = 0.01;
};
struct SoundPart {
  double start = 0;  // seconds from the sound's beginning
  std::variant<SweepTone, NoiseBurst> gen;
};

class WaterSounds {
 public:
  using Random = std::mt19937_64;
  static constexpr int kRate = 44100;
  static constexpr double kGloopSeconds = 0.8, kPlinkSeconds = 0.6;

  static std::vector<SoundPart> gloop(Random& rng);
  // A drop of the given size: sizes are held to 0.3..2 (a non-finite size counts as 0.3); larger drops are
  // louder and lower.
  static std::vector<SoundPart> plink(double size, Random& rng);
  // The square root of the held size, which scales a plink's loudness and pitch.
  static double plinkScale(double size);

  // The parts added into duration × rate zeros (truncated); nothing clips or normalises the sum.
  static std::vector<float> render(const std::vector<SoundPart>& parts, double duration, Random& rng);
  // Generators: add into `buf` from `first` on, dropping whatever falls past its end.
  static void sweep(const SweepTone& p, std::vector<float>& buf, std::size_t first, int sr);
  static void noise(const NoiseBurst& p, std::vector<float>& buf, std::size_t first, int sr, Random& rng);
  // Length of a part's generator in samples: (attack + 7 × decay) × sr, truncated.
  static std::size_t samples(const SoundPart& part, int sr);
};

}  // namespace velm
