/*
 * Evaluates the sideways offset of a body's centreline at x for each bend mode, and builds the
 * parameter sets for four of them. A factory packs its arguments into p, and operator() unpacks
 * them by the same positions, so the two must change together. Lengths that serve as divisors are
 * checked in the factories, not at each evaluation. The gain and the finiteness test come last,
 * after the mode's own formula.
 */
#include "canvas/BendFn.h"

#include <algorithm>
#include <cmath>

#include "model/Numeric.h"

namespace velm {

namespace {

// The wave's amplitude grows with distance from x = 0 and is full from |x| = L on; the H term acts
// only ahead of 0. With L = 100, x = 50 gets half the wave plus H / 4, x = -50 half the wave
// alone.
double waveAt(const std::array<double, 8>& p, double x) {
  const double c0 = p[0], c1 = p[1], k = p[2], phase = p[3], H = p[4], L = p[5];
  const double u = x / L;
  double f = c0 * x * x + c1 * std::sin(k * PI * u - phase) * std::min(std::fabs(u), 1.0);
  if (x > 0) f += H * u * u;
  return f;
}

}  // namespace

double BendFn::operator()(double x) const {
  double b = 0;
  switch (mode) {
    case Mode::none:
      return 0;
    case Mode::poly:
      b = p[0] + p[1] * x + p[2] * x * x;
      break;
    case Mode::wriggle: {
      const double Lw = p[0], A = p[1], amp = p[2], phase = p[3], bow = p[4];
      const double u = x / Lw;
      // The envelope starts at 0.35, so the body moves even at x = 0, and is full from |u| = 0.65.
      b = Lw * A * (amp * std::sin(2.2 * PI * u - phase) * std::min(std::fabs(u) + 0.35, 1.0) + bow * u * u);
      break;
    }
    case Mode::trail: {
      const double Lb = p[0], h = p[1];
      // clamp sends NaN to the tail end, so the index below is always 0..47.
      const double v = clamp((Lb - x) / h, 0.0, kTrailSamples - 1.0);
      // At v = 48 this gives i = 47 and a fraction of 1, which yields the last sample, J[48],
      // without reading past it.
      const int i = std::min(static_cast<int>(std::floor(v)), kTrailSamples - 2);
      b = J[i] + (v - i) * (J[i + 1] - J[i]);
      break;
    }
    case Mode::wave: {
      const bool neck = p[6] != 0;
      const double xn = p[7];
      if (!neck) {
        b = waveAt(p, x);
      } else {
        // Subtracting the value at xn brings the offset to 0 there, so the still part joins
        // without a jump.
        b = x < xn ? waveAt(p, x) - waveAt(p, xn) : 0;
      }
      break;
    }
    case Mode::flex: {
      const double L = p[0], sd = p[1], fx = p[2], phi = p[3];
      if (!(x > 0)) return 0;
      const double u = std::min(x, L) / L;
      b = L * (sd * u * u + fx * u * std::sin(phi - 3 * u));
      // Past the tip the stalk runs on straight along its slope at u = 1, so there is no kink at
      // L.
      if (x > L) b += (x - L) * (2 * sd + fx * (std::sin(phi - 3) - 3 * std::cos(phi - 3)));
      break;
    }
  }
  b *= gain;
  // A point far outside the body (or a NaN x) must not throw vertices to infinity.
  return std::isfinite(b) ? b : 0;
}

BendFn BendFn::poly(double c0, double c1, double c2) {
  BendFn f;
  f.mode = Mode::poly;
  f.p = {c0, c1, c2, 0, 0, 0, 0, 0};
  return f;
}

BendFn BendFn::wriggle(double Lw, double A, double amp, double phase, double bow) {
  BendFn f;
  // Written as a negation so that NaN fails too; the result then keeps mode none and bends
  // nothing.
  if (!(Lw > 0) || !std::isfinite(Lw)) return f;
  f.mode = Mode::wriggle;
  f.p = {Lw, A, amp, phase, bow, 0, 0, 0};
  return f;
}

BendFn BendFn::wave(double c0, double c1, double k, double phase, double H, double L, bool neck, double xn) {
  BendFn f;
  if (!(L > 0) || !std::isfinite(L)) return f;
  f.mode = Mode::wave;
  f.p = {c0, c1, k, phase, H, L, neck ? 1.0 : 0.0, xn};
  return f;
}

BendFn BendFn::flex(double L, double sinDelta, double flexAmp, double phi) {
  BendFn f;
  f.mode = Mode::flex;
  f.p = {std::max(L, 1.0), sinDelta, flexAmp, phi, 0, 0, 0, 0};
  // std::max passes a NaN first argument through, and infinity as well; both become length 1.
  if (!std::isfinite(f.p[0])) f.p[0] = 1;
  return f;
}

}  // namespace velm
