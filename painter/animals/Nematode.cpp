// The nematode: a long translucent worm with a travelling body wave, cuticle rings, a granular gut, a
// pharynx with two bulbs behind the lips, and either the egg-bearing organs or the tail hooks. The worm
// is laid out along a sampled centreline of its own; the painter's bend then bends the whole picture.
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"

namespace velm {

namespace {

constexpr int kSamples = 48;  // centreline intervals: 49 samples from the head tip (t = 0) to the tail

// Half-width of the worm at body fraction t, in units of r: a blunt head, a long even trunk and a
// pointed tail that keeps a thin floor.
double widthAt(double t) {
  double u = 1;
  if (t < 0.06)
    u = 0.55 + 0.45 * std::sqrt(t / 0.06);
  else if (t > 0.82)
    u = std::max(std::pow((1 - t) / 0.18, 1.3), 0.04);
  return 0.55 * u;
}

// The centreline, its normals and the body points across it.
struct WormFrame {
  std::array<Vec2, kSamples + 1> P{};
  std::array<Vec2, kSamples + 1> N{};
  double r = 0;

  // The centreline point at fraction t, interpolated between samples.
  Vec2 centre(double t) const {
    const double c = clamp(t, 0.0, 1.0) * kSamples;
    const int i = std::min(static_cast<int>(std::floor(c)), kSamples - 1);
    const double phi = c - i;
    return P[i] + (P[i + 1] - P[i]) * phi;
  }
  // The body point at fraction t, `side` half-widths off the centreline (along the lower sample's normal).
  Vec2 at(double t, double side) const {
    const double c = clamp(t, 0.0, 1.0) * kSamples;
    const int i = std::min(static_cast<int>(std::floor(c)), kSamples - 1);
    return centre(t) + N[i] * (side * widthAt(t) * r);
  }
};

}  // namespace

void draw_nematode(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!(r > 0 && std::isfinite(r))) return;  // a body of no size (or none) draws nothing
  const double ph = nz(o.ph, 0), seed = nz(o.seed, 0);
  const double L = 9 * r;
  WormFrame w;
  w.r = r;
  for (int i = 0; i <= kSamples; ++i) {
    const double t = static_cast<double>(i) / kSamples;
    w.P[i] = {0.5 * L - L * t, std::sin(6 * t - 8 * ph) * 0.07 * L * (t + 0.4)};
  }
  for (int i = 0; i <= kSamples; ++i) {
    const Vec2 d = w.P[std::min(i + 1, kSamples)] - w.P[std::max(i - 1, 0)];
    const double len = orz(std::hypot(d.x, d.y), 1);
    w.N[i] = {-d.y / len, d.x / len};
  }
  const double th = std::atan2(w.P[3].y - w.P[5].y, w.P[3].x - w.P[5].x);
  auto edge = [&](int i, double side) {
    return w.P[i] + w.N[i] * (side * widthAt(static_cast<double>(i) / kSamples) * r);
  };
  auto outline = [&] {
    ctx.beginPath();
    const Vec2 p0 = edge(0, 1);
    ctx.moveTo(p0.x, p0.y);
    for (int i = 0; i <= kSamples; ++i) {
      const Vec2 p = edge(i, 1);
      ctx.lineTo(p.x, p.y);
    }
    for (int i = kSamples; i >= 0; --i) {
      const Vec2 p = edge(i, -1);
      ctx.lineTo(p.x, p.y);
    }
    ctx.closePath();
  };
  auto moveAt = [&](double t, double side) {
    const Vec2 p = w.at(t, side);
    ctx.moveTo(p.x, p.y);
  };
  auto lineAt = [&](double t, double side) {
    const Vec2 p = w.at(t, side);
    ctx.lineTo(p.x, p.y);
  };
  auto pathAt = [&](bool first, double t, double side) {
    const Vec2 p = w.at(t, side);
    if (first)
      ctx.moveTo(p.x, p.y);
    else
      ctx.lineTo(p.x, p.y);
  };
  auto segment = [&](double t0, double s0, double t1, double s1) {
    moveAt(t0, s0);
    lineAt(t1, s1);
  };

