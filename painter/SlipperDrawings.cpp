// Slipper-shaped ciliates: the slipper cell in its clear form (paramecium) and its green form with
// symbionts (pbursaria), the pink blepharisma, and the long, contractile spirostomum. All of them swim
// with a body wave: they are drawn straight along x and the canvas bends them.
#include <algorithm>
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"

namespace velm {

using draw::circlePath;
using draw::ellipsePath;
using draw::ratio;

namespace {

// Proportions and tints of one form: L and W are the half-length and half-width as multiples of
// the object's r, kt is how far the rear narrows and dg how deep the groove cuts. The tables below
// fill it by position, and most fields are plain numbers, so moving or inserting a field can shift
// values into the wrong place without a compile error.
struct SlipperForm {
  double L, W, kt, dg;
  double tone[3];
  double body[3];
  double bodyA;
  bool tuft;
  int granules;
  int vacuoles;
  double macroFill, macroStroke, micro;
};

// The clear form and the green, symbiont-bearing form, by half-length in multiples of r.
constexpr SlipperForm kClear{1.32, 0.5,  0.34, 0.16, {175, 225, 255}, {150, 215, 255}, 0.07, true, 40,
                             6,    0.08, 0.3,  0.35};
// draw_slipper recognises this form by its address, so it has to stay one named object and not be
// copied on the way.
constexpr SlipperForm kGreen{1.12, 0.62, 0.12, 0.1, {150, 245, 165}, {90, 200, 100}, 0.12, false, 80,
                             3,    0.05, 0.18, 0.2};

struct P2 {
  double x = 0, y = 0;
};

}  // namespace

// Builds a closed outline of 64 points once and derives the cilia, the body path, the surface
// ticks and the ciliary rows from it, so a change of outline carries through to them. Painting
// goes back to front: cilia and tuft first, then the body, then the innards under a clip. The
// factor f multiplies every alpha and so fades the whole cell.
void draw_slipper(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  if (!draw::drawable(r)) return;
  // The pointer is tested before photo is read, so an object without o.d takes the clear form.
  const SlipperForm& F = o.d && orz(o.d->photo, 0) > 0 ? kGreen : kClear;
  const double L = F.L * r, W = F.W * r;
  // The roll angle about the long axis. Ciliary rows, granules and nucleus all take it, which is
  // what makes them turn together as one body.
  const double rho = orz(o.rollPh, 0) + 0.3 * ph;
  auto tone = [&](double a) { return pn.rgba(F.tone[0], F.tone[1], F.tone[2], a * f); };

  // The outline, once: the rear narrows and the +y side carries the oral groove.
  std::array<P2, 64> P;
  // Point 0 is the front tip, 16 the +y flank, 32 the rear and 48 the -y flank. The taper acts
  // only where c is negative: in the clear form c = -0.5 gives 0.34 * 0.33 = 0.11, so the cell is
  // 11% narrower there. Clamping -c at zero also keeps pow away from a negative base, which with
  // the exponent 1.6 would give NaN. The notch is deepest at c = 0.3.
  for (int i = 0; i < 64; ++i) {
    const double t = i / 64.0 * TAU, c = std::cos(t), s = std::sin(t);
    const double taper = F.kt * std::pow(std::max(-c, 0.0), 1.6);
    const double notch = s > 0 ? F.dg * std::exp(-std::pow((c - 0.3) / 0.32, 2)) : 0.0;
    P[i] = {c * L, s * W * (1 - taper) * (1 - notch)};
  }
  // Wraps any index onto the ring, so at(64) is point 0 and at(-1) is point 63. The added 64 is
  // needed because % keeps the sign of a negative index.
  auto at = [&](int i) { return P[static_cast<std::size_t>(((i % 64) + 64) % 64)]; };

  // Cilia behind the body, beating in a wave along it.
  ctx.strokeStyle = tone(0.3);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int i = 0; i < 64; ++i) {
    const P2 p = at(i), q = at(i + 1);
    // The points run from +x towards +y, so (dy, -dx) / l points out of the cell and (dx, dy) / l
    // along its edge. The tip moves by len on the first and by sway on the second. At point 0 the
    // edge runs along +y, and the cilium therefore stands out along +x.
    const double dx = q.x - p.x, dy = q.y - p.y, l = orz(std::hypot(dx, dy), 1);
    const double w = std::sin(12 * ph - 0.55 * i), len = 0.1 * r * (1 + 0.25 * w), sway = 0.04 * r * w;
    ctx.moveTo(p.x, p.y);
    ctx.lineTo(p.x + len * dy / l + sway * dx / l, p.y - len * dx / l + sway * dy / l);
  }
  ctx.stroke();
  if (F.tuft) {
    ctx.strokeStyle = tone(0.4);
    ctx.beginPath();
    // Seven hairs fan out round the angle PI, straight backwards, reaching about 0.39 radians to
    // either side before the small sway is added.
    for (int j = -3; j <= 3; ++j) {
      const double x = -0.97 * L, y = 0.015 * r * j, d = PI + 0.13 * j + 0.04 * std::sin(3 * ph + j);
      ctx.moveTo(x, y);
      ctx.lineTo(x + 0.34 * r * std::cos(d), y + 0.34 * r * std::sin(d));
    }
    ctx.stroke();
  }

