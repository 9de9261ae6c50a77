// The shield mite: an oval armoured mite in one of three colours, with a grooved and pored dorsal shield
// and, on individuals of the variant, a tail appendage. Legs and palps are the water mite's, in the
// colours of the variant.
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"
#include "painter/animals/MiteColours.h"

namespace velm {

namespace {

using animal::kSides;
using animal::line;

// Positions in units of r for one side only; the drawing loop mirrors each in y, so five entries
// give ten glands.
constexpr std::array<Vec2, 5> kGlands = {{{0.45, 0.45}, {0, 0.6}, {-0.45, 0.5}, {0.2, 0.25}, {-0.3, 0.22}}};

// Limits a colour channel from above only, which is enough because callers only add to the base:
// 240 + 25 gives 255.
double cap(double v) {
  return std::min(v, 255.0);
}

}  // namespace

// Paints back to front: legs, tail, shield, markings, palps. The slight rocking is set before the
// legs, so all parts turn together until the last restore. Lengths scale mostly with r, and f
// multiplies the opacities.
void draw_arrenurus(Painter& pn, const Obj& o, double f) {
  const double r = o.r;
  const Rgb B0 = mite::bodyColour(o);
  Canvas& c = pn.ctx;
  c.save();
  c.rotate(0.05 * std::sin(3.2 * TAU * o.ph));
  draw_mitelegs(pn, o, f);

  const Rgba tailRim = pn.rgba(cap(B0.r + 25), cap(B0.g + 40), cap(B0.b + 60), 0.8 * f);
  // The tail goes down before the shield, whose rear edge at -0.95 r then covers the tail's root
  // at -0.75 r.
  if (o.vr) {
    c.beginPath();
    c.moveTo(-0.75 * r, -0.34 * r);
    c.bezierCurveTo(-1 * r, -0.32 * r, -1.36 * r, -0.34 * r, -1.4 * r, -0.08 * r);
    c.lineTo(-1.32 * r, 0);
    c.lineTo(-1.4 * r, 0.08 * r);
    c.bezierCurveTo(-1.36 * r, 0.34 * r, -1 * r, 0.32 * r, -0.75 * r, 0.34 * r);
    c.fillStyle = pn.rgba(B0.r, B0.g, B0.b, 0.4 * f);
    c.fill();
    c.strokeStyle = tailRim;
    c.lineWidth = 1.1;
    c.stroke();
    animal::fillEllipse(c, pn.rgba(255, 250, 235, 0.35 * f), -1.42 * r, 0, 0.1 * r, 0.045 * r);
    Rgba seta = tailRim;
    seta.a = pn.rgba(0, 0, 0, 0.55 * f).a;
    c.strokeStyle = seta;
    c.lineWidth = 0.02 * r;
    c.beginPath();
    for (const double s : kSides) {
      c.moveTo(-1.38 * r, 0.2 * s * r);
      c.quadraticCurveTo(-1.55 * r, 0.26 * s * r, -1.62 * r, 0.2 * s * r);
    }
    c.stroke();
  }

  // The shield: two front shoulders and, without the tail, a slightly flattened rear.
  auto shield = [&] {
    c.beginPath();
    for (int k = 0; k <= 72; ++k) {
      const double t = TAU * k / 72, ct = std::cos(t), st = std::sin(t);
      const double d = std::fabs(st) - 0.62;
      // Peaks where |sin t| is 0.62, about 38 degrees either side of the front; the cosine factor
      // removes the bulge from the rear half.
      const double bulge = 0.07 * std::exp(-60 * d * d) * std::max(ct, 0.0);
      // The sixth power keeps the flattening close to the rear end: 14 % at t = PI, but under 2 %
      // at 45 degrees from it.
      const double q = o.vr ? 1.0 : 1 - 0.14 * std::pow(std::max(-ct, 0.0), 6);
      const double R = 0.95 * r * (1 + bulge) * q;
      if (k == 0)
        c.moveTo(R * ct, 0.95 * R * st);
      else
        c.lineTo(R * ct, 0.95 * R * st);
    }
    c.closePath();
  };
  // This one path serves the dimming, fill, rim and clip, so no other path may be started before
  // clip().
  shield();
  animal::dimFill(pn, 0.95 * pn.lf(o));
  c.fillStyle = pn.rgba(B0.r, B0.g, B0.b, 0.6 * f);
  c.fill();
  c.strokeStyle = pn.rgba(cap(B0.r + 30), cap(B0.g + 45), cap(B0.b + 70), 0.95 * f);
  c.lineWidth = 1.4;
  c.stroke();
  c.save();
  c.clip();
  c.beginPath();
  c.rect(-1.2 * r, -1.2 * r, 2.4 * r, 2.4 * r);
  animal::dimFill(pn, 0.3 * f);

  for (int k = 0; k < 12; ++k) {
    const double l = 0.88 - 0.0464 * k;
    animal::fillEllipse(c, pn.rgba(cap(B0.r + 40), cap(B0.g + 40), cap(B0.b + 40), 0.03 * f),
                        -0.2 * r * (1 - l), -0.24 * r * (1 - l), r * l, 0.88 * r * l);
  }

  // Seven forked grooves from the centre.
  c.beginPath();
  for (int k = 0; k < 7; ++k) {
    const double be = 0.87 * k - 2.6;
    const Vec2 E = animal::dir(be) * (0.62 * r), C = animal::dir(be + 0.3) * (0.3 * r);
    c.moveTo(0.1 * r, 0);
    c.quadraticCurveTo(C.x, C.y, E.x, E.y);
    line(c, E, E + animal::dir(be + 0.6) * (0.2 * r));
    line(c, E, E + animal::dir(be - 0.6) * (0.2 * r));
  }
  // The groove path is stroked twice, wide and dark, then narrow and brown on top; dimming has to
  // be off again before the brown stroke.
  pn.dimOn();
  c.strokeStyle = pn.rgba(0, 0, 0, 0.35 * f);
  c.lineWidth = 0.12 * r;
  c.stroke();
  pn.dimOff();
  c.strokeStyle = pn.rgba(90, 60, 20, 0.35 * f);
  c.lineWidth = 0.06 * r;
  c.stroke();

  c.strokeStyle = pn.rgba(255, 245, 200, 0.28 * f);
  c.lineWidth = 0.8;
  c.beginPath();
  c.ellipse(0.06 * r, 0, 0.72 * r, 0.64 * r, 0, 0, TAU);
  c.stroke();

  // Pores, fixed per individual.
  for (int k = 0; k < 60; ++k) {
    // Hashing the index with the seed replaces a random generator, so the pores do not jump from
    // frame to frame.
    const double an = fract(std::sin(12.9898 * k + o.seed) * 43758.5) * TAU;
    // The square root spreads the pores evenly by area; without it they would crowd at the centre.
    const double d = std::sqrt(fract(std::sin(78.233 * k + o.seed) * 12345.6)) * 0.88 * r;
    animal::fillDot(c, pn.rgba(255, 250, 230, 0.16 * f), d * std::cos(an), d * std::sin(an), 0.018 * r);
  }

  c.lineWidth = 0.012 * r;
  for (const Vec2 gl : kGlands) {
    for (const double s : kSides) {
      const double y = gl.y * s;
      animal::fillDot(c, pn.rgba(255, 250, 225, 0.4 * f), gl.x * r, y * r, 0.035 * r);
      c.strokeStyle = pn.rgba(255, 250, 225, 0.25 * f);
      c.beginPath();
      line(c, {(gl.x + 0.04) * r, y * r}, {(gl.x - 0.08) * r, (y + 0.06 * s) * r});
      c.stroke();
    }
  }

  animal::fillEllipse(c, pn.rgba(255, 250, 225, 0.5 * f), -0.3 * r, -0.42 * r, 0.16 * r, 0.08 * r, -0.4);
  for (const double s : kSides) {
    animal::fillDot(c, pn.rgba(230, 40, 30, 0.9 * f), 0.675 * r, 0.58 * s * r, 0.04 * r);
    animal::fillDot(c, pn.rgba(230, 40, 30, 0.9 * f), 0.765 * r, 0.52 * s * r, 0.04 * r);
    animal::fillDot(c, pn.rgba(255, 235, 220, 0.8 * f), 0.73 * r, 0.53 * s * r, 0.014 * r);
  }
  // Drops the shield clip but keeps the rocked frame, so the palps can reach beyond the shield and
  // still move with it.
  c.restore();

  draw_mitepalps(pn, o, f);
  c.restore();
}

}  // namespace velm
