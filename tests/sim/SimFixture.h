// Shared set-up of the world tests: a seeded random source around a fresh world, organisms placed by
// hand, and a count of the random draws an operation made.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/Random.h"
#include "sim/VelmSim.h"
#include "tests/support/SeedGuard.h"

namespace velm::test {

using SeedScope = SeedGuard;

// Draws made since the seed was `before`: every draw adds the SplitMix64 increment to the seed.
inline std::uint64_t drawsSince(std::uint64_t before) {
  constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
  std::uint64_t inv = kGolden;  // Newton's iteration for the inverse modulo 2^64
  for (int i = 0; i < 6; ++i) inv *= 2 - kGolden * inv;
  return (rngSeed - before) * inv;
}

class SimTest : public ::testing::Test {
 protected:
  SeedScope seed{20240611};
  VelmSim w;

  // A new organism of `key` at (x, y) and depth 0, appended to the pond.
  std::shared_ptr<Obj> put(std::string_view key, double x, double y) {
    auto o = w.mk(key, x, y);
    o->z = 0;
    if (o->spec().anch) w.setAnchor(*o, x, y);
    w.ents.push_back(o);
    return o;
  }
  // The live organisms of one species.
  int count(std::string_view key) const {
    int n = 0;
    for (const auto& o : w.ents)
      if (o->type == key && o->st == LifeState::live) ++n;
    return n;
  }
};

}  // namespace velm::test