  ctx.beginPath();
  // The curve passes through the midpoints of the edges and uses the outline points as control
  // points, which rounds off the 64 corners. It begins midway between points 63 and 0, and the
  // last step, i = 63, ends at that same midpoint, so the ring closes without a kink.
  ctx.moveTo((P[63].x + P[0].x) / 2, (P[63].y + P[0].y) / 2);
  for (int i = 0; i < 64; ++i) {
    const P2 p = at(i), q = at(i + 1);
    ctx.quadraticCurveTo(p.x, p.y, (p.x + q.x) / 2, (p.y + q.y) / 2);
  }
  ctx.closePath();
  ctx.fillStyle = pn.rgba(F.body[0], F.body[1], F.body[2], F.bodyA * f);
  ctx.fill();
  ctx.strokeStyle = tone(0.62);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.save();
  // The body outline is still the current path here, so it becomes the clip. A beginPath placed
  // before this line would clip to something else. The clip holds until the restore at the end.
  ctx.clip();

  ctx.strokeStyle = tone(0.16);
  ctx.lineWidth = 0.4;
  ctx.beginPath();
  // Each tick comes from scaling one outline point towards the centre by two different amounts, so
  // no normal has to be worked out.
  for (const P2& p : P) {
    ctx.moveTo(0.97 * p.x, 0.94 * p.y);
    ctx.lineTo(0.91 * p.x, 0.82 * p.y);
  }
  ctx.stroke();

  // Ciliary rows on the rolling cylinder sweep across the cell and fade on its far side.
  for (int g = 0; g < 12; ++g) {
    // Points k and 64 - k share the same x, so they are the two ends of one cross-section.
    // Stations 0 and 32 are left out because both ends coincide there. The term 0.06 * k turns
    // each row a little further at every station, which makes it a spiral.
    for (int k = 2; k <= 30; k += 2) {
      const double phi = TAU * g / 12 + rho + 0.06 * k, sp = std::sin(phi);
      // The sine is the depth towards the viewer. Dots well round the back are skipped, and the
      // faintest one left has an alpha of about 0.08 - 0.024 = 0.056. Written as a negated test,
      // it also skips a NaN angle.
      if (!(sp > -0.2)) continue;
      const P2 A = at(k), B = at(64 - k);
      // Turns the angle into a place between the two edges: phi = 0 gives w = 1, the -y edge, PI
      // gives 0, the +y edge, and PI / 2 gives the middle, where the dot is brightest.
      const double w = 0.5 + 0.5 * std::cos(phi);
      ctx.fillStyle = tone(0.08 + 0.12 * sp);
      circlePath(ctx, 0.96 * (A.x + (B.x - A.x) * w), 0.94 * (A.y + (B.y - A.y) * w), 0.028 * r);
      ctx.fill();
    }
  }

