#pragma once

namespace velm {

// A colour as red, green and blue on a 0 to 255 scale.
struct Rgb {
  double r = 0;
  double g = 0;
  double b = 0;
  constexpr bool operator==(const Rgb&) const = default;
};

}  // namespace velm
