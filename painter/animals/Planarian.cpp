// The planarian and its hatchling: a flat, brown, mottled flatworm with an arrow-shaped head, pointed
// auricles, two eyes in pale surrounds, a branched gut, a ladder of nerve cords, the central pharynx with
// the mouth behind it, white speckles and a fringe of beating cilia. The hatchling is the same worm in a
// paler, juvenile colouring. The drawing also shows the worm's fission (a constriction that deepens while
// the front pulls away), the missing head or tail of the two pieces afterwards as it regrows, and the
// pharynx pushed out towards a prey while feeding.
#include <algorithm>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"

namespace velm {

namespace {

// The worm's shape in one call: its size, the share of the body it covers, fission and regrowth.
struct WormShape {
  double r = 0, L = 0, W = 0;
  double a0 = 0, a1 = 1, span = 1;  // the body fractions where the drawn body begins and ends
  double sm = 0, G = 0;             // fission constriction (smoothed) and the gap it opens
  double mh = 0, mtl = 0;           // missing head, missing tail

  // Axial position of body fraction a; everything in front of the fission point moves forward by G.
  double X(double a) const {
    return L * span - 2 * L * (a - a0) + (1 - clamp((a - 0.68) / 0.04, 0.0, 1.0)) * G;
  }

  // Half-width at body fraction a: arrow head with auricles, neck, trunk and tail taper, the fission
  // notch and rear swelling, and the blunted ends of a regrowing piece.
  double hw(double a) const {
    double p = 0;
    if (a < 0.13)
      p = 0.1 + 0.96 * a / 0.13 + 0.26 * std::max(0.0, 1 - std::fabs(a - 0.105) / 0.045);
    else if (a < 0.2)
      p = 1.06 - 0.21 * (a - 0.13) / 0.07;
    else
      p = (0.85 + 0.15 * std::sin(PI * (a - 0.2) / 0.8)) *
          (a <= 0.78 ? 1.0 : 0.04 + 0.96 * std::pow(std::max(0.0, 1 - a) / 0.22, 0.85));
    const double n = (a - 0.7) / 0.035;
    double h =
        W * p * (1 - 0.9 * sm * std::exp(-n * n)) * (1 + 0.15 * sm * clamp((a - 0.74) / 0.04, 0.0, 1.0));
    if (mh > 0) {
      const double q = 1 - clamp((a - a0) / 0.11, 0.0, 1.0);
      h *= std::sqrt(1 - q * q);
    }
    if (mtl > 0) {
      const double q = 1 - clamp((a1 - a) / 0.11, 0.0, 1.0);
      h *= std::sqrt(1 - q * q);
    }
    return h;
  }

  // Half-thickness of the pharynx at a.
  double pharynx(double a) const {
    return std::min(0.25 * hw(a), 0.1 * r) * std::sin(PI * (a - 0.44) / 0.22);
  }
};

}  // namespace

void draw_planarian(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!(r > 0 && std::isfinite(r))) return;  // a body of no size (or none) draws nothing
  const double ph = nz(o.ph, 0), seed = nz(o.seed, 0);
  const double st = o.str > 0 ? o.str : 1.0, pf = orz(o.pf, 0);  // an unset or broken stretch is 1
  WormShape w;
  w.r = r;
  w.L = 2.2 * r * st;
  w.W = 0.55 * r / std::sqrt(st);
  w.mh = orz(o.mh, 0);
  w.mtl = orz(o.mtl, 0);
  w.a0 = 0.7 * w.mh;
  w.a1 = 1 - 0.3 * w.mtl;
  w.span = w.a1 - w.a0;
  w.sm = ease(pf / 0.7);
  w.G =
      r * (0.35 * w.sm + 0.15 * clamp((pf - 0.7) / 0.3, 0.0, 1.0)) * (1 + 0.25 * std::sin(5 * ph) * (1 - pf));
  const double a0 = w.a0, a1 = w.a1, span = w.span, mh = w.mh, mtl = w.mtl;
  const bool juv = tb(o.spec().juv);
  const double jf = juv ? 0.4 : 1.0;
  const double E = clamp(1 - mh / 0.08, 0.0, 1.0);
  auto X = [&](double a) { return w.X(a); };
  auto hw = [&](double a) { return w.hw(a); };
  auto hash = [&](int k, double c, double m) { return fract(std::sin(c * k + seed) * m); };

