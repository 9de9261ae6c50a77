// Euglenids: flagellates with a striped pellicle and one emergent flagellum. The green euglena that
// changes its shape, the flat phacus with its bent tail, the rigid lepocinclis with its tail spine and the
// colourless, gliding peranema that opens its front end to feed.
#include <algorithm>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"

namespace velm {

using draw::circlePath;
using draw::ellipsePath;
using draw::ratio;

// Two saves are nested: the outer one holds the squeeze of the whole cell, the inner one the clip
// for the organelles. Both must be undone before returning, the clip first.
void draw_euglena(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph);
  if (!draw::drawable(r)) return;
  const double hw = 0.42 * r * (1 + 0.15 * std::sin(3 * ph));
  // Bouts of shape change fill 45 % of every 14 units of phase; a bulge runs backwards during them.
  const double h = std::fmod(7 * draw::seedOf(o.seed) + ph, 14);
  // The squared sine starts and ends at 0, so a bout sets in and fades without a jump. At h =
  // 3.15, the middle of the bout, m is 1.
  const double m = h / 14 < 0.45 ? std::pow(std::sin(PI * (h / 14) / 0.45), 2) : 0.0;
  // The bulge centre p travels from 0.15 near the front to 1 at the tail once every 2.6 units of
  // phase.
  const double p = 0.15 + 0.85 * fract(ph / 2.6), A = 0.55 * m;
  const double k = 1 - 0.2 * m * (0.6 + 0.4 * std::sin(2.4 * ph));
  ctx.save();
  // Scaling by k and 1 / k keeps the area: at the strongest squeeze the cell is 0.8 as long and
  // 1.25 times as wide.
  ctx.scale(k, 1 / k);

