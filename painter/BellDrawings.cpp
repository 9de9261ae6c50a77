// The stalked bell ciliates: vorticella, one bell on a contractile stalk that coils as it contracts and
// draws a feeding current while open, and zoothamnium, a branched colony of six such bells that contracts
// and sways as one. Both draw the stalk from the anchor along +x and the bells beyond it.
#include <algorithm>
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"
#include "painter/ProtistOutline.h"

namespace velm {

using draw::circlePath;
using draw::ellipsePath;

namespace {

// One bell (zooid) in a frame whose origin is where the stalk meets it and whose +x points out of the
// mouth: bell length bL, half-width hw, contraction c and N cilia.
void zooid(Painter& p, double bL, double hw, double c, double ph, double seed, double f, int N) {
  Canvas& ctx = p.ctx;
  const double op = clamp01((c - 0.35) / 0.55), mw = (0.3 + 0.7 * op) * hw, q = 1.08 - 0.1 * op;
  ctx.beginPath();
  ctx.moveTo(0, -1.2);  // the attachment keeps 2.4 units whatever the size
  ctx.bezierCurveTo(0.22 * bL, -0.35 * hw, 0.55 * bL, -q * hw, 0.92 * bL, -mw);
  ctx.quadraticCurveTo((0.98 + 0.06 * op) * bL, 0, 0.92 * bL, mw);
  ctx.bezierCurveTo(0.55 * bL, q * hw, 0.22 * bL, 0.35 * hw, 0, 1.2);
  ctx.closePath();
  ctx.fillStyle = p.rgba(170, 230, 255, 0.13 * f);
  ctx.fill();
  ctx.strokeStyle = p.rgba(200, 240, 255, 0.6 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.save();
  ctx.clip();

  ctx.strokeStyle = p.rgba(210, 240, 255, 0.08 * f);
  ctx.lineWidth = 0.35;
  ctx.beginPath();
  for (int n = 1; n <= 6; ++n) {
    const double x = n * bL / 7;
    ctx.moveTo(x, -1.2 * hw);
    ctx.quadraticCurveTo(x + 0.04 * bL, 0, x, 1.2 * hw);
  }
  ctx.stroke();

  ctx.strokeStyle = p.rgba(205, 230, 255, 0.3 * f);
  ctx.lineWidth = 0.16 * hw;
  ctx.beginPath();
  ctx.ellipse(0.5 * bL, 0, 0.22 * bL, 0.48 * hw, 0, 0.7, 5.6);  // a horseshoe open toward the mouth
  ctx.stroke();

  const double sd = orz(seed, 0);
  for (int j = 0; j < 3; ++j) {
    const double a = 0.5 * ph + 2.1 * j + sd;
    circlePath(ctx, 0.5 * bL + 0.2 * bL * std::cos(a), 0.45 * hw * std::sin(a), (0.12 + 0.04 * j) * hw);
    ctx.fillStyle = p.rgba(255, 205, 140, (0.3 + 0.12 * j) * f);
    ctx.fill();
  }

  // The contractile vacuole fills slowly and empties quickly; it shows only once it is big enough.
  const double u = std::fmod(0.2 * ph + sd, 1.0);
  const double s = 0.17 * hw * (u < 0.85 ? u / 0.85 : (1 - u) / 0.15);
  if (s > 0.35) {
    circlePath(ctx, 0.78 * bL, -0.42 * hw, s);
    ctx.fillStyle = p.rgba(10, 18, 30, 0.35 * f);
    ctx.fill();
    ctx.strokeStyle = p.rgba(225, 245, 255, 0.4 * f);
    ctx.lineWidth = 0.45;
    ctx.stroke();
  }
  ctx.restore();

  ellipsePath(ctx, 0.92 * bL, 0, 1.4 + 1.2 * op, mw);
  ctx.strokeStyle = p.rgba(215, 245, 255, 0.55 * f);
  ctx.lineWidth = 1.1;
  ctx.stroke();

  if (op > 0.6) {  // the ring of cilia turns, each cilium flicking outward
    ctx.strokeStyle = p.rgba(225, 248, 255, 0.5 * f);
    ctx.lineWidth = 0.45;
    ctx.beginPath();
    for (int n = 0; n < N; ++n) {
      const double t = 7 * ph + TAU * n / N, sx = 0.92 * bL + 2 * std::cos(t), sy = mw * std::sin(t);
      ctx.moveTo(sx, sy);
      ctx.lineTo(sx + 2.4, sy + 0.6 * std::sin(14 * ph + n) + 0.6 * jsSign(sy));
    }
    ctx.stroke();
    ctx.fillStyle = p.rgba(220, 245, 255, 0.8 * f);
    for (int n = 0; n < N; ++n) {
      const double t = 7 * ph + TAU * n / N;
      circlePath(ctx, 0.92 * bL + 2 * std::cos(t), mw * std::sin(t), 0.55);
      ctx.fill();
    }
  }
}

}  // namespace

void adraw_vorticella(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), c = nz(o.c, 1), L = 4 * r * c, A = 3.5 * (1 - c);
  ctx.strokeStyle = pn.rgba(200, 235, 255, 0.16 * f);
  ctx.lineWidth = 2.2;
  ctx.beginPath();
  ctx.moveTo(0, 0);
  for (int i = 1; i <= 19; ++i) ctx.lineTo(L * i / 20, A * std::sin(1.8 * i));
  ctx.lineTo(L, 0);
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(215, 240, 255, 0.5 * f);
  ctx.lineWidth = 0.6;
  ctx.beginPath();
  ctx.moveTo(0, 0);
  for (int i = 1; i <= 39; ++i) ctx.lineTo(L * i / 40, A * std::sin(0.9 * i) + 0.35 * std::sin(0.45 * i));
  ctx.lineTo(L, 0);
  ctx.stroke();

