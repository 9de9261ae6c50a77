/*
 * The buffer is indexed as a ring, so one energy sum serves both the window across the seam and
 * those inside the loop.
 */
#include "sound/LoopSeam.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace velm {

double loopSeamHighFrequencyRatio(const AudioBuffer& b) {
  const std::size_t n = b.frames();
  if (n < 2048) return 0;
  const auto hf = [&](std::size_t centre) {
    double e = 0;
    for (int c = 0; c < b.channels; ++c)
      for (std::size_t k = 0; k < 1024; ++k) {
        // Adding n before subtracting keeps the unsigned index from wrapping: at centre 0 with n
        // 4096, k 0 gives 3584 and k 512 gives 0.
        const std::size_t i = (centre + n - 512 + k) % n;
        const double d = b.at((i + 1) % n, c) - 2 * b.at(i, c) + b.at((i + n - 1) % n, c);
        e += d * d;
      }
    return e;
  };
  std::vector<double> windows;
  for (std::size_t c = 512; c + 512 < n; c += 1024) windows.push_back(hf(c));
  std::nth_element(windows.begin(), windows.begin() + static_cast<std::ptrdiff_t>(windows.size() / 2),
                   windows.end());
  const double median = windows[windows.size() / 2];
  return median > 0 ? hf(0) / median : 0;
}

}  // namespace velm
