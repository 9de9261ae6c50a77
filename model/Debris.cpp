#include "model/Debris.h"

#include <cmath>

namespace velm {

Debris::Debris(double x_, double y_, double l_) : x(x_), y(y_), l(l_) {
  const double v = std::sin(12.9898 * x + 78.233 * y) * 43758.5453;
  const double h = v - std::floor(v);
  // A non-finite position hashes to NaN, which fails every test and lands in the last class.
  c = h < 0.4 ? 0 : h < 0.65 ? 1 : h < 0.85 ? 2 : 3;
}

}  // namespace velm
