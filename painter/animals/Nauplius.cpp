// The copepod larva: a pear-shaped translucent body with a red median eye, two caudal setae, oil drops,
// a yolk mass and food inside, and three pairs of jointed appendages laid over the body that sweep back
// with every swimming stroke.
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"
#include "painter/animals/LimbList.h"

namespace velm {

namespace {

using animal::dir;
using animal::line;

struct Appendage {
  double L;    // length, × r
  double bx;   // base x, × r
  bool inner;  // has an inner branch
};
constexpr std::array<Appendage, 3> kAppendages = {
    {{1.15, 0.55, false}, {0.9, 0.2, true}, {0.9, -0.15, true}}};

}  // namespace

void draw_nauplius(Painter& pn, const Obj& o, double f) {
  const double r = o.r, ph = o.ph, boost = nz(o.boost, 0);  // an unset stroke counts as none
  Canvas& c = pn.ctx;
  auto body = [&] {
    c.beginPath();
    c.moveTo(0.98 * r, 0);
    c.bezierCurveTo(0.98 * r, -0.62 * r, 0.3 * r, -0.82 * r, -0.3 * r, -0.58 * r);
    c.quadraticCurveTo(-0.85 * r, -0.32 * r, -1.02 * r, 0);
    c.quadraticCurveTo(-0.85 * r, 0.32 * r, -0.3 * r, 0.58 * r);
    c.bezierCurveTo(0.3 * r, 0.82 * r, 0.98 * r, 0.62 * r, 0.98 * r, 0);
    c.closePath();
  };

  body();
  c.fillStyle = pn.rgba(220, 235, 250, 0.09 * f);
  c.fill();
  c.strokeStyle = pn.rgba(230, 240, 255, 0.6 * f);
  c.lineWidth = 1;
  c.stroke();
  animal::clipAndDim(pn, 0.12 * f);
  for (const double g : {0.9, 0.7, 0.5})
    animal::fillEllipse(c, pn.rgba(225, 238, 252, 0.05 * f), (1 - g) * -0.2 * r, (1 - g) * -0.25 * r,
                        0.95 * g * r, 0.7 * g * r);
  c.restore();

  c.strokeStyle = pn.rgba(230, 240, 255, 0.16 * f);
  c.lineWidth = 0.5;
  c.beginPath();
  c.ellipse(0.08 * r, 0, 0.78 * r, 0.55 * r, 0, -2.2, 2.2);
  c.stroke();

  // Caudal setae, spreading and closing with the phase.
  const double t = 0.22 + 0.04 * std::sin(2 * ph);
  c.strokeStyle = pn.rgba(230, 240, 255, 0.45 * f);
  c.lineWidth = 0.6;
  c.beginPath();
  for (const double s : animal::kSides) {
    c.moveTo(-0.98 * r, 0.08 * s * r);
    c.quadraticCurveTo(-1.25 * r, 0.16 * s * r, -1.55 * r, t * s * r);
  }
  c.stroke();

  for (int i = 0; i < 4; ++i)
    animal::fillCircle(c, pn.rgba(255, 170, 70, 0.35 * f), (0.25 - 0.2 * i) * r, (i % 2 ? 0.33 : -0.33) * r,
                       (0.07 + 0.02 * (i % 3)) * r);
  animal::fillEllipse(c, pn.rgba(255, 200, 140, 0.22 * f), -0.15 * r, 0, 0.45 * r, 0.3 * r);
  for (int q = 0; q < 4; ++q)
    animal::fillCircle(c, pn.rgba(120, 195, 110, 0.4 * f), (-0.4 + 0.18 * q) * r,
                       0.1 * std::sin(0.5 * ph + 2 * q) * r, 0.07 * r);

  c.strokeStyle = pn.rgba(235, 240, 255, 0.35 * f);
  c.lineWidth = 0.7;
  c.beginPath();
  c.ellipse(0.42 * r, 0, 0.22 * r, 0.18 * r, 0, -1.2, 1.2);
  c.stroke();

  c.strokeStyle = pn.rgba(230, 240, 255, 0.18 * f);
  c.lineWidth = 0.5;
  c.beginPath();
  for (const Vec2 e : {Vec2{0.55, -0.5}, Vec2{0.55, 0.5}, Vec2{0.2, -0.5}, Vec2{0.2, 0.5}, Vec2{-0.15, -0.5},
                       Vec2{-0.15, 0.5}})
    line(c, {-0.1 * r, 0}, e * r);
  c.stroke();

  // Appendages, over the body: each limb its own ribbon (or two), then five setae at its tip.
  LimbList limbs({pn.rgba(225, 235, 250, 1), 0.42, pn.rgba(245, 250, 255, 1), 0.35, 0, 0}, r, f);
  const Rgba setae = pn.rgba(230, 240, 255, 0.3 * f);
  for (int k = 0; k < 3; ++k) {
    const Appendage& ap = kAppendages[static_cast<std::size_t>(k)];
    const double L = ap.L * r;
    for (const double s : animal::kSides) {
      const Vec2 B0{ap.bx * r, s * 0.6 * std::sqrt(std::max(0.0, 1 - ap.bx * ap.bx)) * r};
      const double a0 = s * (1.25 + 0.85 * boost + 0.08 * std::sin(3 * ph + k) + 0.12 * k);
      const double a1 = a0 - s * (0.18 + 0.12 * boost), a2 = a0 - 0.5 * s;
      const Vec2 P1 = B0 + dir(a0) * (0.45 * L), P2 = P1 + dir(a1) * (0.55 * L),
                 P3 = P1 + dir(a2) * (0.5 * L);
      limbs.add(c, B0, P1, 0.13 * r, 1, 0);
      limbs.add(c, P1, P2, 0.08 * r, 1, 0);
      if (ap.inner) limbs.add(c, P1, P3, 0.08 * r, 1, 0);
      limbs.flush(c);
      c.strokeStyle = setae;
      c.lineWidth = 0.4;
      c.beginPath();
      for (int m = -2; m <= 2; ++m) {
        const Vec2 u = dir(a1 + 0.22 * m - 0.1 * s * boost);
        line(c, P2 + u * (0.05 * r), P2 + u * (0.6 * r));
      }
      c.stroke();
    }
  }
  limbs.flush(c);

  animal::fillCircle(c, pn.rgba(255, 80, 60, 0.85 * f), 0.72 * r, 0, 0.1 * r);
}

}  // namespace velm
