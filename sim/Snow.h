// One snow flake: a fleck of detritus that sinks through the view in one of two depth bands.
#pragma once

#include <cstdint>

namespace velm {

struct Snow {
  double x = 0, y = 0;  // position, world units
  std::int64_t b = 0;   // band: 0 deeper, 1 shallower
  double s = 0;         // size
  std::int64_t c = 0;   // colour class 0 to 3
  double a = 0;         // opacity factor in [0.35, 1)
  double ph = 0;        // sway phase, radians
};

}  // namespace velm
