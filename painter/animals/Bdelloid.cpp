// The bdelloid rotifer: a pinkish, telescoping body that creeps like a leech, stretching and shortening
// while its snout probes ahead, and that, settled to feed, extends fully and unfolds two wheel organs
// whose cilia beat in opposite senses. Inside: a stomach with food balls, the chewing mastax with two
// jaws, paired glands, a pulsing bladder, the brain with two red eyespots and, on some, an egg.
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"

namespace velm {

void draw_bdelloid(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!(r > 0 && std::isfinite(r))) return;  // a body of no size (or none) draws nothing
  const double ph = nz(o.ph, 0), fe = orz(o.fe, 0);
  const double cc = std::max(std::cos(2 * ph), 0.0);
  const double l = fe + (1 - fe) * (0.65 + 0.35 * cc);
  const double Lb = 2.2 * r * l, u = Lb / 6, W = r * (1 + 0.25 * (1 - l));
  const double x0 = -0.5 * Lb - 0.75 * u;
  const double ch = std::sin((fe > 0.5 ? 16 : 5) * ph);

  // The half profile from the foot to the head: spindle-shaped, narrowing a little in the middle of
  // each pseudo-segment.
  constexpr int kN = 60;
  std::array<double, kN + 1> px{}, pw{};
  for (int i = 0; i <= kN; ++i) {
    const double xi = x0 + 1.25 * Lb * i / kN, s = (xi + 0.5 * Lb) / Lb, t = static_cast<double>(i) / kN;
    const double q = fract((xi + 0.5 * Lb) / u) - 0.5;
    px[i] = xi;
    pw[i] = W * (0.3 + 0.25 * std::sin(PI * clamp(s, 0.0, 1.0))) *
            std::sqrt(std::max(1 - std::pow(2 * t - 1, 8), 0.0)) *
            (1 - 0.13 * std::exp(-6 * (2 * q) * (2 * q)));
  }
  auto body = [&] {
    ctx.beginPath();
    ctx.moveTo(px[0], 0);
    for (int i = 0; i <= kN; ++i) ctx.lineTo(px[i], -pw[i]);
    for (int i = kN; i >= 0; --i) ctx.lineTo(px[i], pw[i]);
    ctx.closePath();
  };

  // Foot spurs and the four toes.
  ctx.strokeStyle = pn.rgba(255, 225, 235, 0.55 * f);
  ctx.beginPath();
  for (const double s : animal::kSides)
    animal::line(ctx, {x0 + 0.02 * r, 0.03 * s * r}, {x0 - 0.22 * r, s * (0.1 + 0.04 * fe) * r});
  ctx.lineWidth = 0.05 * r;
  ctx.stroke();
  ctx.beginPath();
  for (const double k : {-1.5, -0.5, 0.5, 1.5})
    animal::line(ctx, {x0 + 0.01 * r, 0.035 * k * r}, {x0 - (0.1 + 0.03 * fe) * r, 1.6 * 0.035 * k * r});
  ctx.lineWidth = 0.025 * r;
  ctx.stroke();

  // The wheel organs of a feeding animal, their cilia beating in opposite senses.
  if (fe > 0.05) {
    const double R = 0.22 * r * fe;
    for (const double s : animal::kSides) {
      const Vec2 C{0.5 * Lb + 0.28 * r * fe, 0.26 * s * r * fe};
      ctx.fillStyle = pn.rgba(255, 225, 235, 0.14 * f * fe);
      ctx.strokeStyle = pn.rgba(255, 230, 240, 0.5 * f * fe);
      ctx.lineWidth = 0.7;
      ctx.beginPath();
      animal::line(ctx, {0.5 * Lb - 0.05 * r, 0.08 * s * r}, {C.x - 0.6 * R, C.y - 0.3 * s * R});
      ctx.stroke();
      ctx.beginPath();
      ctx.arc(C.x, C.y, R, 0, TAU);
      ctx.fill();
      ctx.stroke();
      ctx.beginPath();
      for (int k = 0; k < 18; ++k) {
        const double th = TAU * k / 18, m = 0.5 + 0.5 * std::sin(-20 * s * ph + 3 * th);
        animal::line(ctx, C + animal::dir(th) * (1.06 * R),
                     C + animal::dir(th + 0.4 * s * m) * (R * (1.35 + 0.15 * m)));
      }
      ctx.strokeStyle = pn.rgba(255, 245, 250, 0.55 * f * fe);
      ctx.lineWidth = 0.45;
      ctx.stroke();
    }
  }

