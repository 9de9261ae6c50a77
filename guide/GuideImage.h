// A picture of the field guide: a decoded photo or a species thumbnail, width × height pixels of 8-bit
// RGBA, straight alpha, rows top down.
#pragma once

#include <cstdint>
#include <vector>

namespace velm {

struct GuideImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

}  // namespace velm
