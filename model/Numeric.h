// Scalar constants and the small numeric helpers shared by the simulation, the drawings and the overlay.
// They follow script idioms on purpose: NaN stands for "unset", and every helper is total on any double,
// NaN and the infinities included.
#pragma once

#include <cmath>
#include <limits>
#include <memory>

namespace velm {

inline constexpr double TAU = 6.283185307179586;  // a full turn
inline constexpr double PI = 3.141592653589793;
inline constexpr double UM_PER_UNIT = 10.0;  // µm of real body length per world unit
inline constexpr double FLOOR = 6.0;         // shortest body length, world units, after size normalisation
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// min(x, hi) then max(lo, ·), with exactly these comparisons: a NaN x gives hi, and lo wins when lo > hi.
constexpr double clamp(double x, double lo, double hi) {
  const double m = (x < hi) ? x : hi;
  return (lo <= m) ? m : lo;
}

// x clamped to [0, 1]; a NaN x gives 1, as clamp does.
constexpr double clamp01(double x) {
  return clamp(x, 0.0, 1.0);
}

// d when x is NaN, else x (infinities pass through).
constexpr double nz(double x, double d) {
  return x != x ? d : x;
}

// d when x is zero (either sign) or NaN, else x.
constexpr double orz(double x, double d) {
  return (x == 0.0 || x != x) ? d : x;
}

// Truthiness of a number: neither zero nor NaN.
constexpr bool tb(double x) {
  return !(x == 0.0 || x != x);
}

// Truthiness of an optional reference.
template <class T>
bool tb(const std::shared_ptr<T>& p) {
  return p != nullptr;
}
template <class T>
bool tb(const std::weak_ptr<T>& p) {
  return !p.expired();
}

// 1 for x > 0, -1 for x < 0, +0 otherwise (so -0 and NaN give +0).
constexpr double jsSign(double x) {
  return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0);
}

// Wraps an angle into [-pi, pi] by whole turns; pi and -pi come back unchanged. Infinite input gives NaN,
// and very large input is reduced by a floating remainder first, so the call never loops for long.
double ang(double x);

// x − ⌊x⌋ (the fractional part towards −∞), in [0, 1) for finite x; NaN and the infinities give 0.
double fract(double x);

// ⌊x⌋ modulo n as an index in [0, n), n ≥ 1: negative x wraps upwards (−0.5 gives n − 1), and NaN, the
// infinities and a count below 1 give 0. Seed hashes become table indices and counts through this.
int fmodFloor(double x, int n);

// The smoothstep u^2 (3 - 2u) of u clamped to [0, 1]; NaN gives 1, as the clamp does.
constexpr double ease(double u) {
  const double c = clamp(u, 0.0, 1.0);
  return c * c * (3.0 - 2.0 * c);
}

}  // namespace velm
