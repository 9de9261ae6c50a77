// Fill tessellation: each subpath is one polygon, fanned or ear-clipped, cut along the clip polygon and
// thinned by the bite circles.
#include <algorithm>
#include <cmath>

#include "canvas/Canvas.h"

namespace velm {

bool Canvas::bitten(Vec2 g) const {
  for (const BiteCircle& b : biteCircles) {
    const double dx = g.x - b.x, dy = g.y - b.y;
    if (b.r * b.r > dx * dx + dy * dy) return true;
  }
  return false;
}

void Canvas::fill() {
  recordOpen(false);
  updateClip();
  if (!(fillStyle.a > 0.001f)) return;
  if (subs_.empty()) return;
  checkLayer();
  for (const Subpath& sp : subs_) fillSubpath(sp.s, sp.e);
}

// Drops the points of a polyline of more than six points (kept in step in world and local coordinates)
// that lie within tol world units of the chord that would replace them; the first and the last point
// always stay. A run of dropped
// points is bounded, so the work stays linear.
void Canvas::simplify(std::vector<Vec2>& W, std::vector<Vec2>& L, double tol) {
  const std::size_t n = W.size();
  // Short ones are left alone: little to gain, and a dot below the tolerance would vanish.
  if (n <= 6 || !(tol > 0)) return;
  constexpr std::size_t kRun = 32;
  const double tol2 = tol * tol;
  auto far = [&](Vec2 p, Vec2 a, Vec2 b) {  // p farther than tol from the segment a b (NaN: far)
    const Vec2 d = b - a, q = p - a;
    const double dd = dot(d, d);
    double t = dd > 0 ? dot(q, d) / dd : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const Vec2 r = q - d * t;
    return !(dot(r, r) <= tol2);
  };
  auto same = [](Vec2 p, Vec2 q) { return p.x == q.x && p.y == q.y; };
  std::size_t kept = 1, anchor = 0;  // W[anchor] is the last kept point, at position kept - 1
  for (std::size_t i = 1; i + 1 < n; ++i) {
    bool drop = i - anchor < kRun;
    for (std::size_t k = anchor + 1; k <= i && drop; ++k) drop = !far(W[k], W[anchor], W[i + 1]);
    if (drop) continue;
    anchor = i;
    if (same(W[i], W[kept - 1])) continue;  // back at the last kept point: no segment of no length
    W[kept] = W[i];
    L[kept] = L[i];
    ++kept;
  }
  if (!same(W[n - 1], W[kept - 1])) {
    W[kept] = W[n - 1];
    L[kept] = L[n - 1];
    ++kept;
  }
  W.resize(kept);
  L.resize(kept);
}

double Canvas::simplifyTol() const {
  return kFlatTol / (pixelsPerUnit * tessScale * blurFactor());
}

void Canvas::fillSubpath(int s, int e) {
  const int count = e - s;
  if (count < 3) return;
  int end = e;
  if (count > 3 && std::fabs(pL_[s].x - pL_[e - 1].x) < 1e-9 && std::fabs(pL_[s].y - pL_[e - 1].y) < 1e-9) {
    end = e - 1;  // the outline comes back to its start: drop the repeat
  }
  if (end - s < 3) return;

  // The outline without the points that lie on its chords within the flattening tolerance.
  fW_.assign(pW_.begin() + s, pW_.begin() + end);
  fL_.assign(pL_.begin() + s, pL_.begin() + end);
  simplify(fW_, fL_, simplifyTol());
  const int n = static_cast<int>(fL_.size());
  if (n < 3) return;

  tris_.clear();
  Vec2 cL{};
  const bool fanned = tri_.run(fL_, 0, n, tris_, cL);
  Vec2 cW{};
  if (fanned) {
    double sx = 0, sy = 0;
    for (int k = 0; k < n; ++k) {
      sx += fW_[k].x;
      sy += fW_[k].y;
    }
    cW = {sx / n, sy / n};
  }
  const Rgba col = fillStyle;
  const bool bites = !biteCircles.empty();
  auto local = [&](int i) { return i == Triangulator::kCentre ? cL : fL_[i]; };
  auto world = [&](int i) { return i == Triangulator::kCentre ? cW : fW_[i]; };

  if (!curClipOn_) {
    for (const Tri& t : tris_) {
      if (bites) {
        const Vec2 La = local(t.a), Lb = local(t.b), Lc = local(t.c);
        if (bitten({(La.x + Lb.x + Lc.x) / 3, (La.y + Lb.y + Lc.y) / 3})) continue;
      }
      emitVertex(world(t.a), col);
      emitVertex(world(t.b), col);
      emitVertex(world(t.c), col);
    }
    return;
  }

  inFlags_.resize(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) inFlags_[k] = insideClip(fL_[k]) ? 1 : 0;
  const bool centreIn = fanned && insideClip(cL);
  auto in = [&](int i) { return i == Triangulator::kCentre ? centreIn : inFlags_[i] != 0; };

  for (const Tri& t : tris_) {
    if (in(t.a) && in(t.b) && in(t.c)) {
      const Vec2 La = local(t.a), Lb = local(t.b), Lc = local(t.c);
      if (bites && bitten({(La.x + Lb.x + Lc.x) / 3, (La.y + Lb.y + Lc.y) / 3})) continue;
      emitVertex(world(t.a), col);
      emitVertex(world(t.b), col);
      emitVertex(world(t.c), col);
    } else {
      emitCutTriangle(t, cL, cW);
    }
  }
}

// A triangle that crosses the clip edge (or lies outside it) is replaced by the part of the clip polygon
// inside it, fanned around that piece's centre.
void Canvas::emitCutTriangle(const Tri& t, Vec2 cL, Vec2 cW) {
  auto local = [&](int i) { return i == Triangulator::kCentre ? cL : fL_[i]; };
  auto world = [&](int i) { return i == Triangulator::kCentre ? cW : fW_[i]; };
  const Vec2 La = local(t.a), Lb = local(t.b), Lc = local(t.c);
  const double D = cross(Lb - La, Lc - La);
  if (!(std::fabs(D) > 1e-12)) return;  // no area, or NaN
  const double tminx = std::min({La.x, Lb.x, Lc.x}), tmaxx = std::max({La.x, Lb.x, Lc.x});
  const double tminy = std::min({La.y, Lb.y, Lc.y}), tmaxy = std::max({La.y, Lb.y, Lc.y});
  if (curMin_.x > tmaxx || curMin_.y > tmaxy || tminx > curMax_.x || tminy > curMax_.y) return;

  ctOut_ = cacheClip_;
  const Vec2 T[3] = {La, D > 0 ? Lb : Lc, D > 0 ? Lc : Lb};
  for (int k = 0; k < 3; ++k) {
    const Vec2 E0 = T[k], E1 = T[(k + 1) % 3];
    if (!cutClipPiece(E0, E1)) return;
  }

  const std::size_t m = ctOut_.size();
  double gx = 0, gy = 0;
  for (const Vec2 q : ctOut_) {
    gx += q.x;
    gy += q.y;
  }
  const Vec2 g{gx / static_cast<double>(m), gy / static_cast<double>(m)};
  if (bitten(g)) return;

  // Into world coordinates through the barycentric coordinates in the uncut triangle.
  const Vec2 Wa = world(t.a), Wab = world(t.b) - Wa, Wac = world(t.c) - Wa;
  const Vec2 Lab = Lb - La, Lac = Lc - La;
  auto toWorld = [&](Vec2 q) {
    const double u = cross(q - La, Lac) / D;
    const double v = cross(Lab, q - La) / D;
    return Wa + Wab * u + Wac * v;
  };
  const Vec2 gw = toWorld(g);
  ctWork_.clear();
  for (const Vec2 q : ctOut_) ctWork_.push_back(toWorld(q));
  const Rgba col = fillStyle;
  for (std::size_t k = 0; k < m; ++k) {
    emitVertex(gw, col);
    emitVertex(ctWork_[k], col);
    emitVertex(ctWork_[k + 1 == m ? 0 : k + 1], col);
  }
}

// Keeps the part of the clip piece in ctOut_ on the left of the directed edge E0 -> E1 (one step of
// cutting the clip by a convex shape, for fills and for wide strokes); false once less than a triangle is
// left.
bool Canvas::cutClipPiece(Vec2 E0, Vec2 E1) {
  const Vec2 ed = E1 - E0;
  ctWork_.clear();
  const std::size_t m = ctOut_.size();
  for (std::size_t v = 0; v < m; ++v) {
    const Vec2 cur = ctOut_[v], prev = ctOut_[v == 0 ? m - 1 : v - 1];
    const double dc = cross(ed, cur - E0);
    const double dp = cross(ed, prev - E0);
    const bool cin = dc >= 0, pin = dp >= 0;
    if (cin != pin) ctWork_.push_back(prev + (cur - prev) * (dp / (dp - dc)));
    if (cin) ctWork_.push_back(cur);
  }
  ctOut_.swap(ctWork_);
  return ctOut_.size() >= 3;
}

}  // namespace velm
