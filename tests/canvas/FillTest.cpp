#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "canvas/Canvas.h"
#include "canvas/Triangulator.h"
#include "tests/canvas/CanvasTestUtil.h"

namespace velm {
namespace {

using test::area2;
using test::polygonArea;
using test::pos;
using test::trianglesArea;

// The ear clipper as a plain rescan from the first corner after every ear, for comparison. Corners
// without area are dropped first in the same walk (step back after each removal), and points on a
// corner's border block it. `plain`: the rule before either, strictly inside points only, nothing dropped.
std::vector<Tri> rescanEarClip(const std::vector<Vec2>& p, int s, int n, bool plain = false) {
  double A = 0;
  for (int k = 0; k < n; ++k) A += cross(p[s + k], p[s + (k + 1) % n]);
  const bool positive = A > 0;
  std::vector<int> ear(n);
  std::iota(ear.begin(), ear.end(), s);
  std::vector<Tri> out;
  std::size_t i = 0, end = 0;
  bool again = false;
  do {
    if (plain) break;
    again = false;
    const std::size_t m = ear.size();
    const Vec2 Pp = p[ear[(i + m - 1) % m]], Pc = p[ear[i]], Pn = p[ear[(i + 1) % m]];
    const double cr = cross(Pc - Pp, Pn - Pp);
    if (!(cr > 1e-12 || cr < -1e-12)) {
      ear.erase(ear.begin() + static_cast<std::ptrdiff_t>(i));
      if (ear.size() < 3) return out;
      i = end = i == 0 ? ear.size() - 1 : i - 1;
      again = true;
    } else {
      i = (i + 1) % m;
    }
  } while (again || i != end);
  auto same = [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; };
  while (ear.size() > 3) {
    const int m = static_cast<int>(ear.size());
    bool found = false;
    for (int i = 0; i < m && !found; ++i) {
      const int a = ear[(i + m - 1) % m], b = ear[i], c = ear[(i + 1) % m];
      const Vec2 Pp = p[a], Pc = p[b], Pn = p[c];
      const double cr = cross(Pc - Pp, Pn - Pp);
      if (!(positive ? cr > 1e-12 : cr < -1e-12)) continue;
      bool blocked = false;
      for (int idx : ear) {
        if (idx == a || idx == b || idx == c) continue;
        const Vec2 X = p[idx];
        const double d1 = cross(Pc - Pp, X - Pp), d2 = cross(Pn - Pc, X - Pc), d3 = cross(Pp - Pn, X - Pn);
        const bool in =
            plain ? (positive ? (d1 > 0 && d2 > 0 && d3 > 0) : (d1 < 0 && d2 < 0 && d3 < 0))
                  : (positive ? (d1 >= 0 && d2 >= 0 && d3 >= 0) : (d1 <= 0 && d2 <= 0 && d3 <= 0)) &&
                        !same(X, Pp) && !same(X, Pc) && !same(X, Pn);
        if (in) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      out.push_back({a, b, c});
      ear.erase(ear.begin() + i);
      found = true;
    }
    if (!found) break;
  }
  for (std::size_t k = 1; k + 1 < ear.size(); ++k) out.push_back({ear[0], ear[k], ear[k + 1]});
  return out;
}

double trisArea(const std::vector<Vec2>& p, const std::vector<Tri>& tris, Vec2 c) {
  auto at = [&](int i) { return i == Triangulator::kCentre ? c : p[i]; };
  double a = 0;
  for (const Tri& t : tris) a += std::fabs(area2(at(t.a), at(t.b), at(t.c)));
  return a / 2;
}

std::vector<Vec2> uShape() {
  return {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1}, {2, 1}, {2, 4}, {0, 4}};
}

std::vector<Vec2> crescent(int n, bool reversed) {
  std::vector<Vec2> p;
  const int half = n / 2;
  for (int i = 0; i < half; ++i) {  // outer arc, then the inner arc back
    const double a = -2.2 + 4.4 * i / (half - 1);
    p.push_back({20 * std::cos(a), 20 * std::sin(a)});
  }
  for (int i = 0; i < n - half; ++i) {
    const double a = 1.9 - 3.8 * i / (n - half - 1);
    p.push_back({6 + 12 * std::cos(a), 14 * std::sin(a)});
  }
  if (reversed) std::reverse(p.begin(), p.end());
  return p;
}

struct ShapeCase {
  const char* name;
  std::vector<Vec2> pts;
  bool fanned;
  std::size_t tris;
  double area;  // absolute area of the triangles
};

TEST(CanvasFill, StarTestFansOrEarClips) {
  const ShapeCase cases[] = {
      {"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false, 2, 16},  // convex: fanned from its first point
      {"square clockwise", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, false, 2, 16},
      {"triangle", {{0, 0}, {4, 0}, {0, 3}}, false, 1, 6},
      {"star", {{0, 0}, {2, 1}, {4, 0}, {3, 2}, {4, 4}, {2, 3}, {0, 4}, {1, 2}}, true, 8, 8},
      {"U", uShape(), false, 6, 18},
      {"U clockwise", {{0, 4}, {2, 4}, {2, 1}, {4, 1}, {4, 4}, {6, 4}, {6, 0}, {0, 0}}, false, 6, 18},
      {"crescent", crescent(24, false), false, 22, std::fabs(polygonArea(crescent(24, false)))},
      {"crescent clockwise", crescent(24, true), false, 22, std::fabs(polygonArea(crescent(24, true)))},
      {"collinear", {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}, {5, 10}, {6, 12}}, true, 7, 0},
      {"hexagon", {{2, 0}, {4, 0}, {5, 2}, {4, 4}, {2, 4}, {1, 2}}, false, 4, 12},
      {"heptagon", {{2, 0}, {4, 0}, {5, 2}, {4, 4}, {3, 5}, {2, 4}, {1, 2}}, true, 7, 13},  // seven: the mean
      {"collinear six", {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}, {5, 10}}, false, 4, 0},
      {"there and back", {{0, 0}, {9, 0}, {0, 0}}, false, 1, 0},
  };
  Triangulator tr;
  for (const ShapeCase& k : cases) {
    std::vector<Tri> tris;
    Vec2 c;
    const bool fanned = tr.run(k.pts, 0, static_cast<int>(k.pts.size()), tris, c);
    EXPECT_EQ(fanned, k.fanned) << k.name;
    EXPECT_EQ(tris.size(), k.tris) << k.name;
    EXPECT_NEAR(trisArea(k.pts, tris, c), k.area, 1e-9) << k.name;
  }
}

TEST(CanvasFill, EarClippingTakesTheFirstEarInOutlineOrder) {
  Triangulator tr;
  std::vector<Tri> tris;
  Vec2 c;
  ASSERT_FALSE(tr.run(uShape(), 0, 8, tris, c));
  EXPECT_EQ(tris, (std::vector<Tri>{{1, 2, 3}, {1, 3, 4}, {0, 1, 4}, {0, 4, 5}, {7, 0, 5}, {5, 6, 7}}));
}

// The cached ear search must find the very ears that rescanning from the first corner finds, on simple
// outlines and on tangled ones (random clouds, grids full of collinear and repeated points).
TEST(CanvasFill, EarClipperMatchesAFullRescan) {
  test::SeededRandom seed(41);
  Triangulator tr;
  int compared = 0;
  for (int iter = 0; iter < 600; ++iter) {
    const int n = 4 + static_cast<int>(R() * 36);
    std::vector<Vec2> p;
    switch (iter % 4) {
      case 0:
        p = test::randomStarPolygon(n, 0, 0, 2, 40);
        break;
      case 1:
        for (int i = 0; i < n; ++i) p.push_back({rnd(0, 100), rnd(0, 100)});
        break;
      case 2:
        for (int i = 0; i < n; ++i) p.push_back({std::floor(rnd(0, 5)), std::floor(rnd(0, 5))});
        break;
      default:
        p = test::randomMonotonePolygon(n, 50, 20);
        break;
    }
    std::vector<Tri> tris;
    Vec2 c;
    if (tr.run(p, 0, n, tris, c) || tr.wasConvex()) continue;
    ++compared;
    ASSERT_EQ(tris, rescanEarClip(p, 0, n)) << "iteration " << iter;
    // Random real coordinates put no point on a corner's border: the result is what the plain rule gave.
    if (iter % 4 != 2) {
      ASSERT_EQ(tris, rescanEarClip(p, 0, n, true)) << "iteration " << iter;
    }
  }
  EXPECT_GT(compared, 300);
}

// The measure tessellator libraries use: the triangles of a simple polygon cover exactly its area.
TEST(CanvasFill, RandomSimplePolygonsAreCoveredExactly) {
  test::SeededRandom seed(7);
  Triangulator tr;
  int earClipped = 0;
  for (int iter = 0; iter < 400; ++iter) {
    const int n = 3 + static_cast<int>(R() * (iter % 10 == 0 ? 300 : 60));
    const std::vector<Vec2> p = iter % 2 ? test::randomStarPolygon(n, rnd(-50, 50), rnd(-50, 50), 1, 80)
                                         : test::randomMonotonePolygon(n, rnd(10, 200), rnd(5, 60));
    std::vector<Tri> tris;
    Vec2 c;
    const bool fanned = tr.run(p, 0, n, tris, c);
    earClipped += !fanned;
    const double want = std::fabs(polygonArea(p));
    EXPECT_NEAR(trisArea(p, tris, c), want, 1e-9 * want) << "iteration " << iter;
    EXPECT_EQ(tris.size(), static_cast<std::size_t>(fanned ? n : n - 2));

    Canvas cv(test::kLayers);
    cv.layer = test::kSharp;
    cv.pixelsPerUnit = 1e9;  // no point lies on a chord at this resolution
    test::polygonPath(cv, p);
    cv.fill();
    const auto& v = cv.layers()[test::kSharp];
    for (const VelmVertex& q : v) ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    EXPECT_NEAR(trianglesArea(v), want, 1e-5 * want);
  }
  EXPECT_GT(earClipped, 100);
}

// A closed space-filling outline: the 1024 points of a Hilbert curve on a 32 x 32 grid, from (0, 0) to
// (31, 0), closed below the grid through (31, -1) and (0, -1). Simple, with long collinear runs and many
// points lying exactly on the diagonals an ear clipper considers.
std::vector<Vec2> hilbertOutline(int order) {
  const int side = 1 << order;
  std::vector<Vec2> p;
  for (int d = 0; d < side * side; ++d) {
    int x = 0, y = 0;
    for (int s = 1, t = d; s < side; s *= 2, t /= 4) {
      const int rx = 1 & (t / 2), ry = 1 & (t ^ rx);
      if (ry == 0) {
        if (rx == 1) {
          x = s - 1 - x;
          y = s - 1 - y;
        }
        std::swap(x, y);
      }
      x += s * rx;
      y += s * ry;
    }
    p.push_back({double(x), double(y)});
  }
  p.push_back({double(side - 1), -1});
  p.push_back({0, -1});
  return p;
}

// A comb: a base with a point at every unit, teeth whose tips and gaps line up, so the diagonals between
// tips and between gap bottoms run through other points.
std::vector<Vec2> comb(int teeth) {
  std::vector<Vec2> p;
  for (int x = 0; x <= 2 * teeth; ++x) p.push_back({double(x), 0});
  for (int k = teeth; k > 0; --k) {
    const double x1 = 2 * k, x0 = 2 * k - 1;
    p.push_back({x1, 6});
    p.push_back({x0, 6});
    p.push_back({x0, 1});
    p.push_back({x0 - 1, 1});
  }
  p.back() = {0, 6};  // the last gap is the left edge
  return p;
}

// A zigzag band: a sawtooth top over a flat bottom, each straight stretch split into several points.
std::vector<Vec2> zigzag(int teeth, int split) {
  std::vector<Vec2> p;
  for (int k = 0; k <= teeth * split; ++k) p.push_back({double(k) / split * 2, 0});
  for (int k = teeth; k > 0; --k)
    for (int j = 0; j < 2 * split; ++j) {
      const double u = double(j) / split;  // 0..2 over one tooth, right to left
      p.push_back({2 * k - u, u <= 1 ? 3 + 2 * u : 3 + 2 * (2 - u)});
    }
  return p;
}

// Every point repeated `times` times in place.
std::vector<Vec2> repeated(const std::vector<Vec2>& p, int times) {
  std::vector<Vec2> q;
  for (const Vec2 v : p)
    for (int k = 0; k < times; ++k) q.push_back(v);
  return q;
}

// Whether q lies inside the polygon (crossing number; q must not lie on an edge).
bool insidePolygon(const std::vector<Vec2>& p, Vec2 q) {
  bool in = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].y > q.y) != (p[j].y > q.y) &&
        q.x < p[i].x + (q.y - p[i].y) * (p[j].x - p[i].x) / (p[j].y - p[i].y))
      in = !in;
  return in;
}