  // The snout of a creeping animal, pushed out as the body stretches.
  const double pr = (1 - fe) * (0.6 + 0.4 * cc);
  if (pr > 0.05) {
    const double P = 0.35 * r * pr, xs = 0.5 * Lb + 0.6 * u;
    ctx.beginPath();
    ctx.ellipse(xs + 0.5 * P, 0, 0.6 * P + 0.03 * r, 0.1 * r, 0, 0, TAU);
    ctx.fillStyle = pn.rgba(255, 215, 230, 0.16 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(255, 225, 235, 0.6 * f);
    ctx.lineWidth = 0.8;
    ctx.stroke();
    const double xt = xs + 1.1 * P + 0.03 * r;
    ctx.beginPath();
    for (int i = -2; i <= 2; ++i) {
      const double al = 0.35 * i + 0.15 * std::sin(14 * ph + (i + 2));
      animal::line(ctx, {xt + 0.02 * r * std::cos(al), 0.06 * r * std::sin(al)},
                   {xt + 0.14 * r * std::cos(al), 0.12 * r * std::sin(al)});
    }
    ctx.strokeStyle = pn.rgba(255, 245, 250, 0.45 * f);
    ctx.lineWidth = 0.4;
    ctx.stroke();
  }

  // Body, rim, clip and the dim pass; sheen and the inner glow of the rim.
  body();
  ctx.fillStyle = pn.rgba(255, 210, 225, 0.15 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(255, 225, 235, 0.65 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  animal::clipAndDim(pn, 0.12 * f);
  ctx.beginPath();
  animal::line(ctx, {-0.4 * Lb, -0.16 * W}, {0.42 * Lb, -0.16 * W});
  animal::strokeWidths(ctx, pn.rgba(255, 235, 245, 0.06 * f), {0.18 * r, 0.11 * r});
  body();
  animal::strokeWidths(ctx, pn.rgba(255, 235, 245, 0.05 * f), {0.05 * r, 0.11 * r});

  // Stomach and its turning food balls, the glands and the egg.
  animal::fillEllipse(ctx, pn.rgba(230, 150, 130, 0.22 * f), -0.04 * Lb, 0, 0.24 * Lb, 0.2 * W);
  for (int n = 0; n <= 6; ++n) {
    const double b = 0.3 * ph + 2.5 * n;
    const Rgba c = n % 3 == 1 ? pn.rgba(110, 200, 120, 0.35 * f) : pn.rgba(220, 160, 110, 0.32 * f);
    animal::fillCircle(ctx, c, -0.04 * Lb + 0.16 * Lb * std::cos(b), 0.11 * W * std::sin(b),
                       (0.035 + 0.02 * (n % 2)) * r);
  }
  for (const double s : animal::kSides)
    animal::fillEllipse(ctx, pn.rgba(255, 235, 225, 0.12 * f), -0.15 * Lb, 0.2 * s * W, 0.12 * Lb, 0.07 * r);
  if (o.vr) {
    ctx.beginPath();
    ctx.ellipse(-0.26 * Lb, 0, 0.22 * r, 0.14 * W, 0, 0, TAU);
    ctx.fillStyle = pn.rgba(250, 225, 200, 0.2 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(255, 240, 225, 0.4 * f);
    ctx.lineWidth = 0.5;
    ctx.stroke();
  }

  // The pulsing bladder.
  const double p = 0.5 + 0.5 * std::max(std::sin(1.3 * ph), 0.0);
  ctx.beginPath();
  ctx.arc(-0.4 * Lb, 0.05 * r, (0.5 + 0.5 * p) * 0.06 * r, 0, TAU);
  ctx.strokeStyle = pn.rgba(240, 245, 255, 0.3 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();

  // The mastax and its two chewing jaws of five teeth each.
  ctx.beginPath();
  ctx.ellipse(0.3 * Lb, 0, 0.17 * r, 0.15 * r, 0, 0, TAU);
  ctx.fillStyle = pn.rgba(255, 215, 190, 0.22 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(255, 235, 215, 0.35 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();
  for (const double s : animal::kSides) {
    const Vec2 J{0.3 * Lb, s * r * (0.02 + 0.015 * ch)};
    ctx.beginPath();
    if (s < 0)
      ctx.arc(J.x, J.y, 0.1 * r, PI, TAU);
    else
      ctx.arc(J.x, J.y, 0.1 * r, 0, PI);
    ctx.strokeStyle = pn.rgba(255, 245, 230, 0.6 * f);
    ctx.lineWidth = 0.7;
    ctx.stroke();
    ctx.beginPath();
    for (int k = -2; k <= 2; ++k) {
      const double x = 0.3 * Lb + 0.035 * k * r + 0.01 * s * ch * r;
      animal::line(ctx, {x, J.y + 0.01 * s * r}, {x, J.y + 0.08 * s * r * std::sqrt(1 - k * k / 9.0)});
    }
    ctx.strokeStyle = pn.rgba(255, 245, 230, 0.4 * f);
    ctx.lineWidth = 0.35;
    ctx.stroke();
  }

  // Brain and eyespots.
  animal::fillEllipse(ctx, pn.rgba(255, 235, 240, 0.12 * f), 0.42 * Lb, 0, 0.1 * r, 0.12 * r);
  for (const double s : animal::kSides)
    animal::fillCircle(ctx, pn.rgba(255, 60, 60, 0.8 * f), 0.45 * Lb, 0.06 * s * r, 0.028 * r);
  ctx.restore();

  // The telescope folds between the pseudo-segments.
  ctx.beginPath();
  for (int k = 0; k <= 5; ++k) {
    const double x = u * (k + 0.5) - 0.5 * Lb, h = 0.85 * W * (0.3 + 0.25 * std::sin((k + 0.5) * PI / 6));
    ctx.moveTo(x - 0.12 * u, -h);
    ctx.quadraticCurveTo(x + 0.15 * u, 0, x - 0.12 * u, h);
  }
  ctx.strokeStyle = pn.rgba(255, 225, 235, 0.28 * f);
  ctx.lineWidth = 0.7;
  ctx.stroke();
}

}  // namespace velm
