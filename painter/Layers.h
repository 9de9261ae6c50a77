// The painter's depth layers: NL layers ("far", "near", "focus", "front"), MID the sharp focal one. The
// per-layer blur radii LBLUR live with the canvas, which thins curves by them.
#pragma once

#include "canvas/DepthLayers.h"

namespace velm {

inline constexpr int NL = 4;
inline constexpr int MID = 2;

// x offset read by one scenery drawing.
inline constexpr double SOFTX = 0.0;

static_assert(static_cast<int>(LBLUR.size()) == NL, "one blur radius per depth layer");

}  // namespace velm