// Simple outlines with collinear runs, points on the ears' diagonals and repeated points: the triangles
// cover each point of the polygon exactly once, so their areas add up to the polygon's.
TEST(CanvasFill, CollinearAndRepeatedPointsAreCoveredExactlyOnce) {
  struct Case {
    const char* name;
    std::vector<Vec2> pts;
  };
  std::vector<Case> cases = {
      {"hilbert 1026", hilbertOutline(5)},
      {"hilbert 66", hilbertOutline(3)},
      {"comb", comb(6)},
      {"zigzag", zigzag(5, 3)},
      {"comb with repeats", repeated(comb(4), 3)},
      {"hilbert with repeats", repeated(hilbertOutline(3), 2)},
  };
  for (std::size_t k = 0, n = cases.size(); k < n; ++k) {
    std::vector<Vec2> r = cases[k].pts;
    std::reverse(r.begin(), r.end());
    cases.push_back({"reversed", r});
  }
  test::SeededRandom seed(5);
  Triangulator tr;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const std::vector<Vec2>& p = cases[k].pts;
    const std::string name = std::string(cases[k].name) + " #" + std::to_string(k);
    std::vector<Tri> tris;
    Vec2 c;
    EXPECT_FALSE(tr.run(p, 0, static_cast<int>(p.size()), tris, c)) << name;
    const double want = std::fabs(polygonArea(p));
    EXPECT_NEAR(trisArea(p, tris, c), want, 1e-9 * want) << name;
    Canvas cv(test::kLayers);  // and so through the canvas's fill
    cv.layer = test::kSharp;
    test::polygonPath(cv, p);
    cv.fill();
    EXPECT_NEAR(trianglesArea(cv.layers()[test::kSharp]), want, 1e-6 * want) << name;
    // Sample points (off the grid lines) are covered once inside the outline and never outside it.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Vec2 v : p) {
      x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    for (int s = 0; s < 300; ++s) {
      const Vec2 q{std::floor(rnd(x0, x1)) + 0.25 + 0.5 * R(), std::floor(rnd(y0, y1)) + 0.3 + 0.4 * R()};
      int hits = 0;
      for (const Tri& t : tris) {
        const double d1 = area2(p[t.a], p[t.b], q), d2 = area2(p[t.b], p[t.c], q),
                     d3 = area2(p[t.c], p[t.a], q);
        hits += (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
      }
      ASSERT_EQ(hits, insidePolygon(p, q) ? 1 : 0) << name << " at " << q.x << ", " << q.y;
    }
  }
}

