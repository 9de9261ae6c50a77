// Stenostomum: a small translucent flatworm fringed with cilia, with a pale orange gut of food granules,
// a pharynx behind the head, pale head discs, dark ciliated pits and a fine canal. It multiplies as a
// chain: while its two fissions run the body lengthens backwards, furrows deepen at 52 % and 77 % of its
// length and each new zooid grows its own pits, head discs and pharynx.
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"

namespace velm {

namespace {

// A head structure of the parent or of a new zooid: body parameter, growth and (pharynx) size.
struct HeadPart {
  double u = 0;
  double g = 0;
  double size = 1;
};

}  // namespace

void draw_stenostomum(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!(r > 0 && std::isfinite(r))) return;  // a body of no size (or none) draws nothing
  const double ph = nz(o.ph, 0), seed = orz(o.seed, 0);
  const double zo = orz(o.zo, 0), zo2 = orz(o.zo2, 0);
  const double L = 2.5 * r * orz(o.str, 1), e = 1 + 0.4 * zo;
  const double a1 = 0.62 * clamp(2 * (zo - 0.45), 0.0, 1.0), a2 = 0.62 * clamp(2 * (zo2 - 0.45), 0.0, 1.0);
  const double t1 = clamp((zo - 0.08) / 0.2, 0.0, 1.0), t2 = clamp((zo2 - 0.08) / 0.2, 0.0, 1.0);
  const double p1 = clamp(4 * (zo - 0.25), 0.0, 1.0), p2 = clamp(4 * (zo2 - 0.25), 0.0, 1.0);
  auto x = [&](double u) { return L * (1 - 2 * u * e); };
  auto hw = [&](double u) {
    const double m = std::min((1 - u) / 0.3, std::min(u / 0.24, 0.5));
    const double d1 = (u - 0.52) / 0.06, d2 = (u - 0.77) / 0.05;
    return 0.5 * r * std::sqrt(std::max(0.0, std::sin(PI * m))) *
           (1 - a1 * std::exp(-d1 * d1) - a2 * std::exp(-d2 * d2));
  };
  const std::array<HeadPart, 3> pharynx{{{0.17, 1, 1}, {0.675, p1, 0.85}, {0.87, p2, 0.7}}};
  const std::array<HeadPart, 3> discs{{{0.085, 1}, {0.605, p1}, {0.815, p2}}};
  const std::array<HeadPart, 3> pits{{{0.045, 1}, {0.565, t1}, {0.795, t2}}};

  auto body = [&] {
    ctx.beginPath();
    ctx.moveTo(x(0), -hw(0));
    for (int k = 1; k <= 96; ++k) ctx.lineTo(x(k / 96.0), -hw(k / 96.0));
    for (int k = 96; k >= 0; --k) ctx.lineTo(x(k / 96.0), hw(k / 96.0));
    ctx.closePath();
  };

