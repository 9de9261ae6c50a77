// Aeolosoma: a small, pale, segmented worm seen from above, with a broad ciliated head lobe, bundles of
// hair-like chaetae on every segment, a brownish gut that pumps at the front and ripples behind, a pulsing
// dorsal vessel, coiled excretory tubules and bright orange and yellow skin droplets. It buds off zooids
// in a chain, so it shows two or three of them, with fission zones where new heads form.
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"

namespace velm {

namespace {

// The worm's proportions in one call: zooids, segments, size and phase.
struct Worm {
  int nz = 2, ns = 14;
  double ws = 0.065, L = 0, B = 0, r = 0, ph = 0;

  double x(double u) const { return L * (1 - 2 * u); }

  // Fission zones: a waist just ahead of each zone boundary and a swelling (the new head) behind it.
  double zj(double u) const {
    double s = 0;
    for (int e = 1; e < nz; ++e) {
      const double q = (u - (7 * e * ws + 0.09)) / ws;
      s += 0.22 * std::exp(-6 * (q - 0.45) * (q - 0.45)) - 0.28 * std::exp(-9 * (q + 0.15) * (q + 0.15));
    }
    return s;
  }

  // Body half-width: the head lobe, the neck, and the segmented trunk tapering to the tail.
  double b(double u) const {
    if (u < 0.09) {
      const double g = u / 0.09;
      return r * (0.04 * g + 0.5 * std::sqrt(std::max(0.0, 1 - 0.92 * (1 - g) * (1 - g))));
    }
    if (u < 0.09 + 0.5 * ws) {
      const double q = (u - 0.09) / (0.5 * ws);
      return B * q + (1 - q) * r * (0.54 + 0.24 * std::sin(-PI * q));
    }
    const double t = u <= 0.9 ? 1.0 : std::max(1 + 0.65 * (u - 0.9) / -0.1, 0.35);
    return B * t * (1 - 0.09 * std::fabs(std::sin(PI * (u - 0.09) / ws))) * (1 + zj(u)) *
           (1 + 0.03 * std::sin(9 * u + 1.3 * ph));
  }

  // Gut half-width: the pumping pharynx, the narrow oesophagus, and the intestine with its peristaltic
  // wave, narrowing to the anus.
  double gw(double u) const {
    if (u < 1.4 * ws + 0.09) return b(u) * 0.9 * (0.42 + 0.08 * std::sin(4 * ph));
    if (u < 2.6 * ws + 0.09) return b(u) * 0.16;
    const double s = std::max(std::sin(30 * u - 2.2 * ph), 0.0);
    return b(u) * 0.48 * (1 - 0.35 * s * s * s) * (u > 0.93 ? std::max((0.99 - u) / 0.06, 0.2) : 1.0);
  }
};

}  // namespace

void draw_aeolosoma(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!(r > 0 && std::isfinite(r))) return;  // a body of no size (or none) draws nothing
  const double seed = nz(o.seed, 0);
  Worm w;
  w.nz = 2 + fmodFloor(7 * seed, 2);
  w.ns = 7 * w.nz;
  w.ws = 0.91 / w.ns;
  w.L = 5 * r * orz(o.str, 1);
  w.B = 0.34 * r;
  w.r = r;
  w.ph = nz(o.ph, 0);
  const double ph = w.ph, ws = w.ws, L = w.L;
  auto x = [&](double u) { return w.x(u); };
  auto b = [&](double u) { return w.b(u); };
  auto gw = [&](double u) { return w.gw(u); };
  auto ray = [&](Vec2 from, double len, double angle) {
    animal::line(ctx, from, from + animal::dir(angle) * len);
  };

  // Chaetae, two bundles a side on every segment but the last, under the body.
  ctx.lineWidth = 0.35;
  for (int s = 0; s < w.ns; ++s) {
    const double e = (s + 0.55) * ws + 0.09;
    if (!(e <= 0.96)) break;
    const double x0 = x(e), be = b(e);
    for (const double sg : animal::kSides) {
      for (int j = 0; j <= 1; ++j) {
        const int n = fmodFloor((5 * seed + 1.9 * j + 3.7 * s + (sg > 0 ? 1.3 : 0.0)) * 11, 4) + 2;
        const Vec2 base{x0 + (j == 0 ? 0.1 : -0.35) * L * ws, 0.85 * sg * be};
        const double wv = std::sin(1.6 * ph - 0.55 * s + j + (sg > 0 ? 0.7 : 0.0));
        ctx.strokeStyle = pn.rgba(235, 230, 220, (j == 0 ? 0.34 : 0.26) * f);
        ctx.beginPath();
        for (int k = 0; k < n; ++k) {
          const double l =
              (k % 2 == 1 ? 0.36 : 0.62) * r * (j == 1 ? 0.82 : 1.0) * (0.92 + 0.16 * std::sin(2.3 * k + s));
          const double th = sg * (1.85 + 0.13 * k + 0.12 * j) + 0.12 * sg * wv;
          const Vec2 p1 = base + animal::dir(th - 0.5 * sg) * (0.12 * l);
          const Vec2 c = p1 + animal::dir(th) * (0.5 * l), tip = p1 + animal::dir(th + 0.12 * sg) * l;
          animal::line(ctx, base, p1);
          ctx.quadraticCurveTo(c.x, c.y, tip.x, tip.y);
        }
        ctx.stroke();
      }
    }
  }

