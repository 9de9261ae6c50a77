// Small helpers shared by the animal drawings. Every routine draws in the body frame its preamble set up:
// origin at the body centre, +x towards the head, lengths in multiples of the organism radius, paired
// structures once per side in the order of kSides.
#pragma once

#include <array>
#include <cmath>
#include <initializer_list>

#include "canvas/Vec2.h"
#include "model/Obj.h"
#include "painter/Painter.h"

namespace velm::animal {

// Sides of a paired structure, drawn in this order.
inline constexpr std::array<double, 2> kSides = {-1.0, 1.0};

// The unit vector at angle t.
inline Vec2 dir(double t) {
  return {std::cos(t), std::sin(t)};
}

inline Vec2 mid(Vec2 a, Vec2 b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// A prey being caught, in the body frame: position and radius.
struct Prey {
  double x = 0;
  double y = 0;
  double r = 0;
};

// The prey of a catch in the body frame: the world offset to (gx, gy) turned by −a and divided by q0
// (the depth scale of the preamble, and for some species the bulge), radius orz(gr, dflt) / q0. Meant
// for the time a catch is under way (catching()); an unset heading counts as 0, as in the preamble.
inline Prey preyPoint(const Obj& o, double q0, double dflt) {
  const double a = nz(o.a, 0), ca = std::cos(a), sa = std::sin(a);
  const double dx = o.gx - o.x, dy = o.gy - o.y;
  return {(dx * ca + dy * sa) / q0, (dy * ca - dx * sa) / q0, orz(o.gr, dflt) / q0};
}

// The depth scale 1 + 0.12 z of the preamble (a NaN depth counts as the focal depth, as there).
inline double depthScale(const Painter& p, const Obj& o) {
  return 1 + 0.12 * (o.z != o.z ? p.foc : o.z);
}

// The prey point pulled in to at most R plus the prey's radius from the body centre: a limb reaches no
// further than that, however far a broken or shrunken state puts its prey.
inline Prey withinReach(Prey q, double R) {
  const double d = std::hypot(q.x, q.y), lim = R + std::max(q.r, 0.0);
  if (d > lim) {
    const double k = lim > 0 ? lim / d : 0.0;
    q.x *= k;
    q.y *= k;
  }
  return q;
}

inline bool finite(const Prey& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.r);
}

// A catch is under way while the catch clock is set and not negative.
inline bool catching(const Obj& o) {
  return o.gt >= 0;
}

// The uniform Catmull-Rom spline through p0..p3 at t in [0, 1] (from p1 to p2).
inline double catmullRom(double p0, double p1, double p2, double p3, double t) {
  return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
}

// The dim pass on the outline just traced: the outline filled once more in erase black at alpha a, then
// save and clip to it (the caller's restore ends the clip). The outline lies inside its own clip, so it
// is dimmed before the clip is set: the same cover, without cutting every triangle along the rim.
inline void clipAndDim(Painter& p, double a) {
  p.dimOn();
  p.ctx.fillStyle = p.rgba(0, 0, 0, a);
  p.ctx.fill();
  p.dimOff();
  p.ctx.save();
  p.ctx.clip();
}

// Fills the current path in erase black at alpha a.
inline void dimFill(Painter& p, double a) {
  p.dimOn();
  p.ctx.fillStyle = p.rgba(0, 0, 0, a);
  p.ctx.fill();
  p.dimOff();
}

// Strokes the current path once per width in one colour (soft rims).
inline void strokeWidths(Canvas& c, Rgba colour, std::initializer_list<double> widths) {
  c.strokeStyle = colour;
  for (const double w : widths) {
    c.lineWidth = w;
    c.stroke();
  }
}

// A filled circle or ellipse as its own path.
inline void fillEllipse(Canvas& c, Rgba colour, double x, double y, double rx, double ry, double rot = 0) {
  c.fillStyle = colour;
  c.beginPath();
  c.ellipse(x, y, rx, ry, rot, 0, TAU);
  c.fill();
}
inline void fillCircle(Canvas& c, Rgba colour, double x, double y, double radius) {
  c.fillStyle = colour;
  c.beginPath();
  c.arc(x, y, radius, 0, TAU);
  c.fill();
}

// Small round organs (eggs, pores, lenses, cysts, granules) are flattened at half the canvas's curve
// density: a dot a few pixels across needs only a few sides. The guard halves the density while it lives.
class CoarseCurves {
 public:
  explicit CoarseCurves(Canvas& c) : c_(c), ts_(c.tessScale) { c_.tessScale = 0.5 * ts_; }
  ~CoarseCurves() { c_.tessScale = ts_; }
  CoarseCurves(const CoarseCurves&) = delete;
  CoarseCurves& operator=(const CoarseCurves&) = delete;

 private:
  Canvas& c_;
  double ts_;
};

// A small filled dot as its own path, flattened coarsely.
inline void fillDot(Canvas& c, Rgba colour, double x, double y, double radius) {
  const CoarseCurves coarse(c);
  fillCircle(c, colour, x, y, radius);
}

// A straight line added to the current path.
inline void line(Canvas& c, Vec2 a, Vec2 b) {
  c.moveTo(a.x, a.y);
  c.lineTo(b.x, b.y);
}

}  // namespace velm::animal