  // Body, rim, clip and the dim pass.
  body();
  ctx.fillStyle = pn.rgba(250, 185, 145, 0.13 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(255, 212, 180, 0.65 * f);
  ctx.lineWidth = 0.9;
  ctx.stroke();
  animal::clipAndDim(pn, 0.12 * f);

  // Sheen and the inner glow of the rim.
  ctx.beginPath();
  for (int k = 2; k <= 30; ++k) {
    const double u = k / 32.0;
    if (k == 2)
      ctx.moveTo(x(u), -0.42 * hw(u));
    else
      ctx.lineTo(x(u), -0.42 * hw(u));
  }
  animal::strokeWidths(ctx, pn.rgba(255, 230, 210, 0.06 * f), {0.3 * r, 0.18 * r});
  body();
  animal::strokeWidths(ctx, pn.rgba(255, 225, 200, 0.05 * f), {0.06 * r, 0.13 * r});

  // Gut, its lumen and the food granules.
  auto gut = [&](int h) {
    const double u = 0.24 + 0.0163 * h;
    const double g = ((0.5 + 0.06 * std::sin(3 * seed + 70 * u)) * hw(u) + 0.02 * r * std::sin(30 * u + ph)) *
                     clamp(std::min(h, 40 - h) / 3.0, 0.3, 1.0);
    return Vec2{x(u), g};
  };
  ctx.beginPath();
  for (int h = 0; h <= 40; ++h) {
    const Vec2 p = gut(h);
    if (h == 0)
      ctx.moveTo(p.x, -p.y);
    else
      ctx.lineTo(p.x, -p.y);
  }
  for (int h = 40; h >= 0; --h) {
    const Vec2 p = gut(h);
    ctx.lineTo(p.x, p.y);
  }
  ctx.closePath();
  ctx.fillStyle = pn.rgba(230, 150, 85, 0.17 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(240, 170, 110, 0.28 * f);
  ctx.lineWidth = 0.6;
  ctx.stroke();
  ctx.beginPath();
  for (int k = 0; k <= 30; ++k) {
    const double u = 0.26 + 0.02 * k, y = 0.03 * r * std::sin(0.8 * ph + 22 * u);
    if (k == 0)
      ctx.moveTo(x(u), y);
    else
      ctx.lineTo(x(u), y);
  }
  ctx.strokeStyle = pn.rgba(255, 200, 150, 0.16 * f);
  ctx.lineWidth = 0.08 * r;
  ctx.stroke();
  for (int h = 0; h <= 11; ++h) {
    const double l = fract(43758.5 * std::sin(7 * seed + 12.9898 * h));
    const double rho = (0.04 + 0.05 * l) * r, u = 0.27 + 0.05 * h;
    const double cx = x(u), cy = 0.55 * (l - 0.5) * hw(u);
    animal::fillCircle(ctx, pn.rgba(255, 220, 180, 0.08 * f), cx, cy, 1.6 * rho);
    const Rgba c = h % 4 == 1 ? pn.rgba(140, 210, 120, 0.38 * f) : pn.rgba(150, 85, 45, 0.36 * f);
    animal::fillEllipse(ctx, c, cx, cy, rho, (0.7 + 0.3 * l) * rho, 3 * l);
  }

  // The fine canal along one side.
  ctx.beginPath();
  for (int k = 0; k <= 60; ++k) {
    const double u = 0.07 + 0.0152 * k, y = -0.72 * hw(u) + 0.035 * r * std::sin(2 * seed + 55 * u);
    if (k == 0)
      ctx.moveTo(x(u), y);
    else
      ctx.lineTo(x(u), y);
  }
  ctx.strokeStyle = pn.rgba(235, 240, 255, 0.2 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();

  // Pharynges of the parent and of the growing zooids: the pulsing bulb, its bowed ribs, gland dots and
  // the dark mouth at its front.
  for (const HeadPart& P : pharynx) {
    const double G = P.g;
    if (!(G > 0)) continue;
    const double X = x(P.u), c = (0.5 * G + 0.5) * P.size;
    const double a = 0.38 * r * c, b = 0.24 * r * c, b2 = b * (1 + 0.06 * std::sin(5 * ph));
    ctx.beginPath();
    ctx.ellipse(X, 0, a, b2, 0, 0, TAU);
    ctx.fillStyle = pn.rgba(255, 225, 200, 0.12 * G * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(250, 240, 230, 0.36 * G * f);
    ctx.lineWidth = 0.7;
    ctx.stroke();
    ctx.beginPath();
    for (const double k : {-0.6, -0.2, 0.2, 0.6}) {
      const double xa = X + k * a, h = b2 * std::sqrt(1 - k * k);
      ctx.moveTo(xa, -0.92 * h);
      ctx.quadraticCurveTo(xa - 0.06 * a, 0, xa, 0.92 * h);
    }
    ctx.strokeStyle = pn.rgba(250, 240, 230, 0.13 * G * f);
    ctx.lineWidth = 0.4;
    ctx.stroke();
    for (int k = 0; k <= 5; ++k) {
      const double th = 0.4 + 1.05 * k;
      animal::fillCircle(ctx, pn.rgba(255, 235, 215, 0.14 * G * f), X + 0.7 * a * std::cos(th),
                         0.65 * b * std::sin(th), 0.035 * r * c);
    }
    pn.dimOn();
    ctx.beginPath();
    ctx.moveTo(X + 0.95 * a, -0.35 * b);
    ctx.quadraticCurveTo(X + 1.05 * a, 0, X + 0.95 * a, 0.35 * b);
    ctx.strokeStyle = pn.rgba(0, 0, 0, 0.35 * G * f);
    ctx.lineWidth = 0.05 * r * c;
    ctx.stroke();
    pn.dimOff();
  }

  // Head discs, each with a bright spot.
  for (const HeadPart& D : discs) {
    const double G = D.g;
    if (!(G > 0)) continue;
    const double X = x(D.u);
    for (const double s : animal::kSides) {
      const double y = 0.12 * r * s;
      animal::fillEllipse(ctx, pn.rgba(250, 235, 220, 0.12 * G * f), X, y, 0.13 * r, 0.09 * r);
      animal::fillCircle(ctx, pn.rgba(255, 250, 240, 0.5 * G * f), X - 0.02 * r, y, 0.035 * r);
    }
  }

  // Ciliated pits: a dark hollow with a pale rim and four beating cilia.
  for (const HeadPart& Q : pits) {
    const double G = Q.g;
    if (!(G > 0)) continue;
    const double v = 0.1 * r * (0.6 * G + 0.4), X = x(Q.u);
    for (const double s : animal::kSides) {
      const double y = 0.82 * s * hw(Q.u);
      ctx.beginPath();
      ctx.ellipse(X, y, 1.2 * v, 0.8 * v, 0, 0, TAU);
      animal::dimFill(pn, 0.3 * G * f);
      ctx.strokeStyle = pn.rgba(255, 240, 225, 0.45 * G * f);
      ctx.lineWidth = 0.5;
      ctx.stroke();
      ctx.beginPath();
      for (int k = 0; k <= 3; ++k) {
        const double xk = X - 0.75 * v + 0.5 * v * k;
        animal::line(ctx, {xk, y + 0.55 * s * v},
                     {xk + 0.25 * v * std::sin(16 * ph + 1.3 * k), y - 0.1 * s * v});
      }
      ctx.strokeStyle = pn.rgba(255, 245, 235, 0.3 * G * f);
      ctx.lineWidth = 0.35;
      ctx.stroke();
    }
  }
  ctx.restore();

  // Body cilia, left out where the body is too thin for them.
  ctx.beginPath();
  for (int k = 1; k <= 43; ++k) {
    const double u = k / 44.0, H = hw(u), s = 0.05 * r * std::sin(0.9 * k + 12 * ph), X = x(u);
    if (!(H > 0.05 * r)) continue;
    animal::line(ctx, {X, -(H + 0.02 * r)}, {X + s, -(H + 0.11 * r)});
    animal::line(ctx, {X, H + 0.02 * r}, {X + s, H + 0.11 * r});
  }
  ctx.strokeStyle = pn.rgba(250, 240, 230, 0.2 * f);
  ctx.lineWidth = 0.35;
  ctx.stroke();

  // Bristles fanning from the head (their sway is a fixed distance, not a share of the body).
  ctx.beginPath();
  for (int k = 0; k <= 8; ++k) {
    const double th = 0.3 * k - 1.2;
    animal::line(
        ctx, {L - 0.25 * r + 0.29 * r * std::cos(th), 0.36 * r * std::sin(th)},
        {L - 0.25 * r + 0.45 * r * std::cos(th) + 0.4 * std::sin(10 * ph + k), 0.5 * r * std::sin(th)});
  }
  ctx.strokeStyle = pn.rgba(250, 245, 235, 0.32 * f);
  ctx.lineWidth = 0.45;
  ctx.stroke();
}

}  // namespace velm
