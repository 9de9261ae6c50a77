// A 2-D affine transform (a, b, c, d, e, f) in the layout of the HTML canvas:
// world x = a x + c y + e, world y = b x + d y + f.
#pragma once

#include "canvas/Vec2.h"

namespace velm {

struct Affine {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double e = 0;
  double f = 0;

  // Entry-wise equality; a NaN entry never compares equal, so a transform holding NaN matches nothing.
  constexpr bool operator==(const Affine&) const = default;

  constexpr double det() const { return a * d - b * c; }

  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }

  // The inverse map of a world point. A determinant of exactly 0 is replaced by 1e-12, so a singular
  // transform gives huge but defined values instead of a division by zero.
  constexpr Vec2 applyInverse(Vec2 p) const {
    double dt = det();
    if (dt == 0) dt = 1e-12;
    const double u = p.x - e;
    const double v = p.y - f;
    return {(d * u - c * v) / dt, (a * v - b * u) / dt};
  }
};

}  // namespace velm
