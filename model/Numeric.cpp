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

}  // namespace velm
