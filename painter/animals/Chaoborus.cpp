// The phantom midge larva: a long glassy body drawn straight (the painter bends it), a bristle fan at the
// tail, a gut, two pairs of striped air sacs, and a head with dark eyes and two prehensile antennae that
// spread with the kick and close on a prey.
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"

namespace velm {

namespace {

using animal::line;

}  // namespace

// Works in a frame with the tail end at x = -L and the head end at x = +L. The helpers yc and hw
// give the midline and half width at any x, and the outline and inner organs are placed from them,
// so a change of shape carries over to both.
void draw_chaoborus(Painter& pn, const Obj& o, double f) {
  const double r = o.r, ph = o.ph;
  const double L = 1.6 * r, W = 0.22 * r, sag = 0.08 * r * std::sin(1.5 * ph);
  Canvas& c = pn.ctx;
  // A parabola that is zero at both ends and equals sag in the middle (0.75 sag at x = L / 2). The
  // tail fan and head can therefore sit at y = 0 and still meet the body. The test avoids dividing
  // by zero.
  auto yc = [&](double x) { return L > 0 ? (1 - (x / L) * (x / L)) * sag : 0.0; };
  auto hw = [&](double x) {
    // Runs from 0 at the tail to 1 at the head. Without the ripple, the half width grows from 0.55
    // W to W near u = 0.45 and is back at 0.55 W from about u = 0.91.
    const double u = (L + x) / (2 * L);
    const double k = u < 0.85 ? 1 - 0.06 * std::cos(11 * PI * u) : 1.0;
    return W * (0.55 + 0.45 * std::sin(PI * clamp(1.1 * u, 0.0, 1.0))) * k;
  };
  auto body = [&] {
    c.beginPath();
    // Follows one edge from head to tail, then the other edge back, so the closed outline does not
    // cross itself.
    for (int i = 0; i <= 88; i += 2) {
      const double x = L - i * L / 44;
      if (i == 0)
        c.moveTo(x, yc(x) - hw(x));
      else
        c.lineTo(x, yc(x) - hw(x));
    }
    for (int i = 88; i >= 0; i -= 2) {
      const double x = L - i * L / 44;
      c.lineTo(x, yc(x) + hw(x));
    }
    c.closePath();
  };

  // Tail fan and its barbs.
  std::array<double, 11> fan{};
  // The angles are stored because bristles and barbs both use them; computed once, they keep the
  // barbs on their swaying bristles.
  for (int j = -5; j <= 5; ++j)
    fan[static_cast<std::size_t>(j + 5)] = 0.13 * j + 0.03 * std::sin(1.2 * ph + j + 5);
  c.strokeStyle = pn.rgba(220, 235, 250, 0.3 * f);
  c.lineWidth = 0.6;
  c.beginPath();
  for (const double al : fan)
    line(c, {-L - 0.02 * r, 0}, {-L - 0.6 * r * std::cos(al), 0.6 * r * std::sin(al)});
  c.stroke();
  c.strokeStyle = pn.rgba(220, 235, 250, 0.12 * f);
  c.lineWidth = 0.35;
  c.beginPath();
  for (const double al : fan)
    for (int m = 1; m <= 4; ++m) {
      const Vec2 B{-L - m * 0.12 * r * std::cos(al), m * 0.12 * r * std::sin(al)};
      line(c, B + Vec2{-0.008 * r, 0.012 * r}, B + Vec2{-0.04 * r, 0.05 * r});
    }
  c.stroke();

  // Anal papillae.
  c.lineWidth = 0.5;
  // Offsets from PI, so the four ellipses fan out backwards, each turned to point along its own
  // direction.
  for (const double d : {-0.675, -0.225, 0.225, 0.675}) {
    const double be = PI + d;
    c.beginPath();
    c.ellipse(-0.97 * L + 0.1 * r * std::cos(be), 0.1 * r * std::sin(be), 0.08 * r, 0.025 * r, be, 0, TAU);
    c.fillStyle = pn.rgba(225, 238, 250, 0.1 * f);
    c.fill();
    c.strokeStyle = pn.rgba(225, 238, 250, 0.3 * f);
    c.stroke();
  }

  // Body, then inside it segment lines, side lines, gut, food and the air sacs.
  body();
  c.fillStyle = pn.rgba(210, 225, 240, 0.04 * f);
  c.fill();
  c.strokeStyle = pn.rgba(220, 235, 250, 0.3 * f);
  c.lineWidth = 0.8;
  c.stroke();
  c.save();
  // Holds until the restore before the head. It also halves the next stroke: of its 0.06 r width
  // only the inner 0.03 r shows, as a glow inside the rim.
  c.clip();
  body();
  c.strokeStyle = pn.rgba(225, 238, 252, 0.05 * f);
  c.lineWidth = 0.06 * r;
  c.stroke();

  c.strokeStyle = pn.rgba(220, 235, 250, 0.1 * f);
  c.lineWidth = 0.6;
  c.beginPath();
  for (int k = 1; k <= 10; ++k) {
    const double x = 0.62 * L - 1.6 * L * k / 11, y = yc(x), w = hw(x);
    c.moveTo(x, y - w);
    c.quadraticCurveTo(x - 0.03 * r, y, x, y + w);
  }
  c.stroke();

  c.strokeStyle = pn.rgba(220, 235, 250, 0.06 * f);
  c.lineWidth = 0.18 * W;
  c.beginPath();
  for (const double sg : animal::kSides)
    for (int i = 0; i <= 20; ++i) {
      const double x = 0.6 * L - 1.5 * L * i / 20, y = yc(x) + 0.55 * sg * hw(x);
      if (i == 0)
        c.moveTo(x, y);
      else
        c.lineTo(x, y);
    }
  c.stroke();

  c.strokeStyle = pn.rgba(230, 190, 110, 0.3 * f);
  c.lineWidth = 0.22 * W;
  c.beginPath();
  for (int i = 0; i <= 20; ++i) {
    const double x = 0.92 * L - 1.85 * L * i / 20;
    if (i == 0)
      c.moveTo(x, 0.9 * yc(x));
    else
      c.lineTo(x, 0.9 * yc(x));
  }
  c.stroke();
  animal::fillEllipse(c, pn.rgba(210, 170, 100, 0.32 * f), 0.1 * r, yc(0.1 * r), W, 0.25 * W);

  // Here x is the place along the body in units of r and y is a size factor, so the rear sacs are
  // 0.8 times the front ones.
  for (const Vec2 pair : {Vec2{0.75, 1}, Vec2{-1.05, 0.8}}) {
    const double X = pair.x * r, hl = 0.27 * r * pair.y, hh = 0.08 * r * pair.y;
    for (const double sg : animal::kSides) {
      const double Y = yc(X) + 0.38 * W * sg;
      c.beginPath();
      c.moveTo(X - hl, Y);
      // The factor sg mirrors the two sacs of a pair: the full curve faces the midline and the
      // dented one faces outwards.
      c.bezierCurveTo(X - hl, Y - 1.3 * sg * hh, X + hl, Y - 1.3 * sg * hh, X + hl, Y);
      c.bezierCurveTo(X + hl, Y + 0.9 * sg * hh, X + 0.2 * hl, Y + 0.4 * sg * hh, X, Y + 0.55 * sg * hh);
      c.bezierCurveTo(X - 0.2 * hl, Y + 0.4 * sg * hh, X - hl, Y + 0.9 * sg * hh, X - hl, Y);
      c.closePath();
      c.fillStyle = pn.rgba(215, 225, 240, 0.28 * f);
      c.fill();
      c.strokeStyle = pn.rgba(250, 252, 255, 0.85 * f);
      c.lineWidth = 1;
      c.stroke();
      c.beginPath();
      for (int q = 0; q < 4; ++q) {
        const Vec2 C{X - 0.6 * hl + 0.4 * hl * q, Y - 0.2 * sg * hh};
        for (int m = 0; m < 5; ++m) {
          // Starting at q radians turns each star differently, so the four marks do not look
          // stamped.
          const double th = q + TAU * m / 5;
          line(c, C, C + Vec2{0.035 * r * std::cos(th), 0.02 * r * std::sin(th)});
        }
      }
      pn.dimOn();
      c.strokeStyle = pn.rgba(0, 0, 0, 0.35 * f);
      c.lineWidth = 0.012 * r;
      c.stroke();
      pn.dimOff();
    }
  }
  c.restore();

  // Head. The catch fields are read only while a catch is under way, so an unset meal never reaches the
  // picture.
  const bool catching = animal::catching(o);
  const double q0 = animal::depthScale(pn, o) * (0.3 * orz(o.bulge, 0) + 1);
  double g = 0, hold = 0, pr = 0;
  animal::Prey prey;
  if (catching) {
    prey = animal::withinReach(animal::preyPoint(o, q0, 4), 4 * r);
    // A prey that is not finite is dropped whole, leaving g, hold and pr at 0. Zero weights alone
    // would not help, since NaN times 0 is still NaN and would reach the antenna curves.
    if (animal::finite(prey)) {
      g = nz(orz(o.gape, 0), 0);
      hold = nz(orz(o.ghold, 0), 0);
      pr = prey.r;
    } else {
      prey = {};
    }
  }
  c.beginPath();
  // The head grows in height with the prey's radius and the gape, by 0.6 pr at g = 1.
  c.ellipse(L + 0.2 * r, 0, W, 0.17 * r + 0.6 * pr * g, 0, 0, TAU);
  c.fillStyle = pn.rgba(220, 235, 250, 0.12 * f);
  c.fill();
  c.strokeStyle = pn.rgba(225, 240, 255, 0.5 * f);
  c.lineWidth = 0.8;
  c.stroke();
  for (const double s : animal::kSides) {
    c.beginPath();
    c.ellipse(L + 0.22 * r, 0.1 * r * s, 0.06 * r, 0.04 * r, 0, 0, TAU);
    animal::dimFill(pn, 0.6 * f);
  }
  for (const double s : animal::kSides)
    animal::fillDot(c, pn.rgba(255, 255, 255, 0.5 * f), L + 0.12 * r, 0.09 * r * s, 0.015 * r);

  if (g > 0) {
    c.strokeStyle = pn.rgba(240, 248, 255, 0.75 * g * f);
    c.lineWidth = 1.1;
    c.beginPath();
    for (const double s : animal::kSides) {
      c.moveTo(L + 0.3 * r, 0.05 * r * s);
      c.quadraticCurveTo(L + 0.5 * r, s * (0.1 * r + 1.2 * pr * g), L + 0.42 * r + 0.35 * pr * g,
                         s * (0.04 * r + 0.95 * pr * g));
    }
    c.stroke();
  }

  // Prehensile antennae: short hooks at rest, spread by the kick, closing on the prey as it is held.
  const double k = std::max(nz(o.boost, 0), 0.9 * g), e = 0.3 * k + 0.02, qq = 0.35 * k + 0.15;
  // The factor hold blends from the free pose to the grip: at 0 the tips are at x = M, at 1 they
  // are at prey.x. The max keeps the control point from falling behind L + 0.7 r when the prey is
  // close to the head.
  const double M = L + 0.55 * r, cx = L + 0.7 * r + (std::max(prey.x, L + 0.7 * r) - L - 0.7 * r) * hold,
               tx = M + (prey.x - M) * hold;
  c.strokeStyle = pn.rgba(235, 245, 255, 0.6 * f);
  c.lineWidth = 1;
  c.beginPath();
  c.moveTo(L + 0.35 * r, -0.08 * r);
  // At hold = 1 the tip ends 0.95 pr from the prey's centre, just inside its edge, while the
  // control point swings wider to wrap round it.
  c.quadraticCurveTo(cx, -qq * r + (prey.y - 0.1 * r - 1.6 * pr + qq * r) * hold, tx,
                     -e * r + (prey.y - 0.95 * pr + e * r) * hold);
  c.moveTo(L + 0.35 * r, 0.08 * r);
  // Mirrors the first antenna except for prey.y, which keeps its sign because the prey may lie off
  // the axis.
  c.quadraticCurveTo(cx, qq * r + (prey.y + 0.1 * r + 1.6 * pr - qq * r) * hold, tx,
                     e * r + (prey.y + 0.95 * pr - e * r) * hold);
  c.stroke();
}

}  // namespace velm
