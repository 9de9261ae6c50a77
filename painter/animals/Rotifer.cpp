// The loricate rotifer: a pale pink, vase-shaped shell drawn as a smooth spline through an eleven-point
// profile, a narrow annulated foot with two pointed toes, two wheel organs whose cilia beat in travelling
// waves, a stream of particles drawn into them, and inside the shell the stomach with circling food, the
// intestine, bladder, germovitellarium, the chewing mastax with two jaws, the brain, one red eyespot and,
// on about half of the individuals, an egg. Chewing and food circulation speed up during a catch.
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"

namespace velm {

namespace {

// The lorica's half-height profile, in units of r, from the foot (i = 0) to the head lobes.
constexpr std::array<Vec2, 11> kLorica{{{-1.55, 0.05},
                                        {-1.2, 0.11},
                                        {-0.8, 0.17},
                                        {-0.58, 0.26},
                                        {-0.35, 0.4},
                                        {0, 0.45},
                                        {0.3, 0.39},
                                        {0.5, 0.28},
                                        {0.62, 0.33},
                                        {0.8, 0.38},
                                        {0.93, 0.3}}};
constexpr int kSpline = 60;                               // six samples per profile segment
constexpr std::array<double, 2> kCatchRate = {0.4, 1.0};  // by whether a catch is under way

struct Glint {
  double x, y, phase;
};
constexpr std::array<Glint, 3> kGlints{{{0.35, 0.37, 0}, {0.03, 0.39, 2}, {-0.29, 0.41, 4}}};

}  // namespace

void draw_rotifer(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!(r > 0 && std::isfinite(r))) return;  // a body of no size (or none) draws nothing
  const double ph = nz(o.ph, 0);
  const double cr = kCatchRate[animal::catching(o) ? 1 : 0];
  const double ch = std::sin((8 * cr + 10) * ph), ma = cr * ch;

  // The spline samples of the profile, Catmull-Rom on the half-heights.
  std::array<Vec2, kSpline> S{};
  int n = 0;
  for (int s = 1; s <= 10; ++s) {
    const Vec2 p0 = kLorica[std::max(s - 2, 0)], p1 = kLorica[s - 1], p2 = kLorica[s],
               p3 = kLorica[std::min(s + 1, 10)];
    for (int j = 0; j <= 5; ++j) {
      const double t = j / 6.0;
      S[n++] = {(p1.x + (p2.x - p1.x) * t) * r, animal::catmullRom(p0.y, p1.y, p2.y, p3.y, t) * r};
    }
  }
  // The shell's two sides and its rounded front, shared by both outlines.
  auto shell = [&] {
    for (const Vec2& p : S) ctx.lineTo(p.x, -p.y);
    ctx.lineTo(0.93 * r, -0.3 * r);
    ctx.quadraticCurveTo(1.02 * r, 0, 0.93 * r, 0.3 * r);
    for (int i = kSpline - 1; i >= 0; --i) ctx.lineTo(S[i].x, S[i].y);
    ctx.lineTo(-1.55 * r, 0.05 * r);
  };

