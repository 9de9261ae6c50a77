/*
 * Walks a layer's triangles run by run, growing a stretch while they stay faint and storing it
 * once a brighter triangle or the run's end closes it.
 */
#include "render/FaintFills.h"

#include <algorithm>
#include <cmath>

namespace velm {

namespace {

bool faint(const VelmVertex& c, double limit) {
  // Written so that a NaN colour is never faint.
  return c.r < limit && c.g < limit && c.b < limit && c.a < limit && c.r >= 0 && c.g >= 0 && c.b >= 0 &&
         c.a >= 0;
}

}  // namespace

void FaintFills::find(const VelmVertex* v, std::int64_t n, const std::vector<ModeRun>* runs, double gain,
                      double pxPerUnitX, double pxPerUnitY) {
  n_ = 0;
  if (!v || n < 3 || !(gain > 0) || !std::isfinite(gain)) return;
  // The gain is divided out once here: at gain 2 a channel must stay below 1 / 255 / 2, about
  // 0.00196.
  const double limit = kLevel / 255.0 / gain;
  // Halved because the cross product below is twice a triangle's area.
  const double px2 = std::abs(pxPerUnitX * pxPerUnitY) / 2;
  // Whole triangles only, counted from the run's start as they are drawn.
  forEachRun(runs, n, [&](std::int64_t start, std::int64_t end, bool erase) {
    if (erase) return;
    std::int64_t open = -1;
    double area = 0;
    // A stretch too small, or found once the list is full, is dropped, but the state is reset
    // either way.
    auto close = [&](std::int64_t at) {
      if (open >= 0 && area >= kMinArea && n_ < kMax) s_[static_cast<std::size_t>(n_++)] = {open, at - open};
      open = -1;
      area = 0;
    };
    std::int64_t t = start;
    for (; t + 3 <= end; t += 3) {
      const VelmVertex* p = v + t;
      if (faint(p[0], limit) && faint(p[1], limit) && faint(p[2], limit)) {
        if (open < 0) open = t;
        const double a = (static_cast<double>(p[1].x) - p[0].x) * (static_cast<double>(p[2].y) - p[0].y) -
                         (static_cast<double>(p[2].x) - p[0].x) * (static_cast<double>(p[1].y) - p[0].y);
        // Overlapping triangles each count in full.
        if (std::isfinite(a)) area += std::abs(a) * px2;
      } else {
        close(t);
      }
    }
    close(t);
  });
}

}  // namespace velm
