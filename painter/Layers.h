// The painter's view of the depth layers (NL, MID, LBLUR and the depth mapping live with the model, where
// the world's settling uses them too).
#pragma once

#include "model/DepthLayers.h"

namespace velm {

// x offset read by one scenery drawing.
inline constexpr double SOFTX = 0.0;

}  // namespace velm
