// Helpers shared by the canvas tests: reading triangles back out of a layer, areas, and seeded random
// shapes.
#pragma once

#include <cmath>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/Vec2.h"
#include "canvas/VelmVertex.h"
#include "model/Numeric.h"
#include "model/Random.h"

namespace velm::test {

// The painters' canvases: four depth layers, the third one sharp.
inline constexpr int kLayers = 4;
inline constexpr int kSharp = 2;

inline Vec2 pos(const VelmVertex& v) {
  return {v.x, v.y};
}

// Signed doubled area of the triangle p, q, r.
inline double area2(Vec2 p, Vec2 q, Vec2 r) {
  return cross(q - p, r - p);
}

// Signed area of a polygon (positive when counter-clockwise in a y-up frame).
inline double polygonArea(const std::vector<Vec2>& p) {
  double a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
  return a / 2;
}

// Sum of the absolute areas of the triangles of a vertex list.
inline double trianglesArea(const std::vector<VelmVertex>& v, std::size_t from = 0) {
  double a = 0;
  for (std::size_t i = from; i + 2 < v.size(); i += 3)
    a += std::fabs(area2(pos(v[i]), pos(v[i + 1]), pos(v[i + 2])));
  return a / 2;
}

// Seeds the random source for one test and puts it back afterwards.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) { rngSeed = seed; }
  ~SeededRandom() { rngSeed = 0; }
  SeededRandom(const SeededRandom&) = delete;
  SeededRandom& operator=(const SeededRandom&) = delete;
};

// A simple polygon star-shaped around (cx, cy): n angles in order with random gaps and random radii.
// Star-shaped around its centre, but in general not around the mean of its points.
inline std::vector<Vec2> randomStarPolygon(int n, double cx, double cy, double rmin, double rmax) {
  std::vector<double> ang(n);
  double t = 0;
  for (int i = 0; i < n; ++i) {
    t += 0.2 + R();
    ang[i] = t;
  }
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) {
    const double a = ang[i] / t * TAU;
    const double r = rnd(rmin, rmax);
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

// A simple x-monotone polygon: from (0, 0) along an upper chain of positive heights to (w, 0) and back along
// a lower chain of negative heights, each chain over its own sorted random x values.
inline std::vector<Vec2> randomMonotonePolygon(int n, double w, double h) {
  auto chain = [&](int k, double sign) {
    std::vector<double> xs;
    double x = 0;
    for (int i = 0; i < k; ++i) xs.push_back(x += 0.1 + R());
    const double span = x + 0.1 + R();
    std::vector<Vec2> c;
    for (double v : xs) c.push_back({v / span * w, sign * h * (0.05 + R())});
    return c;
  };
  const int up = (n - 2) / 2;
  std::vector<Vec2> p{{0, 0}};
  for (const Vec2 q : chain(up, 1)) p.push_back(q);
  p.push_back({w, 0});
  const std::vector<Vec2> lower = chain(n - 2 - up, -1);
  for (auto it = lower.rbegin(); it != lower.rend(); ++it) p.push_back(*it);
  return p;
}

// Builds a closed path through the points.
inline void polygonPath(Canvas& c, const std::vector<Vec2>& p) {
  c.beginPath();
  c.moveTo(p[0].x, p[0].y);
  for (std::size_t i = 1; i < p.size(); ++i) c.lineTo(p[i].x, p[i].y);
  c.closePath();
}

}  // namespace velm::test
