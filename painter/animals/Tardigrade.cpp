// The tardigrade: a plump, faintly segmented body on four pairs of stubby clawed legs that walk in an
// alternating gait, a green gut with food granules, floating body-cavity cells, the pharyngeal bulb with
// its mouth tube and stylets, two eye spots and, in half of the individuals, a clutch of eggs. While it
// catches prey its front legs reach forwards to clasp it and the stylets stab towards it.
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"

namespace velm {

namespace {

// Half-width of the body at x for the half-length L and half-width W: a blunt head, a rounder rear that
// widens a little, and two and a half waves of segment ripple. Zero at both ends.
double bodyHalfWidth(double x, double L, double W) {
  const double u = clamp(x / L, -1.0, 1.0);
  const double e =
      u > 0 ? std::pow(std::max(0.0, 1 - u * u * u * u), 0.45) : std::pow(std::max(0.0, 1 - u * u), 0.42);
  const double k = 1 - 0.045 * std::cos(2.5 * PI * (u + 1) + 0.2);
  const double b = u <= 0 ? 1 - 0.08 * u : 1.0;
  return W * e * k * b;
}

struct Curve {
  double y0, y1, y2, y3;
};
// The longitudinal muscles, in units of the half-width, from the head end back.
constexpr std::array<Curve, 4> kMuscles{{{-0.25, -0.45, -0.4, -0.2},
                                         {-0.45, -0.7, -0.65, -0.35},
                                         {0.25, 0.45, 0.4, 0.2},
                                         {0.45, 0.7, 0.65, 0.35}}};

}  // namespace

void draw_tardigrade(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!(r > 0 && std::isfinite(r))) return;  // a body of no size (or none) draws nothing
  const double ph = nz(o.ph, 0), seed = nz(o.seed, 0);
  const double L = 1.25 * r, W = 0.6 * r;
  auto hw = [&](double x) { return bodyHalfWidth(x, L, W); };
  auto body = [&] {
    ctx.beginPath();
    for (int i = 0; i <= 80; i += 2) {
      const double x = L - i * L / 40;
      if (i == 0)
        ctx.moveTo(x, -hw(x));
      else
        ctx.lineTo(x, -hw(x));
    }
    for (int i = 80; i >= 0; i -= 2) {
      const double x = L - i * L / 40;
      ctx.lineTo(x, hw(x));
    }
    ctx.closePath();
  };

  // The catch: the prey point is read only while a catch is under way (and has a place), so unset meal
  // fields never reach the drawing.
  const double z = nz(o.z, 0);
  bool reach = false;
  double A = 0, T = 0;
  animal::Prey prey;
  if (animal::catching(o)) {
    const double px0 = animal::preyPoint(o, 1 + 0.12 * z, 4).x;
    prey = animal::preyPoint(o, (1 + 0.12 * z) * (1 + 0.3 * orz(o.bulge, 0)), 4);
    reach = std::isfinite(px0) && std::isfinite(prey.x) && std::isfinite(prey.y) && std::isfinite(prey.r);
    if (reach) {
      A = std::min(o.gt / 0.6, 1.0);
      T = std::min(1.05 * L, px0 - 0.15 * r);
    }
  }