  // Body and its clip.
  ctx.beginPath();
  for (int i = 0; i <= 120; ++i) {
    const double u = i / 120.0;
    if (i == 0)
      ctx.moveTo(x(u), -b(u));
    else
      ctx.lineTo(x(u), -b(u));
  }
  for (int i = 120; i >= 0; --i) ctx.lineTo(x(i / 120.0), b(i / 120.0));
  ctx.closePath();
  ctx.fillStyle = pn.rgba(230, 220, 205, 0.09 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(240, 232, 222, 0.55 * f);
  ctx.lineWidth = 0.8;
  ctx.stroke();
  ctx.save();
  ctx.clip();

  // Body wall lines and the septa between the segments.
  ctx.strokeStyle = pn.rgba(240, 232, 222, 0.12 * f);
  ctx.lineWidth = 0.4;
  for (const double sg : animal::kSides) {
    ctx.beginPath();
    for (int i = 11; i <= 114; ++i) {
      const double u = i / 120.0;
      if (i == 11)
        ctx.moveTo(x(u), 0.8 * sg * b(u));
      else
        ctx.lineTo(x(u), 0.8 * sg * b(u));
    }
    ctx.stroke();
  }
  ctx.beginPath();
  for (int s = 1; s <= w.ns - 1; ++s) {
    const double u = 0.09 + s * ws;
    ctx.moveTo(x(u), -b(u));
    ctx.quadraticCurveTo(x(u) - 0.25 * L * ws, 0, x(u), b(u));
  }
  ctx.strokeStyle = pn.rgba(240, 232, 222, 0.14 * f);
  ctx.stroke();

  // Coiled excretory tubules, on alternate sides.
  ctx.strokeStyle = pn.rgba(225, 235, 240, 0.16 * f);
  ctx.lineWidth = 0.35;
  for (int s = 1; s <= w.ns - 2; ++s) {
    const double u = (s + 0.5) * ws + 0.09, y0 = (s % 2 == 1 ? 0.58 : -0.58) * b(u), c = 0.06 * r;
    ctx.beginPath();
    for (int k = 0; k <= 14; ++k) {
      const double px = x(u) + c * (std::cos(0.9 * k) - 0.12 * k), py = y0 + 0.7 * c * std::sin(0.9 * k);
      if (k == 0)
        ctx.moveTo(px, py);
      else
        ctx.lineTo(px, py);
    }
    ctx.stroke();
  }

  // The gut, the ridges of the pharynx and the granules creeping tailward.
  ctx.beginPath();
  ctx.moveTo(x(0.054), -gw(0.054));
  for (int n = 1; n <= 60; ++n) ctx.lineTo(x(0.054 + 0.0156 * n), -gw(0.054 + 0.0156 * n));
  for (int n = 60; n >= 0; --n) ctx.lineTo(x(0.054 + 0.0156 * n), gw(0.054 + 0.0156 * n));
  ctx.closePath();
  ctx.fillStyle = pn.rgba(215, 175, 95, 0.2 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(235, 205, 145, 0.3 * f);
  ctx.lineWidth = 0.45;
  ctx.stroke();
  ctx.beginPath();
  for (int k = 0; k <= 4; ++k) {
    const double u = 0.0675 + 0.3 * k * ws;
    animal::line(ctx, {x(u), -gw(u)}, {x(u), gw(u)});
  }
  ctx.strokeStyle = pn.rgba(240, 215, 170, 0.3 * f);
  ctx.lineWidth = 0.35;
  ctx.stroke();
  for (int n = 0; n <= 25; ++n) {
    const double h = fract(43758.5 * std::sin(12.9898 * n + seed));
    const double u = (0.09 + 2.8 * ws) + (0.81 - 2.8 * ws) * fract(0.004 * ph + h);
    animal::fillCircle(ctx, pn.rgba(120, 85, 45, 0.5 * f), x(u), 0.4 * gw(u) * std::sin(0.4 * ph + 2.1 * n),
                       r * (0.03 + 0.03 * fract(0.37 * n)));
  }

  // The dorsal vessel, pulses of brightness running towards the head, and the ventral line.
  ctx.lineWidth = 0.5;
  const double d = (0.83 - 2 * ws) / 30;
  for (int n = 0; n <= 29; ++n) {
    const double u0 = 0.09 + 2 * ws + n * d, u1 = u0 + d, p = std::max(std::sin(3.2 * ph + 18 * u0), 0.0);
    ctx.beginPath();
    animal::line(ctx, {x(u0), -gw(u0) - 0.03 * r}, {x(u1), -gw(u1) - 0.03 * r});
    ctx.strokeStyle = pn.rgba(240, 220, 170, (0.1 + 0.22 * p * p * p * p) * f);
    ctx.stroke();
  }
  ctx.beginPath();
  for (int k = 0; k <= 30; ++k) {
    const double u = 0.09 + 0.85 * k / 30;
    if (k == 0)
      ctx.moveTo(x(u), gw(u) + 0.05 * r);
    else
      ctx.lineTo(x(u), gw(u) + 0.05 * r);
  }
  ctx.strokeStyle = pn.rgba(230, 235, 245, 0.12 * f);
  ctx.lineWidth = 0.4;
  ctx.stroke();

  // Head pits, and the new heads forming behind each fission zone.
  for (const double sg : animal::kSides)
    animal::fillEllipse(ctx, pn.rgba(235, 238, 245, 0.16 * f), 0.901 * L, 0.09 * sg * r, 0.1 * r, 0.08 * r);
  for (int e = 1; e < w.nz; ++e)
    animal::fillEllipse(ctx, pn.rgba(235, 238, 245, 0.12 * f), x(7 * e * ws + 0.09 + 0.45 * ws), 0, 0.08 * r,
                        0.12 * r);

  // Orange and yellow skin droplets, each with a highlight.
  const int m = 3 * w.ns;
  for (int k = 0; k < m; ++k) {
    const double h1 = fract(12345.6 * std::sin(78.233 * k + seed)),
                 h2 = fract(24634.6 * std::sin(39.425 * k + seed));
    const double u = ((0.5 * h1 + k) / m) * 0.95 + 0.02;
    const double cx = x(u), cy = (2 * h2 - 1) * 0.82 * b(u);
    const double rho = r * (0.035 + 0.04 * (0.6 * fract(0.618 * k) + 0.4 * h2));
    animal::fillCircle(ctx,
                       h2 > 0.88 ? pn.rgba(255, 220, 110, 0.7 * f) : pn.rgba(255, 95 + 45 * h2, 50, 0.8 * f),
                       cx, cy, rho);
    animal::fillCircle(ctx, pn.rgba(255, 245, 225, 0.55 * f), cx - 0.3 * rho, cy - 0.3 * rho, 0.3 * rho);
  }
  ctx.restore();

  // Sense organs and cilia of the head, the fission zones and the tail.
  ctx.strokeStyle = pn.rgba(245, 240, 230, 0.35 * f);
  ctx.lineWidth = 0.35;
  const double uh = 0.09 + 0.1 * ws, xh = x(uh), bh = b(uh);
  for (const double sg : animal::kSides) {
    ctx.beginPath();
    ctx.arc(xh, sg * (bh - 0.04 * r), 0.06 * r, 0, TAU);
    ctx.stroke();
    ctx.beginPath();
    int k = 0;
    for (const double da : {-0.525, -0.175, 0.175, 0.525}) {
      ray({xh, sg * bh}, 0.12 * r, sg * PI / 2 + da + 0.25 * std::sin(13 * ph + k));
      ++k;
    }
    ctx.stroke();
  }
  ctx.strokeStyle = pn.rgba(245, 240, 230, 0.3 * f);
  ctx.beginPath();
  for (int i = 0; i <= 25; ++i) {
    const double a = 2.9 * i / 25 - 1.45;
    ray({L - 0.42 * r + 0.46 * r * std::cos(a), 0.5 * r * std::sin(a)}, 0.16 * r,
        a + 0.4 * std::sin(11 * ph - 0.6 * i));
  }
  ctx.stroke();
  for (int e = 1; e < w.nz; ++e) {
    const double u = 7 * e * ws + 0.09 + 0.2 * ws;
    ctx.beginPath();
    for (const double sg : animal::kSides) {
      const Vec2 from{x(u), sg * b(u)};
      ray(from, 0.08 * r, sg * 1.2708 + 0.3 * std::sin(12 * ph));
      ray(from, 0.08 * r, sg * PI / 2 + 0.3 * std::sin(12 * ph + 1));
      ray(from, 0.08 * r, sg * 1.8708 + 0.3 * std::sin(12 * ph + 2));
    }
    ctx.stroke();
  }
  ctx.beginPath();
  for (int k = 0; k <= 4; ++k)
    ray({-0.99 * L, 0}, 0.08 * r, PI + 0.35 * (k - 2) + 0.3 * std::sin(10 * ph + k));
  ctx.stroke();
}

}  // namespace velm
