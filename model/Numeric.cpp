#include "model/Numeric.h"

namespace velm {

namespace {
// Below this magnitude the turn-by-turn wrap is exact enough and takes at most a few hundred steps.
constexpr double kStepwiseLimit = 1024.0;
}  // namespace

double ang(double x) {
  if (std::isinf(x)) return kNaN;
  if (std::fabs(x) > kStepwiseLimit) x = std::fmod(x, TAU);  // exact, |x| < 2 pi afterwards
  while (x > PI) x -= TAU;
  while (x < -PI) x += TAU;
  return x;
}

double fract(double x) {
  if (!std::isfinite(x)) return 0;
  const double v = x - std::floor(x);
  return v < 1 ? v : 0.0;  // a tiny negative x rounds x - floor(x) up to 1
}

int fmodFloor(double x, int n) {
  if (n < 1 || !std::isfinite(x)) return 0;
  double m = std::fmod(std::floor(x), static_cast<double>(n));  // exact: both are whole numbers
  if (m < 0) m += n;
  const int k = static_cast<int>(m);
  return k < n ? k : n - 1;
}

}  // namespace velm
