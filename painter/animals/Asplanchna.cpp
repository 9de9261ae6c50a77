// Asplanchna: the sac-shaped predatory rotifer. A large, almost transparent bag with a blunt front whose
// middle draws in as a mouth when it seizes prey. Inside: soft glow, body-wall muscles, the stomach with
// food pellets, gastric glands, the horseshoe vitellarium, on some an embryo, the excretory canals with
// flickering flame cells, a pulsing bladder, the mastax with forceps jaws that open to catch or swallow,
// the brain and a red eyespot. Outside: the lateral antennae, the ring of the open mouth around the prey
// and two rows of corona cilia along the front.
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"

namespace velm {

namespace {

// The sac's outline for the size R, flank breathing W and mouth draw-in C; a new path, not painted.
void sac(Canvas& c, double R, double W, double C) {
  c.beginPath();
  c.moveTo(0.74 * R, -0.62 * R * W);
  c.bezierCurveTo(0.3 * R, -1.06 * R * W, -1.12 * R, -0.92 * R * W, -1.08 * R, 0);
  c.bezierCurveTo(-1.12 * R, 0.92 * R * W, 0.3 * R, 1.06 * R * W, 0.74 * R, 0.62 * R * W);
  c.quadraticCurveTo(0.9 * R, 0.45 * R, 0.84 * R, 0.22 * R);
  c.quadraticCurveTo((0.9 - 0.35 * C) * R, 0, 0.84 * R, -0.22 * R);
  c.quadraticCurveTo(0.9 * R, -0.45 * R, 0.74 * R, -0.62 * R * W);
  c.closePath();
}

struct Curve {
  Vec2 a, c1, c2, b;
};
// Body-wall muscles, in units of r.
constexpr std::array<Curve, 4> kMuscles{{{{0.72, -0.35}, {0.2, -0.6}, {-0.6, -0.55}, {-0.95, -0.12}},
                                         {{0.72, -0.55}, {0.2, -0.85}, {-0.6, -0.8}, {-0.95, -0.24}},
                                         {{0.72, 0.35}, {0.2, 0.6}, {-0.6, 0.55}, {-0.95, 0.12}},
                                         {{0.72, 0.55}, {0.2, 0.85}, {-0.6, 0.8}, {-0.95, 0.24}}}};

struct CiliaRow {
  double alpha, width, length, inset;
};
constexpr std::array<CiliaRow, 2> kCorona{{{0.45, 0.55, 0.13, 0}, {0.25, 0.4, 0.07, 0.05}}};

}  // namespace

void draw_asplanchna(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!(r > 0 && std::isfinite(r))) return;  // a body of no size (or none) draws nothing
  const double ph = nz(o.ph, 0), seed = nz(o.seed, 0);
  const double g = animal::catching(o) ? orz(o.gape, 0) : 0.0, gu = orz(o.gulp, 0);
  const double W = 1 + 0.025 * std::sin(1.1 * ph);
  const double pr = orz(o.gr, 4) / ((1 + 0.3 * orz(o.bulge, 0)) * (1 + 0.12 * nz(o.z, 0)));
  const double jo = 0.25 + 0.5 * std::max(gu, g), s = 0.85 + 0.15 * std::sin(7 * seed);

