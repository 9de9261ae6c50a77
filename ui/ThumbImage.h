// A guide thumbnail: 192 x 192 pixels for 96 x 96 points, straight-alpha RGBA bytes, rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

namespace velm {

struct ThumbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

}  // namespace velm