TEST(CanvasFill, RectangleIsFannedFromItsFirstCornerInOrder) {
  Canvas c(test::kLayers);
  c.translate(10, 0);
  c.rect(0, 0, 4, 2);
  c.fill();
  const auto& v = c.layers()[3];
  ASSERT_EQ(v.size(), 6u);
  const Vec2 want[6] = {{10, 0}, {14, 0}, {14, 2}, {10, 0}, {14, 2}, {10, 2}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(v[k].x, want[k].x) << k;
    EXPECT_EQ(v[k].y, want[k].y) << k;
  }
}

TEST(CanvasFill, AlphaThresholdAndShortSubpaths) {
  const std::pair<float, std::size_t> alphas[] = {{0.001f, 0}, {0.0011f, 6}, {0.0f, 0}, {-1.0f, 0}};
  for (const auto& [a, want] : alphas) {
    Canvas c(test::kLayers);
    c.fillStyle.a = a;
    c.rect(0, 0, 1, 1);
    c.fill();
    EXPECT_EQ(c.layers()[3].size(), want) << a;
  }
  Canvas c(test::kLayers);
  c.fillStyle.a = std::nanf("");
  c.rect(0, 0, 1, 1);
  c.fill();
  c.fillStyle.a = 1;
  c.beginPath();
  c.fill();  // empty path
  c.moveTo(0, 0);
  c.moveTo(1, 1);
  c.lineTo(2, 1);  // one- and two-point subpaths
  c.fill();
  EXPECT_EQ(c.vertexTotal(), 0);
}

