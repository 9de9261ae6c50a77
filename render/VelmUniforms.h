// The constant block of every 2-D GPU pass: `view` = (2 ppu / width, 2 ppu / height, light x, light y)
// and `misc` = (width, height, 1 / ppu, time), width and height of the full-size frame in pixels.
#pragma once

#include <array>

namespace velm {

struct VelmUniforms {
  std::array<float, 4> view{};
  std::array<float, 4> misc{};
  const float* data() const { return view.data(); }
};

static_assert(sizeof(VelmUniforms) == 32, "two vectors of four floats");

// The frame's uniforms for a w x h pixel target at ppu pixels per world unit at simulation time t; the
// light point wanders slowly over the view.
VelmUniforms frameUniforms(double ppu, int w, int h, double t);

}  // namespace velm