  const double bL = 1.2 * r;
  ctx.save();
  ctx.translate(L, 0);
  zooid(pn, bL, 0.75 * r, c, ph, draw::seedOf(o.seed), f, 14);
  ctx.restore();

  if (c > 0.6 && !pn.MEAS) {  // particles spiralling into the open bell
    for (int i = 0; i < 9; ++i) {
      const double u = std::fmod(0.37 * i + 0.45 * ph, 1.0), sg = i % 2 == 1 ? 1.0 : -1.0;
      const double be = sg * (0.4 + 0.35 * (i % 3)) * (1 - u) * 1.6, d = 2.6 * bL * (1 - u);
      circlePath(ctx, L + bL + d * std::cos(be), d * std::sin(be), 0.7);
      ctx.fillStyle = pn.rgba(220, 240, 255, 0.5 * f * std::min(4 * u * (1 - u), 1.0));
      ctx.fill();
    }
  }
}

void adraw_zoothamnium(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), c = nz(o.c, 1), H = 5.5 * r * c,
               w = 0.08 * std::sin(0.6 * ph);
  const double T = 0.45 * H, L1 = 0.32 * H, L2 = 0.24 * H, L3 = 0.16 * H;
  struct Seg {
    double x, y, a, len;
  };
  struct Tip {
    double x, y, a;
  };
  std::array<Seg, 9> segs{};
  std::array<Tip, 6> tips{};
  int ns = 0, nt = 0;
  segs[ns++] = {0, 0, 0, T};
  for (const double sg : {-1.0, 1.0}) {
    const double a1 = sg * (0.5 + 0.06 * std::sin(draw::seedOf(o.seed) + sg)) + w;
    segs[ns++] = {T, 0, a1, L1};
    const double Bx = T + L1 * std::cos(a1), By = L1 * std::sin(a1);
    for (const double a : {a1 - 0.38 + 1.5 * w, a1 + 0.38 + 1.5 * w}) {
      segs[ns++] = {Bx, By, a, L2};
      tips[nt++] = {Bx + L2 * std::cos(a), By + L2 * std::sin(a), a};
    }
    const double Mx = T + 0.5 * L1 * std::cos(a1), My = 0.5 * L1 * std::sin(a1), a4 = a1 - 0.6 * sg;
    segs[ns++] = {Mx, My, a4, L3};
    tips[nt++] = {Mx + L3 * std::cos(a4), My + L3 * std::sin(a4), a4};
  }

  const double A = 2.6 * (1 - c);
  ctx.strokeStyle = pn.rgba(200, 235, 255, 0.45 * f);
  ctx.lineWidth = 0.9;
  ctx.beginPath();
  for (const Seg& s : segs) {
    const double ca = std::cos(s.a), sa = std::sin(s.a);
    ctx.moveTo(s.x, s.y);
    for (int u = 1; u <= 7; ++u) {
      const double t = s.len * u / 8, v = A * std::sin(1.8 * u);
      ctx.lineTo(s.x + t * ca - v * sa, s.y + t * sa + v * ca);
    }
    ctx.lineTo(s.x + s.len * ca, s.y + s.len * sa);
  }
  ctx.stroke();

  const double k = 0.4 * c + 0.6;
  for (const Tip& t : tips) {
    ctx.save();
    ctx.translate(t.x, t.y);
    ctx.rotate(t.a);
    zooid(pn, 1.1 * r * k, 0.65 * r * k, c, ph, draw::seedOf(o.seed), f, 10);
    ctx.restore();
  }
}

}  // namespace velm
