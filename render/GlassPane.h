// One frosted-glass pane of the overlay: a rounded rectangle in view points (origin top left, y down).
#pragma once

namespace velm {

struct GlassPane {
  double x = 0, y = 0, w = 0, h = 0;  // min corner and size, points
  double radius = 0;                  // corner radius, points
};

}  // namespace velm
