// A spatial hash of 120-unit square cells over a list of points, rebuilt from scratch whenever the list
// changes. The cell key of a point is (floor(x / 120) + 5000) * 20000 + (floor(y / 120) + 5000) as a 64-bit
// integer. Cell indices are kept within [-5000, 14999] on both axes, so that every key is unique and no
// conversion can overflow: points beyond [-600000, 1800000) on an axis share the border cells, where a
// search that reaches that far still meets them. Points with a NaN or infinite coordinate are not
// listed at all.
//
// A walk (`forEach`) visits every cell whose indices lie in the covered index rectangle, the horizontal
// index in the outer loop and the vertical one in the inner loop, both ascending, and within a cell the
// points in the order of the input list. Its cost is one table look-up per covered cell of the occupied
// rectangle plus the points listed there; after the comparison sort (scattered points) one binary search
// per covered column, or one pass over the occupied cells when the rectangle is wider than there are
// cells. It never visits a point twice and allocates nothing. Rebuilding keeps the capacity of every buffer,
// so a warm index is rebuilt without allocating as long as the points cover no larger area than before.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace velm {

class CellIndex {
 public:
  static constexpr double kCell = 120.0;
  static constexpr std::int64_t kMinCell = -5000;
  static constexpr std::int64_t kMaxCell = 14999;

  // The cell index of a finite coordinate, kept within [kMinCell, kMaxCell]. Infinite values land on the
  // border; a NaN lands on the lower border (callers never pass one).
  static std::int64_t cellOf(double v) {
    const double c = floorOf(v / kCell);
    if (!(c >= static_cast<double>(kMinCell))) return kMinCell;
    if (c > static_cast<double>(kMaxCell)) return kMaxCell;
    return static_cast<std::int64_t>(c);
  }
  // std::floor without the library call where truncation to an integer is exact (the sign of a zero
  // may differ, which no cell index sees).
  static double floorOf(double q) {
    if (!(std::fabs(q) < 4.5e15)) return std::floor(q);
    const auto t = static_cast<double>(static_cast<std::int64_t>(q));
    return t > q ? t - 1 : t;
  }
  static constexpr std::int64_t keyOf(std::int64_t ix, std::int64_t iy) {
    return (ix + 5000) * 20000 + (iy + 5000);
  }
  // The key of the cell holding (x, y); both coordinates must be finite.
  static std::int64_t key(double x, double y) { return keyOf(cellOf(x), cellOf(y)); }