  // Legs: four pairs walking in an alternating gait; the front pair reaches for a prey.
  for (int k = 0; k <= 3; ++k) {
    const bool rear = k == 3;
    for (const double s : animal::kSides) {
      const double a = k == 0 ? A : 0.0;
      const double th = 3 * ph + 1.3 * k + (s > 0 ? PI : 0.0);
      const double bx = rear ? -0.8 * L : (0.5 - 0.37 * k) * L;
      const double dx = rear ? 0.0 : 0.12 * r * std::sin(th) * (1 - a);
      const double lift = std::cos(th) >= 0 ? 0.05 * std::cos(th) : 0.0;
      const double ext = (0.2 + (1 - a) * lift) * r;
      const double X = rear ? bx - 0.12 * r : bx + dx + 0.7 * a * (T - bx);
      const double h = hw(clamp(bx, -0.95 * L, 0.95 * L));
      const double Y = rear ? 0.55 * s * h : s * (0.82 * h + 0.55 * ext - 0.35 * h * a);
      ctx.beginPath();
      if (rear)
        ctx.ellipse(X, Y, 0.2 * r, 0.13 * r, -0.35 * s, 0, TAU);
      else
        ctx.ellipse(X, Y, 0.13 * r, ext, 0, 0, TAU);
      ctx.fillStyle = pn.rgba(235, 205, 160, 0.3 * f);
      ctx.fill();
      ctx.strokeStyle = pn.rgba(255, 235, 200, 0.75 * f);
      ctx.lineWidth = 1.1;
      ctx.stroke();

      // Two hooked claws with their spurs: outwards on the front pairs, backwards on the rear pair.
      ctx.beginPath();
      if (rear) {
        const Vec2 C{X - 0.18 * r, Y};
        for (const double c : animal::kSides) {
          const Vec2 P = C + Vec2{-0.02 * r, 0.05 * c * r};
          ctx.moveTo(P.x, P.y);
          ctx.quadraticCurveTo(P.x - 0.1 * r, P.y, P.x - 0.08 * r, P.y + 0.06 * c * r);
          animal::line(ctx, P, P + Vec2{-0.06 * r, -0.03 * c * r});
        }
      } else {
        const Vec2 C{X, Y + 0.85 * s * ext};
        for (const double c : animal::kSides) {
          const Vec2 P = C + Vec2{0.05 * c * r, 0.02 * r * s};
          ctx.moveTo(P.x, P.y);
          ctx.quadraticCurveTo(P.x, P.y + 0.1 * r * s, P.x + 0.08 * r, P.y + 0.13 * r * s);
          animal::line(ctx, P, P + Vec2{-0.03 * r, 0.06 * r * s});
        }
      }
      ctx.strokeStyle = pn.rgba(255, 245, 225, 0.75 * f);
      ctx.lineWidth = 0.65;
      ctx.stroke();
    }
  }