  // The sac, its clip, the glow layers and the inner rim glow.
  sac(ctx, r, W, g);
  ctx.fillStyle = pn.rgba(220, 230, 245, 0.06 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(230, 240, 255, 0.5 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.save();
  ctx.clip();
  for (const double k : {0.9, 0.72, 0.54, 0.36})
    animal::fillEllipse(ctx, pn.rgba(225, 235, 250, 0.03 * f), -0.12 * r - 0.25 * r * (1 - k),
                        -0.3 * r * (1 - k), 0.95 * r * k, 0.85 * r * k);
  sac(ctx, r, W, g);
  animal::strokeWidths(ctx, pn.rgba(230, 240, 255, 0.045 * f), {0.05 * r, 0.11 * r, 0.17 * r});

  // Body-wall muscles.
  ctx.beginPath();
  for (const Curve& m : kMuscles) {
    ctx.moveTo(m.a.x * r, m.a.y * r);
    ctx.bezierCurveTo(m.c1.x * r, m.c1.y * r, m.c2.x * r, m.c2.y * r, m.b.x * r, m.b.y * r);
  }
  ctx.strokeStyle = pn.rgba(230, 240, 255, 0.1 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();

  // The stomach with its soft halo and the slowly circling pellets.
  ctx.beginPath();
  ctx.ellipse(-0.15 * r, 0, 0.52 * r, 0.44 * r, 0, 0, TAU);
  ctx.fillStyle = pn.rgba(230, 200, 150, 0.09 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(240, 215, 170, 0.28 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(240, 215, 170, 0.08 * f);
  ctx.lineWidth = 0.08 * r;
  ctx.stroke();
  for (int K = 0; K <= 8; ++K) {
    const double al = 2.4 * K + 0.25 * ph, rho = 0.3 * r * (0.3 + 0.7 * fract(0.618 * K));
    const Rgba c = K % 3 == 0   ? pn.rgba(110, 200, 120, 0.3 * f)
                   : K % 3 == 1 ? pn.rgba(220, 175, 110, 0.3 * f)
                                : pn.rgba(200, 140, 90, 0.22 * f);
    animal::fillEllipse(ctx, c, -0.15 * r + 1.2 * rho * std::cos(al), rho * std::sin(al),
                        (0.04 + 0.025 * (K % 2)) * r, 0.035 * r, al);
  }

  // Gastric glands and the oesophagus.
  for (const double sd : animal::kSides) {
    ctx.beginPath();
    ctx.ellipse(0.3 * r, 0.22 * sd * r, 0.11 * r, 0.07 * r, 0.5 * sd, 0, TAU);
    ctx.fillStyle = pn.rgba(235, 220, 190, 0.14 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(240, 225, 195, 0.25 * f);
    ctx.lineWidth = 0.6;
    ctx.stroke();
  }
  ctx.beginPath();
  animal::line(ctx, {0.45 * r, 0}, {0.3 * r, 0});
  ctx.strokeStyle = pn.rgba(240, 225, 200, 0.22 * f);
  ctx.lineWidth = 0.06 * r;
  ctx.stroke();

  // The horseshoe vitellarium and its nuclei.
  ctx.beginPath();
  ctx.arc(-0.22 * r, 0, 0.6 * r, 2.0, 4.3);
  ctx.strokeStyle = pn.rgba(255, 220, 200, 0.22 * f);
  ctx.lineWidth = 0.09 * r;
  ctx.stroke();
  for (int k = 0; k <= 5; ++k) {
    const double phi = 2.08 + 0.43 * k, cx = -0.22 * r + 0.6 * r * std::cos(phi),
                 cy = 0.6 * r * std::sin(phi);
    animal::fillCircle(ctx, pn.rgba(255, 235, 225, 0.22 * f), cx, cy, 0.045 * r);
    animal::fillCircle(ctx, pn.rgba(255, 240, 235, 0.45 * f), cx, cy, 0.015 * r);
  }

  // The embryo of some individuals.
  if (o.vr) {
    const double ex = 0.12 * r, ey = 0.64 * r;
    ctx.beginPath();
    ctx.ellipse(ex, ey, 0.22 * r * s, 0.15 * r * s, -0.2, 0, TAU);
    ctx.fillStyle = pn.rgba(230, 225, 215, 0.1 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(235, 235, 230, 0.3 * f);
    ctx.lineWidth = 0.7;
    ctx.stroke();
    for (int k = 0; k <= 5; ++k) {
      const double b = 1.05 * k + seed;
      animal::fillCircle(ctx, pn.rgba(235, 230, 220, 0.12 * f), ex + 0.11 * r * s * std::cos(b),
                         ey + 0.07 * r * s * std::sin(b), 0.04 * r * s);
    }
    animal::fillEllipse(ctx, pn.rgba(235, 225, 210, 0.25 * f), 0.12 * r * (1 + s), ey - 0.05 * r * s,
                        0.04 * r, 0.03 * r, -0.4);
    animal::fillCircle(ctx, pn.rgba(255, 60, 50, 0.75 * f), ex + 0.15 * r * s, ey - 0.08 * r * s, 0.022 * r);
  }

  // Excretory canals and their flame cells.
  ctx.beginPath();
  for (const double sd : animal::kSides) {
    ctx.moveTo(0.45 * r, 0.56 * sd * r);
    ctx.bezierCurveTo(0.1 * r, 0.84 * sd * r, -0.6 * r, 0.78 * sd * r, -0.78 * r, 0.12 * sd * r);
  }
  ctx.strokeStyle = pn.rgba(230, 240, 255, 0.26 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();
  ctx.fillStyle = pn.rgba(240, 248, 255, 0.5 * f);
  for (const double sd : animal::kSides) {
    for (int j = 0; j <= 3; ++j) {
      const double ax = (0.25 - 0.27 * j) * r, ay = sd * ((0.77 - 0.04 * j) - (j == 3 ? 0.12 : 0.0)) * r;
      const double m = 0.5 + 0.5 * std::sin(30 * ph + 2 * j + sd);
      ctx.beginPath();
      ctx.moveTo(ax, ay);
      ctx.lineTo(ax + 0.06 * r, ay - 0.03 * sd * r * m);
      ctx.lineTo(ax + 0.06 * r, ay + 0.03 * sd * r);
      ctx.closePath();
      ctx.fill();
    }
  }

  // The pulsing bladder.
  const double p = 0.5 + 0.5 * std::max(std::sin(1.5 * ph), 0.0);
  ctx.beginPath();
  ctx.arc(-0.93 * r, 0.05 * r, 0.1 * r * (0.55 + 0.45 * p), 0, TAU);
  ctx.fillStyle = pn.rgba(225, 240, 255, 0.06 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(240, 245, 255, 0.3 * f);
  ctx.lineWidth = 0.7;
  ctx.stroke();

  // The mastax with its ridges, and the forceps jaws.
  ctx.beginPath();
  ctx.ellipse(0.52 * r, 0, 0.17 * r, 0.15 * r, 0, 0, TAU);
  ctx.fillStyle = pn.rgba(240, 230, 210, 0.1 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(245, 235, 215, 0.3 * f);
  ctx.lineWidth = 0.7;
  ctx.stroke();
  ctx.beginPath();
  for (int k = -2; k <= 2; ++k) {
    const double h = 0.14 * r * std::sqrt(1 - k * k / 9.0), x = 0.52 * r + 0.05 * k * r;
    animal::line(ctx, {x, -h}, {x, h});
  }
  ctx.strokeStyle = pn.rgba(245, 235, 215, 0.12 * f);
  ctx.lineWidth = 0.4;
  ctx.stroke();
  for (const double sd : animal::kSides) {
    const Vec2 P0{0.42 * r, 0.06 * sd * r}, P1{0.55 * r, (0.08 + 0.12 * jo) * sd * r},
        P2{(0.62 + 0.04 * jo) * r, 0.12 * jo * sd * r};
    auto B = [&](double t) { return P0 * ((1 - t) * (1 - t)) + P1 * (2 * (1 - t) * t) + P2 * (t * t); };
    ctx.strokeStyle = pn.rgba(255, 235, 200, 0.45 * f);
    for (int u = 0; u <= 3; ++u) {
      ctx.beginPath();
      animal::line(ctx, B(0.25 * u), B(0.25 * (u + 1)));
      ctx.lineWidth = (0.032 - 0.007 * u) * r;
      ctx.stroke();
    }
    ctx.beginPath();
    for (const double t : {0.25, 0.5, 0.75})
      animal::line(ctx, B(t) + Vec2{0, -0.025 * sd * r}, B(t) + Vec2{0.015 * r, -0.055 * sd * r});
    ctx.strokeStyle = pn.rgba(255, 235, 200, 0.4 * f);
    ctx.lineWidth = 0.4;
    ctx.stroke();
  }

  // Brain and eyespot.
  animal::fillEllipse(ctx, pn.rgba(250, 240, 245, 0.16 * f), 0.6 * r, -0.3 * r, 0.13 * r, 0.09 * r, 0.3);
  animal::fillCircle(ctx, pn.rgba(255, 60, 50, 0.85 * f), 0.64 * r, -0.3 * r, 0.035 * r);
  ctx.restore();

  // The lateral antennae.
  ctx.beginPath();
  for (const double sd : animal::kSides) {
    const Vec2 base{-0.62 * r, 0.8 * sd * r};
    for (int k = 0; k <= 2; ++k) {
      const Vec2 d = animal::dir((1.4 + 0.3 * k) * sd + 0.1 * std::sin(4 * ph + k));
      animal::line(ctx, base + d * (0.02 * r), base + d * (0.11 * r));
    }
  }
  ctx.strokeStyle = pn.rgba(235, 245, 255, 0.4 * f);
  ctx.lineWidth = 0.4;
  ctx.stroke();

  // The ring of the open mouth, wrapped round the prey.
  if (g > 0) {
    ctx.beginPath();
    ctx.ellipse(0.8 * r - 0.25 * r * g, 0, 0.05 * r + 0.25 * pr * g, g * std::max(0.18 * r, 1.1 * pr), 0, 0,
                TAU);
    ctx.strokeStyle = pn.rgba(240, 245, 255, 0.7 * g * f);
    ctx.lineWidth = 1;
    ctx.stroke();
  }

  // The corona: two rows of cilia along the front, a wave running along each.
  for (const CiliaRow& row : kCorona) {
    ctx.beginPath();
    for (int i = 0; i <= 25; ++i) {
      const double u = 2.0 * i / 25 - 1, by = 0.66 * r * std::sin(0.95 * u);
      const double bx = (0.84 + 0.05 * std::cos(3.2 * u) - 0.06 * std::fabs(u)) * r - row.inset * r;
      const double m = std::sin(12 * ph - 0.55 * i), len = row.length * r * (0.75 + 0.25 * m);
      const Vec2 base{bx, by}, d = animal::dir(0.8 * std::atan2(by, 0.6 * r) + 0.35 * m);
      animal::line(ctx, base + d * (0.015 * r), base + d * len);
    }
    ctx.strokeStyle = pn.rgba(240, 245, 255, row.alpha * f);
    ctx.lineWidth = row.width;
    ctx.stroke();
  }
}

}  // namespace velm
