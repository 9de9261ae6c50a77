#include "canvas/Triangulator.h"

#include <algorithm>

namespace velm {
namespace {

bool same(Vec2 a, Vec2 b) {
  return a.x == b.x && a.y == b.y;
}

}  // namespace

bool Triangulator::run(const std::vector<Vec2>& pts, int s, int n, std::vector<Tri>& tris, Vec2& centre) {
  const Vec2* p = pts.data();
  double sx = 0, sy = 0;
  for (int k = 0; k < n; ++k) {
    sx += p[s + k].x;
    sy += p[s + k].y;
  }
  const Vec2 c{sx / n, sy / n};
  convex_ = false;

  // Star test: every edge must turn the same way around the mean (edges through it count for neither).
  int pos = 0, neg = 0;
  for (int k = 0; k < n && (pos == 0 || neg == 0); ++k) {
    const Vec2 P = p[s + k];
    const Vec2 Q = p[s + (k + 1 == n ? 0 : k + 1)];
    const double cr = (P.x - c.x) * (Q.y - c.y) - (Q.x - c.x) * (P.y - c.y);
    if (cr > 1e-9) {
      ++pos;
    } else if (cr < -1e-9) {
      ++neg;
    }
  }
  if (pos == 0 || neg == 0) {
    // A small outline star-shaped around the mean and turning one way at every corner is convex: a fan
    // from its first point covers it in two triangles fewer (a dot of three corners in one instead of
    // three). Larger ones keep the fan around their mean.
    int left = n <= kFirstFanMost ? 0 : 1, right = left;
    for (int k = 0; k < n && (left == 0 || right == 0); ++k) {
      const Vec2 A = p[s + (k == 0 ? n - 1 : k - 1)], B = p[s + k], C = p[s + (k + 1 == n ? 0 : k + 1)];
      const double cr = (B.x - A.x) * (C.y - B.y) - (B.y - A.y) * (C.x - B.x);
      if (cr > 0) {
        ++left;
      } else if (cr < 0) {
        ++right;
      } else if (cr != 0) {
        ++left;  // NaN: not convex
        ++right;
      }
    }
    if (left == 0 || right == 0) {
      for (int k = 1; k + 1 < n; ++k) tris.push_back({s, s + k, s + k + 1});
      convex_ = true;
      return false;
    }
    centre = c;
    for (int k = 0; k < n; ++k) tris.push_back({kCentre, s + k, s + (k + 1 == n ? 0 : k + 1)});
    return true;
  }
  earClip(p, s, n, tris);
  return false;
}

void Triangulator::earClip(const Vec2* p, int s, int n, std::vector<Tri>& tris) {
  double area2 = 0;
  for (int k = 0; k < n; ++k) {
    const Vec2 P = p[s + k];
    const Vec2 Q = p[s + (k + 1 == n ? 0 : k + 1)];
    area2 += P.x * Q.y - Q.x * P.y;
  }
  const bool positive = area2 > 0;  // zero and NaN count as not positive

  prev_.resize(n);
  next_.resize(n);
  state_.assign(n, Corner::unknown);
  blocker_.assign(n, -1);
  depHead_.assign(n, -1);
  depPrev_.assign(n, -1);
  depNext_.assign(n, -1);
  for (int k = 0; k < n; ++k) {
    prev_[k] = k == 0 ? n - 1 : k - 1;
    next_[k] = k + 1 == n ? 0 : k + 1;
  }
  remaining_ = n;
  budget_ = kEarBudget;
  dropDegenerate(p + s);
  if (remaining_ < 3) return;  // nothing but zero-area corners: nothing to cover
  int first = 0;               // the remaining point of lowest index: position 0 of the outline that is left
  while (state_[first] == Corner::dropped) ++first;
  int cursor = first;  // every remaining corner before it is known not to be an ear

  while (remaining_ > 3) {
    int ear = -1;
    for (int v = cursor;;) {
      --budget_;
      if (state_[v] == Corner::unknown) evaluate(p + s, v, positive);
      if (budget_ < 0) break;
      if (state_[v] == Corner::ear) {
        ear = v;
        break;
      }
      v = next_[v];
      if (v == first) break;
    }
    if (ear < 0) break;

    const int pv = prev_[ear];
    const int nv = next_[ear];
    tris.push_back({s + pv, s + ear, s + nv});
    next_[pv] = nv;
    prev_[nv] = pv;
    --remaining_;
    if (ear == first) first = nv;

    // The corners this point blocked, and the two that lost it as a neighbour, must be looked at again;
    // the scan resumes at the earliest of them, since every corner before it is still no ear.
    cursor = std::min(pv, nv);
    for (int w = depHead_[ear]; w != -1;) {
      const int nx = depNext_[w];
      state_[w] = Corner::unknown;
      blocker_[w] = -1;
      depPrev_[w] = depNext_[w] = -1;
      cursor = std::min(cursor, w);
      w = nx;
    }
    depHead_[ear] = -1;
    invalidate(pv);
    invalidate(nv);
  }

  // Three points left, no ear found, or the budget spent: fan what is left from its first point.
  int r0 = first;
  for (int a = next_[r0], b = next_[a]; b != r0; a = b, b = next_[b]) tris.push_back({s + r0, s + a, s + b});
}

// Repeated points and corners without area (collinear runs, spikes) go first: cutting such a corner adds
// nothing, and leaving them in puts points on the diagonals of the ears next to them. Each removal takes
// away a triangle of zero area, so what is left covers the same area; a removal can make its neighbour
// degenerate in turn, so the walk steps back after each one.
void Triangulator::dropDegenerate(const Vec2* p) {
  int v = 0, end = 0;
  bool again = false;
  do {
    again = false;
    const int a = prev_[v], b = next_[v];
    const double cr = cross(p[v] - p[a], p[b] - p[a]);
    if (!(cr > 1e-12 || cr < -1e-12)) {
      next_[a] = b;
      prev_[b] = a;
      state_[v] = Corner::dropped;
      if (--remaining_ < 3) return;
      v = end = a;
      again = true;
    } else {
      v = b;
    }
  } while (again || v != end);
}

void Triangulator::evaluate(const Vec2* p, int v, bool positive) {
  --budget_;
  const int a = prev_[v];
  const int b = next_[v];
  const Vec2 Pp = p[a], Pc = p[v], Pn = p[b];
  const Vec2 e1 = Pc - Pp, e2 = Pn - Pc, e3 = Pp - Pn;
  const double cr = cross(e1, Pn - Pp);
  if (!(positive ? cr > 1e-12 : cr < -1e-12)) {
    state_[v] = Corner::reflex;
    return;
  }
  // A point inside the corner's triangle or on its border blocks it, unless it sits on one of the three
  // corners: cutting an ear whose diagonal runs through a point would leave an outline touching itself.
  for (int w = next_[b]; w != a; w = next_[w]) {
    --budget_;
    const Vec2 X = p[w];
    const double d1 = cross(e1, X - Pp);
    const double d2 = cross(e2, X - Pc);
    const double d3 = cross(e3, X - Pn);
    const bool inside = positive ? (d1 >= 0 && d2 >= 0 && d3 >= 0) : (d1 <= 0 && d2 <= 0 && d3 <= 0);
    if (inside && !same(X, Pp) && !same(X, Pc) && !same(X, Pn)) {
      state_[v] = Corner::blocked;
      blocker_[v] = w;
      depPrev_[v] = -1;
      depNext_[v] = depHead_[w];
      if (depHead_[w] != -1) depPrev_[depHead_[w]] = v;
      depHead_[w] = v;
      return;
    }
  }
  state_[v] = Corner::ear;
}

void Triangulator::invalidate(int v) {
  unlinkDependent(v);
  state_[v] = Corner::unknown;
}

void Triangulator::unlinkDependent(int v) {
  if (state_[v] != Corner::blocked) return;
  const int w = blocker_[v];
  if (depPrev_[v] != -1) {
    depNext_[depPrev_[v]] = depNext_[v];
  } else {
    depHead_[w] = depNext_[v];
  }
  if (depNext_[v] != -1) depPrev_[depNext_[v]] = depPrev_[v];
  depPrev_[v] = depNext_[v] = -1;
  blocker_[v] = -1;
}

}  // namespace velm