  // The lorica with its foot and toes (toe tips at a fixed 4 units off the axis).
  ctx.beginPath();
  ctx.moveTo(-1.6 * r, 0);
  ctx.lineTo(-1.75 * r, -4);
  ctx.lineTo(-1.55 * r, -0.05 * r);
  shell();
  ctx.lineTo(-1.75 * r, 4);
  ctx.closePath();
  ctx.lineWidth = 1.2;
  ctx.fillStyle = pn.rgba(255, 215, 225, 0.3 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(255, 230, 240, 0.85 * f);
  ctx.stroke();

  // Everything inside is clipped to the shell without the foot.
  ctx.beginPath();
  ctx.moveTo(-1.55 * r, -0.05 * r);
  shell();
  ctx.closePath();
  ctx.save();
  ctx.clip();

  // Ridges and inner contour lines.
  ctx.beginPath();
  for (const double s : animal::kSides) {
    ctx.moveTo(0.85 * r, 0.22 * s * r);
    ctx.quadraticCurveTo(0, 0.36 * s * r, -0.9 * r, 0.12 * s * r);
  }
  ctx.strokeStyle = pn.rgba(255, 225, 235, 0.16 * f);
  ctx.lineWidth = 0.6;
  ctx.stroke();
  ctx.beginPath();
  for (const double s : animal::kSides) {
    ctx.moveTo(0.55 * r, 0.3 * s * r);
    ctx.bezierCurveTo(0.1 * r, 0.42 * s * r, -0.35 * r, 0.36 * s * r, -0.62 * r, 0.12 * s * r);
  }
  ctx.strokeStyle = pn.rgba(230, 240, 255, 0.28 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();

  // Flickering glints along the shell's edge.
  ctx.fillStyle = pn.rgba(240, 248, 255, 0.55 * f);
  for (const double s : animal::kSides) {
    for (const Glint& g : kGlints) {
      const double m = 0.5 + 0.5 * std::sin(30 * ph + g.phase + s);
      const double ax = g.x * r, ay = g.y * s * r;
      ctx.beginPath();
      ctx.moveTo(ax, ay);
      ctx.lineTo(ax + 0.06 * r, ay - 0.02 * s * r * m);
      ctx.lineTo(ax + 0.06 * r, ay + 0.03 * s * r);
      ctx.closePath();
      ctx.fill();
    }
  }

  // Stomach and the food circling in it.
  ctx.beginPath();
  ctx.moveTo(0.28 * r, 0);
  ctx.bezierCurveTo(0.25 * r, -0.3 * r, -0.45 * r, -0.32 * r, -0.55 * r, -0.05 * r);
  ctx.bezierCurveTo(-0.45 * r, 0.25 * r, 0.25 * r, 0.3 * r, 0.28 * r, 0);
  ctx.fillStyle = pn.rgba(230, 200, 140, 0.18 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(250, 220, 170, 0.35 * f);
  ctx.lineWidth = 0.6;
  ctx.stroke();
  for (int K = 0; K <= 10; ++K) {
    const double al = 2.39 * K + ph * (0.3 * cr + 0.5), rho = 0.2 * r * (0.35 + 0.65 * fract(0.618 * K));
    const Rgba c = K % 3 == 0 ? pn.rgba(170, 130, 70, 0.5 * f) : pn.rgba(90, 200, 100, 0.45 * f);
    animal::fillCircle(ctx, c, -0.12 * r + 1.7 * rho * std::cos(al), rho * std::sin(al), 1 + 0.4 * (K % 2));
  }

  // Glands, intestine and the bladder.
  for (const double s : animal::kSides)
    animal::fillEllipse(ctx, pn.rgba(255, 235, 215, 0.3 * f), 0.3 * r, 0.17 * s * r, 0.1 * r, 0.06 * r,
                        0.5 * s);
  ctx.beginPath();
  ctx.moveTo(-0.52 * r, 0);
  ctx.quadraticCurveTo(-0.65 * r, 0.04 * r, -0.8 * r, 0);
  ctx.strokeStyle = pn.rgba(250, 220, 170, 0.3 * f);
  ctx.lineWidth = 1.2;
  ctx.stroke();
  const double p = 0.7 + 0.3 * std::max(std::sin(1.6 * ph), 0.0);
  ctx.beginPath();
  ctx.arc(-0.68 * r, -0.14 * r, 0.08 * r * p, 0, TAU);
  ctx.strokeStyle = pn.rgba(235, 245, 255, 0.4 * f);
  ctx.lineWidth = 0.6;
  ctx.stroke();

  // The germovitellarium and its nuclei, and the egg of some individuals.
  animal::fillEllipse(ctx, pn.rgba(255, 215, 200, 0.22 * f), -0.15 * r, 0.3 * r, 0.32 * r, 0.08 * r, -0.05);
  for (int k = 0; k <= 4; ++k)
    animal::fillCircle(ctx, pn.rgba(255, 235, 225, 0.45 * f), -0.4 * r + 0.12 * k * r, 0.3 * r, 0.9);
  if (std::fmod(o.seed, 1.0) > 0.5) {
    ctx.beginPath();
    ctx.ellipse(-0.35 * r, -0.22 * r, 0.17 * r, 0.1 * r, 0.1, 0, TAU);
    ctx.strokeStyle = pn.rgba(255, 230, 215, 0.45 * f);
    ctx.lineWidth = 0.6;
    ctx.stroke();
  }

  // Brain and eyespot.
  animal::fillEllipse(ctx, pn.rgba(250, 235, 240, 0.28 * f), 0.72 * r, -0.08 * r, 0.1 * r, 0.07 * r);
  animal::fillCircle(ctx, pn.rgba(255, 60, 50, 0.9 * f), 0.76 * r, -0.08 * r, 1.2);

  // Foot glands and the foot's rings (the clip trims them to its width).
  for (const double s : animal::kSides)
    animal::fillEllipse(ctx, pn.rgba(255, 235, 240, 0.25 * f), -1.15 * r, 0.045 * s * r, 0.16 * r, 0.035 * r);
  ctx.beginPath();
  for (const double x : {-0.75, -0.93, -1.11, -1.29}) animal::line(ctx, {x * r, -0.2 * r}, {x * r, 0.2 * r});
  ctx.strokeStyle = pn.rgba(255, 230, 240, 0.2 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();

  // Pharynx, mastax and the two jaws opening and closing with the chewing.
  ctx.beginPath();
  animal::line(ctx, {0.92 * r, 0}, {0.55 * r, 0});
  ctx.strokeStyle = pn.rgba(255, 225, 210, 0.3 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  animal::fillEllipse(ctx, pn.rgba(255, 215, 190, 0.28 * f), 0.45 * r, 0, 0.13 * r, 0.11 * r);
  const double op = 0.025 * r + 0.035 * r * (0.5 + 0.5 * ma);
  ctx.beginPath();
  for (const double s : animal::kSides) {
    const double d = s * op;
    ctx.moveTo(0.36 * r, 0.05 * s * r + d);
    ctx.lineTo(0.47 * r, d);
    ctx.lineTo(0.55 * r, 0.02 * s * r + d);
    animal::line(ctx, {0.47 * r, d}, {0.47 * r, 0.06 * s * r + d});
  }
  ctx.strokeStyle = pn.rgba(255, 245, 230, 0.75 * f);
  ctx.lineWidth = 0.9;
  ctx.stroke();
  ctx.restore();

  // The corona: two wheels of 22 cilia, four waves running round each in opposite senses.
  ctx.lineWidth = 1;
  for (const double s : animal::kSides) {
    const double R = 0.24 * r;
    const Vec2 C{0.95 * r, 0.32 * s * r};
    ctx.beginPath();
    ctx.arc(C.x, C.y, R, 0, TAU);
    ctx.strokeStyle = pn.rgba(255, 235, 245, 0.4 * f);
    ctx.stroke();
    ctx.lineWidth = 0.7;
    for (int k = 0; k < 22; ++k) {
      const double th = TAU * k / 22, w = 0.5 + 0.5 * std::sin(-24 * s * ph + 4 * th);
      ctx.beginPath();
      animal::line(ctx, C + animal::dir(th) * (1.06 * R),
                   C + animal::dir(th + 0.35 * s * w) * (R * (1.25 + 0.12 * w)));
      ctx.strokeStyle = pn.rgba(255, 240, 250, (0.3 + 0.6 * w) * f);
      ctx.stroke();
    }
  }

  // The food current spiralling in between the wheels.
  for (int K = 0; K <= 8; ++K) {
    const double u = std::fmod(0.37 * K + 0.45 * ph, 1.0);
    const double v = (0.4 + 0.35 * (K % 3)) * (tb(K % 2) ? 1 : -1);
    const double th = 1.6 * v * (1 - u), d = 1.8 * r * (1 - u);
    animal::fillCircle(ctx, pn.rgba(255, 235, 245, 0.5 * std::min(4 * u * (1 - u), 1.0) * f),
                       0.95 * r + d * std::cos(th), d * std::sin(th), 0.7);
  }
}

}  // namespace velm