  // Rebuilds the index over n points; point(i) returns something with members x and y. The points are
  // ordered by cell with a counting sort over the occupied index rectangle (it keeps the input order within
  // a cell); only when the points are scattered over a rectangle much larger than their number does it
  // fall back to a comparison sort.
  template <class PointOf>
  void build(std::size_t n, PointOf&& point) {
    pairs_.clear();
    cells_.clear();
    cellAt_.clear();
    std::int64_t x0 = kMaxCell, x1 = kMinCell, y0 = kMaxCell, y1 = kMinCell;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& p = point(i);
      const double x = p.x, y = p.y;
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      const std::int64_t ix = cellOf(x), iy = cellOf(y);
      x0 = std::min(x0, ix), x1 = std::max(x1, ix), y0 = std::min(y0, iy), y1 = std::max(y1, iy);
      pairs_.push_back({keyOf(ix, iy), static_cast<std::uint32_t>(i)});
    }
    order_.resize(pairs_.size());
    if (pairs_.empty()) return;
    const auto ny = static_cast<std::uint64_t>(y1 - y0 + 1);
    const auto span = static_cast<std::uint64_t>(x1 - x0 + 1) * ny;
    if (span <= 4 * pairs_.size() + 4096) {
      // Dense cell number (ix - x0) * ny + (iy - y0) runs in key order.
      auto dense = [&](std::int64_t key) {
        return static_cast<std::uint64_t>(key / 20000 - 5000 - x0) * ny +
               static_cast<std::uint64_t>(key % 20000 - 5000 - y0);
      };
      start_.assign(span + 1, 0);
      for (const auto& pr : pairs_) ++start_[dense(pr.first) + 1];
      for (std::uint64_t c = 0; c < span; ++c) start_[c + 1] += start_[c];
      cellAt_.assign(span, 0);
      for (std::uint64_t c = 0; c < span; ++c) {
        if (start_[c + 1] == start_[c]) continue;
        const auto ix = static_cast<std::int64_t>(c / ny) + x0, iy = static_cast<std::int64_t>(c % ny) + y0;
        cells_.push_back({keyOf(ix, iy), ix, iy, start_[c], start_[c + 1]});
        cellAt_[c] = static_cast<std::uint32_t>(cells_.size());
      }
      x0_ = x0, x1_ = x1, y0_ = y0, y1_ = y1;
      for (const auto& pr : pairs_) order_[start_[dense(pr.first)]++] = pr.second;
      return;
    }
    std::sort(pairs_.begin(), pairs_.end());  // by key, then by input position
    for (std::size_t j = 0; j < pairs_.size(); ++j) {
      order_[j] = pairs_[j].second;
      if (cells_.empty() || cells_.back().key != pairs_[j].first) {
        const std::int64_t k = pairs_[j].first;
        cells_.push_back({k, k / 20000 - 5000, k % 20000 - 5000, static_cast<std::uint32_t>(j),
                          static_cast<std::uint32_t>(j)});
      }
      cells_.back().end = static_cast<std::uint32_t>(j + 1);
    }
  }

  // Calls body(i) for the index i of every point listed in the cells covering the square of half-side
  // `radius` around (x, y). A body returning bool stops the walk by returning true. A NaN centre or
  // radius, or a negative radius, covers nothing.
  template <class Body>
  void forEach(double x, double y, double radius, Body&& body) const {
    forEachCell(x, y, radius, [&](std::size_t, std::uint32_t begin, std::uint32_t end) {
      for (std::uint32_t j = begin; j < end; ++j) {
        if constexpr (std::is_same_v<std::invoke_result_t<Body&, std::size_t>, bool>) {
          if (body(static_cast<std::size_t>(order_[j]))) return true;
        } else {
          body(static_cast<std::size_t>(order_[j]));
        }
      }
      return false;
    });
  }

  // The same walk one cell at a time: body(cell, begin, end) gets the cell's number (0 to cells() - 1,
  // in key order) and its range [begin, end) of walk positions; position j holds the point at(j). A
  // body returning true stops the walk.
  template <class Body>
  void forEachCell(double x, double y, double radius, Body&& body) const {
    if (!std::isfinite(x) || !std::isfinite(y) || !(radius >= 0) || cells_.empty()) return;
    const std::int64_t ix0 = cellOf(x - radius), ix1 = cellOf(x + radius);
    const std::int64_t iy0 = cellOf(y - radius), iy1 = cellOf(y + radius);
    if (ix1 < ix0 || iy1 < iy0) return;
    if (!cellAt_.empty()) {
      // Dense table: each covered cell is one look-up, in the same column-then-row order.
      const std::int64_t ny = y1_ - y0_ + 1;
      const std::int64_t ya = std::max(iy0, y0_), yb = std::min(iy1, y1_);
      for (std::int64_t ix = std::max(ix0, x0_), xb = std::min(ix1, x1_); ix <= xb; ++ix) {
        const std::int64_t row = (ix - x0_) * ny - y0_;
        for (std::int64_t iy = ya; iy <= yb; ++iy) {
          const std::uint32_t n = cellAt_[static_cast<std::size_t>(row + iy)];
          if (n == 0) continue;
          const Cell& c = cells_[n - 1];
          if (body(static_cast<std::size_t>(n - 1), c.begin, c.end)) return;
        }
      }
      return;
    }
    if (static_cast<std::uint64_t>(ix1 - ix0) >= cells_.size()) {
      // Wider than there are occupied cells: one pass over them, in key order.
      for (std::size_t n = 0; n < cells_.size(); ++n) {
        const Cell& c = cells_[n];
        if (c.ix < ix0 || c.ix > ix1 || c.iy < iy0 || c.iy > iy1) continue;
        if (body(n, c.begin, c.end)) return;
      }
      return;
    }
    auto it = cells_.begin();
    for (std::int64_t ix = ix0; ix <= ix1; ++ix) {
      const std::int64_t lo = keyOf(ix, iy0), hi = keyOf(ix, iy1);
      // Keys grow with the column, so each column's search starts where the previous one ended.
      it = std::lower_bound(it, cells_.end(), lo, [](const Cell& c, std::int64_t k) { return c.key < k; });
      for (; it != cells_.end() && it->key <= hi; ++it)
        if (body(static_cast<std::size_t>(it - cells_.begin()), it->begin, it->end)) return;
    }
  }

  // The point at walk position j (see forEachCell), and the walk range of cell n.
  std::size_t at(std::uint32_t j) const { return order_[j]; }
  std::pair<std::uint32_t, std::uint32_t> range(std::size_t n) const {
    return {cells_[n].begin, cells_[n].end};
  }

  std::size_t size() const { return order_.size(); }   // points listed
  std::size_t cells() const { return cells_.size(); }  // occupied cells

 private:
  struct Cell {
    std::int64_t key, ix, iy;
    std::uint32_t begin, end;  // range of order_
  };

  std::vector<std::pair<std::int64_t, std::uint32_t>> pairs_;
  std::vector<std::uint32_t> start_;  // counting sort: first slot of each dense cell
  // After a counting sort: for each dense cell of the occupied rectangle [x0_, x1_] x [y0_, y1_], its
  // number in cells_ plus one, or 0 when it is empty. Empty after a comparison sort.
  std::vector<std::uint32_t> cellAt_;
  std::int64_t x0_ = 0, x1_ = -1, y0_ = 0, y1_ = -1;
  std::vector<std::uint32_t> order_;
  std::vector<Cell> cells_;
};

}  // namespace velm
