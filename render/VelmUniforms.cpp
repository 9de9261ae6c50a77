/*
 * Packs frame scale, light, size and time into two vectors, from the arguments alone.
 */
#include "render/VelmUniforms.h"

#include <cmath>

namespace velm {

VelmUniforms frameUniforms(double ppu, int w, int h, double t) {
  VelmUniforms u;
  // The two sines add up to at most 0.24, so x stays within 0.26 to 0.74, and y within 0.29 to
  // 0.71.
  const double lx = 0.5 + 0.17 * std::sin(0.031 * t) + 0.07 * std::sin(0.083 * t + 1);
  const double ly = 0.5 + 0.15 * std::sin(0.027 * t + 2) + 0.06 * std::sin(0.071 * t + 4);
  const double ww = w > 0 ? w : 1, hh = h > 0 ? h : 1;
  u.view = {static_cast<float>(2 * ppu / ww), static_cast<float>(2 * ppu / hh), static_cast<float>(lx),
            static_cast<float>(ly)};
  u.misc = {static_cast<float>(w), static_cast<float>(h), static_cast<float>(ppu > 0 ? 1 / ppu : 0),
            static_cast<float>(t)};
  return u;
}

}  // namespace velm
