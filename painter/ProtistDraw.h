// Small helpers shared by the protist, alga and scenery drawings: the size guard, phase fractions and
// the one-shape paths the drawings are built of.
#pragma once

#include <cmath>

#include "canvas/Canvas.h"
#include "model/Numeric.h"

namespace velm::draw {

// Largest size a drawing is made for. Bodies are a few tens of units; a size beyond this (or NaN) is a
// broken record, and its sampled loops would run for ever, so the drawing shows nothing.
inline constexpr double kMaxSize = 1e4;

inline bool drawable(double r) {
  return std::isfinite(r) && std::fabs(r) < kMaxSize;
}

// The phase and the seed a drawing animates and varies by; an unset (NaN) or infinite value counts as 0,
// so a broken record still draws a finite picture.
inline double phaseOf(double ph) {
  return std::isfinite(ph) ? ph : 0.0;
}
inline double seedOf(double seed) {
  return std::isfinite(seed) ? seed : 0.0;
}

// s / L, or 0 for a length that is not positive (the start of a flagellum of a zero-sized cell).
inline double ratio(double s, double L) {
  return L > 0 ? s / L : 0.0;
}

// A fresh path holding one circle or one ellipse.
inline void circlePath(Canvas& c, double x, double y, double radius) {
  c.beginPath();
  c.arc(x, y, radius, 0, TAU);
}
inline void ellipsePath(Canvas& c, double x, double y, double rx, double ry, double rot = 0) {
  c.beginPath();
  c.ellipse(x, y, rx, ry, rot, 0, TAU);
}

}  // namespace velm::draw