  auto width = [&](double u) {
    // The factor u / 0.3 holds the bulge back near the front, so the tip keeps its shape even when
    // p is close to it.
    const double b = std::min(u / 0.3, 1.0) * A * std::exp(-std::pow((u - p) / 0.38, 2));
    // Raising u to 0.75 before the sine moves the widest point forward, to u of about 0.4.
    return (1 + b) * 1.12 * hw * std::pow(std::max(0.0, std::sin(PI * std::pow(u, 0.75))), 0.65);
  };
  ctx.beginPath();
  ctx.moveTo(r, 0);
  for (int i = 1; i <= 28; ++i) {
    // The exponent crowds the points towards the front, where the outline curves fastest: the
    // first lies at u of about 0.009 instead of 0.036. The way back must use the same spacing for
    // the two sides to match.
    const double u = std::pow(i / 28.0, 1.4);
    ctx.lineTo(r - 2.2 * r * u, -width(u));
  }
  for (int i = 27; i >= 0; --i) {
    const double u = std::pow(i / 28.0, 1.4);
    ctx.lineTo(r - 2.2 * r * u, width(u));
  }
  ctx.closePath();
  ctx.fillStyle = pn.rgba(49, 184, 71, 0.26 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(150, 255, 170, 0.6 * f);
  ctx.lineWidth = 1;
  ctx.stroke();

  ctx.save();
  ctx.clip();
  ctx.strokeStyle = pn.rgba(170, 255, 190, 0.14 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int j = 0; j <= 8; ++j) {
    ctx.moveTo(0.28 * r * j - 1.2 * r, -1.2 * hw);
    ctx.lineTo(0.28 * r * j - 0.85 * r, 1.2 * hw);
  }
  ctx.stroke();
  ctx.fillStyle = pn.rgba(62, 224, 78, 0.65 * f);
  for (int c = 0; c <= 10; ++c) {
    ellipsePath(ctx, 0.3 * r - 0.13 * r * c, 0.55 * hw * std::sin(2.4 * c), 1.3, 0.9, 0.7 * c);
    ctx.fill();
  }
  ctx.fillStyle = pn.rgba(240, 250, 240, 0.4 * f);
  for (int j = 0; j <= 3; ++j) {
    ellipsePath(ctx, -0.15 * r - 0.22 * r * j, 0.4 * hw * std::cos(1.9 * j), 1.1, 0.45, 0.6 + j);
    ctx.fill();
  }
  // Nucleus and the reservoir at the flagellum's base.
  ctx.strokeStyle = pn.rgba(230, 255, 235, 0.35 * f);
  ctx.lineWidth = 0.6;
  circlePath(ctx, -0.35 * r, 0.05 * hw, 0.42 * hw);
  // The moveTo starts a separate subpath, so one stroke draws the nucleus and the reservoir
  // without a line between them.
  ctx.moveTo(0.97 * r, 0);
  ctx.quadraticCurveTo(0.78 * r, -0.18 * hw, 0.62 * r, 0);
  ctx.quadraticCurveTo(0.78 * r, 0.18 * hw, 0.97 * r, 0);
  ctx.stroke();
  // The radius pulses between 0.9 and 1.5 units and stays at the small size for half of the cycle.
  circlePath(ctx, 0.55 * r, 0.3 * hw, 1.5 * (0.6 + 0.4 * std::max(0.0, std::sin(1.3 * ph))));
  ctx.stroke();
  ctx.fillStyle = pn.rgba(255, 70, 50, 0.95 * f);
  circlePath(ctx, 0.68 * r, -0.3 * hw, 1.5);
  ctx.fill();
  // This lifts the clip but keeps the scaling, so the flagellum outside the body is squeezed along
  // with it.
  ctx.restore();

  ctx.strokeStyle = pn.rgba(170, 255, 190, 0.45 * f);
  ctx.lineWidth = 1;
  ctx.beginPath();
  ctx.moveTo(0.75 * r, 0);
  ctx.lineTo(r, 0);
  const double Lf = 1.8 * r;
  // The wave has a length of about 18 units and runs outwards as the phase grows. Since s advances
  // by a fixed 1.5, longer cells get more points, and the loop needs a finite length to end.
  for (double s = 0; s <= Lf; s += 1.5) ctx.lineTo(r + s, ratio(s, Lf) * 2.5 * std::sin(0.35 * s - 14 * ph));
  ctx.stroke();
  ctx.restore();
}

void draw_phacus(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph);
  if (!draw::drawable(r)) return;
  // Narrowing the outline to 0.85 of its width and back suggests a flat cell rolling. The absolute
  // value makes this repeat every π / 1.3 of phase, and whatever is placed by w narrows with it.
  const double w = 0.72 * r * (0.85 + 0.15 * std::fabs(std::cos(1.3 * ph)));
  ctx.beginPath();
  ctx.moveTo(0.95 * r, 0);
  ctx.bezierCurveTo(0.95 * r, -0.9 * w, -0.3 * r, -1.1 * w, -0.8 * r, -0.3 * w);
  // The tail tip lies at 0.12 w instead of on the axis, while its two sides start evenly from -0.3
  // w and 0.3 w; this gives the bend.
  ctx.quadraticCurveTo(-1.1 * r, -0.08 * w, -1.55 * r, 0.12 * w);
  ctx.quadraticCurveTo(-1.05 * r, 0.15 * w, -0.8 * r, 0.3 * w);
  ctx.bezierCurveTo(-0.3 * r, 1.1 * w, 0.95 * r, 0.9 * w, 0.95 * r, 0);
  ctx.closePath();
  ctx.fillStyle = pn.rgba(55, 185, 80, 0.24 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(160, 255, 175, 0.62 * f);
  ctx.lineWidth = 1;
  ctx.stroke();

  ctx.save();
  ctx.clip();
  ctx.strokeStyle = pn.rgba(180, 255, 195, 0.16 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int k = -3; k <= 3; ++k) {
    // The seven stripes share their spacing rule with k, so they spread to the middle and draw
    // together again at both ends, the centre one staying straight.
    ctx.moveTo(0.95 * r, 0.1 * k * w);
    ctx.quadraticCurveTo(0, 0.32 * k * w, -1.2 * r, 0.05 * k * w);
  }
  ctx.stroke();
  ctx.fillStyle = pn.rgba(62, 224, 78, 0.6 * f);
  for (int i = 0; i <= 11; ++i) {
    // The first six bodies go to one side and the last six to the other; i % 6 gives both rows the
    // same x positions, from 0.45 r to -0.65 r.
    const double s = i < 6 ? -1 : 1;
    ellipsePath(ctx, 0.45 * r - 0.22 * r * (i % 6), s * w * (0.35 + 0.15 * std::sin(1.7 * i)), 1.3, 0.9, i);
    ctx.fill();
  }
  ctx.strokeStyle = pn.rgba(245, 255, 245, 0.5 * f);
  ctx.lineWidth = 0.07 * r;
  circlePath(ctx, -0.15 * r, 0, 0.26 * r);
  ctx.stroke();
  ctx.lineWidth = 0.05 * r;
  circlePath(ctx, -0.62 * r, 0.12 * w, 0.12 * r);
  ctx.stroke();
  ctx.fillStyle = pn.rgba(255, 70, 50, 0.95 * f);
  circlePath(ctx, 0.7 * r, -0.18 * w, 1.4);
  ctx.fill();
  ctx.restore();

  ctx.strokeStyle = pn.rgba(170, 255, 190, 0.45 * f);
  ctx.lineWidth = 1;
  ctx.beginPath();
  ctx.moveTo(0.95 * r, 0);
  const double Lf = 1.6 * r;
  for (double s = 0; s <= Lf; s += 1.5)
    ctx.lineTo(0.95 * r + s, ratio(s, Lf) * 2.3 * std::sin(0.35 * s - 14 * ph));
  ctx.stroke();
}

// The outline and organelles do not depend on the phase, which keeps the cell rigid; only the
// stripes and the flagellum move.
void draw_lepocinclis(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph);
  if (!draw::drawable(r)) return;
  const double hw = 0.45 * r;
  ctx.beginPath();
  ctx.moveTo(r, 0);
  ctx.bezierCurveTo(r, -1.15 * hw, -0.6 * r, -1.15 * hw, -0.95 * r, -0.25 * hw);
  // The straight sides meet on the axis at -1.55 r and form the spine. It belongs to the outline,
  // so the fill and the clip include it.
  ctx.lineTo(-1.55 * r, 0);
  ctx.lineTo(-0.95 * r, 0.25 * hw);
  ctx.bezierCurveTo(-0.6 * r, 1.15 * hw, r, 1.15 * hw, r, 0);
  ctx.closePath();
  ctx.fillStyle = pn.rgba(60, 190, 85, 0.24 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(160, 255, 175, 0.62 * f);
  ctx.lineWidth = 1;
  ctx.stroke();

  ctx.save();
  ctx.clip();
  // The spiral stripes slide one spacing along the body every π of phase.
  const double gap = 0.26 * r;
  // Wrapping at one spacing puts every stripe where its neighbour was, so the pattern seems to
  // slide on without end. The test on gap avoids the NaN that fmod gives for a zero divisor at r =
  // 0.
  const double slide = gap > 0 ? std::fmod(2 * ph * gap / TAU, gap) : 0.0;
  ctx.strokeStyle = pn.rgba(185, 255, 200, 0.22 * f);
  ctx.lineWidth = 0.6;
  ctx.beginPath();
  for (int k = 0; k <= 11; ++k) {
    const double x0 = gap * k - 1.6 * r + slide;
    ctx.moveTo(x0, -1.2 * hw);
    ctx.lineTo(x0 + 0.55 * r, 1.2 * hw);
  }
  ctx.stroke();
  ctx.fillStyle = pn.rgba(62, 224, 78, 0.55 * f);
  for (int i = 0; i <= 13; ++i) {
    // Seven discs lie on each side, around 0.45 hw from the axis; the sine shifts them by up to
    // 0.15 hw so that the rows look less regular.
    const double s = i < 7 ? -1 : 1;
    circlePath(ctx, 0.6 * r - 0.22 * r * (i % 7), s * 0.45 * hw + 0.15 * hw * std::sin(2.1 * i), 0.9);
    ctx.fill();
  }
  ctx.fillStyle = pn.rgba(245, 255, 245, 0.45 * f);
  ellipsePath(ctx, -0.15 * r, -0.55 * hw, 0.4 * r, 0.12 * hw, -0.08);
  ctx.fill();
  ellipsePath(ctx, -0.15 * r, 0.55 * hw, 0.4 * r, 0.12 * hw, 0.08);
  ctx.fill();
  ctx.fillStyle = pn.rgba(255, 70, 50, 0.95 * f);
  circlePath(ctx, 0.72 * r, -0.25 * hw, 1.3);
  ctx.fill();
  ctx.restore();

  ctx.strokeStyle = pn.rgba(170, 255, 190, 0.45 * f);
  ctx.lineWidth = 1;
  ctx.beginPath();
  ctx.moveTo(r, 0);
  const double Lf = 1.5 * r;
  for (double s = 0; s <= Lf; s += 1.5) ctx.lineTo(r + s, ratio(s, Lf) * 2.2 * std::sin(0.35 * s - 14 * ph));
  ctx.stroke();
}

void draw_peranema(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  if (!draw::drawable(r)) return;
  // The strength of the body wave itself rises and falls, reaching at most 12 % of the width, and
  // the seed keeps individuals out of step.
  const double q = 0.12 * std::sin(1.1 * ph + seed);
  // The constant 0.12 keeps both ends blunt instead of pointed. The sine of 6 u - ph sends the
  // swelling from front to tail as the phase grows.
  auto width = [&](double u) {
    return r * (0.12 + 0.5 * std::pow(std::max(0.0, std::sin(PI * std::pow(u, 0.6))), 0.8)) *
           (1 + q * std::sin(6 * u - ph));
  };
  ctx.beginPath();
  ctx.moveTo(r, -0.1 * r);
  for (int i = 1; i <= 24; ++i) ctx.lineTo(r - 2.1 * r * i / 24.0, -width(i / 24.0));
  for (int i = 24; i >= 0; --i) ctx.lineTo(r - 2.1 * r * i / 24.0, width(i / 24.0));
  ctx.closePath();
  ctx.fillStyle = pn.rgba(160, 210, 250, 0.17 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(195, 232, 255, 0.72 * f);
  ctx.lineWidth = 0.9;
  ctx.stroke();

  ctx.save();
  ctx.clip();
  ctx.strokeStyle = pn.rgba(230, 240, 250, 0.12 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int j = 0; j <= 8; ++j) {
    ctx.moveTo(0.27 * r * j - 1.2 * r, -0.7 * r);
    ctx.lineTo(0.27 * r * j - 0.9 * r, 0.7 * r);
  }
  ctx.stroke();
  // Granules at fixed places of each individual.
  ctx.fillStyle = pn.rgba(225, 245, 255, 0.55 * f);
  for (int k = 0; k <= 15; ++k) {
    // The fraction of a strongly magnified sine scatters the granules but gives the same result
    // for the same k and seed. The phase must stay out of it, or they would jump about from frame
    // to frame.
    const double a = std::sin(12.9898 * k + seed) * 43758.5, b = std::sin(78.233 * k + seed) * 12345.6;
    circlePath(ctx, -0.95 * r + 1.4 * r * fract(a), 0.75 * r * (fract(b) - 0.5), 0.8);
    ctx.fill();
  }
  // The rod apparatus and the nucleus.
  ctx.strokeStyle = pn.rgba(235, 248, 255, 0.55 * f);
  ctx.lineWidth = 0.6;
  ctx.beginPath();
  ctx.moveTo(0.9 * r, -0.05 * r);
  ctx.lineTo(0.35 * r, -0.12 * r);
  ctx.moveTo(0.9 * r, 0.03 * r);
  ctx.lineTo(0.35 * r, 0.08 * r);
  ctx.arc(-0.35 * r, 0, 0.22 * r, 0, TAU);
  ctx.stroke();
  ctx.restore();

  // The front end opens to the prey's size while a catch is under way.
  const double g = o.gt >= 0 ? orz(o.gape, 0) : 0.0;
  // The ring fades in with g as it grows. For r = 20, gr = 4 and g = 1 its half-axes are 1.8 along
  // the body and 3.2 across it.
  if (g > 0) {
    const double gr = orz(o.gr, 4);
    ctx.strokeStyle = pn.rgba(240, 245, 255, 0.7 * g * f);
    ctx.lineWidth = 0.9;
    ellipsePath(ctx, r, 0, 0.05 * r + 0.2 * g * gr, g * std::max(0.12 * r, 0.8 * gr));
    ctx.stroke();
  }

  // The thick flagellum is held straight; only its last 30 % beats.
  ctx.strokeStyle = pn.rgba(235, 245, 255, 0.55 * f);
  ctx.lineWidth = 1.3;
  ctx.beginPath();
  ctx.moveTo(r, 0);
  const double Lf = 1.7 * r;
  for (double s = 0; s <= Lf; s += 1.2) {
    // Squaring t below lets the beat grow smoothly from the point where the straight part ends: at
    // u = 0.85, t is 0.5 and the amplitude a quarter of the full 0.25 r.
    const double u = ratio(s, Lf), t = u > 0.7 ? (u - 0.7) / 0.3 : 0.0;
    ctx.lineTo(r + s, 0.25 * r * t * t * std::sin(16 * ph - 8 * u));
  }
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(235, 245, 255, 0.25 * f);
  ctx.lineWidth = 0.6;
  ctx.beginPath();
  // The second, fainter flagellum trails back along the +y side, and only its far end sways, by
  // 0.1 r.
  ctx.moveTo(0.85 * r, 0.12 * r);
  ctx.quadraticCurveTo(0, 0.55 * r, -1.3 * r, 0.4 * r + 0.1 * r * std::sin(3 * ph));
  ctx.stroke();
}

}  // namespace velm
