// The median and other quantiles of a set of timings, for benchmarks that report per-step or per-frame
// figures of their own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace velm::bench {

// The value below which a share q (0..1) of the timings lie: the element at index floor(q * n), the
// largest for q = 1. Zero for no timings.
inline double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * q));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

inline double median(std::vector<double> v) {
  return quantile(std::move(v), 0.5);
}

// The lowest median over consecutive blocks of `block` timings (a last, shorter block counts when it is
// the only one): on a shared machine, the cost when nothing else ran for that long. Zero for none.
inline double quietMedian(const std::vector<double>& v, std::size_t block) {
  if (v.empty() || block == 0) return 0;
  double best = 0;
  bool any = false;
  for (std::size_t b = 0; b < v.size(); b += block) {
    const std::size_t e = std::min(v.size(), b + block);
    if (e - b < block && any) break;
    const double m = median(std::vector<double>(v.begin() + static_cast<std::ptrdiff_t>(b),
                                                v.begin() + static_cast<std::ptrdiff_t>(e)));
    best = any ? std::min(best, m) : m;
    any = true;
  }
  return best;
}

}  // namespace velm::bench
