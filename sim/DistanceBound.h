// Quick distance tests for the step's searches and walks. They compare distances with hypot, but most
// candidates lie far from the range that matters: a squared distance compared with the squared range,
// with a margin far wider than the rounding of either (and of hypot), settles those without the library
// call. A test that answers true gives the answer that comparing hypot(dx, dy) with the same range
// would; a false answer settles nothing, and the caller compares the exact distance as before. NaNs
// answer false.
#pragma once

#include <cmath>

namespace velm::dist {

inline constexpr double kMargin = 1e-9;

// hypot(dx, dy) > range, for certain.
inline bool beyond(double dx, double dy, double range) {
  return dx * dx + dy * dy > range * range * (1 + kMargin);
}

// hypot(dx, dy) < range, for certain. Tiny ranges are left to the exact test: there the squares fall
// into the subnormal numbers and lose their relative precision.
inline bool inside(double dx, double dy, double range) {
  return range > 1e-100 && dx * dx + dy * dy < range * range * (1 - kMargin);
}

// hypot(dx, dy) < range and hypot(dx, dy) >= range, exactly as those comparisons answer (both false for a
// NaN), with the library call only near the range.
inline bool closer(double dx, double dy, double range) {
  if (inside(dx, dy, range)) return true;
  return !beyond(dx, dy, range) && std::hypot(dx, dy) < range;
}

inline bool atLeast(double dx, double dy, double range) {
  if (inside(dx, dy, range)) return false;
  return beyond(dx, dy, range) || std::hypot(dx, dy) >= range;
}

}  // namespace velm::dist
