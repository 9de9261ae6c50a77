// Bursaria, a large pouch-shaped ciliate with a squarish front and a deep oral cavity that opens in a
// notch and curves back into the cell. The cavity is cut out of the body and shaded dark, one rim beats
// with membranelles and food particles drift down it; the cell rolls slowly, and a meal widens the mouth
// and swells the body.
#include <algorithm>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"
#include "painter/ProtistOutline.h"

namespace velm {

using draw::circlePath;

namespace {

constexpr double kVacColour[4][3] = {{90, 205, 95}, {240, 160, 60}, {200, 220, 90}, {215, 150, 70}};

}  // namespace

void draw_bursaria(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  const double g = o.gt >= 0 ? orz(o.gape, 0) : 0.0;
  const double Bu = orz(o.bulge, 0), sx = 1 + 0.1 * Bu, sy = 1 + 0.3 * Bu;
  const double phi = orz(o.rollPh, 0) + 0.3 * ph;
  const double sigma = 0.36 * r * (1 + 0.2 * g), notch = 0.07 + 0.06 * g;

  Vec2 O[64];
  for (int i = 0; i < 64; ++i) {
    const double t = i * TAU / 64, c = std::cos(t), s = std::sin(t);
    const double X = jsSign(c) * std::pow(std::fabs(c), 0.42);
    const double Y = jsSign(s) * std::pow(std::fabs(s), 0.85) * (1 - 0.16 * std::max(c, 0.0));
    double n = 0;
    if (c > 0) {
      const double e = (0.82 * Y * r + 0.12 * r) / sigma;
      n = notch * r * std::exp(-1.5 * e * e);
    }
    O[i] = {1.02 * r * X * sx - n, 0.82 * r * Y * sy};
  }
  auto Ow = [&](int i) { return O[((i % 64) + 64) % 64]; };

  // The oral cavity: a centre line on a quadratic curve with its two rims.
  Vec2 C[21], E1[21], E2[21];
  double w[21];
  const Vec2 Q0{0.98 * r, -0.12 * r}, Q1{0.1 * r, -0.3 * r * sy}, Q2{-0.45 * r * sx, 0.18 * r * sy};
  for (int j = 0; j <= 20; ++j) {
    const double u = j / 20.0, v = 1 - u;
    C[j] = Q0 * (v * v) + Q1 * (2 * u * v) + Q2 * (u * u);
    w[j] = v * sigma + 0.17 * r * u;
  }
  for (int j = 0; j <= 20; ++j) {
    const Vec2 d = C[std::min(j + 1, 20)] - C[std::max(j - 1, 0)];
    const double l = orz(pdraw::len(d), 1);
    const Vec2 n{d.y / l, -d.x / l};
    E1[j] = C[j] + n * w[j];
    E2[j] = C[j] - n * w[j];
  }
  // Whether p lies within k times the cavity's half-width of its centre line (every second sample).
  auto inCavity = [&](Vec2 p, double k) {
    for (int m = 0; m <= 20; m += 2)
      if (pdraw::len(p - C[m]) < k * w[m]) return true;
    return false;
  };
  const Vec2 bend{C[20].x - 1.5 * w[20], C[20].y + 0.2 * w[20]};

  ctx.strokeStyle = pn.rgba(250, 205, 140, 0.32 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int i = 0; i < 64; ++i) {
    const Vec2 d = Ow(i + 1) - O[i];
    const double L = orz(pdraw::len(d), 1), wv = 0.8 * std::sin(9 * ph - 0.5 * i);
    ctx.moveTo(O[i].x, O[i].y);
    ctx.lineTo(O[i].x + 0.06 * r * d.y / L + wv * d.x / L, O[i].y - 0.06 * r * d.x / L + wv * d.y / L);
  }
  ctx.stroke();

  // The body with the cavity cut out, from the rim crossing on the +y side round the back to the -y side.
  int iA = 1, iB = 63;
  for (int i = 0; i <= 31; ++i)
    if (O[i].y > E1[0].y) {
      iA = i;
      break;
    }
  for (int i = 63; i >= 33; --i)
    if (O[i].y < E2[0].y) {
      iB = i;
      break;
    }
  ctx.beginPath();
  ctx.moveTo(O[iA].x, O[iA].y);
  for (int i = iA + 1; i <= iB; ++i) ctx.lineTo(O[i].x, O[i].y);
  for (int j = 0; j <= 20; ++j) ctx.lineTo(E2[j].x, E2[j].y);
  ctx.quadraticCurveTo(bend.x, bend.y, E1[20].x, E1[20].y);
  for (int j = 19; j >= 0; --j) ctx.lineTo(E1[j].x, E1[j].y);
  ctx.closePath();
  ctx.fillStyle = pn.rgba(225, 165, 85, 0.2 * f);
  ctx.fill();

  ctx.beginPath();
  pdraw::smoothLoop(ctx, O, 64);
  ctx.strokeStyle = pn.rgba(250, 205, 140, 0.7 * f);
  ctx.lineWidth = 1.1;
  ctx.stroke();
  ctx.save();
  ctx.clip();

  ctx.fillStyle = pn.rgba(255, 210, 120, 0.35 * f);
  for (int i = 0; i < 70; ++i) {
    const double h = fract(43758.5 * std::sin(12.9898 * i + seed));
    const double u = fract(12345.6 * std::sin(78.233 * i + seed)), a = TAU * u + phi;
    const Vec2 p{(1.85 * h - 0.95) * r * sx, 0.75 * std::sqrt(u) * std::cos(a) * r * sy};
    if (std::sin(a) <= -0.4 || inCavity(p, 1)) continue;
    circlePath(ctx, p.x, p.y, 0.7);
    ctx.fill();
  }

  for (int j = 0; j < 12; ++j) {
    const double b = TAU * j / 12 + phi, sb = std::sin(b);
    if (sb <= -0.3) continue;
    ctx.fillStyle = pn.rgba(255, 215, 150, (0.1 + 0.12 * sb) * f);
    const double s = 0.5 + 0.5 * std::cos(b);
    for (int k = 2; k <= 30; k += 2) {
      const Vec2 p = (O[k] + (O[64 - k] - O[k]) * s) * 0.96;
      if (inCavity(p, 1.1)) continue;
      circlePath(ctx, p.x, p.y, 0.5);
      ctx.fill();
    }
  }

  // The macronucleus, a thick curved band.
  const double Yn = 0.48 * r * sy + 0.08 * r * std::cos(phi);
  ctx.strokeStyle = pn.rgba(255, 215, 150, 0.32 * f);
  ctx.lineWidth = 0.08 * r * (0.8 + 0.2 * std::sin(phi));
  ctx.beginPath();
  ctx.moveTo(0.5 * r, Yn - 0.1 * r);
  ctx.quadraticCurveTo(-0.2 * r, Yn + 0.06 * r, -0.8 * r * sx, Yn - 0.25 * r);
  ctx.stroke();

  for (int k = 0; k < 8; ++k) {
    const double a = 0.9 * k + phi + seed, p = 0.55 + 0.45 * std::sin(a);
    const double* col = kVacColour[k % 4];
    circlePath(ctx, (0.45 - 0.17 * k) * r * sx, 0.15 * r * sy + 0.42 * r * sy * std::cos(a),
               (0.05 + 0.025 * (k % 3)) * r * (0.85 + 0.15 * p));
    ctx.fillStyle = pn.rgba(col[0], col[1], col[2], 0.5 * p * f);
    ctx.fill();
  }

  ctx.strokeStyle = pn.rgba(255, 240, 215, 0.32 * f);
  ctx.lineWidth = 0.5;
  for (int k = 0; k < 16; ++k) {
    const double s = std::sin(1.7 * k + 1.1 * ph);
    if (!(s > 0.1)) continue;
    const Vec2 p = O[static_cast<int>(12.8 + 2.4 * k)] * 0.88;  // outline points 12 to 48
    circlePath(ctx, p.x, p.y, 0.035 * r * s);
    ctx.stroke();
  }

  // The cavity's dark interior, stroked along both rims and round its inner end, open at the mouth.
  ctx.beginPath();
  ctx.moveTo(E1[0].x + 0.2 * r, E1[0].y);
  for (int j = 0; j <= 20; ++j) ctx.lineTo(E1[j].x, E1[j].y);
  ctx.quadraticCurveTo(bend.x, bend.y, E2[20].x, E2[20].y);
  for (int j = 19; j >= 0; --j) ctx.lineTo(E2[j].x, E2[j].y);
  ctx.lineTo(E2[0].x + 0.2 * r, E2[0].y);
  ctx.fillStyle = pn.rgba(60, 30, 10, 0.3 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(255, 220, 160, 0.6 * f);
  ctx.lineWidth = 0.9;
  ctx.stroke();

  ctx.strokeStyle = pn.rgba(255, 220, 160, 0.25 * f);
  ctx.lineWidth = 0.6;
  ctx.beginPath();
  for (int j = 2; j <= 18; ++j) {
    const Vec2 p = C[j] + (E2[j] - C[j]) * 0.45;
    if (j == 2)
      ctx.moveTo(p.x, p.y);
    else
      ctx.lineTo(p.x, p.y);
  }
  ctx.stroke();

  ctx.strokeStyle = pn.rgba(255, 220, 160, 0.4 * f);
  ctx.lineWidth = 0.045 * r;
  ctx.beginPath();
  ctx.moveTo(C[20].x - 0.6 * w[20], C[20].y);
  ctx.quadraticCurveTo(C[20].x - 0.3 * r, C[20].y - 0.05 * r, C[20].x - 0.28 * r, C[20].y - 0.28 * r);
  ctx.stroke();

  ctx.strokeStyle = pn.rgba(255, 210, 150, 0.12 * f);
  ctx.lineWidth = 0.07 * r;
  ctx.beginPath();
  for (int j = 0; j <= 20; ++j) {
    const Vec2 p = E1[j] + (C[j] - E1[j]) * 0.35;
    if (j == 0)
      ctx.moveTo(p.x, p.y);
    else
      ctx.lineTo(p.x, p.y);
  }
  ctx.stroke();

  // Food particles drifting down the cavity; the sample index is held inside the centre line.
  ctx.fillStyle = pn.rgba(255, 235, 200, 0.45 * f);
  for (int k = 0; k < 5; ++k) {
    const double q = 19 * std::fmod(0.2 * k + 0.25 * ph + 0.1 * seed, 1.0);
    const int i0 = pdraw::tableIndex(q, 19);
    const double t = clamp(q - i0, 0.0, 1.0);
    const Vec2 p = C[i0] + (C[i0 + 1] - C[i0]) * t +
                   Vec2{std::sin(2.1 * k + ph), std::cos(1.7 * k + ph)} * (0.25 * w[i0]);
    circlePath(ctx, p.x, p.y, 0.6);
    ctx.fill();
  }

  // Membranelles along the +y rim, with a wave running along the row.
  ctx.strokeStyle = pn.rgba(255, 225, 170, 0.5 * f);
  ctx.lineWidth = std::max(0.022 * r, 0.5);
  ctx.beginPath();
  for (int k = 0; k < 40; ++k) {
    const int j = static_cast<int>(k / 2.2) + 1;
    const double t = std::fmod(static_cast<double>(k), 2.2) / 2.2;
    const Vec2 base = E1[j] + (E1[j + 1] - E1[j]) * t;
    const Vec2 v = C[j] - E1[j];
    const double L = orz(pdraw::len(v), 1), nx = v.x / L, ny = v.y / L;
    const double th = -0.55 + 0.5 * std::sin(10 * ph - 0.45 * k), ct = std::cos(th), st = std::sin(th);
    const double l = L * (0.45 + 0.1 * std::sin(10 * ph - 0.45 * k + 1));
    ctx.moveTo(base.x, base.y);
    ctx.lineTo(base.x + l * (nx * ct - ny * st), base.y + l * (nx * st + ny * ct));
  }
  ctx.stroke();
  ctx.restore();
}

}  // namespace velm
