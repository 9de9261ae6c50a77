// A point of the overlay, in points, origin at the top left, y down.
#pragma once

namespace velm {

struct ScreenPoint {
  double x = 0;
  double y = 0;
};

}  // namespace velm
