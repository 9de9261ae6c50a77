// The two scenery items that carry most of the floor's texture: a fragment of a submerged leaf, green with
// a grid of cells and chloroplasts or brown and decaying, and the large organic mass, a soft breathing
// clump of detritus with tendrils, specks and small organisms caught in it. Their fine texture comes from
// a fixed hash of the item's size, so the pattern stays put from frame to frame. An item whose geometry
// rows are fewer or shorter than the picture needs draws nothing.
#include <algorithm>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/Layers.h"
#include "painter/ProtistDraw.h"
#include "painter/ProtistOutline.h"

namespace velm {

using draw::circlePath;

namespace {

// Whether rows holds at least n rows, each of at least w numbers.
bool rowsOk(const Rows& rows, std::size_t n, std::size_t w) {
  if (rows.size() < n) return false;
  for (const auto& row : rows)
    if (row.size() < w) return false;
  return true;
}

// The texture hash of an item of size r.
double hashN(double r, double k) {
  return fract(std::sin(78.233 * r + 12.9898 * k) * 43758.5453);
}

// Most steps an edge of the leaf outline is cut into.
constexpr int kMaxEdgeSteps = 1024;

// Flattening density of the mass's soft fills, relative to the canvas's own.
constexpr double kSoftTess = 0.25;

}  // namespace

void edraw_leaf(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const Rows& pts = o.pts;
  if (!rowsOk(pts, 3, 2) || !rowsOk(o.cp, 0, 2)) return;
  const double r = o.r;
  const double a = 0.8 * std::min(o.t / o.life, 1.0), fresh = 1 - a;
  const bool green = fract(13 * r) < 0.45;
  auto n = [r](double k) { return hashN(r, k); };

  // The torn, serrated outline: every edge cut into steps about 2.6 units long, jittered along its normal.
  const std::size_t np = pts.size();
  ctx.beginPath();
  ctx.moveTo(pts[0][0], pts[0][1]);
  for (std::size_t i = 0; i < np; ++i) {
    const Vec2 A{pts[i][0], pts[i][1]}, B{pts[(i + 1) % np][0], pts[(i + 1) % np][1]}, d = B - A;
    const double L = pdraw::len(d);
    const Vec2 N = L > 0 ? Vec2{-d.y / L, d.x / L} : Vec2{0, 0};
    const int m = static_cast<int>(clamp(std::floor(L / 2.6), 2, kMaxEdgeSteps));
    const double ii = static_cast<double>(i);
    for (int j = 1; j <= m; ++j) {
      const double u = static_cast<double>(j) / m, u2 = u - 0.5 / m;
      double g = 0;
      if (j < m) {
        g = (n(37 * ii + j) - 0.5) * 3.2;
        if (hashN(r, std::floor(j / 4.0) + 53 * ii) > 0.82) g += 3.5 * std::sin(PI * (j % 4) / 4);
      }
      const Vec2 p1 = A + d * u2 + N * g, p2 = A + d * u + N * g;
      ctx.lineTo(p1.x, p1.y);
      ctx.lineTo(p2.x, p2.y);
    }
  }
  ctx.closePath();
  if (green) {
    ctx.fillStyle = pn.rgba(120, 185, 95, (0.06 + 0.05 * fresh) * f);
    ctx.strokeStyle = pn.rgba(190, 225, 150, 0.45 * f);
  } else {
    ctx.fillStyle = pn.rgba(175, 155, 85, (0.05 + 0.04 * fresh) * f);
    ctx.strokeStyle = pn.rgba(215, 200, 140, 0.45 * f);
  }
  ctx.fill();
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.save();
  ctx.clip();
  const double x0 = -1.2 * r, x1 = 1.2 * r;
  // A size outside any sane range leaves the cell texture out rather than loop without end.
  const bool texture = std::isfinite(r) && std::fabs(r) < 1e4;

  if (green && texture) {
    const int N = static_cast<int>(std::floor(1.8 * r / 3.4)) + 1;
    ctx.strokeStyle = pn.rgba(200, 235, 160, 0.22 * f);
    ctx.lineWidth = 0.6;
    ctx.beginPath();
    for (int k = 0; k <= N; ++k) {
      const double y = 3.4 * k - 0.9 * r;
      ctx.moveTo(x0, y);
      ctx.lineTo(x1, y);
    }
    for (int k = 0; k < N; ++k) {  // slanted end walls: long cells along the midrib
      const double y = 3.4 * k - 0.9 * r;
      const double C = std::fabs(y + 1.7) < 5.44 ? 20.9 : 11 * (0.8 + 0.4 * n(k));
      for (double x = x0 + n(k + 50) * C; x < x1; x += C) {
        ctx.moveTo(x, y);
        ctx.lineTo(x + 1.02, y + 3.4);
      }
    }
    ctx.stroke();
    ctx.strokeStyle = pn.rgba(215, 240, 180, 0.3 * f);
    ctx.beginPath();
    for (const double y : {-3.74, 3.74}) {
      ctx.moveTo(x0, y);
      ctx.lineTo(x1, y);
    }
    ctx.stroke();
    // Chloroplasts: an ageing leaf loses them and their colour.
    ctx.strokeStyle = pn.rgba(110, 220, 100, 0.5 * fresh * f);
    ctx.lineWidth = 1.2;
    ctx.beginPath();
    const double h0 = 0.35 + 0.5 * fresh;
    for (int k = 0; k < N; ++k) {
      const double yk = 3.4 * k - 0.9 * r;
      for (double x = x0 + 4 * n(k + 9); x < x1; x += 2.6) {
        const double h = hashN(r, std::floor(x) + 31 * k);
        if (h < h0) {
          const double y = h < 0.5 ? yk + 0.8 : yk + 2.6;
          ctx.moveTo(x, y);
          ctx.lineTo(x + 1.1, y);
        }
      }
    }
    ctx.stroke();
    ctx.lineWidth = 1;
  } else if (texture) {
    const int N = static_cast<int>(std::floor(1.8 * r / 6.5)) + 1;
    ctx.strokeStyle = pn.rgba(225, 215, 160, 0.2 * f);
    ctx.lineWidth = 0.6;
    ctx.beginPath();
    for (int k = 0; k <= N; ++k) {
      const double yk = 6.5 * k - 0.9 * r;
      bool first = true;
      for (double x = x0; x <= x1; x += 1.6) {
        const double y = yk + 1.1 * std::sin(0.95 * x + 2.1 * k) + 0.5 * std::sin(2.3 * x + k);
        if (first)
          ctx.moveTo(x, y);
        else
          ctx.lineTo(x, y);
        first = false;
      }
    }
    for (int k = 0; k < N; ++k) {
      const double yk = 6.5 * k - 0.9 * r;
      for (double x = x0 + 8 * n(k); x < x1;) {
        ctx.moveTo(x, yk + 1.1 * std::sin(0.95 * x + 2.1 * k));
        for (int s = 1; s <= 4; ++s) ctx.lineTo(x + 1.2 * std::sin(x + 1.9 * s), yk + 1.625 * s);
        x += 8 * (0.8 + 0.4 * hashN(r, std::floor(x) + 7 * k));
      }
    }
    ctx.stroke();

    ctx.strokeStyle = pn.rgba(230, 220, 170, 0.28 * f);
    ctx.lineWidth = 0.8;
    ctx.beginPath();
    for (const double e : {-1.3, 1.3}) {
      ctx.moveTo(-0.9 * r, 0.1 * r + e);
      ctx.quadraticCurveTo(0, -0.05 * r + e, 0.9 * r, -0.1 * r + e);
    }
    for (int j = 0; j < 6; ++j) {
      const double x = 0.3 * r * j - 0.75 * r, yb = 0.1 * r - 0.11 * (x + 0.9 * r), s = j % 2 == 1 ? r : -r;
      for (const double e : {-0.8, 0.8}) {
        ctx.moveTo(x, yb + e);
        ctx.quadraticCurveTo(x + 0.25 * r, yb + 0.3 * s + e, x + 0.55 * r, yb + 0.75 * s + e);
      }
    }
    ctx.stroke();

    ctx.strokeStyle = pn.rgba(230, 225, 175, 0.35 * f);
    ctx.lineWidth = 0.6;
    ctx.beginPath();
    for (int q = 0; q < 9; ++q) {
      const double cx = (2 * n(3 * q + 1) - 1) * 0.9 * r, cy = (2 * n(3 * q + 2) - 1) * 0.6 * r;
      const double th = PI * n(3 * q + 3), c = std::cos(th), s = std::sin(th);
      ctx.moveTo(cx + 2.2 * c, cy + 2.2 * s);
      ctx.ellipse(cx, cy, 2.2, 1.5, th, 0, TAU);
      ctx.moveTo(cx - 1.5 * c, cy - 1.5 * s);
      ctx.lineTo(cx + 1.5 * c, cy + 1.5 * s);
    }
    ctx.stroke();

    ctx.lineWidth = 1;
    ctx.fillStyle = pn.rgba(150 + 60 * a, 200 - 40 * a, 90, 0.35 * fresh * f);
    for (const auto& p : o.cp) {
      circlePath(ctx, p[0], p[1], 0.9);
      ctx.fill();
    }
  }
  ctx.restore();
}

void edraw_mass(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  constexpr int kOutline = 24, kTendrils = 5, kJoints = 6;
  if (!rowsOk(o.cp, kOutline + kTendrils * kJoints, 2)) return;
  const double r = o.r, t = o.t, seed = draw::seedOf(o.seed);
  Vec2 P[kOutline];
  for (int i = 0; i < kOutline; ++i)
    P[i] = Vec2{o.cp[i][0], o.cp[i][1]} * (1 + 0.025 * std::sin(0.9 * i + 0.25 * t + seed));
  // The outline point an entry's index names, held inside the outline.
  auto at = [&](double i) { return P[pdraw::tableIndex(i, kOutline)]; };

  // The soft body and blotches fade over tens of units, so their outlines are flattened four times
  // coarser than the canvas would: every outline point costs 51 vertices in a soft fill.
  const double tess = ctx.tessScale;
  ctx.tessScale = kSoftTess * tess;
  ctx.beginPath();
  pdraw::smoothLoop(ctx, P, kOutline, 1.3, SOFTX);
  pn.softFill(pn.rgba(150, 165, 135, 0.1 * f), 0.55 * r);
  ctx.beginPath();
  pdraw::smoothLoop(ctx, P, kOutline, 0.95, SOFTX);
  pn.softFill(pn.rgba(80, 72, 46, 0.36 * f), 0.38 * r);

  for (const auto& g : o.gf) {
    if (g.size() < 3) continue;
    const Vec2 c = at(g[0]) * g[1];
    circlePath(ctx, c.x + SOFTX, c.y, g[2]);
    pn.softFill(pn.rgba(70, 120, 50, 0.35 * f), 1.2 * g[2]);
  }
  ctx.tessScale = tess;

  ctx.strokeStyle = pn.rgba(120, 170, 95, 0.4 * f);
  ctx.lineWidth = 1.5;
  for (int j = 0; j < kTendrils; ++j) {
    const Vec2 s = P[kOutline * j / kTendrils] * 0.9;
    ctx.beginPath();
    ctx.moveTo(s.x, s.y);
    for (int q = 0; q < kJoints; ++q) {
      const auto& row = o.cp[static_cast<std::size_t>(kOutline + kJoints * j + q)];
      ctx.lineTo(row[0], row[1]);
    }
    ctx.stroke();
  }

  constexpr double kDot[4][3] = {{120, 95, 60}, {190, 150, 80}, {170, 170, 160}, {110, 165, 80}};
  for (int u = 0; u < 4; ++u)
    for (const auto& e : o.pts) {
      if (e.size() < 7 || e[6] != u) continue;
      const Vec2 c = at(e[0]) * e[1];
      circlePath(ctx, c.x + e[2], c.y + e[3], e[4]);
      ctx.fillStyle = pn.rgba(kDot[u][0], kDot[u][1], kDot[u][2], e[5] * f);
      ctx.fill();
    }

  for (const auto& e : o.pts) {
    if (e.size() < 7 || !(e[6] >= 10)) continue;
    const Vec2 c = at(e[0]) * e[1];
    const double s = e[4], an = e[5], kind = e[6];
    ctx.save();
    ctx.translate(c.x, c.y);
    ctx.rotate(an);
    if (kind == 10) {  // a filament of three green cells
      ctx.strokeStyle = pn.rgba(150, 200, 120, 0.45 * f);
      ctx.lineWidth = 0.8;
      for (int cc = 0; cc < 3; ++cc) {
        const double x = cc * s - 1.5 * s;
        ctx.beginPath();
        ctx.rect(x, -0.6 * s, s, 1.2 * s);
        ctx.fillStyle = pn.rgba(90, 160, 70, 0.22 * f);
        ctx.fill();
        ctx.stroke();
        ctx.fillStyle = pn.rgba(80, 190, 70, 0.55 * f);
        for (int q = 0; q < 3; ++q) {
          circlePath(ctx, x + 0.25 * s * (q + 1), 0.3 * s * std::sin(2.1 * cc + 1.3 * q + seed), 0.13 * s);
          ctx.fill();
        }
      }
    } else if (kind == 11) {  // an empty diatom shell
      ctx.strokeStyle = pn.rgba(225, 205, 160, 0.5 * f);
      ctx.lineWidth = 0.8;
      draw::ellipsePath(ctx, 0, 0, s, 0.28 * s);
      ctx.stroke();
      ctx.strokeStyle = pn.rgba(225, 205, 160, 0.25 * f);
      for (int j = -4; j <= 4; ++j) {
        ctx.beginPath();
        ctx.moveTo(0.2 * j * s, -0.22 * s);
        ctx.lineTo(0.2 * j * s, 0.22 * s);
        ctx.stroke();
      }
    } else if (kind == 13) {  // a chain of cells
      ctx.strokeStyle = pn.rgba(140, 195, 110, 0.4 * f);
      ctx.lineWidth = 0.6;
      const int m = fmodFloor(7 * s, 3) + 2;
      for (int cc = 0; cc < m; ++cc) {
        ctx.beginPath();
        ctx.rect(0.9 * s * (cc - m / 2.0), -0.3 * s, 0.9 * s, 0.6 * s);
        ctx.fillStyle = pn.rgba(85, 150, 65, 0.3 * f);
        ctx.fill();
        ctx.stroke();
        circlePath(ctx, 0.9 * s * (cc - m / 2.0 + 0.5), 0, 0.16 * s);
        ctx.fillStyle = pn.rgba(95, 185, 75, 0.5 * f);
        ctx.fill();
      }
    } else if (kind == 14) {  // a cluster of five cells
      for (int q = 0; q < 5; ++q) {
        const double b = 2.4 * q + an, d = (0.3 + 0.35 * std::fmod(0.618 * q + an, 1.0)) * s;
        circlePath(ctx, d * std::cos(b), d * std::sin(b), 0.28 * s);
        ctx.fillStyle = pn.rgba(80 + 8 * q, 160 + 5 * q, 70, (0.3 + 0.05 * q) * f);
        ctx.fill();
      }
    } else {  // a cyst
      circlePath(ctx, 0, 0, s);
      ctx.fillStyle = pn.rgba(150, 105, 55, 0.35 * f);
      ctx.fill();
      ctx.strokeStyle = pn.rgba(190, 140, 80, 0.5 * f);
      ctx.lineWidth = 0.9;
      ctx.stroke();
      circlePath(ctx, 0, 0, 0.3 * s);
      ctx.fillStyle = pn.rgba(30, 30, 25, 0.4 * f);
      ctx.fill();
    }
    ctx.restore();
  }

  ctx.fillStyle = pn.rgba(200, 220, 200, 0.35 * f);
  for (int i = 0; i < 48; ++i) {
    const Vec2 p = P[i % kOutline];
    const double q = 1.06 + 0.11 * (std::sin(7.31 * i + seed) + 1);
    circlePath(ctx, q * p.x + 1.5 * std::sin(2.7 * i + 0.6 * t), q * p.y + 4 * std::cos(3.9 * i + seed), 0.7);
    ctx.fill();
  }
}

}  // namespace velm
