// Stroke tessellation: two triangles per segment, mitred joins, butt ends, hairlines one pixel wide.
#include <algorithm>
#include <cmath>

#include "canvas/Canvas.h"

namespace velm {

namespace {

// Unit normal of the segment from A to B (left of the direction of travel in a y-down frame).
Vec2 normal(Vec2 A, Vec2 B) {
  const double dx = B.x - A.x, dy = B.y - A.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  return {-dy / len, dx / len};
}

double dist2(Vec2 p, Vec2 q) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  return dx * dx + dy * dy;
}

}  // namespace

double Canvas::pen(double w) const {
  const double k = std::max(2.0, 0.15 * penR);  // a NaN penR gives 2
  if (w <= 0.6 || w >= 2 * k) return w;
  const double q = 0.6 * std::pow(w / 0.6, 0.35);
  if (w <= k) return q;
  return q + (w - k) / k * (w - q);
}

void Canvas::stroke() {
  recordOpen(false);
  updateClip();
  const float a = strokeStyle.a;
  if (!(a > 0.001f)) return;
  const double p = pen(lineWidth * lws);
  double W = std::sqrt(std::fabs(m_.det())) * p;
  const double f = pixelsPerUnit * W;
  Rgba col = strokeStyle;
  if (f < 1) {
    // Thinner than a pixel: one pixel wide and fainter instead.
    col.a = a * static_cast<float>(std::max(0.05, f));
    W = 1 / pixelsPerUnit;
  }
  const double half = W / 2;
  if (subs_.empty()) return;
  checkLayer();
  for (const Subpath& sp : subs_) strokeSubpath(sp, half, col);
}

void Canvas::strokeSubpath(const Subpath& sp, double half, Rgba col) {
  if (sp.e - sp.s < 2) return;
  sW_.clear();
  sL_.clear();
  for (int k = sp.s; k < sp.e; ++k) {
    if (!sW_.empty() && dist2(pW_[k], sW_.back()) < 1e-12) continue;
    sW_.push_back(pW_[k]);
    sL_.push_back(pL_[k]);
  }
  if (sp.closed && sW_.size() >= 3 && dist2(sW_.back(), sW_.front()) < 1e-12) {
    sW_.pop_back();
    sL_.pop_back();
  }
  simplify(sW_, sL_, simplifyTol());
  const int n = static_cast<int>(sW_.size());
  if (n < 2) return;
  const bool joined = sp.closed && n != 2;
  const std::vector<Vec2>& P = sW_;
  const int segs = joined ? n : n - 1;
  const bool bites = !biteCircles.empty();

  if (curClipOn_) {
    // Cut every segment at the clip edges and keep the pieces whose middle is inside; no joins here.
    // A line up to about a pixel wide spills at most half a pixel past the clip, which does not show;
    // wider ones are cut along the clip.
    const bool wide = half * pixelsPerUnit > kFlatTol + 0.5;
    const std::vector<Vec2>& C = cacheClip_;
    const std::size_t k = C.size();
    for (int i = 0; i < segs; ++i) {
      const int j = i + 1 == n ? 0 : i + 1;
      const Vec2 Ai = sL_[i], Aj = sL_[j];
      const Vec2 d = Aj - Ai;
      const double sminx = std::min(Ai.x, Aj.x), smaxx = std::max(Ai.x, Aj.x);
      const double sminy = std::min(Ai.y, Aj.y), smaxy = std::max(Ai.y, Aj.y);
      if (curMin_.x > smaxx || curMin_.y > smaxy || sminx > curMax_.x || sminy > curMax_.y) continue;
      ts_.clear();
      ts_.push_back(0);
      ts_.push_back(1);
      for (std::size_t q = 0; q < k; ++q) {
        const Vec2 Qa = C[q], Qb = C[q + 1 == k ? 0 : q + 1];
        if (sminx > std::max(Qa.x, Qb.x) || std::min(Qa.x, Qb.x) > smaxx) continue;
        if (sminy > std::max(Qa.y, Qb.y) || std::min(Qa.y, Qb.y) > smaxy) continue;
        const Vec2 e = Qb - Qa;
        const double den = cross(d, e);
        if (std::fabs(den) < 1e-12) continue;  // parallel
        const double t = cross(Qa - Ai, e) / den;
        const double u = cross(Qa - Ai, d) / den;
        if (t > 0 && t < 1 && u >= 0 && u <= 1) ts_.push_back(t);
      }
      std::sort(ts_.begin(), ts_.end());
      const Vec2 Pi = P[i], Pij = P[j] - P[i];
      for (std::size_t r = 0; r + 1 < ts_.size(); ++r) {
        const double t0 = ts_[r], t1 = ts_[r + 1];
        if (t1 - t0 < 1e-9) continue;
        const Vec2 g = Ai + d * ((t0 + t1) / 2);
        if (bites && bitten(g)) continue;
        if (!insideClip(g)) continue;
        const Vec2 B0 = Pi + Pij * t0, B1 = Pi + Pij * t1;
        if (std::sqrt(dist2(B0, B1)) < 1e-9) continue;
        const Vec2 o = normal(B0, B1) * half;
        if (wide) {
          emitClippedPiece(B0 + o, B0 - o, B1 + o, B1 - o, col);
          continue;
        }
        emitVertex(B0 + o, col);
        emitVertex(B0 - o, col);
        emitVertex(B1 + o, col);
        emitVertex(B1 + o, col);
        emitVertex(B0 - o, col);
        emitVertex(B1 - o, col);
      }
    }
    return;
  }

  // Offsets to the left edge: butt ends at the ends of an open line, mitres (at most twice the half
  // width long) everywhere else.
  sOff_.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (!joined && i == 0) {
      sOff_[i] = normal(P[0], P[1]) * half;
    } else if (!joined && i == n - 1) {
      sOff_[i] = normal(P[n - 2], P[n - 1]) * half;
    } else {
      const Vec2 nin = normal(P[i == 0 ? n - 1 : i - 1], P[i]);
      const Vec2 nout = normal(P[i], P[i + 1 == n ? 0 : i + 1]);
      const Vec2 s = nin + nout;
      const double sl = std::sqrt(dot(s, s));
      if (sl < 1e-6) {
        sOff_[i] = nout * half;  // the line turns straight back
      } else {
        const Vec2 u{s.x / sl, s.y / sl};
        sOff_[i] = u * (half / std::max(0.5, dot(nout, u)));  // a NaN dot counts as 0.5
      }
    }
  }
  for (int i = 0; i < segs; ++i) {
    const int j = i + 1 == n ? 0 : i + 1;
    if (bites) {
      const Vec2 g{(sL_[i].x + sL_[j].x) / 2, (sL_[i].y + sL_[j].y) / 2};
      if (bitten(g)) continue;
    }
    const Vec2 Li = P[i] + sOff_[i], Ri = P[i] - sOff_[i];
    const Vec2 Lj = P[j] + sOff_[j], Rj = P[j] - sOff_[j];
    emitVertex(Li, col);
    emitVertex(Ri, col);
    emitVertex(Lj, col);
    emitVertex(Lj, col);
    emitVertex(Ri, col);
    emitVertex(Rj, col);
  }
}

