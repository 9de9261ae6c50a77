// One decoded mesh: N vertices and T triangles from the four Base64 texts of the stored format (positions
// as signed 16-bit x, y, z scaled by S / 32767; normals as signed bytes / 127, held at -1; colours as r,
// g, b, glow bytes / 255 and the part number; triangles as three unsigned 16-bit indices).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "render/FishVertex.h"

namespace velm {

struct FishMesh {
  std::vector<FishVertex> vertices;    // n records
  std::vector<std::uint16_t> indices;  // t × 3, every one below n

  // nullopt when a text is not Base64, an array holds fewer than n entries, the indices are fewer than
  // t × 3 or one is not below n (a draw would read past the vertex buffer), or n or t is not positive.
  static std::optional<FishMesh> decode(std::string_view pos, std::string_view nor, std::string_view col,
                                        std::string_view idx, int n, int t, float scale);
};

}  // namespace velm
