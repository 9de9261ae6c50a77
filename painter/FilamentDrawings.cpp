// Bacteria and filaments: the six bacterial forms, the gliding trichome of the oscillatoria, the bead
// chain of the anabaena with its heterocysts and akinetes, and the spirogyra filament whose cells a
// piercing feeder empties one by one.
#include <algorithm>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"

namespace velm {

using draw::circlePath;
using draw::ellipsePath;
using draw::ratio;

namespace {

struct Rgb3 {
  double r, g, b;
};

// Colour of a bacterium by its band (0..9).
Rgb3 bacteriumColour(int band) {
  if (band < 5) return {200, 225, 255};
  if (band == 5) return {235, 145, 215};
  if (band <= 7) return {125, 220, 195};
  if (band == 8) return {230, 145, 90};
  return {240, 210, 120};
}

// Most cells a bead chain is drawn with: far more than a full-length filament holds.
constexpr int kMaxCells = 4096;

}  // namespace

void draw_bacteria(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  if (!draw::drawable(r)) return;
  const int v = fmodFloor(seed, 6);
  // The band repeats every 1.7 of seed.
  double m = std::fmod(seed, 1.7);
  if (m < 0) m += 1.7;
  const int band = fmodFloor(10 * m / 1.7, 10);
  const Rgb3 c = bacteriumColour(band);
  ctx.fillStyle = pn.rgba(c.r, c.g, c.b, 0.6 * f);
  ctx.strokeStyle = pn.rgba(c.r, c.g, c.b, 0.55 * f);
  switch (v) {
    case 0:  // rod with one flagellum
      ellipsePath(ctx, 0, 0, 1.3 * r, 0.5 * r);
      ctx.fill();
      ctx.lineWidth = 0.5;
      ctx.beginPath();
      ctx.moveTo(-1.3 * r, 0);
      for (int k = 1; k <= 24; ++k)
        ctx.lineTo(-1.3 * r - 0.3 * k, 1.2 * std::sin(0.35 * k - 20 * ph) * std::min(0.25 * k, 1.0));
      ctx.stroke();
      break;
    case 1:  // pair of cocci
      for (const double x : {-0.45 * r, 0.45 * r}) {
        circlePath(ctx, x, 0, 0.55 * r);
        ctx.fill();
      }
      break;
    case 2: {  // wavy rod with end granules
      ctx.lineWidth = 1;
      ctx.beginPath();
      for (int k = 0; k <= 40; ++k) {
        const double x = -1.6 * r + 0.08 * r * k, y = 0.45 * r * std::sin(10 * ph + 0.3 * k);
        if (k == 0)
          ctx.moveTo(x, y);
        else
          ctx.lineTo(x, y);
      }
      ctx.stroke();
      circlePath(ctx, -1.6 * r, 0.45 * r * std::sin(10 * ph), 0.5);
      ctx.fill();
      circlePath(ctx, -1.6 * r + 0.08 * r * 40, 0.45 * r * std::sin(10 * ph + 12), 0.5);
      ctx.fill();
      break;
    }
    case 3: {  // comma with a flagellum: the body is one thick curved stroke
      ctx.lineWidth = 0.85 * r;
      ctx.beginPath();
      ctx.arc(0, 1.6 * r, 1.75 * r, -2.1207963267948964, -1.0207963267948965);
      ctx.stroke();
      ctx.lineWidth = 0.5;
      const double px = -0.9147 * r, py = 0.1081 * r;
      ctx.beginPath();
      ctx.moveTo(px, py);
      for (int k = 1; k <= 20; ++k)
        ctx.lineTo(px - 0.3 * k, py + 1.1 * std::sin(0.4 * k - 22 * ph) * std::min(0.25 * k, 1.0));
      ctx.stroke();
      break;
    }
    case 4:  // chain of five cocci
      for (int j = -2; j <= 2; ++j) {
        circlePath(ctx, 0.95 * r * j, 0.25 * r * std::sin(0.8 * ph + 0.9 * (j + 2)), 0.45 * r);
        ctx.fill();
      }
      break;
    default: {  // spirillum
      ctx.lineWidth = 0.6;
      ctx.beginPath();
      for (int k = 0; k <= 60; ++k) {
        const double x = 0.0867 * r * k - 2.6 * r;
        const double y = 0.22 * r * std::sin(14 * ph + 0.85 * k) + 0.35 * r * std::sin(3 * ph + 0.1 * k);
        if (k == 0)
          ctx.moveTo(x, y);
        else
          ctx.lineTo(x, y);
      }
      ctx.stroke();
      break;
    }
  }
}

void draw_oscillatoria(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph);
  if (!draw::drawable(r)) return;
  const double L = 18 * r * orz(o.gl, 1), h = 0.5 * r, H = L / 2;
  if (!draw::drawable(L)) return;
  // The front end sways while the rear stays on the axis.
  const double sway = 3 * r * std::sin(1.2 * ph + draw::seedOf(o.seed));
  auto yc = [&](double x) {
    const double u = ratio(x + H, L);
    return sway * u * u;
  };
  ctx.beginPath();
  bool first = true;
  for (double x = -H; x <= H; x += 2) {
    if (first)
      ctx.moveTo(x, yc(x) - h);
    else
      ctx.lineTo(x, yc(x) - h);
    first = false;
  }
  ctx.quadraticCurveTo(H + 1.1 * h, yc(H), H, yc(H) + h);
  for (double x = H; x >= -H; x -= 2) ctx.lineTo(x, yc(x) + h);
  ctx.quadraticCurveTo(-H - 1.1 * h, yc(-H), -H, yc(-H) - h);
  ctx.closePath();
  ctx.fillStyle = pn.rgba(60, 200, 190, 0.22 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(120, 240, 220, 0.55 * f);
  ctx.lineWidth = 0.7;
  ctx.stroke();

  ctx.save();
  ctx.clip();
  // Cells of 1.5 units whatever the size; a granule pair on every second wall.
  ctx.strokeStyle = pn.rgba(120, 240, 220, 0.22 * f);
  ctx.beginPath();
  for (double x = -H + 1.5; x < H; x += 1.5) {
    ctx.moveTo(x, yc(x) - h);
    ctx.lineTo(x, yc(x) + h);
  }
  ctx.stroke();
  ctx.fillStyle = pn.rgba(170, 255, 235, 0.3 * f);
  for (double x = -H + 1.5; x < H; x += 3) {
    ctx.beginPath();
    ctx.arc(x, yc(x) - 0.225 * r, 0.35, 0, TAU);
    ctx.arc(x, yc(x) + 0.225 * r, 0.35, 0, TAU);
    ctx.fill();
  }
  ctx.restore();
}

void draw_anabaena(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  if (!draw::drawable(r) || !(r > 0)) return;
  const double L = 16 * r * orz(o.gl, 1);
  if (!draw::drawable(L)) return;
  // Heterocysts recur every 11 cells and akinetes every 17, at offsets the seed sets.
  const double s3 = std::isfinite(seed) ? std::floor(3 * seed) : 0.0;
  const double s5 = std::isfinite(seed) ? std::floor(5 * seed) : 0.0;
  // Cells one radius apart from the rear end up to the front end inclusive; the sum of the steps may
  // round a hair past the front end, which must not drop the last cell.
  const double end = L / 2 + 1e-9 * r;
  int i = 0;
  for (double x = -L / 2; x <= end && i < kMaxCells; x += r, ++i) {
    const double y = 1.6 * r * std::sin(0.5 * ph + 4 * ratio(x + L / 2, L) + seed);
    const bool het = fmodFloor(s3 + i, 11) == 5, aki = fmodFloor(s5 + i, 17) == 9;
    const double w = het ? 0.62 * r : (aki ? 0.6 * r : 0.5 * r);
    if (aki)
      ellipsePath(ctx, x, y, 0.75 * r, w);
    else
      circlePath(ctx, x, y, w);
    if (het)
      ctx.fillStyle = pn.rgba(200, 240, 210, 0.15 * f);
    else if (aki)
      ctx.fillStyle = pn.rgba(90, 190, 140, 0.45 * f);
    else
      ctx.fillStyle = pn.rgba(60, 200, 180, 0.3 * f);
    ctx.fill();
    if (het) {
      ctx.strokeStyle = pn.rgba(220, 255, 230, 0.75 * f);
      ctx.lineWidth = 1;
    } else {
      ctx.strokeStyle = pn.rgba(120, 240, 215, 0.5 * f);
      ctx.lineWidth = 0.6;
    }
    ctx.stroke();
    if (het) {
      ctx.fillStyle = pn.rgba(240, 255, 245, 0.7 * f);
      for (const double dx : {-0.8 * w, 0.8 * w}) {
        circlePath(ctx, x + dx, y, 0.45);
        ctx.fill();
      }
    }
  }
}

void draw_spirogyra(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph);
  if (!draw::drawable(r) || !(r > 0)) return;
  const double L = 10 * r * orz(o.gl, 1), h = 0.6 * r, c = 1.6 * r, H = L / 2;
  if (!draw::drawable(L)) return;
  const double A = 1.2 * r * std::sin(0.3 * ph + draw::seedOf(o.seed));
  auto yc = [&](double x) { return A * std::sin(PI * (ratio(x, L) + 0.5)); };
  // Cells are counted from the rear end; the last one is partial. The cell being drained is clamped
  // into the filament, so a stray index cannot put it outside.
  const int cells = std::max(1, static_cast<int>(std::ceil(L / c)));
  auto cellOf = [&](double x) { return static_cast<int>(std::floor((x + H) / c)); };
  const double holes = orz(o.holes, 0), prog = orz(o.hprog, 0);
  const int drained = static_cast<int>(clamp(std::floor(orz(o.hcell, 0)), 0, cells - 1));
  auto full = [&](int k) {
    if (prog > 0 && k == drained) return false;
    if (k < 0 || k > 62) return true;
    return fmodFloor(std::floor(holes / std::ldexp(1.0, k)), 2) == 0;
  };

