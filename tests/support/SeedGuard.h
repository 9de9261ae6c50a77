// Seeds the process-wide random source for the life of the guard and then puts back the seed it found
// (0, the system source, in a test that did not seed before).
#pragma once

#include <cstdint>

#include "model/Random.h"

namespace velm::test {

class SeedGuard {
 public:
  explicit SeedGuard(std::uint64_t seed) : old_(rngSeed) { rngSeed = seed; }
  ~SeedGuard() { rngSeed = old_; }
  SeedGuard(const SeedGuard&) = delete;
  SeedGuard& operator=(const SeedGuard&) = delete;

 private:
  std::uint64_t old_;
};

}  // namespace velm::test
