// The two fills that bypass the general tessellation: axis-aligned rectangles and soft-edged shapes.
#include <algorithm>
#include <array>
#include <cmath>

#include "canvas/Canvas.h"

namespace velm {

namespace {

constexpr int kRings = 9;
constexpr std::array<double, kRings> kRingOffset = {-2.5, -1.6, -1.0, -0.5, 0.0, 0.5, 1.0, 1.6, 2.5};

// Coverage of each ring: the chance of a standard normal value above its offset.
const std::array<double, kRings>& ringCoverage() {
  static const std::array<double, kRings> cov = [] {
    std::array<double, kRings> c{};
    for (int k = 0; k < kRings; ++k) c[k] = 0.5 * std::erfc(kRingOffset[k] / std::sqrt(2.0));
    return c;
  }();
  return cov;
}

}  // namespace

void Canvas::fillRect(double x, double y, double w, double h) {
  checkLayer();
  const double y0 = bend_ ? y + bend_(x) : y;  // the whole rectangle moves with its left edge
  const Vec2 TL = m_.apply({x, y0}), TR = m_.apply({x + w, y0});
  const Vec2 BL = m_.apply({x, y0 + h}), BR = m_.apply({x + w, y0 + h});
  const Rgba col = fillStyle;
  emitVertex(TL, col);
  emitVertex(TR, col);
  emitVertex(BL, col);
  emitVertex(BL, col);
  emitVertex(TR, col);
  emitVertex(BR, col);
}

void Canvas::softFill(Rgba colour, double width) {
  recordOpen(false);
  if (!(colour.a > 0.001f)) return;
  checkLayer();
  const std::array<double, kRings>& cov = ringCoverage();
  const double sigma = std::max(1e-6, 0.5 * width * std::sqrt(std::fabs(m_.det())));  // NaN gives 1e-6
  std::array<Rgba, kRings> ringCol;
  for (int k = 0; k < kRings; ++k) {
    ringCol[k] = {colour.r, colour.g, colour.b, colour.a * static_cast<float>(cov[k])};
  }

  for (const Subpath& sp : subs_) {
    const int n = sp.e - sp.s;
    if (n < 3) continue;
    double sx = 0, sy = 0;
    for (int i = sp.s; i < sp.e; ++i) {
      sx += pW_[i].x;
      sy += pW_[i].y;
    }
    const Vec2 c{sx / n, sy / n};

    // Ring k, point i lives at rings_[k * n + i]: the outline pushed out along the ray from the centre.
    rings_.resize(static_cast<std::size_t>(kRings) * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const Vec2 d = pW_[sp.s + i] - c;
      const double dist = std::sqrt(dot(d, d));
      const Vec2 u = dist <= 1e-9 ? Vec2{1, 0} : Vec2{d.x / dist, d.y / dist};
      for (int k = 0; k < kRings; ++k) {
        rings_[static_cast<std::size_t>(k) * n + i] = c + u * std::max(0.0, dist + kRingOffset[k] * sigma);
      }
    }
    auto ring = [&](int k, int i) { return rings_[static_cast<std::size_t>(k) * n + i]; };

    for (int i = 0; i < n; ++i) {
      const int j = i + 1 == n ? 0 : i + 1;
      emitVertex(c, ringCol[0]);
      emitVertex(ring(0, i), ringCol[0]);
      emitVertex(ring(0, j), ringCol[0]);
    }
    for (int k = 0; k + 1 < kRings; ++k) {
      for (int i = 0; i < n; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        emitVertex(ring(k, i), ringCol[k]);
        emitVertex(ring(k + 1, i), ringCol[k + 1]);
        emitVertex(ring(k, j), ringCol[k]);
        emitVertex(ring(k, j), ringCol[k]);
        emitVertex(ring(k + 1, i), ringCol[k + 1]);
        emitVertex(ring(k + 1, j), ringCol[k + 1]);
      }
    }
  }
}

}  // namespace velm