TEST(CanvasFill, ClosingRepeatIsDroppedOnlyWhenItMatchesTheStart) {
  Canvas c(test::kLayers);
  c.layer = test::kSharp;
  c.arc(0, 0, 20, 0, TAU);  // 25 points, the last back at the first
  ASSERT_EQ(c.pathLocal().size(), 25u);
  c.fill();
  EXPECT_EQ(c.layers()[test::kSharp].size(), 24u * 3);
  c.resetFrame();
  c.beginPath();
  c.arc(0, 0, 20, 0, 6);  // 24 points that do not close
  c.fill();
  EXPECT_EQ(c.layers()[test::kSharp].size(), 24u * 3);
}

TEST(CanvasFill, DegenerateOutlinesGiveZeroAreaTriangles) {
  Canvas c(test::kLayers);
  c.moveTo(0, 0);
  c.lineTo(9, 0);
  c.lineTo(0, 0);
  c.fill();
  EXPECT_EQ(c.layers()[3].size(), 3u);  // turning nowhere counts as convex: one triangle from A
  EXPECT_EQ(trianglesArea(c.layers()[3]), 0);

  // Under a clip a zero-area triangle with a corner outside is dropped.
  c.resetFrame();
  c.beginPath();
  c.rect(-1, -1, 6, 2);
  c.clip();
  c.beginPath();
  c.moveTo(0, 0);
  c.lineTo(9, 0);
  c.lineTo(0, 0);
  c.fill();
  EXPECT_EQ(c.layers()[3].size(), 0u);
}

