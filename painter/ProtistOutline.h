// Outline helpers of the ciliate, amoeba and scenery drawings that build bodies from sampled points:
// safe table indices from computed values, point arithmetic and closed smooth loops through samples.
#pragma once

#include <cmath>

#include "canvas/Canvas.h"
#include "canvas/Vec2.h"

namespace velm::pdraw {

// The whole-number part of v as an index into a table of n entries, held inside it: below 0 (and NaN)
// gives 0, at or past the end gives n - 1.
inline int tableIndex(double v, int n) {
  if (!(v >= 1)) return 0;
  if (v >= n - 1) return n - 1;
  return static_cast<int>(v);
}

inline double len(Vec2 v) {
  return std::hypot(v.x, v.y);
}

inline Vec2 mid(Vec2 p, Vec2 q) {
  return {0.5 * (p.x + q.x), 0.5 * (p.y + q.y)};
}

// Adds a closed smooth loop through q[0..n), scaled by s and shifted by dx: from the midpoint of the last
// and first point, one quadratic curve per point with the point as control, ending at the midpoint to the
// next one.
inline void smoothLoop(Canvas& c, const Vec2* q, int n, double s = 1, double dx = 0) {
  const Vec2 m0 = mid(q[n - 1], q[0]);
  c.moveTo(s * m0.x + dx, s * m0.y);
  for (int i = 0; i < n; ++i) {
    const Vec2 m = mid(q[i], q[(i + 1) % n]);
    c.quadraticCurveTo(s * q[i].x + dx, s * q[i].y, s * m.x + dx, s * m.y);
  }
  c.closePath();
}

}  // namespace velm::pdraw
