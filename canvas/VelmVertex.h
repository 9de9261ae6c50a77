// One vertex of the per-layer triangle lists: position in world units and a premultiplied colour. Arrays
// of it are copied byte for byte into GPU vertex buffers, so the layout is fixed at six packed floats.
#pragma once

#include <cstddef>
#include <type_traits>

namespace velm {

struct VelmVertex {
  float x = 0;
  float y = 0;
  float r = 0;  // red, already multiplied by a
  float g = 0;  // green, already multiplied by a
  float b = 0;  // blue, already multiplied by a
  float a = 0;  // alpha, 0..1
  constexpr bool operator==(const VelmVertex&) const = default;
};

static_assert(sizeof(VelmVertex) == 24, "VelmVertex must be six packed 32-bit floats");
static_assert(std::is_standard_layout_v<VelmVertex> && std::is_trivially_copyable_v<VelmVertex>);
static_assert(offsetof(VelmVertex, x) == 0 && offsetof(VelmVertex, y) == 4 && offsetof(VelmVertex, r) == 8 &&
              offsetof(VelmVertex, g) == 12 && offsetof(VelmVertex, b) == 16 &&
              offsetof(VelmVertex, a) == 20);

}  // namespace velm
