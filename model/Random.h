// The one process-wide random source. A non-zero rngSeed steps SplitMix64, so a seeded run repeats draw
// for draw; zero (the application's setting) draws from a generator seeded once from the operating system.
// Draws belong to the main thread; the painters never draw.
#pragma once

#include <cstdint>

namespace velm {

// Generator state: 0 selects the operating system's entropy, anything else the SplitMix64 sequence.
extern std::uint64_t rngSeed;

// One uniform draw in [0, 1): a 53-bit integer times 2^-53, so the result is never 1.
double R();

// (b - a) * R() + a: one draw, uniform in [a, b) for a < b.
inline double rnd(double a, double b) {
  return (b - a) * R() + a;
}

// A signed value in [-1, 1) crowded towards 0 by the power p: u = 2 R() - 1, sign(u) |u|^p. One draw.
double zb(double p = 2.2);

}  // namespace velm