  // Body, rim, clip.
  ctx.beginPath();
  for (int i = 0; i <= 64; ++i) {
    const double a = a0 + span * i / 64, h = hw(a) * (1 + 0.03 * std::sin(30 * a - 4 * ph));
    if (i == 0) ctx.moveTo(X(a), -h);
    ctx.lineTo(X(a), -h);
  }
  for (int i = 64; i >= 0; --i) {
    const double a = a0 + span * i / 64, h = hw(a) * (1 + 0.03 * std::sin(30 * a - 4 * ph));
    ctx.lineTo(X(a), h);
  }
  ctx.closePath();
  ctx.fillStyle = juv ? pn.rgba(215, 190, 165, 0.26 * f) : pn.rgba(195, 150, 105, 0.34 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(240, 215, 195, 0.8 * f);
  ctx.lineWidth = 1.4;
  ctx.stroke();
  ctx.save();
  ctx.clip();

  // Pigment spots, gathered to the midline, clear of the eyes and of new tissue.
  pn.dimOn();
  for (int k = 0; k < 150; ++k) {
    const double u1 = hash(k, 12.9898, 43758.5), u2 = hash(k, 78.233, 12345.6), u3 = hash(k, 39.425, 24634.6);
    const double a = a0 + span * (0.03 + 0.95 * u1), v = 2 * u2 - 1;
    const double x = X(a), y = 0.85 * hw(a) * v * std::fabs(v);
    const double m = a < 0.14 ? std::min(1.0, std::hypot((x - X(0.08)) / (0.22 * r),
                                                         (std::fabs(y) - 0.32 * hw(0.08)) / (0.17 * r)))
                              : 1.0;
    const double e1 = mh > 0 ? clamp(1 - (a - a0) / 0.12, 0.0, 1.0) : 0.0;
    const double e2 = mtl > 0 ? clamp(1 - (a1 - a) / 0.1, 0.0, 1.0) : 0.0;
    const double A = (0.1 + 0.14 * u3) * jf * (1 - 0.6 * std::fabs(v)) * m * m * (1 - std::max(e1, e2));
    if (!(A >= 0.01)) continue;
    animal::fillEllipse(ctx, pn.rgba(0, 0, 0, A * f), x, y, (0.05 + 0.07 * u3) * r, (0.035 + 0.05 * u3) * r,
                        6 * u3);
  }
  pn.dimOff();

  // The gut: one trunk forward, two diverging backwards, and their side branches.
  ctx.beginPath();
  ctx.moveTo(X(0.16), 0);
  for (double a = 0.16; a <= 0.42; a += 0.02) ctx.lineTo(X(a), 0);
  auto trunk = [&](double a, double s) { return s * 0.36 * hw(a) * std::min((a - 0.4) / 0.08, 1.0); };
  for (const double s : animal::kSides) {
    ctx.moveTo(X(0.42), 0);
    for (double a = 0.42; a <= 0.86; a += 0.02) ctx.lineTo(X(a), trunk(a, s));
  }
  ctx.strokeStyle = pn.rgba(170, 110, 70, 0.42 * f);
  ctx.lineWidth = 1.6;
  ctx.stroke();
  ctx.beginPath();
  auto branch = [&](double a, double s, double b, double k, double bt, double t1, double t2) {
    ctx.moveTo(X(a), b);
    for (int i = 1; i <= 4; ++i) ctx.lineTo(X(a + 0.003 * i), b + k * i * s * hw(a));
    const Vec2 B{X(a + 0.012), b + bt * s * hw(a)};
    animal::line(ctx, B, {X(a + 0.002), b + t1 * s * hw(a)});
    animal::line(ctx, B, {X(a + 0.022), b + t2 * s * hw(a)});
  };
  for (int j = 0; j <= 8; ++j)
    for (const double s : animal::kSides) branch(0.18 + 0.028 * j, s, 0, 0.125, 0.5, 0.74, 0.72);
  for (int j = 0; j <= 13; ++j) {
    const double a = 0.46 + 0.028 * j;
    for (const double s : animal::kSides) branch(a, s, trunk(a, s), 0.07, 0.28, 0.48, 0.46);
  }
  ctx.lineWidth = 1.1;
  ctx.stroke();

  // The ladder of nerve cords and their commissures.
  ctx.beginPath();
  for (const double s : animal::kSides) {
    ctx.moveTo(X(0.1), 0.16 * s * hw(0.1));
    for (double a = 0.12; a <= 0.94; a += 0.02) ctx.lineTo(X(a), 0.55 * s * hw(a));
  }
  for (double a = 0.16; a <= 0.9; a += 0.045) {
    ctx.moveTo(X(a), -0.55 * hw(a));
    ctx.lineTo(X(a + 0.006), 0);
    ctx.lineTo(X(a), 0.55 * hw(a));
  }
  ctx.strokeStyle = pn.rgba(235, 238, 245, 0.16 * f);
  ctx.lineWidth = 0.6;
  ctx.stroke();

  // The pale surrounds of the eyes.
  if (E > 0)
    for (const double s : animal::kSides)
      animal::fillEllipse(ctx, pn.rgba(235, 238, 245, 0.18 * E * f), X(0.1), s * 0.15 * hw(0.1), 0.1 * r,
                          0.09 * r);

  // The pharynx, its folds, the mouth and (adults) the genital pore.
  ctx.beginPath();
  for (double a = 0.44; a <= 0.66; a += 0.02) ctx.lineTo(X(a), -w.pharynx(a) - 0.5);
  for (double a = 0.66; a >= 0.44; a -= 0.02) ctx.lineTo(X(a), w.pharynx(a) + 0.5);
  ctx.closePath();
  ctx.fillStyle = pn.rgba(255, 230, 210, 0.3 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(255, 230, 210, 0.3 * f);
  ctx.lineWidth = 1.0;
  ctx.stroke();
  ctx.beginPath();
  for (double a = 0.47; a <= 0.63; a += 0.025) animal::line(ctx, {X(a), -w.pharynx(a)}, {X(a), w.pharynx(a)});
  ctx.strokeStyle = pn.rgba(255, 235, 215, 0.2 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();
  animal::fillCircle(ctx, pn.rgba(255, 252, 245, 0.55 * f), X(0.665), 0, 0.05 * r);
  if (!juv) animal::fillCircle(ctx, pn.rgba(255, 252, 245, 0.55 * f), X(0.75), 0, 0.035 * r);

  // White and yellowish speckles.
  for (int k = 0; k < 40; ++k) {
    const double u1 = hash(k, 91.17, 43758.5), u2 = hash(k, 17.31, 12345.6);
    const double a = a0 + span * (0.12 + 0.82 * u1);
    const Rgba c = u2 > 0.7 ? pn.rgba(255, 225, 120, 0.4 * jf * f) : pn.rgba(255, 250, 240, 0.35 * jf * f);
    animal::fillCircle(ctx, c, X(a), 0.8 * hw(a) * (2 * u2 - 1), (0.015 + 0.015 * u2) * r);
  }

  // Short dashes along both margins.
  ctx.beginPath();
  for (int k = 0; k < 70; ++k) {
    const double u = hash(k, 53.7, 43758.5), a = a0 + span * (0.02 + 0.96 * (k + u) / 70);
    const double s = k % 2 == 1 ? 1.0 : -1.0, y0 = (0.8 + 0.12 * u) * hw(a) * s;
    animal::line(ctx, {X(a) - 0.02 * r, y0}, {X(a) + 0.02 * r, y0 - 0.012 * s * r});
  }
  ctx.strokeStyle = pn.rgba(250, 245, 235, 0.22 * f);
  ctx.lineWidth = 0.45;
  ctx.stroke();

  // The pale glow of a regrowing head or tail.
  struct Regrowth {
    double m, edge, d;
  };
  for (const Regrowth& g : {Regrowth{mh, a0, 0.12}, Regrowth{mtl, a1, -0.1}}) {
    if (!(g.m > 0)) continue;
    ctx.fillStyle = pn.rgba(255, 248, 240, clamp(5 * g.m, 0.0, 1.0) * 0.07 * f);
    const double b = g.edge - 0.3 * g.d;
    for (int i = 1; i <= 4; ++i) {
      const double wd = g.d * i;
      ctx.beginPath();
      ctx.moveTo(X(b), -r);
      ctx.lineTo(X(g.edge + 0.125 * wd), -r);
      ctx.quadraticCurveTo(X(g.edge + 0.5 * wd), 0, X(g.edge + 0.125 * wd), r);
      ctx.lineTo(X(b), r);
      ctx.closePath();
      ctx.fill();
    }
  }

  // The eyes: pale surround, ring, dark pigment cup and a lens highlight.
  if (E > 0) {
    for (const double s : animal::kSides) {
      const Vec2 C{X(0.08), 0.32 * s * hw(0.08)};
      animal::fillEllipse(ctx, pn.rgba(255, 248, 235, 0.16 * E * f), C.x, C.y, 0.2 * r, 0.15 * r);
      ctx.beginPath();
      ctx.arc(C.x, C.y, 0.08 * r, 0, TAU);
      ctx.strokeStyle = pn.rgba(255, 245, 230, 0.85 * E * f);
      ctx.lineWidth = 1.0;
      ctx.stroke();
      pn.dimOn();
      animal::fillEllipse(ctx, pn.rgba(0, 0, 0, 0.7 * E * f), C.x - 0.008 * r, C.y + 0.016 * s * r, 0.06 * r,
                          0.044 * r);
      pn.dimOff();
      animal::fillCircle(ctx, pn.rgba(255, 250, 240, 0.9 * E * f), C.x, C.y - 0.036 * s * r, 0.032 * r);
    }
  }
  ctx.restore();

  // Cilia along the margins, beating backwards, and the tufts of the auricles.
  ctx.beginPath();
  for (int i = 0; i <= 48; ++i) {
    const double a = a0 + span * (0.04 + 0.92 * i / 48), h = hw(a),
                 d = 0.025 * r * std::sin(9 * ph - 0.7 * i);
    animal::line(ctx, {X(a), -h}, {X(a) + d, -(h + 0.05 * r)});
    animal::line(ctx, {X(a), h}, {X(a) + d, h + 0.05 * r});
  }
  if (E > 0) {
    for (const double s : animal::kSides) {
      for (int k = 0; k <= 5; ++k) {
        const double a = 0.085 + 0.008 * k, h = hw(a), d = 0.03 * r * std::sin(11 * ph + k);
        animal::line(ctx, {X(a), s * h}, {X(a) + d, s * (h + 0.09 * r)});
      }
    }
  }
  ctx.strokeStyle = pn.rgba(250, 240, 228, 0.2 * f);
  ctx.lineWidth = 0.4;
  ctx.stroke();

  // Feeding: the pharynx pushed out of the body's middle towards the prey.
  if (animal::catching(o)) {
    const animal::Prey P = animal::preyPoint(o, (1 + 0.12 * nz(o.z, 0)) * (1 + 0.3 * orz(o.bulge, 0)), 4);
    if (std::isfinite(P.x) && std::isfinite(P.y)) {
      const double k = clamp(o.gt, 0.0, 1.0), q = 1 + 0.15 * std::sin(9 * o.gt);
      const Vec2 B{X(0.52), 0}, T{B.x + (P.x - B.x) * k, P.y * k};
      ctx.beginPath();
      ctx.moveTo(B.x, B.y);
      ctx.quadraticCurveTo((B.x + T.x) / 2, 0.35 * T.y, T.x, T.y);
      ctx.strokeStyle = pn.rgba(255, 225, 205, 0.5 * f);
      ctx.lineWidth = 3.2 * q;
      ctx.stroke();
      ctx.beginPath();
      ctx.arc(T.x, T.y, 0.09 * r * q, 0, TAU);
      ctx.strokeStyle = pn.rgba(255, 240, 225, 0.75 * f);
      ctx.lineWidth = 1.0;
      ctx.stroke();
    }
  }
}

}  // namespace velm
