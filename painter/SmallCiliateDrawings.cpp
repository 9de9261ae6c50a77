// Small and armoured ciliates: the plated barrel of the coleps, the flat, walking euplotes with its
// cirri, and the round, jumping halteria with its bristles.
#include <algorithm>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"

namespace velm {

using draw::circlePath;
using draw::ellipsePath;

namespace {

// The coleps' four meals, green and brown alternating.
constexpr double kColepsVacuoles[4][3] = {{110, 205, 110}, {215, 170, 90}, {120, 210, 130}, {200, 150, 80}};

}  // namespace

// The shell and its contents are painted under a clip to the ellipse; the mouth, spines and cilia
// follow after the restore because they reach beyond it. The seed only sets where the meals start
// on their slow circuit.
void draw_coleps(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  if (!draw::drawable(r)) return;
  const double Lx = 1.2 * r, Ly = 0.8 * r;
  ellipsePath(ctx, 0, 0, Lx, Ly);
  ctx.fillStyle = pn.rgba(235, 225, 200, 0.22 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(250, 240, 215, 0.8 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.save();
  ctx.clip();
  // Armour plates: chords that end on the outline.
  const double s = 0.8660254037844386;
  ctx.strokeStyle = pn.rgba(250, 240, 215, 0.35 * f);
  ctx.beginPath();
  for (const auto& [x, h] : {std::pair{-0.5 * Lx, s}, std::pair{0.0, 1.0}, std::pair{0.5 * Lx, s}}) {
    ctx.moveTo(x, -h * Ly);
    ctx.lineTo(x, h * Ly);
  }
  for (const auto& [y, h] : {std::pair{-0.5 * Ly, s}, std::pair{0.0, 1.0}, std::pair{0.5 * Ly, s}}) {
    ctx.moveTo(-h * Lx, y);
    ctx.lineTo(h * Lx, y);
  }
  ctx.stroke();
  // The bound matches the four rows of the colour table, which is indexed directly, so another
  // meal needs another row.
  for (int q = 0; q <= 3; ++q) {
    const double th = 1.6 * q + seed + 0.2 * ph;
    const double* c = kColepsVacuoles[q];
    ctx.fillStyle = pn.rgba(c[0], c[1], c[2], 0.45 * f);
    circlePath(ctx, 0.45 * Lx * std::cos(th), 0.45 * Ly * std::sin(th), (0.13 + 0.04 * (q % 2)) * r);
    ctx.fill();
  }
  ctx.fillStyle = pn.rgba(250, 245, 230, 0.3 * f);
  circlePath(ctx, -0.1 * Lx, 0, 0.26 * r);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(250, 245, 230, 0.45 * f);
  // The radius rests at 0.07 r for half of the cycle and swells to 0.14 r in the other half.
  circlePath(ctx, -0.68 * Lx, 0.15 * Ly, 0.14 * r * (0.5 + 0.5 * std::max(std::sin(1.6 * ph), 0.0)));
  ctx.stroke();
  ctx.restore();

  // Mouth with its apical teeth, caudal spines, and cilia of a fixed length all round.
  ctx.strokeStyle = pn.rgba(250, 240, 215, 0.55 * f);
  ctx.lineWidth = 0.6;
  // The teeth are added to the mouth's path and share its stroke. They splay outwards, from 0.13 k
  // at the root to 0.17 k at the tip.
  ellipsePath(ctx, 0.92 * Lx, 0, 0.1 * r, 0.32 * Ly);
  for (int k = -2; k <= 2; ++k) {
    ctx.moveTo(0.98 * Lx, 0.13 * k * Ly);
    ctx.lineTo(1.12 * Lx, 0.17 * k * Ly);
  }
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(250, 240, 215, 0.6 * f);
  ctx.beginPath();
  for (const double y : {-0.4 * Ly, 0.0, 0.4 * Ly}) {
    ctx.moveTo(-0.95 * Lx, y);
    ctx.lineTo(-1.35 * Lx, 1.4 * y);
  }
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(250, 240, 215, 0.3 * f);
  ctx.beginPath();
  for (int q = 0; q <= 19; ++q) {
    const double a = TAU * q / 20, ca = std::cos(a), sa = std::sin(a);
    // Between 0.5 and 2.5 units, whatever r is. The cilium points along (ca, sa), the direction of
    // its angle, which is simpler than the ellipse's true normal.
    const double bx = Lx * ca, by = Ly * sa, l = 1.5 + std::sin(q - 15 * ph);
    ctx.moveTo(bx, by);
    ctx.lineTo(bx + l * ca, by + l * sa);
  }
  ctx.stroke();
}

// Follows the same order as the coleps: body, clipped innards, then the cirri outside the clip.
// The tips of the cirri are set partly in fixed units, so they look relatively longer on a small
// cell.
void draw_euplotes(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  if (!draw::drawable(r)) return;
  const double Lx = 1.1 * r, Ly = 0.8 * r;
  ellipsePath(ctx, 0, 0, Lx, Ly);
  ctx.fillStyle = pn.rgba(220, 230, 250, 0.12 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(230, 240, 255, 0.65 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.save();
  ctx.clip();
  ctx.strokeStyle = pn.rgba(230, 240, 255, 0.2 * f);
  ctx.beginPath();
  for (const double y0 : {-0.5 * Ly, -0.2 * Ly, 0.1 * Ly, 0.4 * Ly}) {
    ctx.moveTo(-0.8 * Lx, y0);
    // The control point lies 0.1 Ly towards -y, so the middle of each line bows by half of that,
    // 0.05 Ly.
    ctx.quadraticCurveTo(0, y0 - 0.1 * Ly, 0.8 * Lx, y0);
  }
  ctx.stroke();
  // The adoral zone of membranelles.
  ctx.strokeStyle = pn.rgba(255, 230, 190, 0.45 * f);
  ctx.lineWidth = 1.6;
  ctx.beginPath();
  // The arc runs from about the -y side round to just past the front. Near its start it reaches y
  // = -0.86 r, while the body ends at -0.8 r, so the clip trims it there.
  ctx.arc(0.1 * Lx, -0.05 * Ly, 0.75 * Lx, -1.7, 0.2);
  ctx.stroke();
  for (int q = 0; q <= 3; ++q) {
    const double th = 1.57 * q + seed + 0.15 * ph;
    ctx.fillStyle = pn.rgba(255, 205, 140, (0.3 + 0.1 * (q % 2)) * f);
    circlePath(ctx, 0.45 * Lx * std::cos(th) - 0.1 * Lx, 0.4 * Ly * std::sin(th) + 0.1 * Ly,
               (0.07 + 0.02 * (q % 3)) * r);
    ctx.fill();
  }
  // The C-shaped macronucleus and the contractile vacuole.
  ctx.strokeStyle = pn.rgba(235, 245, 255, 0.35 * f);
  ctx.lineWidth = 0.12 * r;
  ctx.beginPath();
  // Covers 1.9 radians on the +y side, leaving the C open towards -y. The thick line itself is the
  // body of the nucleus.
  ctx.arc(-0.05 * Lx, 0.05 * Ly, 0.55 * Lx, 0.7, 2.6);
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(235, 245, 255, 0.45 * f);
  ctx.lineWidth = 0.6;
  circlePath(ctx, -0.7 * Lx, 0.3 * Ly, 0.12 * r * (0.45 + 0.55 * std::max(std::sin(1.5 * ph), 0.0)));
  ctx.stroke();
  ctx.restore();

  // Cirri: four walking pairs swinging in opposite phase, and the caudal tuft.
  ctx.lineWidth = 1.3;
  ctx.strokeStyle = pn.rgba(240, 245, 255, 0.6 * f);
  ctx.beginPath();
  for (int q = 0; q <= 3; ++q) {
    // Each pair lags the one before by 1.6 radians. Within a pair the added PI flips the sine:
    // when one tip is 2.5 units forward, the other is 2.5 units back.
    const double x = (0.5 - 0.35 * q) * Lx, w = 6 * ph + 1.6 * q;
    ctx.moveTo(x, -0.85 * Ly);
    ctx.lineTo(x + 2.5 * std::sin(w), -(Ly + 3));
    ctx.moveTo(x, 0.85 * Ly);
    ctx.lineTo(x + 2.5 * std::sin(w + PI), Ly + 3);
  }
  for (int k = -2; k <= 2; ++k) {
    ctx.moveTo(-0.95 * Lx, 0.18 * k * Ly);
    ctx.lineTo(-1.35 * Lx, 0.3 * k * Ly);
  }
  ctx.stroke();
}

// Nothing is clipped here, so the later parts simply lie over the earlier ones, and the bristles
// start at 0.9 r, just inside the outline.
void draw_halteria(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph);
  if (!draw::drawable(r)) return;
  circlePath(ctx, 0, 0, r);
  ctx.fillStyle = pn.rgba(210, 230, 250, 0.14 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(225, 240, 255, 0.65 * f);
  ctx.lineWidth = 0.9;
  ctx.stroke();
  // The jumping bristles lengthen with a jump and fold in while the cell shrinks inside a predator.
  const double j = nz(o.sc, 1) < 0.95 ? 0.15 : 1.0;
  // A boost that is NaN or infinite would spoil the end point of each bristle, so it counts as no
  // jump.
  const double boost = std::isfinite(o.boost) ? o.boost : 0.0;
  ctx.strokeStyle = pn.rgba(230, 240, 255, 0.45 * f);
  ctx.lineWidth = 0.6;
  ctx.beginPath();
  for (int q = 0; q <= 13; ++q) {
    const double a = TAU * q / 14 + 0.1, ca = std::cos(a), sa = std::sin(a);
    // The sine depends on the index alone, so a bristle keeps its own length, from 1.2 r to 2 r. A
    // boost of 1 adds a quarter to that.
    const double l = (1.6 + 0.4 * std::sin(2.3 * q)) * r * (1 + 0.25 * boost) * j;
    ctx.moveTo(0.9 * r * ca, 0.9 * r * sa);
    ctx.lineTo((0.9 * r + l) * ca, (0.9 * r + l) * sa);
  }
  ctx.stroke();
  ctx.fillStyle = pn.rgba(240, 248, 255, 0.7 * f);
  for (int q = 0; q <= 8; ++q) {
    // Nine dots span 1.1 radians to either side of the front, outside the cell at 1.15 r. The
    // small sine term shivers them along that arc, and their radius does not follow r.
    const double a = -1.1 + 2.2 * q / 8 + 0.08 * std::sin(14 * ph + q);
    circlePath(ctx, 1.15 * r * std::cos(a), 1.15 * r * std::sin(a), 0.55);
    ctx.fill();
  }
  ctx.strokeStyle = pn.rgba(235, 245, 255, 0.4 * f);
  ellipsePath(ctx, -0.1 * r, -0.25 * r, 0.38 * r, 0.2 * r, 0.3);
  ctx.stroke();
  ctx.fillStyle = pn.rgba(255, 210, 150, 0.4 * f);
  for (const auto& [off, rad] : {std::pair{0.0, 0.12}, std::pair{2.1, 0.16}, std::pair{4.2, 0.2}}) {
    const double a = 0.3 * ph + off;
    circlePath(ctx, 0.45 * r * std::cos(a), 0.15 * r + 0.3 * r * std::sin(a), rad * r);
    ctx.fill();
  }
  // Takes the stroke colour and line width left by the oval above, since only the fill changed in
  // between. Keep that in mind when moving either part.
  circlePath(ctx, -0.55 * r, 0.35 * r, 0.15 * r * (0.5 + 0.5 * std::max(std::sin(1.8 * ph), 0.0)));
  ctx.stroke();
}

}  // namespace velm
