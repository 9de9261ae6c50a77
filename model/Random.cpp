#include "model/Random.h"

#include <cmath>
#include <random>

#include "model/Numeric.h"

namespace velm {

std::uint64_t rngSeed = 0;

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kLow53 = (std::uint64_t{1} << 53) - 1;

constexpr std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The unseeded path: 64 bits of operating-system entropy, taken once per thread, then SplitMix64 steps.
// No system call and no lock per draw.
std::uint64_t entropyBits() {
  thread_local std::uint64_t state = [] {
    std::random_device dev;
    return (std::uint64_t{dev()} << 32) ^ std::uint64_t{dev()};
  }();
  state += kGolden;
  return mix(state);
}

}  // namespace

double R() {
  std::uint64_t k;
  if (rngSeed == 0) {
    k = entropyBits() & kLow53;
  } else {
    rngSeed += kGolden;
    k = mix(rngSeed) >> 11;
  }
  return static_cast<double>(k) * 0x1p-53;
}

double zb(double p) {
  const double u = 2.0 * R() - 1.0;
  return jsSign(u) * std::pow(std::fabs(u), p);
}

}  // namespace velm
