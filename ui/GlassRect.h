// One frosted-glass pane of the overlay: a rounded rectangle in the overlay's points (origin top left,
// y down). Panes compare by value.
#pragma once

namespace velm {

struct GlassRect {
  double x = 0, y = 0, w = 0, h = 0;  // min corner and size, points
  double radius = 0;                  // corner radius, points
  bool operator==(const GlassRect&) const = default;
};

}  // namespace velm
