// The dileptids: dileptus, a slender cell whose front is a waving proboscis lined with toxicysts, and
// paradileptus, a broad sack with a wide oral opening and a twisted proboscis at one front corner, whose
// interior turns with its roll. Both show an open mouth while they swallow.
#include <algorithm>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"
#include "painter/ProtistOutline.h"

namespace velm {

using draw::circlePath;
using draw::ellipsePath;

namespace {

// The gape counts only while gt is zero or more. Otherwise the result is 0, which suppresses the
// mouth ring in both routines and leaves the paradileptus proboscis at full reach.
double gapeOf(const Obj& o) {
  return o.gt >= 0 ? orz(o.gape, 0) : 0.0;
}

// Dileptus half-width at u (0 tip, 1 tail), in multiples of r.
double dilW(double u) {
  // The square root rounds the tip within the first 3 % of the length. At u = 0.42 this branch
  // gives 0.04 + 0.08 + 0.3 = 0.42, the value the rear branch starts from, so the outline has no
  // step there.
  if (u < 0.42) return 0.04 + 0.08 * std::sqrt(std::min(u / 0.03, 1.0)) + 0.3 * std::pow(u / 0.42, 1.6);
  const double m = u - 0.42;
  // The sixth power keeps the trunk full until close to the tail, where the width falls to 0; max
  // guards the root against a rounding error below zero.
  return (0.42 + 0.3 * std::sin(PI * m / 0.58)) * std::sqrt(std::max(0.0, 1 - std::pow(m / 0.58, 6)));
}

Vec2 unit(Vec2 d) {
  const double l = orz(pdraw::len(d), 1);
  return {d.x / l, d.y / l};
}

}  // namespace

// X, C and dilW together map a body position u to the canvas, and the organelles use them too, so
// a change to any of them moves the contents with the outline.
void draw_dileptus(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), g = gapeOf(o), L = 3 * r * orz(o.str, 1);
  // The tip, u = 0, lies at +L and the tail, u = 1, at -L.
  auto X = [&](double u) { return L * (1 - 2 * u); };
  // The sway fades linearly to 0 at u = 0.42, so the proboscis meets the still trunk without a
  // jump; halfway, at 0.21, its amplitude is 0.125 r.
  auto C = [&](double u) { return u < 0.42 ? 0.25 * r * std::sin(9 * u + 2.2 * ph) * (1 - u / 0.42) : 0.0; };

  ctx.beginPath();
  for (int i = 0; i <= 36; ++i) {
    const double u = i / 36.0, y = C(u) - dilW(u) * r;
    if (i == 0)
      ctx.moveTo(X(u), y);
    else
      ctx.lineTo(X(u), y);
  }
  for (int i = 36; i >= 0; --i) {
    const double u = i / 36.0;
    ctx.lineTo(X(u), C(u) + dilW(u) * r);
  }
  ctx.closePath();
  ctx.fillStyle = pn.rgba(140, 205, 240, 0.17 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(185, 235, 255, 0.72 * f);
  ctx.lineWidth = 0.9;
  ctx.stroke();
  ctx.save();
  ctx.clip();

  ctx.strokeStyle = pn.rgba(230, 240, 250, 0.15 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int j = -2; j <= 2; ++j) {
    ctx.moveTo(0.9 * L, C(0.05) + 0.04 * r * j);
    ctx.lineTo(-0.96 * L, 0.15 * r * j);
  }
  ctx.stroke();

  ctx.fillStyle = pn.rgba(200, 240, 255, 0.5 * f);
  for (int k = 0; k < 8; ++k) {
    circlePath(ctx, X(0.48 + 0.06 * k), 0.05 * r * std::sin(1.7 * k), 0.09 * r);
    ctx.fill();
  }

  ctx.strokeStyle = pn.rgba(235, 245, 255, 0.35 * f);
  for (int k = 0; k < 5; ++k) {
    // Each circle swells from 0.6 to 1.0 of its full radius and rests at the small size for half
    // of the cycle; adding k staggers the five.
    const double u = 0.5 + 0.1 * k;
    circlePath(ctx, X(u), -0.65 * dilW(u) * r,
               0.08 * r * (0.6 + 0.4 * std::max(0.0, std::sin(1.4 * ph + k))));
    ctx.stroke();
  }

  ctx.fillStyle = pn.rgba(255, 205, 150, 0.3 * f);
  for (const double u : {0.6, 0.72, 0.84}) {
    circlePath(ctx, X(u), 0.3 * dilW(0.6) * r, 0.1 * r);
    ctx.fill();
  }
  ctx.restore();

  ctx.fillStyle = pn.rgba(225, 252, 255, 0.85 * f);
  // The last dot falls at u = 0.39375, just before the proboscis ends, and the row keeps to the
  // side on which the mouth opens.
  for (int k = 1; k <= 15; ++k) {
    const double u = 0.02625 * k;
    circlePath(ctx, X(u), C(u) + 0.75 * dilW(u) * r, 0.6);
    ctx.fill();
  }

  if (g > 0) {
    const double G = orz(o.gr, 4);
    ctx.strokeStyle = pn.rgba(235, 245, 255, 0.75 * g * f);
    ctx.lineWidth = 1;
    // For r = 20, G = 4 and g = 0.5 the half-axes are 1.6 along the body and 2.2 across it. Small
    // prey leaves the 0.12 r floor in charge.
    ellipsePath(ctx, X(0.42), 0.6 * dilW(0.42) * r, 0.05 * r + 0.3 * G * g, g * std::max(0.12 * r, 1.1 * G));
    ctx.stroke();
  }
}

// The centre line comes first, since the edges, the lip and the body outline are all derived from
// it. The cilia are drawn ahead of the body, the interior inside its clip, and the dots and mouth
// ring after the clip is lifted.
void draw_paradileptus(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), g = gapeOf(o);
  // A bulge of 1 stretches the sack by 12 % in length and 35 % in height, so hy becomes 0.81 r.
  const double Bu = orz(o.bulge, 0), sx = 1 + 0.12 * Bu, sy = 1 + 0.35 * Bu, hy = 0.6 * r * sy;
  // One angle drives both the twist of the proboscis and the interior, which keeps them turning
  // together.
  const double phi = 0.4 * ph + 1.6 * orz(o.rollPh, 0);

