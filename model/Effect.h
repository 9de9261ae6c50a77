#pragma once

namespace velm {

// A short visual effect: a crumb, a splash ring or spray. Removed when its age t reaches its duration d.
struct Effect {
  bool crumb = false;
  double x = 0, y = 0;
  double vx = 0, vy = 0;
  double t = 0;           // age, seconds
  double d = 0;           // duration, seconds
  double r0 = 0, r1 = 0;  // two radii for the drawing; a drop's ring keeps what fell in as r0
  bool splash = false;
  bool spray = false;
  double k = 1;  // strength
};

}  // namespace velm
