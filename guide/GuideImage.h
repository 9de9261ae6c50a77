// A decoded photo: width × height pixels of 8-bit RGBA, straight alpha, rows top down.
#pragma once

#include <cstdint>
#include <vector>

namespace velm {

struct GuideImage {
  int w = 0;
  int h = 0;
  std::vector<std::uint8_t> rgba;
};

}  // namespace velm