TEST(CanvasFill, EverySubpathFillsOnItsOwnWithoutHoles) {
  Canvas c(test::kLayers);
  c.rect(0, 0, 10, 10);
  c.rect(2, 2, 2, 2);
  c.fill();
  EXPECT_EQ(c.layers()[3].size(), 12u);
  EXPECT_NEAR(trianglesArea(c.layers()[3]), 104, 1e-9);
}

bool covered(const std::vector<VelmVertex>& v, Vec2 q) {
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const double d1 = area2(pos(v[i]), pos(v[i + 1]), q);
    const double d2 = area2(pos(v[i + 1]), pos(v[i + 2]), q);
    const double d3 = area2(pos(v[i + 2]), pos(v[i]), q);
    if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) return true;
  }
  return false;
}

TEST(CanvasFill, FigureEightFillsBothLobes) {
  Canvas c(test::kLayers);
  c.beginPath();
  for (int k = 0; k < 16; ++k) {
    const double t = TAU * k / 16;
    c.lineTo(10 * std::sin(t), 5 * std::sin(2 * t));
  }
  c.fill();
  const auto& v = c.layers()[3];
  EXPECT_EQ(v.size(), 3u * 12);  // the two points at the crossing run straight through: dropped
  EXPECT_TRUE(covered(v, {5, 0.5}));
  EXPECT_TRUE(covered(v, {-5, -0.5}));
}