  // The proboscis: centre line, twist and both edges.
  Vec2 P[29], A[29], Bq[29];
  double tw[29];
  for (int k = 0; k <= 28; ++k) {
    // Both wave terms vanish at t = 0, so the root stays fixed to the body. A gape of 1 cuts the
    // reach from 1.6 r to 1.12 r.
    const double t = k / 28.0;
    P[k] = {0.67 * r + 1.6 * r * t * (1 - 0.3 * g),
            0.05 * r - 0.42 * r * sy - 0.15 * r * t +
                r * (0.25 * t * std::sin(2 * t + 1.2 * ph) +
                     0.1 * (1 - 0.4 * t) * std::min(t / 0.15, 1.0) * std::sin(13 * t + 2 * phi))};
    tw[k] = std::cos(13 * t + 2 * phi);
  }
  // This needs a second pass because the direction at a point comes from both neighbours; at the
  // two ends the index is clamped and one of them is the point itself.
  for (int k = 0; k <= 28; ++k) {
    // The cubic term flares the root only: the half-width is 0.275 r at t = 0, 0.093 r at 0.22 and
    // 0.015 r at the tip.
    const double t = k / 28.0, q = std::max(0.0, 1 - t / 0.22);
    const double h = (0.015 + 0.1 * (1 - t) + 0.16 * q * q * q) * r;
    const Vec2 d = P[std::min(k + 1, 28)] - P[std::max(k - 1, 0)];
    const double l = orz(pdraw::len(d), 1);
    const Vec2 n{d.y / l, -d.x / l};
    A[k] = P[k] + n * h;
    Bq[k] = P[k] - n * h;
  }

  ctx.strokeStyle = pn.rgba(200, 215, 255, 0.28 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int i = 0; i < 44; ++i) {
    // The angles stop 0.9 short of the front on both sides, leaving the mouth and proboscis
    // without cilia.
    const double a = 0.9 + (TAU - 1.8) * i / 43, ca = std::cos(a), sa = std::sin(a);
    const double bx = -0.25 * r + 0.98 * r * sx * ca, by = 0.98 * hy * sa;
    const double w = 0.8 * std::sin(10 * ph - 0.6 * i);
    ctx.moveTo(bx, by);
    ctx.lineTo(bx + 0.08 * r * ca - w * sa, by + 0.08 * r * sa + w * ca);
  }
  ctx.stroke();