  // Body, rim, clip and the dim pass.
  outline();
  ctx.fillStyle = pn.rgba(225, 220, 240, 0.11 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(240, 235, 255, 0.55 * f);
  ctx.lineWidth = 0.8;
  ctx.stroke();
  animal::clipAndDim(pn, 0.12 * f);

  // Sheen along one side.
  ctx.beginPath();
  for (int i = 1; i <= 44; ++i) pathAt(i == 1, i / 48.0, 0.45);
  ctx.strokeStyle = pn.rgba(245, 240, 255, 0.06 * f);
  ctx.lineWidth = 0.35 * r;
  ctx.stroke();
  ctx.lineWidth = 0.2 * r;
  ctx.stroke();

  // Cuticle rings, a short tick in from each edge.
  ctx.beginPath();
  for (int j = 2; j <= 109; ++j) {
    const double t = j / 112.0;
    for (const double s : animal::kSides) segment(t, 0.9 * s, t, 0.72 * s);
  }
  ctx.strokeStyle = pn.rgba(240, 235, 255, 0.14 * f);
  ctx.lineWidth = 0.35;
  ctx.stroke();

  // Gut, its granules and its rippled wall, and the hind gut to the anus.
  ctx.beginPath();
  for (int j = 0; j <= 30; ++j) pathAt(j == 0, 0.19 + 0.66 * j / 30, 0);
  ctx.strokeStyle = pn.rgba(225, 195, 150, 0.16 * f);
  ctx.lineWidth = 0.6 * r;
  ctx.stroke();
  for (int j = 0; j < 34; ++j) {
    const Vec2 c = w.at(0.2 + 0.64 * fract(0.618 * j), 0.45 * std::sin(4 * seed + 2.7 * j));
    animal::fillCircle(ctx, pn.rgba(235, 205, 160, (0.12 + 0.1 * fract(0.37 * j)) * f), c.x, c.y,
                       (0.05 + 0.04 * fract(0.71 * j)) * r);
  }
  ctx.beginPath();
  for (int j = 0; j <= 40; ++j) pathAt(j == 0, 0.19 + 0.68 * j / 40, 0.08 * std::sin(seed + 1.1 * j));
  ctx.strokeStyle = pn.rgba(255, 235, 200, 0.22 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();
  ctx.beginPath();
  segment(0.85, 0, 0.87, -0.95);
  ctx.stroke();

  if (o.vr) {
    // Egg-bearing: the genital pore, two reflexed gonads with their oocytes, and three eggs.
    ctx.beginPath();
    segment(0.5, -1, 0.5, -0.65);
    ctx.strokeStyle = pn.rgba(245, 240, 255, 0.35 * f);
    ctx.lineWidth = 0.6;
    ctx.stroke();
    const double rot = std::atan2(w.N[24].y, w.N[24].x);
    for (const double d : animal::kSides) {
      ctx.beginPath();
      for (int j = 0; j <= 16; ++j) {
        const double q = j / 16.0;
        const double t = q < 0.6 ? 0.5 + 0.3 * q * d : 0.5 + d * (0.18 + 0.27 * (1 - q));
        pathAt(j == 0, t, q < 0.6 ? -0.45 : 0.5);
      }
      ctx.strokeStyle = pn.rgba(240, 230, 245, 0.2 * f);
      ctx.lineWidth = 0.16 * r;
      ctx.stroke();
      ctx.fillStyle = pn.rgba(240, 230, 245, 0.16 * f);
      for (int k = 0; k < 5; ++k) {
        const Vec2 c = w.at(0.5 + d * (0.2 + 0.022 * k), 0.5);
        ctx.beginPath();
        ctx.ellipse(c.x, c.y, 0.07 * r, 0.16 * r, rot, 0, TAU);
        ctx.fill();
      }
    }
    for (int k = -1; k <= 1; ++k) {
      const Vec2 E = w.at(0.5 + 0.05 * k, -0.1);
      ctx.beginPath();
      ctx.ellipse(E.x, E.y, 0.28 * r, 0.2 * r, 0, 0, TAU);
      ctx.fillStyle = pn.rgba(230, 220, 200, 0.18 * f);
      ctx.fill();
      ctx.strokeStyle = pn.rgba(250, 245, 235, 0.4 * f);
      ctx.lineWidth = 0.6;
      ctx.stroke();
      for (const Vec2 c : {Vec2{-0.08, -0.06}, Vec2{0.08, -0.06}, Vec2{-0.08, 0.06}, Vec2{0.08, 0.06}})
        animal::fillCircle(ctx, pn.rgba(240, 225, 205, 0.2 * f), E.x + c.x * r, E.y + c.y * r, 0.07 * r);
    }
  } else {
    // The other form: a testis line and two tail hooks.
    ctx.beginPath();
    for (int j = 0; j <= 16; ++j) pathAt(j == 0, 0.35 + 0.45 * j / 16, -0.5);
    ctx.strokeStyle = pn.rgba(240, 230, 245, 0.16 * f);
    ctx.lineWidth = 0.16 * r;
    ctx.stroke();
    ctx.beginPath();
    for (const double s : animal::kSides) {
      moveAt(0.81, 0.2 * s);
      const Vec2 c = w.at(0.85, -0.6 + 0.15 * s), e = w.at(0.87, -0.9);
      ctx.quadraticCurveTo(c.x, c.y, e.x, e.y);
    }
    ctx.strokeStyle = pn.rgba(255, 245, 220, 0.5 * f);
    ctx.lineWidth = 0.6;
    ctx.stroke();
  }

  // Pharynx: the front tube, the isthmus, the median and the pumping terminal bulb with its valve.
  ctx.beginPath();
  for (int j = 0; j <= 10; ++j) pathAt(j == 0, 0.025 + 0.07 * j / 10, 0);
  ctx.strokeStyle = pn.rgba(255, 240, 220, 0.3 * f);
  ctx.lineWidth = 0.3 * r;
  ctx.stroke();
  ctx.beginPath();
  for (int j = 0; j <= 10; ++j) pathAt(j == 0, 0.1 + 0.055 * j / 10, 0);
  ctx.lineWidth = 0.14 * r;
  ctx.stroke();
  const double k = 0.88 + 0.12 * std::sin(14 * ph);
  auto bulb = [&](Vec2 c, double ra, double rb) {
    ctx.beginPath();
    ctx.ellipse(c.x, c.y, ra, rb, th, 0, TAU);
    ctx.fillStyle = pn.rgba(255, 235, 200, 0.28 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(255, 240, 220, 0.4 * f);
    ctx.lineWidth = 0.6;
    ctx.stroke();
  };
  bulb(w.centre(0.095), 0.32 * r, 0.24 * r);
  const Vec2 T = w.centre(0.17);
  bulb(T, 0.42 * r * k, 0.32 * r * k);
  ctx.beginPath();
  for (int i = 0; i < 3; ++i) {
    const double al = th + 0.3 + i * TAU / 3;
    const Vec2 u = animal::dir(al);
    const Vec2 a = T + u * (0.03 * r), b = T + u * (0.18 * r * k);
    ctx.moveTo(a.x, a.y);
    ctx.lineTo(b.x, b.y);
  }
  ctx.strokeStyle = pn.rgba(255, 245, 230, 0.55 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();

  // Nerve ring and mouth tube.
  ctx.beginPath();
  segment(0.13, -0.85, 0.13, 0.85);
  ctx.strokeStyle = pn.rgba(240, 235, 255, 0.16 * f);
  ctx.lineWidth = 0.12 * r;
  ctx.stroke();
  ctx.beginPath();
  segment(0, 0, 0.03, 0);
  ctx.strokeStyle = pn.rgba(255, 245, 235, 0.45 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();
  ctx.restore();

  // Lip papillae, standing out over the head tip.
  const Vec2 fwd = animal::dir(th) * (0.05 * r);
  for (const double s : {-0.6, 0.0, 0.6}) {
    const Vec2 c = w.at(0.004, s) + fwd;
    animal::fillCircle(ctx, pn.rgba(245, 240, 255, 0.3 * f), c.x, c.y, 0.12 * r);
  }
}

}  // namespace velm
