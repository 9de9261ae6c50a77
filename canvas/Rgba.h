// A drawing colour as the canvas stores it: four 32-bit floats on 0..1 with straight (not premultiplied)
// alpha.
#pragma once

namespace velm {

struct Rgba {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  constexpr bool operator==(const Rgba&) const = default;
};

}  // namespace velm
