#pragma once

#include <cstdint>

namespace velm {

// A food particle. Its colour class 0 to 3 follows from where it was made.
struct Debris {
  Debris(double x_, double y_, double l_);

  double x, y;     // position, world units
  double l;        // amount left; 1 when made
  std::int64_t c;  // colour class 0 to 3
};

}  // namespace velm