  ctx.beginPath();
  bool first = true;
  for (double x = -H; x <= H; x += 2) {
    if (first)
      ctx.moveTo(x, yc(x) - h);
    else
      ctx.lineTo(x, yc(x) - h);
    first = false;
  }
  ctx.bezierCurveTo(H + 0.55 * h, yc(H) - h, H + 0.55 * h, yc(H) + h, H, yc(H) + h);
  for (double x = H; x >= -H; x -= 2) ctx.lineTo(x, yc(x) + h);
  ctx.bezierCurveTo(-H - 0.55 * h, yc(-H) + h, -H - 0.55 * h, yc(-H) - h, -H, yc(-H) - h);
  ctx.closePath();
  ctx.fillStyle = pn.rgba(62, 176, 71, 0.1 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(150, 240, 160, 0.55 * f);
  ctx.lineWidth = 0.9;
  ctx.stroke();

  ctx.save();
  ctx.clip();
  ctx.strokeStyle = pn.rgba(150, 240, 160, 0.3 * f);
  ctx.beginPath();
  for (double x = -H + c; x < H; x += c) {
    ctx.moveTo(x, yc(x) - h);
    ctx.lineTo(x, yc(x) + h);
  }
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(200, 245, 200, 0.16 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (double x = -H + c / 2; x < H; x += c) {
    if (!full(cellOf(x))) continue;
    const double y = yc(x);
    ctx.moveTo(x - 0.4 * c, y - h);
    ctx.lineTo(x, y);
    ctx.lineTo(x + 0.4 * c, y + h);
    ctx.moveTo(x + 0.4 * c, y - h);
    ctx.lineTo(x, y);
    ctx.lineTo(x - 0.4 * c, y + h);
  }
  ctx.stroke();
  ctx.fillStyle = pn.rgba(215, 250, 215, 0.35 * f);
  for (double x = -H + c / 2; x < H; x += c) {
    if (!full(cellOf(x))) continue;
    circlePath(ctx, x, yc(x), 0.16 * r);
    ctx.fill();
  }

  // The spiral chloroplast: the half of each turn behind the cell faint, the half in front bright with
  // a fine wavy edge; empty cells break it.
  for (int pass = 0; pass <= 1; ++pass) {
    ctx.strokeStyle = pn.rgba(90, 255, 120, (pass ? 0.6 : 0.2) * f);
    ctx.lineWidth = pass ? 1.6 : 1.2;
    ctx.beginPath();
    bool down = false;
    for (double x = -H; x <= H; x += 1) {
      double y = yc(x) + 0.82 * h * std::sin(0.3 * x);
      const int mine = std::cos(0.3 * x) > 0 ? 1 : 0;
      if (mine != pass || !full(cellOf(x))) {
        down = false;
        continue;
      }
      if (pass) y += 0.25 * std::sin(2.2 * x);
      if (down)
        ctx.lineTo(x, y);
      else
        ctx.moveTo(x, y);
      down = true;
    }
    ctx.stroke();
  }
  ctx.fillStyle = pn.rgba(220, 255, 220, 0.6 * f);
  for (double x = -H + 2; x < H; x += 3.4) {
    if (std::cos(0.3 * x) > 0.2 && full(cellOf(x))) {
      circlePath(ctx, x, yc(x) + 0.82 * h * std::sin(0.3 * x), 0.8);
      ctx.fill();
    }
  }

  // The cell being drained: its protoplast shrinks and fades.
  if (prog > 0) {
    const double p = std::min(prog, 1.0), x0 = -H + drained * c, cx = x0 + c / 2;
    const double s = 0.75 * (1 - p) + 0.25, q = 0.35 * (1 - p) * f, y = yc(cx);
    ctx.fillStyle = pn.rgba(70, 200, 90, q);
    ellipsePath(ctx, cx, y, 0.42 * c * s, 0.8 * h * s);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(90, 255, 120, 0.6 * (1 - p) * f);
    ctx.lineWidth = 1.4;
    ctx.beginPath();
    bool started = false;
    for (double x = x0 + 0.5; x <= x0 + c - 0.5; x += 0.5) {
      const double px = (x - cx) * s + cx, py = y + 0.8 * h * s * std::sin(0.3 * x);
      if (started)
        ctx.lineTo(px, py);
      else
        ctx.moveTo(px, py);
      started = true;
    }
    ctx.stroke();
    ctx.fillStyle = pn.rgba(215, 250, 215, q);
    circlePath(ctx, cx, y, 0.16 * r * s);
    ctx.fill();
  }
  ctx.restore();
}

}  // namespace velm
