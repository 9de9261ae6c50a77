// A circular hole in local coordinates: fills and strokes drop the geometry whose centre lies inside it.
#pragma once

namespace velm {

struct BiteCircle {
  double x = 0;
  double y = 0;
  double r = 0;
  constexpr bool operator==(const BiteCircle&) const = default;
};

}  // namespace velm
