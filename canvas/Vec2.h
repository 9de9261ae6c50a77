// A 2-D point or vector in double precision, the canvas's working type for path geometry.
#pragma once

namespace velm {

struct Vec2 {
  double x = 0;
  double y = 0;
};

constexpr Vec2 operator+(Vec2 p, Vec2 q) {
  return {p.x + q.x, p.y + q.y};
}
constexpr Vec2 operator-(Vec2 p, Vec2 q) {
  return {p.x - q.x, p.y - q.y};
}
constexpr Vec2 operator*(Vec2 p, double s) {
  return {p.x * s, p.y * s};
}

// The 2-D cross product u.x v.y - u.y v.x.
constexpr double cross(Vec2 u, Vec2 v) {
  return u.x * v.y - u.y * v.x;
}

constexpr double dot(Vec2 u, Vec2 v) {
  return u.x * v.x + u.y * v.y;
}

}  // namespace velm
