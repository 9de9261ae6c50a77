// The back pass: specks, the shadow of a passing giant, snow, scenery items and debris.
#include <algorithm>
#include <array>
#include <cmath>

#include "canvas/Colour.h"
#include "model/Fatal.h"
#include "painter/Painter.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {

// Ready-made speck colours (no hue remap).
const std::array<Rgba, 4>& speckColours() {
  static const std::array<Rgba, 4> c = {rgba(180, 200, 220, 0.1), rgba(220, 195, 150, 0.1),
                                        rgba(175, 210, 165, 0.1), rgba(205, 205, 210, 0.09)};
  return c;
}
constexpr std::array<Rgb, 4> SNOWC = {{{180, 200, 220}, {220, 190, 140}, {150, 200, 130}, {205, 205, 210}}};
constexpr std::array<Rgb, 4> DEBC = {{{255, 190, 120}, {210, 185, 115}, {170, 205, 130}, {185, 195, 215}}};

// Turns a stored colour number into a table index. Numbers outside 0..3 go to fatal with the
// caller's text before the cast, because a negative one would become a huge index.
std::size_t colourIndex(std::int64_t c, std::string_view what) {
  if (c < 0 || c > 3) fatal(what);
  return static_cast<std::size_t>(c);
}

}  // namespace

void Painter::paintBack(const VelmSim& sim) {
  // With blur on, the specks belong to layer 0 and are left out when that layer is skipped.
  // Without blur everything goes to MID and the skip flags play no part.
  if (!(blur && skip[0])) {
    ctx.layer = blur ? 0 : MID;
    const auto& SPECKC = speckColours();
    for (const Speck& s : sim.specks) {
      ctx.fillStyle = SPECKC[colourIndex(s.c, "speck colour index outside 0..3")];
      ctx.fillRect(s.x, s.y, s.s, s.s);
    }
  }
  shadowDraw(sim);
  snowDraw(sim);
  for (const auto& p : sim.env) {
    const Obj& o = *p;
    if (offScreen(o, sim)) continue;
    if (blur) {
      paint(o.z, [&] { drawEnv(o); });
    } else {
      ctx.layer = MID;
      // Without blur nothing goes through paint(), so the weight and layer index that drawEnv
      // reads are set here. The -1 also keeps drawEnv from recording a clump for the cut-outs.
      KW = 1;
      paintI = -1;
      drawEnv(o);
    }
  }
  ctx.layer = MID;
  for (const Debris& d : sim.deb) {
    const Rgb& c = DEBC[colourIndex(d.c, "debris colour index outside 0..3")];
    ctx.fillStyle = rgbaPass(c.r, c.g, c.b, d.l * 0.35, cpass);
    ctx.fillRect(d.x, d.y, 1.4, 1.4);
  }
  KW = 1;
  paintI = -1;
}

void Painter::shadowDraw(const VelmSim& sim) {
  const ShadowPass& sh = sim.shd;
  if (!sh.on || !sh.e) return;
  const Obj& e = *sh.e;
  const Spec& S = e.spec();
  // The progress is clamped: a pass running past its duration fades out instead of brightening, and a
  // zero duration gives no shadow rather than NaN.
  const double u = clamp(sh.t / sh.dur, 0.0, 1.0);
  // Ramps up over the first 15% of the pass and down over the last 15%, smoothed by the cubic
  // below. At u = 0.075, c is 0.5 and A is 0.6 * 0.25 * 2 = 0.3; between 0.15 and 0.85, A stays at
  // 0.6.
  const double c = std::min({u / 0.15, 1.0, (1 - u) / 0.15});
  const double A = 0.6 * c * c * (3 - 2 * c);
  const double hl = 0.5 * 0.88 * S.L, W = std::max(0.55 * e.r, 0.08 * S.L);
  const double soft = std::max(W, 0.12 * S.L);
  auto draw = [&](int layer) {
    ctx.layer = layer;
    ctx.save();
    ctx.translate(e.x, e.y);
    ctx.rotate(e.a);
    // The outline takes the same warp as a bending body, scaled by 0.88 like its half length.
    if (S.bend > 0) {
      ctx.setBend(bendFn(e, 0.88));
      ctx.bendN = S.trail;
    }
    ctx.erase = true;
    ctx.beginPath();
    for (int k = 0; k <= 24; ++k) {
      const double th = TAU * k / 24;
      // The width factor runs from W at the +x end to half of W at the other, so the oval is
      // fuller in front.
      const double px = hl * std::cos(th), py = (0.25 * std::cos(th) + 0.75) * W * std::sin(th);
      if (k == 0)
        ctx.moveTo(px, py);
      else
        ctx.lineTo(px, py);
    }
    ctx.closePath();
    ctx.softFill(rgbaPass(0, 0, 0, A, cpass), soft);
    ctx.erase = false;
    ctx.setBend(BendFn{});
    ctx.restore();
  };
  if (blur) {
    if (!skip[0]) draw(0);
    if (!skip[1]) draw(1);
  } else {
    draw(MID);
  }
}

void Painter::snowDraw(const VelmSim& sim) {
  for (int band = 0; band < 2; ++band) {
    if (blur && skip[band]) continue;
    ctx.layer = blur ? band : MID;
    const double k = band == 0 ? 0.11 : 0.16;
    for (const Snow& s : sim.snow) {
      if (s.b != band) continue;
      const Rgb& c = SNOWC[colourIndex(s.c, "snow colour index outside 0..3")];
      // The sine term keeps the shimmer factor between 0.6 and 1, so a flake never blinks out
      // through it.
      ctx.fillStyle = rgbaPass(c.r, c.g, c.b, s.a * k * (0.2 * std::sin(1.7 * s.ph) + 0.8) * 0.55, cpass);
      ctx.beginPath();
      ctx.arc(s.x, s.y, 0.6 * s.s, 0, TAU);
      ctx.fill();
    }
  }
}

void Painter::drawEnv(const Obj& o) {
  const double fi = std::min(o.t / 2, 1.0);
  // An item fades in over its first 2 time units and out over its last 3; one with an infinite
  // life never fades out. With life 10 and t 8.5, fo is 0.5.
  const double fo = std::isfinite(o.life) ? clamp((o.life - o.t) / 3, 0.0, 1.0) : 1.0;
  const double f = KW * (1 - std::min(std::fabs(depth(o.z) - foc), 1.0) * (blur ? 0.2 : 0.45)) * fi * fo;
  ctx.save();
  ctx.translate(o.x, o.y);
  ctx.rotate(nz(o.a, 0));
  ctx.lws = 1;
  ctx.penR = 10;
  ctx.lineWidth = 1;
  drawCase(caseOfKind(o.kind), o, f);
  ctx.restore();
  // paintFront later cuts this clump out of the layers behind it. The record holds a bare pointer,
  // so the scenery item must outlive that pass.
  if (o.kind == SceneryKind::clump && o.z > 0.3 && paintI >= 0) {
    envOcc.push_back({&o, paintI, fi * fo});
    paintI = -1;
  }
}

}  // namespace velm
