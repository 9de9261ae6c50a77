/*
 * Alpha is clamped and channels are scaled to 0-1 in one conversion, which the remapping variant
 * reuses after shifting the colour. The remap splits red, green and blue into hue, saturation and
 * value, bends the first two and rebuilds the channels with the value untouched. It keeps no
 * state, so calls may come in any order.
 */
#include "canvas/Colour.h"

#include <algorithm>
#include <cmath>

#include "model/Numeric.h"

namespace velm {

Rgba rgba(double r, double g, double b, double a) {
  const double al = !(a < 1) ? 1.0 : (a < 0 ? 0.0 : a);  // NaN fails a < 1 and so gives 1
  return {static_cast<float>(r / 255.0), static_cast<float>(g / 255.0), static_cast<float>(b / 255.0),
          static_cast<float>(al)};
}

Rgba rgbaPass(double r, double g, double b, double a, bool pass) {
  if (!pass) return rgba(r, g, b, a);
  const Rgb c = cmap({r, g, b});
  return rgba(c.r, c.g, c.b, a);
}

Rgb cmap(Rgb c) {
  const double V = std::max(std::max(c.r, c.g), c.b);
  if (!(V > 0)) return c;
  const double delta = V - std::min(std::min(c.r, c.g), c.b);
  if (!(delta > 0)) return c;

  // Hue in degrees; on a tie red wins over green and green over blue.
  double h;
  if (V == c.r) {
    // Negative when blue exceeds green, so 360 is added below: -0.5 becomes 330 degrees.
    h = std::fmod((c.g - c.b) / delta, 6.0);
  } else if (V == c.g) {
    h = (c.b - c.r) / delta + 2;
  } else {
    h = (c.r - c.g) / delta + 4;
  }
  double H = std::fmod(60 * h + 360, 360);
  double S = delta / V;

  for (const HueAnchor& an : CMAT) {
    const double d = std::fmod(H - an.h + 540, 360) - 180;  // signed hue distance
    // The pull is full at the anchor and fades to nothing at its width. Hue 120 lies 2 short of
    // 122, so k is 0.996 and the hue moves to about 121.3.
    const double k = 1 - (d / an.w) * (d / an.w);
    if (!(k > 0)) continue;
    const double t = clamp((S - 0.15) / 0.2, 0.0, 1.0);  // no pull on nearly grey colours
    H = H - 0.65 * d * k;
    S = S + (an.s - S) * 0.5 * k * t;
  }
  // The excess over 0.55 shrinks to 60 percent: 1 becomes 0.82.
  if (S > 0.55) S = 0.55 + 0.6 * (S - 0.55);

  const double C = S * V;
  const double Hh = std::fmod(std::fmod(H, 360) + 360, 360) / 60;
  const double X = C * (1 - std::fabs(Hh - 2 * std::trunc(Hh / 2) - 1));
  const double m = V - C;
  double r1, g1, b1;
  if (Hh < 1) {
    r1 = C, g1 = X, b1 = 0;
  } else if (Hh < 2) {
    r1 = X, g1 = C, b1 = 0;
  } else if (Hh < 3) {
    r1 = 0, g1 = C, b1 = X;
  } else if (Hh < 4) {
    r1 = 0, g1 = X, b1 = C;
  } else if (Hh < 5) {
    r1 = X, g1 = 0, b1 = C;
  } else {
    r1 = C, g1 = 0, b1 = X;
  }
  return {std::floor(r1 + m + 0.5), std::floor(g1 + m + 0.5), std::floor(b1 + m + 0.5)};
}

}  // namespace velm