  // The oral groove, its rim and the gullet's cilia.
  ctx.fillStyle = tone(0.06);
  ctx.beginPath();
  ctx.moveTo(0.75 * L, 0.55 * W);
  ctx.quadraticCurveTo(0.35 * L, 0.05 * W, -0.05 * L, 0.22 * W);
  ctx.quadraticCurveTo(0.3 * L, 0.75 * W, 0.75 * L, 0.55 * W);
  ctx.fill();
  ctx.strokeStyle = tone(0.34);
  ctx.lineWidth = 0.6;
  ctx.beginPath();
  // The rim reuses the control point and the inner end of the filled groove and then runs on into
  // the gullet. Shift one of the two shapes and the other has to follow.
  ctx.moveTo(0.78 * L, 0.5 * W);
  ctx.quadraticCurveTo(0.35 * L, 0.05 * W, -0.05 * L, 0.22 * W);
  ctx.quadraticCurveTo(-0.18 * L, 0.12 * W, -0.3 * L, -0.08 * W);
  ctx.stroke();
  ctx.strokeStyle = tone(0.22);
  ctx.beginPath();
  for (int q = 0; q <= 5; ++q) {
    // The six strokes follow the gullet in sixths, from (-0.05 L, 0.22 W) to five sixths of the
    // way at about (-0.26 L, -0.01 W). Their two ends get +e and -e, so a stroke rocks about its
    // own centre.
    const double cx = -0.05 * L - 0.25 * L * q / 6, cy = 0.22 * W - 0.28 * W * q / 6;
    const double e = 0.05 * W * std::sin(14 * ph - 1.1 * q);
    ctx.moveTo(cx - 0.06 * W, cy + e);
    ctx.lineTo(cx + 0.06 * W, cy - e);
  }
  ctx.stroke();

  // Granules: pale crystals of the clear form, green symbionts of the other, rolling with the cell.
  const bool green = &F == &kGreen;
  for (int q = 0; q < F.granules; ++q) {
    // A hash of the index and the seed: the same granule gets the same two numbers in each frame,
    // so it keeps its place in the cell without any stored state.
    const double h1 = fract(43758.5 * std::sin(12.9898 * q + seed));
    const double h2 = fract(12345.6 * std::sin(78.233 * q + seed));
    const double x = (1.7 * h1 - 0.85) * L, xl = ratio(x, L);
    const double a = TAU * h2 + rho + 0.08 * ph;
    // Places the granule on a rounded body turning about x. At x = 0.6 L the root is 0.8, so y
    // swings within 0.68 W of the axis. The sine of the same angle tells how far the granule faces
    // the viewer.
    const double y = 0.85 * W * std::sqrt(std::max(0.0, 1 - xl * xl)) * std::cos(a), facing = std::sin(a);
    // Symbionts are drawn on the far side too, with an alpha from 0.07 at the back to 0.57 in
    // front, whereas crystals vanish once they have turned away by a facing of -0.5.
    if (green) {
      ctx.fillStyle = pn.rgba(70, 215, 85, (0.32 + 0.25 * facing) * f);
      circlePath(ctx, x, y, 0.055 * r);
      ctx.fill();
      ctx.fillStyle = pn.rgba(190, 255, 170, (0.25 + 0.2 * facing) * f);
      circlePath(ctx, x - 0.015 * r, y - 0.015 * r, 0.018 * r);
      ctx.fill();
    } else if (facing > -0.5) {
      ctx.fillStyle = pn.rgba(215, 235, 255, (0.2 + 0.15 * facing) * f);
      circlePath(ctx, x, y, 0.03 * r);
      ctx.fill();
    }
  }

  // The roll moves the nucleus between -0.22 W and -0.02 W. The small body beside it is placed
  // from the same ny, so the two stay together.
  const double ny = 0.1 * W * std::cos(rho) - 0.12 * W;
  ellipsePath(ctx, 0.05 * L, ny, 0.24 * L, 0.26 * W, 0.15);
  ctx.fillStyle = tone(F.macroFill);
  ctx.fill();
  ctx.strokeStyle = tone(F.macroStroke);
  ctx.lineWidth = 0.6;
  ctx.stroke();
  ctx.fillStyle = tone(F.micro);
  circlePath(ctx, 0.07 * L, ny + 0.24 * W, 0.045 * r);
  ctx.fill();

