// The pond's own water motion: the ambient current and its eddies.
#pragma once

#include <vector>

namespace velm {

struct WaterEddy {
  double x = 0, y = 0;  // centre
  double rc = 0;        // core radius
  double g = 0;         // circulation; its sign is the sense of rotation
  double t = 0;         // age, seconds
  double life = 0;      // lifetime, seconds
};

struct WaterState {
  bool on = true;               // the water moves
  std::vector<WaterEddy> ed{};  // living eddies, oldest first
  double next = 40;             // seconds until the next eddy
};

}  // namespace velm