// Area of the intersection of two convex polygons, from the parts of each boundary inside the other.
double convexIntersectionArea(std::vector<Vec2> A, std::vector<Vec2> B) {
  if (polygonArea(A) < 0) std::reverse(A.begin(), A.end());
  if (polygonArea(B) < 0) std::reverse(B.begin(), B.end());
  auto boundaryInside = [](const std::vector<Vec2>& P, const std::vector<Vec2>& Q) {
    double sum = 0;
    for (std::size_t i = 0; i < P.size(); ++i) {
      const Vec2 a = P[i], b = P[(i + 1) % P.size()];
      double t0 = 0, t1 = 1;
      for (std::size_t j = 0; j < Q.size() && t0 < t1; ++j) {
        const Vec2 e0 = Q[j], e = Q[(j + 1) % Q.size()] - e0;
        const double f0 = cross(e, a - e0), df = cross(e, b - a);
        if (df == 0) {
          if (f0 < 0) t1 = t0 - 1;
        } else if (df > 0) {
          t0 = std::max(t0, -f0 / df);
        } else {
          t1 = std::min(t1, -f0 / df);
        }
      }
      if (t0 < t1) sum += cross(a + (b - a) * t0, a + (b - a) * t1);
    }
    return sum / 2;
  };
  return boundaryInside(A, B) + boundaryInside(B, A);
}

TEST(CanvasFill, ClipCutsTrianglesAlongTheClipEdge) {
  test::SeededRandom seed(99);
  for (int iter = 0; iter < 200; ++iter) {
    Canvas c(test::kLayers);
    c.layer = test::kSharp;
    c.pixelsPerUnit = 1e9;  // slivers are kept at this resolution
    // A convex clip: a random regular polygon, made under one transform.
    c.translate(rnd(-20, 20), rnd(-20, 20));
    c.rotate(rnd(0, TAU));
    const int k = 3 + static_cast<int>(R() * 12);
    const double r = rnd(5, 40);
    c.beginPath();
    for (int i = 0; i < k; ++i) c.lineTo(r * std::cos(TAU * i / k), r * std::sin(TAU * i / k));
    c.clip();
    // A random triangle, filled under another transform.
    c.setTransform(rnd(0.5, 2), rnd(-0.5, 0.5), rnd(-0.5, 0.5), rnd(0.5, 2), rnd(-10, 10), rnd(-10, 10));
    c.beginPath();
    for (int i = 0; i < 3; ++i) c.lineTo(rnd(-60, 60), rnd(-60, 60));
    c.fill();

    const std::vector<Vec2> tri(c.pathWorld().begin(), c.pathWorld().end());
    const auto& v = c.layers()[test::kSharp];
    const double want = convexIntersectionArea(tri, c.clipPolygon());
    const double scale = std::fabs(polygonArea(tri));
    EXPECT_NEAR(trianglesArea(v), want, 1e-5 * scale) << "iteration " << iter;
    const double o = polygonArea(tri) > 0 ? 1 : -1;
    for (const VelmVertex& q : v) {
      for (int e = 0; e < 3; ++e) {
        const Vec2 d = tri[(e + 1) % 3] - tri[e];
        const double side = o * area2(tri[e], tri[(e + 1) % 3], pos(q)) / std::sqrt(dot(d, d));
        EXPECT_GE(side, -1e-4) << "iteration " << iter;  // a distance, within float rounding
      }
    }
  }
}