  for (int q = 0; q < F.vacuoles; ++q) {
    const double th = 1.257 * q + seed + 0.25 * ph;
    const double cx = 0.55 * L * std::cos(th), cy = 0.45 * W * std::sin(th);
    ctx.fillStyle = pn.rgba(255, 205, 140, 0.3 * f);
    circlePath(ctx, cx, cy, 0.09 * r);
    ctx.fill();
    ctx.fillStyle = pn.rgba(255, 225, 170, 0.45 * f);
    circlePath(ctx, cx - 0.02 * r, cy - 0.02 * r, 0.035 * r);
    ctx.fill();
  }

  // Two star-shaped contractile vacuoles half a cycle apart: slow filling, quick emptying.
  ctx.strokeStyle = pn.rgba(220, 245, 255, 0.45 * f);
  ctx.lineWidth = 0.6;
  for (const auto& [vx, off] : {std::pair{-0.6 * L, 0.0}, std::pair{0.6 * L, 0.5}}) {
    // Position in the cycle, 0 to 1. The radius grows until p = 0.85 and falls in the remaining
    // 0.15, so u is 0.5 both at p = 0.425 and at p = 0.925. fmod keeps the sign of its first
    // operand, so this relies on a phase that is not negative.
    const double p = std::fmod(0.35 * ph + off, 1.0);
    const double u = p < 0.85 ? p / 0.85 : (1 - p) / 0.15;
    const double R = 0.04 * r + 0.15 * r * u, vy = -0.3 * W;
    circlePath(ctx, vx, vy, R);
    // The rays are added to the circle's path, and one stroke draws both. They are longest, 0.27 r
    // beyond the rim, when the vacuole is smallest, and shorten as the cycle goes on.
    const double reach = R + (0.17 + 0.1 * (1 - p)) * r;
    for (int j = 0; j <= 6; ++j) {
      const double an = TAU * j / 7, ca = std::cos(an), sa = std::sin(an);
      ctx.moveTo(vx + R * ca, vy + R * sa);
      ctx.lineTo(vx + reach * ca, vy + reach * sa);
    }
    ctx.stroke();
  }
  ctx.restore();
}

