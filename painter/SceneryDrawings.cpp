// The small scenery items: sand grains, detritus clumps, plant fibres, pollen grains, shed skins, gas
// bubbles, the large air bubble of the water effects, mucus strands, fizz bubbles and the faint shimmer
// far behind the pond. A stream has no picture of its own. Items are drawn in their own frame (position
// and angle, world units, no scale); every alpha is a multiple of f.
//
// An item's geometry rows come from the simulation. An outline with fewer points than its drawing needs,
// or a point with fewer than two numbers, draws nothing rather than reading past its row.
#include <algorithm>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"

namespace velm {

using draw::circlePath;
using draw::ellipsePath;

namespace {

// Whether rows holds at least n rows of at least `numbers` numbers each.
bool enough(const Rows& rows, std::size_t n, std::size_t numbers = 2) {
  if (rows.size() < n) return false;
  return std::all_of(rows.begin(), rows.end(),
                     [&](const std::vector<double>& p) { return p.size() >= numbers; });
}

}  // namespace

void edraw_grain(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const Rows& P = o.pts;
  if (!enough(P, 4)) return;
  ctx.beginPath();
  ctx.moveTo(P[0][0], P[0][1]);
  for (std::size_t i = 1; i < P.size(); ++i) ctx.lineTo(P[i][0], P[i][1]);
  ctx.closePath();
  ctx.fillStyle = pn.rgba(215, 220, 235, 0.05 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(230, 235, 250, 0.35 * f);
  ctx.stroke();
  // The lit edge and a facet.
  ctx.strokeStyle = pn.rgba(255, 255, 255, 0.4 * f);
  ctx.beginPath();
  ctx.moveTo(P[0][0], P[0][1]);
  ctx.lineTo(P[1][0], P[1][1]);
  ctx.lineTo(P[2][0], P[2][1]);
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(230, 235, 250, 0.15 * f);
  ctx.beginPath();
  ctx.moveTo(0.4 * P[0][0], 0.4 * P[0][1]);
  ctx.lineTo(0.5 * P[3][0], 0.5 * P[3][1]);
  ctx.stroke();
}

void edraw_clump(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const Rows& cp = o.cp;
  if (!enough(cp, 12)) return;
  auto mid = [&](int i, int j, double& x, double& y) {
    x = (cp[i % 12][0] + cp[j % 12][0]) / 2;
    y = (cp[i % 12][1] + cp[j % 12][1]) / 2;
  };
  double x, y;
  ctx.beginPath();
  mid(0, 1, x, y);
  ctx.moveTo(x, y);
  for (int k = 1; k <= 12; ++k) {
    mid(k, k + 1, x, y);
    ctx.quadraticCurveTo(cp[k % 12][0], cp[k % 12][1], x, y);
  }
  ctx.closePath();
  ctx.fillStyle = pn.rgba(190, 140, 70, 0.14 * f);
  ctx.fill();
  if (o.vr) {
    ctx.strokeStyle = pn.rgba(215, 175, 110, 0.07 * f);
    ctx.lineWidth = 0.6;
    ctx.stroke();
  }
  // The particles caught in it, a dark one every third, and a glint on every fourth.
  for (std::size_t i = 0; i < o.pts.size(); ++i) {
    const std::vector<double>& p = o.pts[i];
    if (p.size() < 4) continue;
    if (i % 3 == 0)
      ctx.fillStyle = pn.rgba(150, 110, 60, p[3] * f);
    else
      ctx.fillStyle = pn.rgba(225, 185, 120, p[3] * f);
    circlePath(ctx, p[0], p[1], p[2]);
    ctx.fill();
  }
  for (std::size_t i = 0; i < o.pts.size(); i += 4) {
    const std::vector<double>& p = o.pts[i];
    if (p.size() < 4) continue;
    ctx.fillStyle = pn.rgba(225, 185, 120, 0.6 * p[3] * f);
    circlePath(ctx, 1.35 * p[0], 1.35 * p[1], 0.6 * p[2]);
    ctx.fill();
  }
  ctx.lineWidth = 1;
}

void edraw_fiber(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const Rows& P = o.pts;
  if (!enough(P, 1)) return;
  const std::size_t n = P.size();
  const double seed = draw::seedOf(o.seed), w = std::fmod(seed, 1.6) + 2.2;
  const bool green = o.vr;
  auto ribbon = [&] {
    ctx.beginPath();
    for (std::size_t i = 0; i < n; ++i) {
      if (i == 0)
        ctx.moveTo(P[i][0], P[i][1] - w);
      else
        ctx.lineTo(P[i][0], P[i][1] - w);
    }
    for (std::size_t i = n; i-- > 0;) ctx.lineTo(P[i][0], P[i][1] + w);
  };
  ribbon();
  ctx.closePath();
  ctx.fillStyle = green ? pn.rgba(110, 175, 90, 0.12 * f) : pn.rgba(190, 160, 100, 0.1 * f);
  ctx.fill();
  ribbon();
  ctx.strokeStyle = green ? pn.rgba(170, 220, 140, 0.4 * f) : pn.rgba(215, 190, 135, 0.38 * f);
  ctx.lineWidth = 0.7;
  ctx.stroke();
  // Cross walls, and in the green fibre a chloroplast in every cell.
  ctx.strokeStyle = green ? pn.rgba(170, 220, 140, 0.25 * f) : pn.rgba(215, 190, 135, 0.22 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (std::size_t i = 1; i + 1 < n; ++i) {
    ctx.moveTo(P[i][0] - 0.4, P[i][1] - w);
    ctx.lineTo(P[i][0] + 0.4, P[i][1] + w);
  }
  ctx.stroke();
  if (green) {
    ctx.fillStyle = pn.rgba(90, 200, 90, 0.45 * f);
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const double mx = (P[i][0] + P[i + 1][0]) / 2, my = (P[i][1] + P[i + 1][1]) / 2;
      ellipsePath(ctx, mx, my + 0.4 * w * std::sin(2.3 * static_cast<double>(i) + seed), 0.7 * w, 0.35 * w,
                  0.3);
      ctx.fill();
    }
  }
  ctx.lineWidth = 1;
}

void edraw_pollen(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, t = std::isfinite(o.t) ? o.t : 0.0;
  if (!draw::drawable(r)) return;
  // The grain turns slowly, its sense fixed by its size.
  ctx.rotate(std::fmod(r, 2) < 1 ? 0.12 * t : -0.12 * t);
  ctx.strokeStyle = pn.rgba(250, 225, 140, 0.55 * f);
  ctx.lineWidth = 1;
  if (o.vr) {  // a grain with two air sacs
    for (const double sx : {-0.75 * r, 0.75 * r}) {
      circlePath(ctx, sx, 0, 0.7 * r);
      ctx.fillStyle = pn.rgba(240, 215, 120, 0.08 * f);
      ctx.fill();
      ctx.stroke();
      ctx.fillStyle = pn.rgba(250, 225, 140, 0.25 * f);
      for (int k = 0; k <= 9; ++k) {
        const double d = ((k % 3) + 1) / 3.0 * 0.4 * r;
        circlePath(ctx, sx + d * std::cos(2.4 * k), d * std::sin(2.4 * k), 0.6);
        ctx.fill();
      }
    }
    ellipsePath(ctx, 0, 0, 0.6 * r, 0.75 * r);
    ctx.fillStyle = pn.rgba(250, 220, 130, 0.15 * f);
    ctx.fill();
    ctx.stroke();
    return;
  }
  // A spherical grain with spines and three pores.
  circlePath(ctx, 0, 0, 0.8 * r);
  ctx.fillStyle = pn.rgba(250, 220, 130, 0.12 * f);
  ctx.fill();
  ctx.stroke();
  ctx.beginPath();
  for (int k = 0; k <= 17; ++k) {
    const double a = k / 18.0 * TAU, ca = std::cos(a), sa = std::sin(a);
    ctx.moveTo(0.8 * r * ca, 0.8 * r * sa);
    ctx.lineTo(1.05 * r * ca, 1.05 * r * sa);
  }
  ctx.stroke();
  ctx.fillStyle = pn.rgba(250, 225, 140, 0.3 * f);
  for (const double a : {0.0, 2.1, 4.2}) {
    circlePath(ctx, 0.45 * r * std::cos(a), 0.45 * r * std::sin(a), 1.3);
    ctx.fill();
  }
}

void edraw_skin(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!draw::drawable(r)) return;
  // An empty moult in outline: the shell open at the front, the tail and two antennae.
  ctx.strokeStyle = pn.rgba(240, 225, 200, 0.28 * f);
  ctx.lineWidth = 0.8;
  ctx.beginPath();
  ctx.ellipse(0.25 * r, 0, 0.75 * r, 0.42 * r, 0, 0.3, TAU - 0.3);
  ctx.moveTo(-0.35 * r, 0);
  ctx.ellipse(-0.65 * r, 0, 0.3 * r, 0.14 * r, 0, 0, TAU);
  ctx.moveTo(0.85 * r, -0.25 * r);
  ctx.quadraticCurveTo(0.9 * r, -1.1 * r, 0.2 * r, -1.8 * r);
  ctx.moveTo(0.85 * r, 0.25 * r);
  ctx.quadraticCurveTo(0.9 * r, 1.1 * r, 0.2 * r, 1.8 * r);
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(240, 225, 200, 0.12 * f);
  ctx.beginPath();
  for (const double x : {-0.15 * r, 0.1 * r, 0.35 * r}) {
    ctx.moveTo(x, -0.38 * r);
    ctx.lineTo(x, 0.38 * r);
  }
  ctx.stroke();
}

void edraw_bubble(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!draw::drawable(r)) return;
  circlePath(ctx, 0, 0, r);
  ctx.fillStyle = pn.rgba(200, 220, 255, 0.03 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(225, 238, 255, 0.7 * f);
  ctx.lineWidth = 1.3;
  ctx.stroke();
  circlePath(ctx, 0, 0, 0.82 * r);
  ctx.strokeStyle = pn.rgba(225, 238, 255, 0.18 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.beginPath();
  ctx.arc(-0.1 * r, -0.1 * r, 0.6 * r, 3.5, 4.4);
  ctx.strokeStyle = pn.rgba(255, 255, 255, 0.8 * f);
  ctx.lineWidth = 1.4;
  ctx.stroke();
  circlePath(ctx, 0.35 * r, 0.4 * r, std::max(0.08 * r, 0.6));
  ctx.fillStyle = pn.rgba(255, 255, 255, 0.6 * f);
  ctx.fill();
}

void edraw_airbub(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, sqz = std::isfinite(o.sqz) ? o.sqz : 0.0;
  if (!draw::drawable(r)) return;
  const double rx = (1 + sqz) * r, ry = (1 - sqz) * r;
  auto ring = [&](double k, double a0 = 0, double a1 = TAU) {
    ctx.beginPath();
    ctx.ellipse(0, 0, k * rx, k * ry, 0, a0, a1);
  };
  ring(1);
  ctx.fillStyle = pn.rgba(190, 215, 255, 0.035 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(170, 205, 255, 0.22 * f);
  ctx.lineWidth = 0.12 * r;
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(230, 242, 255, 0.75 * f);
  ctx.lineWidth = 1.6;
  ctx.stroke();
  ring(0.78);
  ctx.strokeStyle = pn.rgba(225, 238, 255, 0.16 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ring(0.9);
  ctx.strokeStyle = pn.rgba(230, 242, 255, 0.08 * f);
  ctx.lineWidth = 0.1 * r;
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(255, 255, 255, 0.11 * f);
  ctx.lineWidth = 0.09 * r;
  for (const auto& [a0, a1] : {std::pair{3.25, 4.65}, std::pair{3.38, 4.52}, std::pair{3.51, 4.39}}) {
    ring(0.66, a0, a1);
    ctx.stroke();
  }
  ring(0.66, 3.5, 4.4);
  ctx.strokeStyle = pn.rgba(255, 255, 255, 0.6 * f);
  ctx.lineWidth = 1.5;
  ctx.stroke();
  ring(0.85, 0.3, 1.2);
  ctx.strokeStyle = pn.rgba(200, 225, 255, 0.3 * f);
  ctx.stroke();
  circlePath(ctx, 0.12 * r, 0.3 * r, 0.05 * r);
  ctx.fillStyle = pn.rgba(255, 255, 255, 0.2 * f);
  ctx.fill();
}

void edraw_mucus(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const Rows& P = o.pts;
  if (!enough(P, 1)) return;
  const double t = std::isfinite(o.t) ? o.t : 0.0;
  ctx.beginPath();
  ctx.moveTo(P[0][0], P[0][1]);
  for (std::size_t i = 1; i < P.size(); ++i)
    ctx.lineTo(P[i][0], P[i][1] + 0.8 * std::sin(0.7 * static_cast<double>(i) + 0.3 * t));
  ctx.strokeStyle = pn.rgba(200, 215, 230, 0.05 * f);
  ctx.lineWidth = 2.2;
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(215, 225, 240, 0.1 * f);
  ctx.lineWidth = 0.7;
  ctx.stroke();
  ctx.fillStyle = pn.rgba(235, 215, 180, 0.3 * f);
  for (std::size_t i = 2; i < P.size(); i += 3) {
    circlePath(ctx, P[i][0] + 1, P[i][1] - 1, 0.8);
    ctx.fill();
  }
}

void edraw_fizz(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!draw::drawable(r)) return;
  circlePath(ctx, 0, 0, r);
  ctx.strokeStyle = pn.rgba(225, 238, 255, 0.6 * f);
  ctx.lineWidth = 0.8;
  ctx.stroke();
  circlePath(ctx, -0.3 * r, -0.3 * r, 0.3 * r);
  ctx.fillStyle = pn.rgba(255, 255, 255, 0.55 * f);
  ctx.fill();
}

// A water stream shows only through the fizz bubbles it gives off.
void edraw_stream(Painter&, const Obj&, double) {}

void edraw_shimmer(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, t = std::isfinite(o.t) ? o.t : 0.0, seed = draw::seedOf(o.seed);
  if (!draw::drawable(r)) return;
  // Its own slow fade in and out over 20 s, on top of the scenery fade.
  const double g =
      (0.55 + 0.45 * std::sin(0.21 * t + seed)) * clamp(t / 20, 0, 1) * clamp((o.life - t) / 20, 0, 1);
  ctx.fillStyle = pn.rgba(150, 190, 230, 0.0045 * g * f);
  for (int k = 0; k <= 9; ++k) {
    const double s = 1 - k / 10.0;
    ellipsePath(ctx, 0.04 * r * std::sin(0.4 * k + 0.13 * t), 0, 1.35 * s * r, 0.85 * s * r);
    ctx.fill();
  }
}

}  // namespace velm