// One piece of a stroke under the clip polygon, the rectangle L0 R0 L1 R1 (world). When its corners lie
// inside the clip (and no corner of a concave clip pokes into it), it is drawn as two triangles; otherwise
// it is replaced by its intersection with the clip, cut as the fill cuts its triangles, and that piece is
// triangulated (it may be concave, or fall apart into parts joined along the rectangle's edges).
void Canvas::emitClippedPiece(Vec2 L0, Vec2 R0, Vec2 L1, Vec2 R1, Rgba col) {
  const Vec2 q[4] = {m_.applyInverse(L0), m_.applyInverse(R0), m_.applyInverse(R1), m_.applyInverse(L1)};
  const double D = cross(q[1] - q[0], q[2] - q[0]);
  // Corners are tested a hair inside the piece, so that one lying on the clip's border counts as in.
  const Vec2 mid = (q[0] + q[2]) * 0.5;
  auto in = [&](Vec2 p) { return insideClip(p + (mid - p) * 1e-9); };
  bool inside = in(q[0]) && in(q[1]) && in(q[2]) && in(q[3]);
  if (inside && !cacheConvex_) {
    for (const Vec2 c : cacheClip_) {
      bool pokes = true;
      for (int k = 0; k < 4 && pokes; ++k) pokes = cross(q[(k + 1) % 4] - q[k], c - q[k]) * D > 0;
      if (pokes) {
        inside = false;
        break;
      }
    }
  }
  if (inside) {
    emitVertex(L0, col);
    emitVertex(R0, col);
    emitVertex(L1, col);
    emitVertex(L1, col);
    emitVertex(R0, col);
    emitVertex(R1, col);
    return;
  }

  // Cut the clip polygon by the rectangle, its corners taken counter-clockwise.
  if (!(std::fabs(D) > 1e-12)) return;  // no area, or NaN
  ctOut_ = cacheClip_;
  for (int k = 0; k < 4; ++k) {
    const Vec2 E0 = D > 0 ? q[k] : q[(4 - k) % 4];
    const Vec2 E1 = D > 0 ? q[(k + 1) % 4] : q[(3 - k) % 4];
    if (!cutClipPiece(E0, E1)) return;
  }
  const std::size_t m = ctOut_.size();
  double area2 = 0;
  for (std::size_t k = 0; k < m; ++k) area2 += cross(ctOut_[k], ctOut_[k + 1 == m ? 0 : k + 1]);
  if (!(std::fabs(area2) > 1e-9 * std::fabs(D))) return;  // only a sliver along the clip's border
  if (cacheConvex_) {
    // Both convex: so is the piece, a fan from its first corner.
    const Vec2 w0 = m_.apply(ctOut_[0]);
    for (std::size_t k = 1; k + 1 < m; ++k) {
      emitVertex(w0, col);
      emitVertex(m_.apply(ctOut_[k]), col);
      emitVertex(m_.apply(ctOut_[k + 1]), col);
    }
    return;
  }
  tris_.clear();
  Vec2 cL{};
  const bool fanned = tri_.run(ctOut_, 0, static_cast<int>(m), tris_, cL);
  for (const Tri& t : tris_) {
    // Where the piece falls apart, the cut joins its parts along the rectangle's edges, and a triangle
    // may span the gap between them: it lies outside the clip, so its middle does.
    const Vec2 A = t.a == Triangulator::kCentre && fanned ? cL : ctOut_[t.a];
    const Vec2 B = ctOut_[t.b], C = ctOut_[t.c];
    if (!insideClip((A + B + C) * (1.0 / 3))) continue;
    emitVertex(m_.apply(A), col);
    emitVertex(m_.apply(B), col);
    emitVertex(m_.apply(C), col);
  }
}

}  // namespace velm
