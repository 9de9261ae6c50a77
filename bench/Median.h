// The median of a set of timings, for benchmarks that report per-step figures of their own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace velm::bench {

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace velm::bench