  // Body, rim, clip and the dim pass; glow towards the rear of one side and the inner rim glow.
  body();
  ctx.fillStyle = pn.rgba(235, 205, 160, 0.2 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(255, 235, 200, 0.75 * f);
  ctx.lineWidth = 1.2;
  ctx.stroke();
  animal::clipAndDim(pn, 0.14 * f);
  for (const double c : {0.9, 0.72, 0.54, 0.36})
    animal::fillEllipse(ctx, pn.rgba(250, 225, 185, 0.06 * f), (1 - c) * -0.2 * L, (1 - c) * -0.3 * W, c * L,
                        c * W);
  body();
  animal::strokeWidths(ctx, pn.rgba(255, 235, 200, 0.05 * f), {0.05 * r, 0.11 * r, 0.17 * r});

  // Segment furrows and the longitudinal muscles.
  ctx.beginPath();
  for (int j = 0; j <= 3; ++j) {
    const double x = (0.62 - 0.38 * j) * L;
    ctx.moveTo(x, -hw(x));
    ctx.quadraticCurveTo(x - 0.08 * r, 0, x, hw(x));
  }
  ctx.strokeStyle = pn.rgba(255, 235, 200, 0.16 * f);
  ctx.lineWidth = 0.7;
  ctx.stroke();
  ctx.beginPath();
  for (const Curve& m : kMuscles) {
    ctx.moveTo(0.75 * L, m.y0 * W);
    ctx.bezierCurveTo(0.2 * L, m.y1 * W, -0.4 * L, m.y2 * W, -0.85 * L, m.y3 * W);
  }
  ctx.strokeStyle = pn.rgba(255, 230, 190, 0.1 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();

  // The gut with its five slow lobes, the food granules and the hind gut.
  ctx.beginPath();
  for (int i = 0; i <= 24; ++i) {
    const double t = TAU * i / 24;
    const double x = 0.5 * L * std::cos(t) - 0.15 * L,
                 y = W * std::sin(t) * (0.42 + 0.04 * std::sin(0.4 * ph + 5 * t));
    if (i == 0)
      ctx.moveTo(x, y);
    else
      ctx.lineTo(x, y);
  }
  ctx.closePath();
  ctx.fillStyle = pn.rgba(140, 200, 110, 0.22 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(170, 220, 140, 0.25 * f);
  ctx.lineWidth = 0.6;
  ctx.stroke();
  for (int m = 0; m <= 6; ++m) {
    const double n = fract(43758.5 * std::sin(12.9898 * m + 17 * seed));
    animal::fillCircle(ctx, pn.rgba(110, 175, 85, 0.3 * f), (n - 0.5) * 0.75 * L - 0.15 * L,
                       0.25 * W * std::sin(2.3 * m), (0.05 + 0.04 * n) * r);
  }
  ctx.beginPath();
  animal::line(ctx, {-0.64 * L, 0}, {-0.95 * L, 0});
  ctx.strokeStyle = pn.rgba(200, 220, 160, 0.25 * f);
  ctx.lineWidth = 0.06 * r;
  ctx.stroke();

  // The ovary and its clutch of eggs.
  if (o.vr) {
    animal::fillEllipse(ctx, pn.rgba(255, 235, 195, 0.12 * f), -0.28 * L, -0.1 * W, 0.3 * L, 0.3 * W);
    for (int m = 0; m <= 3; ++m) {
      ctx.beginPath();
      ctx.arc(-0.48 * L + 0.14 * L * m, -0.1 * W + 0.25 * W * ((m % 2) - 0.5), 0.12 * W, 0, TAU);
      ctx.fillStyle = pn.rgba(255, 235, 195, 0.3 * f);
      ctx.fill();
      ctx.strokeStyle = pn.rgba(255, 245, 225, 0.4 * f);
      ctx.lineWidth = 0.5;
      ctx.stroke();
    }
  }

  // Body-cavity cells, spread along the body by the golden ratio and across it by the seed.
  for (int m = 0; m <= 17; ++m) {
    const double n = fract(43758.5 * std::sin(78.233 * m + 7 * seed));
    const double x0 = (0.45 - 1.35 * std::fmod(0.618 * m, 1.0)) * L;
    const double cx = x0 + 0.03 * r * std::sin(0.5 * ph + m), cy = 1.7 * (n - 0.5) * hw(x0);
    const double rho = (0.06 + 0.025 * n) * r;
    ctx.beginPath();
    ctx.arc(cx, cy, rho, 0, TAU);
    ctx.fillStyle = pn.rgba(250, 230, 200, 0.12 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(255, 240, 215, 0.25 * f);
    ctx.lineWidth = 0.4;
    ctx.stroke();
    animal::fillCircle(ctx, pn.rgba(255, 240, 215, 0.2 * f), cx, cy, 0.3 * rho);
  }

  // The pharyngeal bulb with its rods, the mouth tube and the stylets.
  ctx.beginPath();
  ctx.ellipse(0.55 * L, 0, 0.26 * W, 0.24 * W, 0, 0, TAU);
  ctx.fillStyle = pn.rgba(255, 240, 215, 0.14 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(255, 240, 215, 0.4 * f);
  ctx.lineWidth = 0.6;
  ctx.stroke();
  ctx.beginPath();
  for (const double x : {0.55 * L + 0.1 * W, 0.55 * L, 0.55 * L - 0.1 * W})
    for (const double s : animal::kSides)
      animal::line(ctx, {x - 0.035 * W, 0.05 * s * W}, {x + 0.035 * W, 0.05 * s * W});
  ctx.strokeStyle = pn.rgba(255, 245, 225, 0.5 * f);
  ctx.lineWidth = 0.025 * r;
  ctx.stroke();
  ctx.beginPath();
  animal::line(ctx, {0.97 * L, 0}, {0.55 * L + 0.26 * W, 0});
  animal::line(ctx, {0.9 * L, -0.04 * W}, {0.55 * L + 0.24 * W, -0.2 * W});
  animal::line(ctx, {0.9 * L, 0.04 * W}, {0.55 * L + 0.24 * W, 0.2 * W});
  ctx.strokeStyle = pn.rgba(255, 240, 215, 0.45 * f);
  ctx.lineWidth = 0.7;
  ctx.stroke();

  // Eye spots.
  pn.dimOn();
  for (const double s : animal::kSides)
    animal::fillCircle(ctx, pn.rgba(0, 0, 0, 0.6 * f), 0.76 * L, 0.36 * s * W, 0.05 * r);
  pn.dimOff();
  ctx.restore();

  // The mouth ring.
  ctx.beginPath();
  ctx.ellipse(0.99 * L, 0, 0.04 * r, 0.07 * r, 0, 0, TAU);
  ctx.strokeStyle = pn.rgba(255, 235, 200, 0.75 * f);
  ctx.lineWidth = 0.7;
  ctx.stroke();

  // The stylets striking at the prey, pulsing back and forth.
  if (reach) {
    const double p = 0.5 + 0.5 * std::sin(8 * o.gt), tip = prey.x - 0.1 * p * (prey.x - L);
    ctx.beginPath();
    animal::line(ctx, {L, -0.03 * W}, {tip, prey.y - 0.12 * prey.r});
    animal::line(ctx, {L, 0.03 * W}, {tip, prey.y + 0.12 * prey.r});
    ctx.strokeStyle = pn.rgba(255, 240, 215, 0.8 * f);
    ctx.lineWidth = 0.8;
    ctx.stroke();
  }
}

}  // namespace velm
