// Small easing and angle helpers shared by the meal, placement and hydra code of the world.
#pragma once

#include <algorithm>
#include <cmath>

#include "model/Numeric.h"

namespace velm::mm {

// u clamped to [0, 1]; unlike velm::clamp01, a NaN u stays NaN.
inline double clamp01(double u) {
  return std::min(std::max(u, 0.0), 1.0);
}
// u^2 (3 - 2u) of u clamped to [0, 1].
inline double smooth(double u) {
  return ease(u);
}
// An angle brought into [-pi, pi].
inline double wrap(double a) {
  return ang(a);
}
// 0 when the angle a lies within a quarter turn either way, else pi: the flip that turns a body onto
// the nearer of two opposite directions.
inline double flipFor(double a) {
  return std::fabs(wrap(a)) <= PI / 2 ? 0.0 : PI;
}
// Square root that treats a negative argument (rounding) as 0.
inline double sqrt0(double v) {
  return std::sqrt(std::max(0.0, v));
}

}  // namespace velm::mm
