// Diatoms and single green cells: the centric and pennate diatom (also the empty shell a dead one
// leaves), the boat-shaped navicula, the chlorella group and the biflagellate chlamydomonas.
#include <cmath>

#include "painter/Drawings.h"

namespace velm {

// Both shapes trace an outline and hand it to valve, which returns with a saved state, an active
// clip and an empty path. Each branch therefore strokes its own striae and ends with the one
// restore that lifts the clip; leaving without it would keep the caller's later drawing clipped.
void draw_diatom(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  const bool empty = tb(o.empty);
  ctx.lineWidth = 1;
  // The valve outline just traced: its glassy fill and rim, then a clip to it and a fresh path for the
  // striae in the given strength.
  auto valve = [&](double striae) {
    // An empty shell keeps the full rim but gets a fifth of the fill strength, 0.04 against 0.2.
    ctx.fillStyle = pn.rgba(205, 140, 45, (empty ? 0.04 : 0.2) * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(220, 240, 255, 0.6 * f);
    ctx.stroke();
    ctx.save();
    ctx.clip();
    ctx.strokeStyle = pn.rgba(220, 240, 255, striae * f);
    ctx.beginPath();
  };
  if (o.vr) {  // centric: a circular valve seen face on
    ctx.beginPath();
    ctx.arc(0, 0, 0.85 * r, 0, TAU);
    valve(0.18);
    for (int c = 0; c < 28; ++c) {
      const double an = TAU * c / 28, ca = std::cos(an), sa = std::sin(an);
      ctx.moveTo(0.3 * r * ca, 0.3 * r * sa);
      ctx.lineTo(0.8 * r * ca, 0.8 * r * sa);
    }
    // Moving to the arc's starting point first keeps the canvas from joining the last spoke to the
    // ring with a line.
    ctx.moveTo(0.3 * r, 0);
    ctx.arc(0, 0, 0.3 * r, 0, TAU);
    ctx.stroke();
    // For an empty shell the alpha is 0, so the five discs are still traced but leave no mark.
    ctx.fillStyle = pn.rgba(205, 140, 45, empty ? 0.0 : 0.6 * f);
    for (int j = 0; j < 5; ++j) {
      const double an = 1 + TAU * j / 5;
      ctx.beginPath();
      ctx.arc(0.55 * r * std::cos(an), 0.55 * r * std::sin(an), 1.6, 0, TAU);
      ctx.fill();
    }
    ctx.restore();
    return;
  }
  // Pennate: a lens-shaped valve.
  const double L = 1.6 * r, w = 0.38 * r;
  // This is the same parabola as the outline: a quadratic curve whose control point lies at 2 w
  // peaks at w, so each stria ends on the rim.
  auto half = [&](double x) { return w * (1 - (x / L) * (x / L)); };
  ctx.beginPath();
  ctx.moveTo(-L, 0);
  ctx.quadraticCurveTo(0, -2 * w, L, 0);
  ctx.quadraticCurveTo(0, 2 * w, -L, 0);
  valve(0.2);
  // The striae keep a spacing of 2.6 units whatever the size; the count is bounded by the body length.
  if (std::isfinite(L) && L < 1e6)
    for (double x = 4 - L; x < L - 3; x += 2.6) {
      // For r = 10, L is 16 and x runs from -12 to 11.4, which gives ten striae; at L = 3.5 or
      // less there are none.
      ctx.moveTo(x, -half(x));
      ctx.lineTo(x, half(x));
    }
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(230, 245, 255, 0.4 * f);
  ctx.beginPath();
  ctx.moveTo(-0.8 * L, 0);
  ctx.lineTo(0.8 * L, 0);
  ctx.stroke();
  ctx.fillStyle = pn.rgba(205, 140, 45, empty ? 0.0 : 0.55 * f);
  for (const double cx : {-0.4 * L, 0.4 * L}) {
    ctx.beginPath();
    ctx.ellipse(cx, 0, 0.25 * L, 0.5 * w, 0, 0, TAU);
    ctx.fill();
  }
  ctx.restore();
}

void draw_navicula(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, L = 1.65 * r, W = 0.4 * r;
  // The max keeps a rounding error at the tips from giving pow a negative base, which would yield
  // NaN. With 0.0 as its first argument it also turns the 0 / 0 of r = 0 into 0.
  auto prof = [&](double x) { return std::pow(std::max(0.0, 1 - (x / L) * (x / L)), 0.75); };
  ctx.beginPath();
  ctx.moveTo(-L, -W * prof(-L));
  for (int i = 1; i <= 40; ++i) {
    const double x = -L + 2 * L * i / 40;
    ctx.lineTo(x, -W * prof(x));
  }
  for (int i = 40; i >= 0; --i) {
    const double x = -L + 2 * L * i / 40;
    ctx.lineTo(x, W * prof(x));
  }
  ctx.closePath();
  ctx.fillStyle = pn.rgba(200, 190, 140, 0.12 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(225, 225, 205, 0.7 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.save();
  ctx.clip();
  ctx.fillStyle = pn.rgba(200, 140, 50, 0.56 * f);
  for (const double cy : {-0.5 * W, 0.5 * W}) {
    ctx.beginPath();
    ctx.ellipse(0, cy, 0.72 * L, 0.32 * W, 0, 0, TAU);
    ctx.fill();
  }
  ctx.strokeStyle = pn.rgba(225, 225, 205, 0.22 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  // The step is a fixed 1.3, so an infinite L would never let the loop end and a huge one would
  // stall it.
  if (std::isfinite(L) && L < 1e6)
    for (double x = -0.9 * L; x <= 0.9 * L; x += 1.3) {
      // The striae leave a gap around the middle disc, whose radius is 0.12 r.
      if (std::fabs(x) <= 0.18 * r) continue;
      // The sign mirrors the slant about the middle: the inner end of each stria lies 0.45 units
      // farther from the centre than its outer end.
      const double s = jsSign(x);
      ctx.moveTo(x - 0.2 * s, -W * prof(x));
      ctx.lineTo(x + 0.25 * s, -0.12 * W);
      ctx.moveTo(x - 0.2 * s, W * prof(x));
      ctx.lineTo(x + 0.25 * s, 0.12 * W);
    }
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(240, 240, 225, 0.6 * f);
  ctx.lineWidth = 0.7;
  ctx.beginPath();
  ctx.moveTo(-0.88 * L, 0);
  ctx.lineTo(-0.12 * r, 0);
  ctx.moveTo(0.12 * r, 0);
  ctx.lineTo(0.88 * L, 0);
  ctx.stroke();
  ctx.fillStyle = pn.rgba(240, 240, 225, 0.45 * f);
  const double nod[3][2] = {{-0.9 * L, 0.8}, {0, 0.12 * r}, {0.9 * L, 0.8}};
  for (const auto& n : nod) {
    ctx.beginPath();
    ctx.arc(n[0], 0, n[1], 0, TAU);
    ctx.fill();
  }
  ctx.restore();
}

void draw_chlorella(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  // Whole-number bucket of the seed; a seed outside any sane range counts as 0.
  const double sd = std::isfinite(o.seed) && std::fabs(o.seed) < 1e15 ? o.seed : 0.0;
  // The bound of 1e15 on sd keeps this cast within the range of a 64-bit integer.
  const auto bucket = static_cast<std::int64_t>(std::floor(sd));
  // Adding 5 brings negative remainders into 0 to 4: a seed of -1.5 floors to -2 and gives 3, a
  // pair. Groups 0 to 2 stay single cells.
  const std::int64_t g = ((bucket % 5) + 5) % 5;
  int n = 1;
  double R = r;
  if (g == 3) {
    n = 2;
    R = 0.72 * r;
  } else if (g == 4) {
    n = 4;
    R = 0.6 * r;
  }
  // No save surrounds this turn, so it stays on the canvas after the routine returns.
  ctx.rotate(sd + 0.2 * nz(o.ph, 0));
  // Neighbouring cells overlap slightly: a pair sits 1.9 R apart and adjacent cells of a foursome
  // about 1.84 R, both under the 2 R at which they would just touch.
  const double d = n == 4 ? 1.3 : 0.95;
  for (int i = 0; i < n; ++i) {
    const double al = n == 1 ? 0.0 : TAU * i / n;
    const double cx = n == 1 ? 0.0 : R * d * std::cos(al), cy = n == 1 ? 0.0 : R * d * std::sin(al);
    ctx.beginPath();
    ctx.arc(cx, cy, R, 0, TAU);
    ctx.fillStyle = pn.rgba(70, 185, 80, 0.45 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(180, 255, 170, 0.65 * f);
    ctx.lineWidth = 0.6;
    ctx.stroke();
    ctx.fillStyle = pn.rgba(40, 150, 55, 0.5 * f);
    ctx.beginPath();
    // Filling an open arc closes it with a chord, so this is a disc with a flat side, turned by al
    // to differ from cell to cell.
    ctx.arc(cx, cy, 0.72 * R, al + 0.6, al + 4.8);
    ctx.fill();
    ctx.fillStyle = pn.rgba(210, 255, 200, 0.6 * f);
    ctx.beginPath();
    ctx.arc(cx - 0.25 * R, cy - 0.2 * R, 0.18 * R, 0, TAU);
    ctx.fill();
  }
}

void draw_chlamydomonas(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, a = r, b = 0.78 * r;
  ctx.beginPath();
  ctx.ellipse(0, 0, a, b, 0, 0, TAU);
  ctx.fillStyle = pn.rgba(77, 193, 78, 0.17 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(170, 250, 175, 0.65 * f);
  ctx.lineWidth = 0.8;
  ctx.stroke();
  ctx.save();
  ctx.clip();
  ctx.strokeStyle = pn.rgba(80, 230, 100, 0.45 * f);
  ctx.lineWidth = 0.42 * r;
  ctx.beginPath();
  // The arc leaves out the angles around 0, which makes a cup open towards the front, +x, where
  // the flagella start.
  ctx.ellipse(-0.05 * r, 0, 0.68 * r, 0.66 * b, 0, 0.38 * PI, 1.62 * PI);
  ctx.stroke();
  ctx.fillStyle = pn.rgba(215, 255, 215, 0.55 * f);
  ctx.beginPath();
  ctx.arc(-0.5 * r, 0, 0.2 * r, 0, TAU);
  ctx.fill();
  ctx.fillStyle = pn.rgba(255, 70, 50, 0.9 * f);
  ctx.beginPath();
  ctx.arc(0.25 * r, -0.7 * b, 0.13 * r, 0, TAU);
  ctx.fill();
  ctx.restore();
  // One beat takes π/8 of phase. At h = 1 the tips are swept back to x = 0.7 r, at h = -1 they
  // reach forward to 1.5 r; the two curves mirror each other in y.
  const double h = std::sin(16 * o.ph);
  ctx.strokeStyle = pn.rgba(190, 255, 195, 0.45 * f);
  ctx.lineWidth = 0.6;
  ctx.beginPath();
  ctx.moveTo(r, 0);
  ctx.quadraticCurveTo(1.5 * r, -(0.5 * h + 0.5) * r, (1.1 - 0.4 * h) * r, -(1.4 + 0.2 * h) * r);
  ctx.moveTo(r, 0);
  ctx.quadraticCurveTo(1.5 * r, (0.5 * h + 0.5) * r, (1.1 - 0.4 * h) * r, (1.4 + 0.2 * h) * r);
  ctx.stroke();
}

}  // namespace velm
