// The mosquito larva, drawn straight along the x axis (the painter bends it): a blunt head with eyes and
// two fanning mouth brushes, a broad thorax, and an abdomen of eight segments carrying a gentle wave,
// side hairs, tracheal lines and the gut with green food.
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"

namespace velm {

namespace {

using animal::line;

struct ProfilePoint {
  Vec2 p;
  double w;  // half-width
};

}  // namespace

void draw_mosquito(Painter& pn, const Obj& o, double f) {
  const double r = o.r, ph = o.ph;
  Canvas& c = pn.ctx;

  // Spine of the abdomen, with a wave running along it that grows towards the tail.
  std::array<Vec2, 9> S{};
  std::array<double, 9> w{};
  for (int i = 0; i <= 8; ++i) {
    const double h = i / 8.0;
    S[static_cast<std::size_t>(i)] = {-0.1 * r - 2.1 * r * h, 0.12 * r * h * std::sin(3 * h - 3 * ph)};
    w[static_cast<std::size_t>(i)] = (0.3 - 0.14 * h) * r;
  }

  // Profile from the head tip to the tail: head, thorax, then the abdomen narrowed at every spine point
  // and swelling between.
  std::array<ProfilePoint, 24> P{};
  P[0] = {{1.2 * r, 0}, 0.1 * r};
  P[1] = {{1.1 * r, 0}, 0.2 * r};
  P[2] = {{0.95 * r, 0}, 0.23 * r};
  P[3] = {{0.76 * r, 0}, 0.16 * r};
  P[4] = {{0.6 * r, 0}, 0.36 * r};
  P[5] = {{0.35 * r, 0}, 0.43 * r};
  P[6] = {{0.05 * r, 0}, 0.36 * r};
  for (std::size_t j = 0; j < 8; ++j) {
    P[7 + 2 * j] = {S[j], 0.72 * w[j]};
    P[8 + 2 * j] = {animal::mid(S[j], S[j + 1]), w[j]};
  }
  P[23] = {S[8], 0.06 * r};

  // Outline: six samples per pair of profile points, half-widths on a spline but never below 0.03 r.
  constexpr int kEdge = 23 * 6;
  std::array<Vec2, kEdge> e1{}, e2{};
  int n = 0;
  for (int k = 0; k < 23; ++k) {
    const ProfilePoint &a = P[static_cast<std::size_t>(k)], &b = P[static_cast<std::size_t>(k + 1)];
    const double p0 = P[static_cast<std::size_t>(k > 0 ? k - 1 : 0)].w,
                 p3 = P[static_cast<std::size_t>(k + 2 <= 23 ? k + 2 : 23)].w;
    const double phi = std::atan2(b.p.y - a.p.y, b.p.x - a.p.x);
    const Vec2 nrm{-std::sin(phi), std::cos(phi)};
    for (int m = 0; m < 6; ++m) {
      const double t = m / 6.0;
      const Vec2 Q = a.p + (b.p - a.p) * t;
      const double v = std::max(0.03 * r, animal::catmullRom(p0, a.w, b.w, p3, t));
      e1[static_cast<std::size_t>(n)] = Q + nrm * v;
      e2[static_cast<std::size_t>(n)] = Q - nrm * v;
      ++n;
    }
  }
  c.lineWidth = 1.1;
  c.beginPath();
  c.moveTo(e1[0].x, e1[0].y);
  for (int i = 1; i < kEdge; ++i)
    c.lineTo(e1[static_cast<std::size_t>(i)].x, e1[static_cast<std::size_t>(i)].y);
  c.lineTo(S[8].x, S[8].y);
  for (int i = kEdge; i-- > 0;)
    c.lineTo(e2[static_cast<std::size_t>(i)].x, e2[static_cast<std::size_t>(i)].y);
  c.quadraticCurveTo(1.27 * r, 0, e1[0].x, e1[0].y);
  c.closePath();
  c.fillStyle = pn.rgba(200, 185, 150, 0.2 * f);
  c.fill();
  const Rgba rim = pn.rgba(235, 228, 210, 0.72 * f);
  c.strokeStyle = rim;
  c.stroke();

  // Gut and food.
  c.strokeStyle = pn.rgba(120, 110, 60, 0.45 * f);
  c.lineWidth = 0.1 * r;
  c.beginPath();
  c.moveTo(0.85 * r, 0);
  c.lineTo(0.3 * r, 0);
  for (std::size_t j = 0; j < 8; ++j) c.lineTo(S[j].x, S[j].y);
  c.stroke();
  for (const std::size_t j : {0u, 2u, 4u, 6u})
    animal::fillDot(c, pn.rgba(110, 190, 100, 0.45 * f), S[j].x, S[j].y, 0.045 * r);

  // Tracheal lines.
  c.strokeStyle = pn.rgba(225, 240, 255, 0.55 * f);
  c.lineWidth = 0.8;
  for (const double s : animal::kSides) {
    c.beginPath();
    c.moveTo(0.55 * r, 0.2 * r * s);
    c.quadraticCurveTo(0.2 * r, 0.24 * r * s, S[0].x, S[0].y + 0.6 * w[0] * s);
    for (std::size_t j = 1; j <= 8; ++j) c.lineTo(S[j].x, S[j].y + 0.6 * w[j] * s);
    c.stroke();
  }

  // Segment lines across each narrowing, and a pair of side hairs per segment.
  c.lineWidth = 1.1;
  for (std::size_t j = 0; j < 8; ++j) {
    const double phi = std::atan2(S[j + 1].y - S[j].y, S[j + 1].x - S[j].x);
    const Vec2 nj{-std::sin(phi), std::cos(phi)}, Mj = animal::mid(S[j], S[j + 1]);
    c.strokeStyle = pn.rgba(235, 235, 245, 0.35 * f);
    c.beginPath();
    line(c, S[j] + nj * (0.72 * w[j]), S[j] - nj * (0.72 * w[j]));
    c.stroke();
    c.strokeStyle = pn.rgba(235, 235, 245, 0.3 * f);
    c.beginPath();
    line(c, {Mj.x, Mj.y - w[j]}, {Mj.x - 0.15 * r, Mj.y - w[j] - 0.25 * r});
    line(c, {Mj.x, Mj.y + w[j]}, {Mj.x - 0.15 * r, Mj.y + w[j] + 0.25 * r});
    c.stroke();
  }

  // Tail strokes.
  c.strokeStyle = rim;
  c.beginPath();
  line(c, S[8], S[8] + Vec2{-0.35 * r, -0.3 * r});
  line(c, S[8], S[8] + Vec2{-0.3 * r, 0.12 * r});
  c.stroke();

  // Axial line.
  c.strokeStyle = pn.rgba(240, 220, 180, 0.35 * f);
  c.lineWidth = 2;
  c.beginPath();
  c.moveTo(0.9 * r, 0);
  c.lineTo(0.2 * r, 0);
  for (std::size_t j = 0; j < 8; ++j) c.lineTo(S[j].x, S[j].y);
  c.stroke();

  c.lineWidth = 1.1;
  for (const double s : animal::kSides)
    animal::fillCircle(c, pn.rgba(255, 250, 240, 0.6 * f), 0.95 * r, 0.13 * r * s, 0.06 * r);

  // Mouth brushes, beating fast and out of step.
  c.beginPath();
  const double b1 = -0.5 * std::sin(18 * ph), b2 = 0.5 * std::sin(18 * ph + 1);
  for (int k = 0; k < 10; ++k) {
    const double al = b1 - (0.2 + 0.09 * k);
    line(c, {1.18 * r, -0.1 * r}, {1.18 * r + 0.3 * r * std::cos(al), -0.1 * r + 0.3 * r * std::sin(al)});
  }
  for (int k = 0; k < 10; ++k) {
    const double al = 0.2 + 0.09 * k + b2;
    line(c, {1.18 * r, 0.1 * r}, {1.18 * r + 0.3 * r * std::cos(al), 0.1 * r + 0.3 * r * std::sin(al)});
  }
  c.strokeStyle = pn.rgba(240, 240, 250, 0.45 * f);
  c.lineWidth = 0.6;
  c.stroke();
}

}  // namespace velm
