// Splits one outline into triangles for the canvas's fill. A small convex outline (at most six points,
// star-shaped around their mean and turning one way at every corner) is fanned from its first point, in
// two triangles fewer than it has points; another outline that is star-shaped around the mean of its points
// is fanned from that mean, one triangle per edge; any other outline is ear-clipped, always taking the first
// ear in outline order. Self-intersecting outlines that run out of ears have their remainder fanned from its
// first point, so every outline yields triangles and nothing fails.
//
// Before clipping, repeated points and corners without area (collinear runs, spikes) are dropped; a point
// inside a corner's triangle or on its border blocks that corner unless it sits on one of its three
// corners. So a simple outline, collinear points included, is covered exactly once, in one triangle fewer
// than it has points left.
//
// The ear clipper remembers why a corner is not an ear (it turns the wrong way, or which point lies inside
// it) and re-examines a corner only when a neighbour or that point goes away. It therefore finds exactly
// the ear that a full rescan from the first corner would find, at a fraction of the cost. A fixed budget of
// point tests bounds the work on huge outlines; when it runs out, the remainder is fanned as above.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas/Vec2.h"

namespace velm {

// A triangle as three point indices; kCentre stands for the fan centre.
struct Tri {
  int a = 0;
  int b = 0;
  int c = 0;
  constexpr bool operator==(const Tri&) const = default;
};

class Triangulator {
 public:
  static constexpr int kCentre = -1;
  // Point-in-corner tests the ear clipper may spend on one outline.
  static constexpr std::int64_t kEarBudget = std::int64_t{1} << 24;
  // Most points of a convex outline that is fanned from its first point rather than its mean.
  static constexpr int kFirstFanMost = 6;

  // Triangulates the n points pts[s] ... pts[s + n - 1] (n >= 3), appending to tris (which it does not
  // empty) triangles of absolute indices into pts. Returns true when the outline was fanned around its
  // mean, which is then in centre; false when it was fanned from its first point or ear-clipped.
  bool run(const std::vector<Vec2>& pts, int s, int n, std::vector<Tri>& tris, Vec2& centre);
  // Whether the last outline was convex and fanned from its first point.
  bool wasConvex() const { return convex_; }

 private:
  enum class Corner : std::uint8_t { unknown, reflex, blocked, ear, dropped };

  void earClip(const Vec2* p, int s, int n, std::vector<Tri>& tris);
  void dropDegenerate(const Vec2* p);
  void evaluate(const Vec2* p, int v, bool positive);
  void invalidate(int v);
  void unlinkDependent(int v);

  // Per point of the outline (index relative to s): the ring of remaining points, the cached corner
  // state, the point that blocks the corner, and the intrusive list of corners that point blocks.
  std::vector<int> prev_, next_;
  std::vector<Corner> state_;
  std::vector<int> blocker_;
  std::vector<int> depHead_, depPrev_, depNext_;
  std::int64_t budget_ = 0;
  bool convex_ = false;
  int remaining_ = 0;
};

}  // namespace velm
