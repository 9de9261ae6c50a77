// The depth layers every painter canvas draws into: 0 far background, 1 near background, 2 the sharp focal
// layer, 3 the front. The canvas reads the blur of each layer to thin out curves where detail is lost.
#pragma once

#include <array>

namespace velm {

inline constexpr int NL = 4;   // number of depth layers
inline constexpr int MID = 2;  // the sharp focal layer

// Blur radius of each layer, index = layer.
inline constexpr std::array<double, NL> LBLUR = {3.0, 1.6, 0.0, 3.0};

}  // namespace velm
