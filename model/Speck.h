#pragma once

#include <cstdint>

namespace velm {

// A background speck drifting in the water; the painter picks its look from the class c (0 to 3).
struct Speck {
  double x, y;  // position
  double s;     // size
  std::int64_t c;
};

}  // namespace velm