TEST(CanvasFill, CutPiecesAreFannedFromTheirCentre) {
  Canvas c(test::kLayers);
  c.rect(0, 0, 10, 10);
  c.clip();
  c.beginPath();
  c.moveTo(-10, 5);  // a triangle whose fan pieces each take part of the square
  c.lineTo(30, -20);
  c.lineTo(30, 30);
  c.fill();
  const auto& v = c.layers()[3];
  ASSERT_EQ(v.size() % 3, 0u);
  EXPECT_NEAR(trianglesArea(v), 100, 1e-4);
  // Each piece is a fan: consecutive triangles of a piece share the first vertex.
  EXPECT_EQ(v[0].x, v[3].x);
  EXPECT_EQ(v[0].y, v[3].y);
  EXPECT_EQ(v[2].x, v[4].x);
}

TEST(CanvasFill, DegenerateClipEmitsOnlyZeroAreaTrianglesAtItsPoint) {
  Canvas c(test::kLayers);
  c.rect(0, 0, 10, 10);
  c.clip();
  c.beginPath();
  c.rect(20, 20, 5, 5);
  c.clip();  // nothing is left but the point (0, 0)
  c.beginPath();
  c.moveTo(-10, -5);
  c.lineTo(10, -4);
  c.lineTo(1, 12);
  c.fill();
  const auto& v = c.layers()[3];
  ASSERT_EQ(v.size(), 9u);
  for (const VelmVertex& q : v) {
    EXPECT_NEAR(q.x, 0, 1e-9);  // carried through the triangle's barycentric coordinates
    EXPECT_NEAR(q.y, 0, 1e-9);
  }
}

TEST(CanvasFill, BitesDropWholeTrianglesWhoseCentreIsStrictlyInside) {
  struct BiteCase {
    BiteCircle bite;
    std::size_t vertices;
  };
  // The square (0, 0)-(6, 6) fans from its first corner into two triangles with centres (4, 2) and (2, 4).
  const BiteCase cases[] = {
      {{4, 2, 0.5}, 3},   // the first triangle goes
      {{4, 1, 1}, 6},     // its centre lies on the circle: it stays
      {{3, 3, 2.5}, 0},   // both centres are inside
      {{3, 3, -2.5}, 0},  // the radius counts squared
      {{30, 30, 5}, 6},
  };
  for (const BiteCase& k : cases) {
    Canvas c(test::kLayers);
    c.biteCircles.push_back(k.bite);
    c.rect(0, 0, 6, 6);
    c.fill();
    EXPECT_EQ(c.layers()[3].size(), k.vertices) << k.bite.x << " " << k.bite.y << " " << k.bite.r;
  }
  // Under a clip a bite drops the whole cut piece whose centre it holds.
  Canvas c(test::kLayers);
  c.rect(0, 0, 6, 6);
  c.clip();
  c.biteCircles.push_back({4, 1.8, 1});
  c.beginPath();
  c.rect(-6, -6, 18, 18);
  c.fill();
  EXPECT_NEAR(trianglesArea(c.layers()[3]), 18, 1e-4);  // one of the two half pieces remains
}

TEST(CanvasFill, EraseFillsEmitBlackWithTheirAlpha) {
  Canvas c(test::kLayers);
  c.fillStyle = {0.3f, 0.6f, 0.9f, 0.25f};
  c.erase = true;
  c.rect(0, 0, 1, 1);
  c.fill();
  ASSERT_EQ(c.layers()[3].size(), 6u);
  for (const VelmVertex& q : c.layers()[3]) {
    EXPECT_EQ(q.r + q.g + q.b, 0);
    EXPECT_EQ(q.a, 0.25f);
  }
  EXPECT_EQ(c.modes()[3], (std::vector<ModeRun>{{0, true}}));
}

TEST(CanvasFill, PathSurvivesFillForStrokeAndClip) {
  Canvas c(test::kLayers);
  c.moveTo(0, 0);
  c.lineTo(5, 0);
  c.lineTo(5, 5);
  c.fill();
  EXPECT_EQ(c.subpaths().size(), 1u);
  c.fill();
  c.stroke();
  c.clip();
  EXPECT_EQ(c.layers()[3].size(), 6u + 12u);
  EXPECT_TRUE(c.hasClip());
}

}  // namespace
}  // namespace velm
