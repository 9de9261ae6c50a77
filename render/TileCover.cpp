/*
 * Keeps one byte per tile, set by addTriangles or fill and turned into pixel rectangles by rects.
 * reset comes first, since it sizes the grid and clears old marks; later marks add up until the
 * next reset. Marks come from bounding boxes, so a marked tile may hold no part of a triangle.
 */
#include "render/TileCover.h"

#include <algorithm>
#include <cmath>

namespace velm {

void TileCover::reset(int w, int h, int tile) {
  w_ = std::max(w, 0);
  h_ = std::max(h, 0);
  tile_ = std::max(tile, 1);
  // Rounds up, so a cut-off edge tile counts: width 100 in tiles of 32 gives 131 / 32 = 4 columns.
  cols_ = (w_ + tile_ - 1) / tile_;
  rows_ = (h_ + tile_ - 1) / tile_;
  cell_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0);
}

void TileCover::addTriangles(const VelmVertex* v, std::int64_t n, double sx, double sy, double grow) {
  if (!v || cols_ == 0 || rows_ == 0) return;
  const double kx = sx / tile_, ky = sy / tile_, g = grow / tile_;
  const double maxX = cols_ - 1, maxY = rows_ - 1;
  for (std::int64_t t = 0; t + 2 < n; t += 3) {
    const VelmVertex &a = v[t], &b = v[t + 1], &c = v[t + 2];
    const double x0 = std::min({a.x, b.x, c.x}) * kx - g, x1 = std::max({a.x, b.x, c.x}) * kx + g;
    const double y0 = std::min({a.y, b.y, c.y}) * ky - g, y1 = std::max({a.y, b.y, c.y}) * ky + g;
    // Also false for NaN; a box wholly outside the image marks nothing.
    if (!(x1 >= 0 && y1 >= 0 && x0 <= maxX + 1 && y0 <= maxY + 1)) continue;
    // Clamped before the cast, because converting an out-of-range double to int is undefined.
    const int c0 = static_cast<int>(std::clamp(std::floor(x0), 0.0, maxX));
    const int c1 = static_cast<int>(std::clamp(std::floor(x1), 0.0, maxX));
    const int r0 = static_cast<int>(std::clamp(std::floor(y0), 0.0, maxY));
    const int r1 = static_cast<int>(std::clamp(std::floor(y1), 0.0, maxY));
    for (int r = r0; r <= r1; ++r) {
      std::uint8_t* row = cell_.data() + static_cast<std::size_t>(r * cols_);
      std::fill(row + c0, row + c1 + 1, std::uint8_t{1});
    }
  }
}

void TileCover::fill() {
  std::fill(cell_.begin(), cell_.end(), std::uint8_t{1});
}

int TileCover::covered() const {
  return static_cast<int>(std::count(cell_.begin(), cell_.end(), std::uint8_t{1}));
}

int TileCover::rects(std::vector<Rect>& out, bool wanted) {
  out.clear();
  // Runs of each row, top row first; a run over the same columns as one of the row above grows it.
  open_.clear();
  for (int r = 0; r < rows_; ++r) {
    next_.clear();
    const int top = r * tile_, bottom = std::min((r + 1) * tile_, h_);
    std::size_t o = 0;
    for (int c = 0; c < cols_;) {
      if (at(c, r) != wanted) {
        ++c;
        continue;
      }
      int e = c;
      while (e < cols_ && at(e, r) == wanted) ++e;
      const int x = c * tile_, wdt = std::min(e * tile_, w_) - x;
      // Both lists run left to right.
      while (o < open_.size() && out[open_[o]][0] < x) ++o;
      // Only a run with the same left edge and width may extend the rectangle, or the union would
      // not be one.
      if (o < open_.size() && out[open_[o]][0] == x && out[open_[o]][2] == wdt) {
        Rect& q = out[open_[o]];
        // y follows the new bottom edge: with height 100 and tile 32, row 0 gives y 68, and row 1
        // moves it to 36 with height 64.
        q[1] = h_ - bottom;
        q[3] += bottom - top;
        // Indices stay valid when push_back moves the rectangles of out.
        next_.push_back(open_[o]);
      } else {
        out.push_back({x, h_ - bottom, wdt, bottom - top});
        next_.push_back(out.size() - 1);
      }
      c = e;
    }
    // Rectangles this row did not continue drop out here and are final.
    open_.swap(next_);
  }
  return static_cast<int>(out.size());
}

}  // namespace velm