// The outline is three Bezier runs, from the front tip along the -y side, round the rear and back
// along +y, with the two sides mirrored. The innards are painted under its clip; the opening mouth
// comes after the restore, so it may reach past the outline.
void draw_blepharisma(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  if (!draw::drawable(r)) return;
  ctx.beginPath();
  ctx.moveTo(1.25 * r, 0);
  ctx.bezierCurveTo(r, -0.25 * r, 0.1 * r, -0.62 * r, -0.6 * r, -0.55 * r);
  ctx.bezierCurveTo(-1.15 * r, -0.45 * r, -1.15 * r, 0.45 * r, -0.6 * r, 0.55 * r);
  ctx.bezierCurveTo(0.1 * r, 0.62 * r, r, 0.25 * r, 1.25 * r, 0);
  ctx.closePath();
  ctx.fillStyle = pn.rgba(255, 110, 160, 0.2 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(255, 175, 205, 0.75 * f);
  ctx.lineWidth = 1.1;
  ctx.stroke();
  ctx.save();
  ctx.clip();

  ctx.strokeStyle = pn.rgba(255, 190, 215, 0.16 * f);
  ctx.lineWidth = 1;
  ctx.beginPath();
  // One signed lane value sets the start, the bend and the end of a line: 0.2 v at the front but
  // 0.9 v at the rear, so the lines draw together towards the front tip.
  for (const double v : {-0.4, -0.15, 0.1, 0.35}) {
    ctx.moveTo(1.2 * r, 0.2 * v * r);
    ctx.quadraticCurveTo(0, 1.3 * v * r, -1.1 * r, 0.9 * v * r);
  }
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(255, 215, 230, 0.5 * f);
  ctx.beginPath();
  ctx.moveTo(1.12 * r, -0.04 * r);
  ctx.quadraticCurveTo(0.45 * r, -0.42 * r, -0.08 * r, -0.2 * r);
  ctx.stroke();
  // Membranelles along the peristome keep their length whatever the size.
  ctx.strokeStyle = pn.rgba(255, 225, 235, 0.55 * f);
  ctx.lineWidth = 0.7;
  ctx.beginPath();
  for (int k = 0; k <= 10; ++k) {
    const double t = k / 10.0;
    const double x = (1.12 - 1.2 * t) * r, y = -(0.04 + 0.3 * std::sin(PI * t)) * r + 0.16 * t * r;
    // Neighbours lag by 0.8 radians, which makes the beat run along the row. Only the tips move,
    // by up to 1.5 units either way.
    const double w = std::sin(0.8 * k + 12 * ph);
    ctx.moveTo(x, y);
    ctx.lineTo(x + 1.5 * w, y - 2.2);
  }
  ctx.stroke();
  for (int k = 0; k <= 3; ++k) {
    // Steps of 1.57 are nearly quarter turns, so the four vacuoles stay evenly spread while they
    // circle slowly. The remainders of k vary alpha and size without extra tables.
    const double th = 1.57 * k + seed + 0.2 * ph;
    ctx.fillStyle = pn.rgba(255, 205, 140, (0.28 + 0.1 * (k % 2)) * f);
    circlePath(ctx, -0.25 * r + 0.6 * r * std::cos(th), 0.05 * r + 0.28 * r * std::sin(th),
               (0.06 + 0.02 * (k % 3)) * r);
    ctx.fill();
  }
  ctx.fillStyle = pn.rgba(255, 200, 220, 0.38 * f);
  for (int k = 0; k <= 6; ++k) {
    const double t = k / 6.0;
    // The beads are about 0.18 r apart and 0.15 r across, so they stay separate along the chain.
    circlePath(ctx, (0.5 - 1.1 * t) * r, (0.15 - 0.05 * std::sin(TAU * t)) * r, 0.075 * r);
    ctx.fill();
  }
  ctx.strokeStyle = pn.rgba(255, 220, 235, 0.45 * f);
  circlePath(ctx, -0.85 * r, 0, 0.12 * r);
  ctx.stroke();
  ctx.restore();

  // The mouth opens to the prey's size, brought into body units, while a catch is under way.
  const double gp = o.gt >= 0 ? orz(o.gape, 0) : 0.0;
  if (gp > 0) {
    // The divisor that turns the prey's size into body units: z = 1 without a bulge gives k =
    // 1.12, and a gr of 5.6 then becomes g = 5.
    const double k = (0.12 * o.z + 1) * (1 + 0.3 * orz(o.bulge, 0));
    const double g = ratio(orz(o.gr, 4), k);
    ctx.strokeStyle = pn.rgba(255, 200, 225, 0.75 * gp * f);
    ctx.lineWidth = 1;
    // The floor of 0.12 r keeps the mouth visible for tiny prey, and gp scales the height from
    // nothing to full.
    ellipsePath(ctx, -0.08 * r, -0.2 * r, 0.06 * r + 0.3 * g * gp, std::max(0.12 * r, 1.1 * g) * gp, -0.4);
    ctx.stroke();
  }
}

// Parts are placed by u, from -1 at the rear to 1 at the front, with x = u * HL and edge(u) as the
// half-width. A contraction, given by c, therefore reaches them through HL, HW and k, and the
// innards keep their relative places.
void draw_spirostomum(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  if (!draw::drawable(r)) return;
  const double c = nz(o.c, 1);
  // Shortening thickens the cell: c = 1 gives 6 r by r, and c = 0.3 gives 1.8 r by 1.63 r. Because
  // c can spoil a good r, both results are checked again below.
  const double HL = 6 * r * c, HW = (1 + 0.9 * (1 - c)) * r;
  if (!draw::drawable(HL) || !draw::drawable(HW)) return;
  // Degree of contraction: 0 when relaxed, 1 from c = 0.3 downwards. It drives the wrinkles, the
  // twist of the rows and the shape of the beads.
  const double k = clamp((1 - c) / 0.7, 0, 1), wrinkle = 0.06 * k;
  // Half-width of a flat-sided cylinder with a narrower front, wrinkled as it contracts.
  auto edge = [&](double u) {
    // The sixth power keeps the sides flat: the root is still 0.99 at u = 0.5, drops to about 0.68
    // at 0.9 and is 0 at both ends, where the two sides of the outline meet.
    const double hw =
        HW * std::sqrt(std::max(0.0, 1 - std::pow(std::fabs(u), 6))) * (1 - 0.14 * std::max(u, 0.0));
    return hw * (1 + wrinkle * std::sin(5 * seed + 40 * u));
  };
  auto outline = [&] {
    ctx.beginPath();
    ctx.moveTo(HL, 0);
    for (int i = 2; i <= 120; i += 2) {
      const double u = 1 - i / 60.0;
      ctx.lineTo(u * HL, -edge(u));
    }
    for (int j = 0; j <= 120; j += 2) {
      const double u = -1 + j / 60.0;
      ctx.lineTo(u * HL, edge(u));
    }
    ctx.closePath();
  };
  outline();
  ctx.fillStyle = pn.rgba(235, 210, 195, 0.11 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(245, 230, 215, 0.55 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.save();
  ctx.clip();
  pn.dimOn();
  ctx.fillStyle = pn.rgba(0, 0, 0, 0.14 * f);
  ctx.fill();
  pn.dimOff();

  ctx.strokeStyle = pn.rgba(250, 235, 220, 0.05 * f);
  // Three strokes of falling width lie on the same line, so their faint alphas add up towards the
  // middle and give a soft highlight.
  for (const double lw : {0.5, 0.36, 0.22}) {
    ctx.lineWidth = lw * HW;
    ctx.beginPath();
    ctx.moveTo(0.9 * HL, -0.28 * HW);
    ctx.lineTo(-0.9 * HL, -0.28 * HW);
    ctx.stroke();
  }

  // Spiral kineties, winding tighter as the cell contracts; the rows on the far side are hidden.
  const double twist = (0.25 + 2.2 * k) * PI;
  ctx.strokeStyle = pn.rgba(250, 235, 220, 0.13 * f);
  ctx.lineWidth = 0.45;
  for (int j = 0; j < 14; ++j) {
    ctx.beginPath();
    bool prev = false;
    for (int m = 0; m <= 60; ++m) {
      const double u = -0.97 + 1.94 * m / 60, a = twist * u + TAU * j / 14;
      // Only the near half of the turn is drawn. Remembering whether the last sample was visible
      // makes a row that comes round again start with a moveTo; otherwise a line would cut across
      // the cell.
      const bool vis = std::cos(a) > 0.05;
      if (vis) {
        const double x = u * HL, y = 0.96 * edge(u) * std::sin(a);
        if (prev)
          ctx.lineTo(x, y);
        else
          ctx.moveTo(x, y);
      }
      prev = vis;
    }
    ctx.stroke();
  }

  // The beaded macronucleus on its strand.
  auto strand = [&](double t, double& x, double& y) {
    x = 0.82 * t * HL;
    y = 0.12 * HW * std::sin(3 * seed + 5 * t) - 0.08 * HW;
  };
  ctx.strokeStyle = pn.rgba(240, 225, 215, 0.2 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int n = 0; n <= 40; ++n) {
    double x, y;
    strand(-0.85 + 1.6 * n / 40, x, y);
    if (n == 0)
      ctx.moveTo(x, y);
    else
      ctx.lineTo(x, y);
  }
  ctx.stroke();
  for (int q = 0; q <= 12; ++q) {
    double x, y;
    strand(-0.85 + 1.6 * q / 12, x, y);
    // Beads are 1.25 times as long as high when relaxed and 0.9 times when contracted, so they are
    // squeezed along with the cell.
    const double ry = 0.2 * HW * (0.85 + 0.15 * std::sin(2.7 * q + seed)), rx = (1.25 - 0.35 * k) * ry;
    ellipsePath(ctx, x, y, rx, ry);
    ctx.fillStyle = pn.rgba(235, 220, 215, 0.18 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(245, 235, 230, 0.32 * f);
    ctx.stroke();
  }

  // The negative half of the sine is cut off, so the vacuole rests at 0.45 of its beat and then
  // swells to 1 and back.
  const double beat = 0.45 + 0.55 * std::max(std::sin(0.9 * ph), 0.0);
  ctx.strokeStyle = pn.rgba(235, 245, 255, 0.42 * f);
  ctx.fillStyle = pn.rgba(225, 240, 255, 0.05 * f);
  ctx.lineWidth = 0.7;
  ellipsePath(ctx, -0.86 * HL, 0, 0.2 * HW + 0.1 * HL * beat, 0.55 * HW * beat);
  ctx.fill();
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(235, 245, 255, 0.28 * f);
  ctx.beginPath();
  ctx.moveTo(-0.76 * HL, -0.5 * HW);
  ctx.quadraticCurveTo(0, -0.66 * HW, 0.72 * HL, -0.42 * HW);
  ctx.stroke();

  // Food vacuoles drift backwards, shrinking and fading.
  for (int q = 0; q <= 5; ++q) {
    // Six vacuoles sit a sixth of a cycle apart. Over a cycle one goes from -0.4 HL to -0.8 HL,
    // while its radius falls from 0.22 HW to about 0.1 HW, and then it starts again in front.
    const double F = std::fmod(0.01 * ph + q / 6.0, 1.0);
    ctx.fillStyle = pn.rgba(215, 180, 120, (0.3 - 0.15 * F) * f);
    circlePath(ctx, -(0.4 + 0.4 * F) * HL + 0.4 * HW * std::sin(2.3 * q),
               0.25 * HW * std::sin(0.3 * ph + 2.1 * q), 0.22 * HW * (1 - 0.55 * F));
    ctx.fill();
  }

  // The peristome along the +y side with its membranelles, and the mouth at its end.
  ctx.strokeStyle = pn.rgba(250, 235, 215, 0.32 * f);
  ctx.lineWidth = 0.6;
  ctx.beginPath();
  for (int n = 0; n <= 30; ++n) {
    const double u = 0.96 - 1.36 * n / 30, y = (0.62 - 0.12 * n / 30) * edge(u);
    if (n == 0)
      ctx.moveTo(u * HL, y);
    else
      ctx.lineTo(u * HL, y);
  }
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(255, 240, 215, 0.38 * f);
  ctx.lineWidth = 0.45;
  ctx.beginPath();
  for (int n = 0; n <= 25; ++n) {
    // The feet run from u = 0.94 back to -0.31 at two thirds of the half-width. This still happens
    // under the clip, so near the narrow front the tips are cut off at the outline.
    const double u = 0.94 - 1.3 * n / 26, yb = 0.66 * edge(u);
    const double sway = 0.1 * HW * std::sin(12 * ph - 0.8 * n);
    ctx.moveTo(u * HL, yb + 0.03 * HW);
    ctx.lineTo(u * HL + sway, yb + 0.28 * HW);
  }
  ctx.stroke();
  const double s7 = std::sin(0.7 * ph);
  ctx.fillStyle = pn.rgba(220, 185, 125, 0.18 * f);
  // Squaring the sine keeps the radius between 0.08 HW and 0.16 HW. The spot lies at u = -0.4,
  // where the peristome line ends.
  circlePath(ctx, -0.4 * HL, 0.35 * edge(-0.4), 0.16 * HW * (0.5 + 0.5 * s7 * s7));
  ctx.fill();
  ctx.restore();

  // Somatic cilia lean backwards and beat in a wave.
  ctx.strokeStyle = pn.rgba(245, 230, 215, 0.22 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (const double s : {-1.0, 1.0}) {
    for (int n = 0; n <= 33; ++n) {
      const double u = -0.97 + 1.94 * n / 33, e = s * edge(u);
      // The length stays between 0.06 HW and 0.3 HW, so a cilium never turns inwards. These are
      // drawn after the restore, since the clip would hide them.
      const double l = HW * (0.18 + 0.12 * std::sin(0.7 * n - 14 * ph));
      ctx.moveTo(u * HL, e + 0.06 * HW * s);
      ctx.lineTo(u * HL - 0.3 * l, e + (0.06 * HW + l) * s);
    }
  }
  ctx.stroke();
}

}  // namespace velm
