// Blur radius of each depth layer a painter canvas draws into (0 far background, 1 near background, 2 the
// sharp focal layer, 3 the front), index = layer. The canvas thins out curves on blurred layers, where
// their detail is lost; the renderer blurs each layer by it.
#pragma once

#include <array>

namespace velm {

inline constexpr std::array<double, 4> LBLUR = {3.0, 1.6, 0.0, 3.0};

}  // namespace velm
