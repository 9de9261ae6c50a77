// The clip polygon: sampling the path, intersecting with the previous clip, and its local copy.
#include <algorithm>
#include <cmath>
#include <limits>

#include "canvas/Canvas.h"

namespace velm {

namespace {

// Turns the current path into a world-space clip polygon and answers whether a local point lies
// inside it. clip() stores the polygon and raises clipVer_; updateClip() then maps it through the
// inverse of the current transform into a cached local copy, with its box and edge bands.
// insideClip() reads that cache, so updateClip() has to run after a change of clip or transform
// and before the first query.
constexpr double kInfD = std::numeric_limits<double>::infinity();
constexpr std::size_t kClipSamples = 64;

double dist(Vec2 p, Vec2 q) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void Canvas::clip() {
  const std::size_t n = pW_.size();
  if (n == 0) return;
  // Rounded up so that at most kClipSamples points remain: 64 points give stride 1, 65 give stride
  // 2 and 33 samples.
  const std::size_t stride = std::max<std::size_t>(1, (n + kClipSamples - 1) / kClipSamples);
  clipA_.clear();
  Vec2 mn{kInfD, kInfD}, mx{-kInfD, -kInfD};
  for (std::size_t i = 0; i < n; i += stride) {
    const Vec2 p = pW_[i];
    clipA_.push_back(p);
    if (p.x < mn.x) mn.x = p.x;
    if (p.y < mn.y) mn.y = p.y;
    if (p.x > mx.x) mx.x = p.x;
    if (p.y > mx.y) mx.y = p.y;
  }
  const double extent = std::max(mx.x - mn.x, mx.y - mn.y);
  const double eps = extent >= 1e-9 ? 1e-6 * extent : 1e-15;

  // Near-repeats and a closing repeat would only make slivers.
  clipB_.clear();
  for (const Vec2 p : clipA_) {
    if (clipB_.empty() || dist(p, clipB_.back()) > eps) clipB_.push_back(p);
  }
  while (clipB_.size() >= 2 && dist(clipB_.back(), clipB_.front()) <= eps) clipB_.pop_back();
  // Too few distinct points leave the previous clip and its version as they were.
  if (clipB_.size() < 3) return;

  if (!hasClip_) {
    clipPoly_.swap(clipB_);
    hasClip_ = true;
  } else if (convex(clipPoly_)) {
    // The clipper has to be convex, so whichever polygon qualifies takes that role. clipA_ is free
    // as scratch here, its samples having moved to clipB_.
    clipPolyInto(clipB_, clipPoly_, clipC_, clipA_);
    clipPoly_.swap(clipC_);
  } else if (convex(clipB_)) {
    clipPolyInto(clipPoly_, clipB_, clipC_, clipA_);
    clipPoly_.swap(clipC_);
  } else {
    clipPoly_.swap(clipB_);  // two concave regions: the new one replaces the old
  }
  // Makes the cache test in updateClip() fail, which forces a new local copy.
  ++clipVer_;
}

// Accepts either winding, as long as the turns that count all go the same way; a polygon with only
// degenerate turns passes too.
bool Canvas::convex(const std::vector<Vec2>& p) {
  const std::size_t k = p.size();
  if (k < 3) return false;
  int sign = 0;
  for (std::size_t i = 0; i < k; ++i) {
    const Vec2 P = p[i], Q = p[(i + 1) % k], R = p[(i + 2) % k];
    const Vec2 e1 = Q - P, e2 = R - Q;
    const double L = std::sqrt(dot(e1, e1)) * std::sqrt(dot(e2, e2));
    const double c = cross(e1, e2);
    if (L < 1e-9 || std::fabs(c) <= 1e-6 * L) continue;  // degenerate turn
    const int s = c > 0 ? 1 : -1;
    if (sign == 0) {
      sign = s;
    } else if (s != sign) {
      return false;
    }
  }
  return true;
}

// Cuts the subject by one clipper edge after another, each pass reading out and filling work.
// Neither buffer may be the clipper, which is read throughout.
void Canvas::clipPolyInto(const std::vector<Vec2>& subject, const std::vector<Vec2>& clipper,
                          std::vector<Vec2>& out, std::vector<Vec2>& work) {
  const std::size_t k = clipper.size();
  double area2 = 0;
  for (std::size_t i = 0; i < k; ++i) area2 += cross(clipper[i], clipper[(i + 1) % k]);
  // Flips the side test for a clipper of negative area, so that inside is dc >= 0 for both
  // windings.
  const double o = area2 >= 0 ? 1.0 : -1.0;

  out = subject;
  for (std::size_t j = 0; j < k && !out.empty(); ++j) {
    const Vec2 A = clipper[j], B = clipper[(j + 1) % k];
    const Vec2 AB = B - A;
    work.clear();
    const std::size_t m = out.size();
    for (std::size_t v = 0; v < m; ++v) {
      const Vec2 cur = out[v], prev = out[v == 0 ? m - 1 : v - 1];
      const double dc = o * cross(AB, cur - A);
      const double dp = o * cross(AB, prev - A);
      const bool cin = dc >= 0, pin = dp >= 0;
      // The crossing goes in before cur to keep the outline in order. With dp = 3 and dc = -1 it
      // lies 3/4 of the way from prev to cur; the signs differ, so the divisor is not zero.
      if (cin != pin) work.push_back(prev + (cur - prev) * (dp / (dp - dc)));
      if (cin) work.push_back(cur);
    }
    out.swap(work);
  }
  if (out.size() <= 2) out.assign(3, clipper[0]);  // nothing left: a point that has no inside
}

void Canvas::updateClip() {
  if (!hasClip_) {
    curClipOn_ = false;
    return;
  }
  if (!(cacheVer_ == clipVer_ && cacheM_ == m_)) {
    const double det = m_.det();
    cacheMin_ = {kInfD, kInfD};
    cacheMax_ = {-kInfD, -kInfD};
    cacheClip_.clear();
    cacheOn_ = std::fabs(det) > 1e-12;  // a singular transform draws unclipped
    if (cacheOn_) {
      for (const Vec2 P : clipPoly_) {
        const double u = P.x - m_.e, v = P.y - m_.f;
        // Inverse of the transform: with scale 2 and shift 10, world x 14 gives u = 4 and local x
        // 2 * 4 / 4 = 2.
        const Vec2 q{(m_.d * u - m_.c * v) / det, (m_.a * v - m_.b * u) / det};
        cacheClip_.push_back(q);
        if (q.x < cacheMin_.x) cacheMin_.x = q.x;
        if (q.y < cacheMin_.y) cacheMin_.y = q.y;
        if (q.x > cacheMax_.x) cacheMax_.x = q.x;
        if (q.y > cacheMax_.y) cacheMax_.y = q.y;
      }
    }
    cacheConvex_ = convex(cacheClip_);
    // Needs the finished box, since bandOf() measures from cacheMin_.
    buildBands();
    cacheVer_ = clipVer_;
    cacheM_ = m_;
  }
  curClipOn_ = cacheOn_;
  curMin_ = cacheMin_;
  curMax_ = cacheMax_;
}

// The edges of the local clip sorted into horizontal bands of its box, so that the inside test looks only
// at the edges that can cross the ray of its point.
int Canvas::bandOf(double y) const {
  const double b = (y - cacheMin_.y) * bandScale_;
  // Written negated so that NaN lands in band 0 as well and never reaches the cast.
  if (!(b > 0)) return 0;
  if (b >= kBands - 1) return kBands - 1;
  return static_cast<int>(b);
}

void Canvas::buildBands() {
  bandStart_.assign(kBands + 1, 0);
  bandEdges_.clear();
  const std::size_t k = cacheClip_.size();
  const double h = cacheMax_.y - cacheMin_.y;
  bandScale_ = h > 0 ? kBands / h : 0;
  if (k == 0) return;
  // Count, then place: edge i runs from vertex i - 1 (the last vertex for i = 0) to vertex i.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0, j = k - 1; i < k; j = i++) {
      const double y0 = std::min(cacheClip_[i].y, cacheClip_[j].y);
      const double y1 = std::max(cacheClip_[i].y, cacheClip_[j].y);
      for (int b = bandOf(y0), e = bandOf(y1); b <= e; ++b) {
        if (pass == 0) {
          // Counted one slot up, so the running sum turns counts 2, 0, 3 into starts 0, 2, 2, 5.
          ++bandStart_[b + 1];
        } else {
          bandEdges_[bandFill_[b]++] = static_cast<int>(i);
        }
      }
    }
    if (pass == 0) {
      for (int b = 0; b < kBands; ++b) bandStart_[b + 1] += bandStart_[b];
      bandEdges_.resize(static_cast<std::size_t>(bandStart_[kBands]));
      // Write cursors for the second pass, kept apart so that bandStart_ survives for the queries.
      bandFill_.assign(bandStart_.begin(), bandStart_.end() - 1);
    }
  }
}

// Even-odd test: each edge crossed to the right of the point flips the answer.
bool Canvas::insideClip(Vec2 p) const {
  if (p.x < curMin_.x || p.y < curMin_.y || p.x > curMax_.x || p.y > curMax_.y) return false;
  const std::vector<Vec2>& poly = cacheClip_;
  const std::size_t k = poly.size();
  const int b = bandOf(p.y);
  bool in = false;
  for (int q = bandStart_[b]; q < bandStart_[b + 1]; ++q) {
    const std::size_t i = static_cast<std::size_t>(bandEdges_[q]);
    const Vec2 Pi = poly[i], Pj = poly[i == 0 ? k - 1 : i - 1];
    // The half-open comparison counts a vertex level with the point for one of two edges passing
    // through it, and skips horizontal edges, which would divide by zero below.
    if ((Pi.y > p.y) != (Pj.y > p.y)) {
      const double x = Pi.x + (p.y - Pi.y) * (Pj.x - Pi.x) / (Pj.y - Pi.y);
      if (p.x < x) in = !in;
    }
  }
  return in;
}

}  // namespace velm
