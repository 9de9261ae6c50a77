// Counts heap allocations made through operator new on the calling thread, for tests that check that a
// path allocates nothing after warm-up. Linking velm_test_support replaces the global operator new.
#pragma once

#include <cstddef>

namespace velm::test {

// Allocations on this thread since the program started.
std::size_t allocationCount();

// Allocations on this thread while the object lived.
class AllocationScope {
 public:
  AllocationScope() : start_(allocationCount()) {}
  std::size_t count() const { return allocationCount() - start_; }

 private:
  std::size_t start_;
};

}  // namespace velm::test