  const Vec2 F{0.36 * r, 0.5 * r * sy};
  // The control point extends the proboscis edge backwards, so the lip runs into it without a
  // corner. aC does the same for the other edge.
  const Vec2 lipC = Bq[0] + unit(Bq[0] - Bq[1]) * (0.3 * r);
  // The lip begins with a moveTo, so it has to open its path. It serves as the first part of the
  // outline and is later stroked again as a thicker band, of which the clip shows the inner half.
  auto lip = [&] {
    ctx.moveTo(F.x, F.y);
    ctx.bezierCurveTo(0.58 * r, 0.32 * r, lipC.x, lipC.y, Bq[0].x, Bq[0].y);
  };
  ctx.beginPath();
  lip();
  for (int k = 1; k <= 28; ++k) ctx.lineTo(Bq[k].x, Bq[k].y);
  ctx.quadraticCurveTo(P[28].x + 0.05 * r, P[28].y, A[28].x, A[28].y);
  for (int k = 27; k >= 0; --k) ctx.lineTo(A[k].x, A[k].y);
  const Vec2 aC = A[0] + unit(A[0] - A[1]) * (0.45 * r);
  ctx.bezierCurveTo(aC.x, aC.y, -0.95 * r * sx, -1.1 * hy, -1.22 * r * sx, -0.35 * hy);
  ctx.quadraticCurveTo(-1.32 * r * sx, 0.04 * r, -1.22 * r * sx, 0.4 * hy);
  ctx.bezierCurveTo(-0.95 * r * sx, 1.12 * hy, 0.05 * r, 1.15 * hy, F.x, F.y);
  ctx.closePath();
  ctx.fillStyle = pn.rgba(160, 185, 250, 0.17 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(195, 210, 255, 0.72 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.save();
  ctx.clip();

  ctx.strokeStyle = pn.rgba(225, 238, 252, 0.13 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int k = 0; k < 9; ++k) {
    const double a = std::fmod(TAU * k / 9 + phi, TAU) - PI;
    // Only lines on the near half of the turning body are drawn, four or five of the nine at a
    // time.
    if (!(std::cos(a) >= 0)) continue;
    const double y0 = hy * std::sin(a);
    ctx.moveTo(0.6 * r, 0.7 * y0);
    ctx.quadraticCurveTo(-0.25 * r, 1.05 * y0, -1.25 * r * sx, 0.15 * y0);
  }
  ctx.stroke();

  for (int k = 0; k <= 10; ++k) {
    // The sine of b places the bead and its cosine acts as depth: alpha falls from 0.45 on the
    // near side to 0.09 on the far side, before f.
    const double u = k / 10.0, b = 4.2 * u + phi;
    ellipsePath(ctx, -r * sx * (1 - 1.15 * u), 0.42 * hy * std::sin(b), 0.075 * r, 0.06 * r);
    ctx.fillStyle = pn.rgba(210, 225, 255, 0.45 * (0.6 + 0.4 * std::cos(b)) * f);
    ctx.fill();
  }
  for (int k = 0; k < 8; ++k) {
    const double b = 0.9 * k + phi;
    circlePath(ctx, -r * sx * (1 - 0.18 * k), 0.7 * hy * std::sin(b), (0.05 + 0.03 * std::sin(2.7 * k)) * r);
    ctx.fillStyle = pn.rgba(200, 165, 120, 0.3 * (0.55 + 0.45 * std::cos(b)) * f);
    ctx.fill();
  }
  ctx.strokeStyle = pn.rgba(235, 245, 255, 0.3 * f);
  for (int k = 0; k < 9; ++k) {
    const double b = 0.785 * k + phi;
    if (std::cos(b) < -0.3) continue;
    circlePath(ctx, -r * sx * (1.05 - 0.17 * k), 0.85 * hy * std::sin(b),
               0.045 * r * (0.6 + 0.4 * std::max(0.0, std::sin(1.3 * ph + k))));
    ctx.stroke();
  }

  ctx.strokeStyle = pn.rgba(225, 235, 255, 0.35 * f);
  ctx.lineWidth = 0.06 * r;
  ctx.beginPath();
  lip();
  ctx.stroke();

  ctx.strokeStyle = pn.rgba(225, 238, 255, 0.22 * f);
  ctx.lineWidth = 0.6;
  ctx.beginPath();
  for (int k = 3; k <= 27; ++k) {
    // Bars appear only where the twist is within about 53 degrees of facing the viewer, so they
    // gather in bands that travel as phi changes.
    if (!(tw[k] > 0.6)) continue;
    ctx.moveTo(A[k].x, A[k].y);
    ctx.lineTo(Bq[k].x, Bq[k].y);
  }
  ctx.stroke();
  ctx.restore();

  for (int k = 3; k <= 27; k += 2) {
    const Vec2 m = pdraw::mid(P[k], Bq[k]);
    circlePath(ctx, m.x, m.y, 0.6);
    ctx.fillStyle = pn.rgba(230, 240, 255, (0.4 + 0.4 * std::max(0.0, tw[k])) * f);
    ctx.fill();
  }

  if (g > 0) {
    const double G = orz(o.gr, 4);
    ctx.strokeStyle = pn.rgba(235, 245, 255, 0.75 * g * f);
    ctx.lineWidth = 1;
    ellipsePath(ctx, 0.5 * r, 0.04 * r, 0.06 * r + 0.3 * G * g, g * std::max(0.18 * r, G));
    ctx.stroke();
  }
}

}  // namespace velm
