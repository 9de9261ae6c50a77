/*
 * Draws each usable organism as two ellipses into a canvas that keeps its triangles by depth
 * layer. paintFrame resets the canvas first; count, modes and copyLayer then read what it left, so
 * they describe the latest painted frame. Callers size the copy's destination from count.
 */
#include "render/SketchPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/Numeric.h"
#include "painter/Layers.h"
#include "sim/VelmSim.h"

namespace velm {

SketchPainter::SketchPainter() : ctx_(NL) {}

int SketchPainter::layerOf(double z) {
  if (!(z > -0.55)) return 0;  // NaN depth draws far
  if (z < -0.2) return 1;
  if (z > 0.6) return 3;
  return MID;
}

void SketchPainter::paintFrame(const VelmSim& sim, double ppu) {
  ctx_.resetFrame();
  ctx_.pixelsPerUnit = ppu > 0 && std::isfinite(ppu) ? ppu : 1;
  ctx_.tessScale = tessScale;
  for (const auto& p : sim.ents) {
    if (!p) continue;
    const Obj& o = *p;
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || !(o.r > 0) || o.r > 1e4) continue;
    const double len = o.d ? std::clamp(o.d->bl, 1.0, 8.0) : 1.0;
    unsigned k = 0;  // a colour per species from its key
    if (o.d)
      for (std::size_t i = 0; i < o.d->key.size() && i < 16; ++i)
        k = k * 31u + static_cast<unsigned char>(o.d->key[i]);
    // Multiples of 0.618034 spread neighbouring values around the colour circle: k 1 lands at
    // 0.618 of a turn, k 2 at 0.236.
    const double hue = std::fmod((k % 1000u) * 0.618034, 1.0) * TAU;
    const float cr = static_cast<float>(0.55 + 0.35 * std::cos(hue));
    const float cg = static_cast<float>(0.6 + 0.3 * std::cos(hue - 2.1));
    const float cb = static_cast<float>(0.55 + 0.35 * std::cos(hue + 2.1));
    const double fade = o.st == LifeState::dying ? 0.4 : 1.0;
    // Length grows as width shrinks, by 6% at most, so the area hardly changes.
    const double wob = std::isfinite(o.ph) ? 0.06 * std::sin(o.ph) : 0.0;
    // Without blur everything shares one layer, drawn in the order of sim.ents.
    ctx_.layer = blur ? layerOf(o.z) : MID;
    ctx_.save();
    ctx_.translate(o.x, o.y);
    ctx_.rotate(std::isfinite(o.a) ? o.a : 0.0);
    ctx_.fillStyle = {cr, cg, cb, static_cast<float>(0.32 * fade)};
    ctx_.beginPath();
    ctx_.ellipse(0, 0, o.r * len * (1 + wob), o.r * (1 - wob), 0, 0, TAU);
    ctx_.fill();
    ctx_.fillStyle = {std::min(1.f, cr + 0.2f), std::min(1.f, cg + 0.2f), std::min(1.f, cb + 0.2f),
                      static_cast<float>(0.35 * fade)};
    ctx_.beginPath();
    // The core sits towards the heading, from -0.15 to 0.55 of the half length.
    ctx_.ellipse(o.r * len * 0.2, 0, o.r * len * 0.35, o.r * 0.4, 0, 0, TAU);
    ctx_.fill();
    ctx_.restore();
  }
}

std::int64_t SketchPainter::count(int layer) const {
  return static_cast<std::int64_t>(ctx_.layers()[layer].size());
}

const std::vector<ModeRun>& SketchPainter::modes(int layer) const {
  return ctx_.modes()[layer];
}

std::int64_t SketchPainter::copyLayer(int layer, VelmVertex* dst) const {
  const auto& v = ctx_.layers()[layer];
  // An empty vector may hand out a null pointer, which memcpy must not get even for zero bytes.
  if (!v.empty()) std::memcpy(dst, v.data(), v.size() * sizeof(VelmVertex));
  return static_cast<std::int64_t>(v.size());
}

}  // namespace velm
