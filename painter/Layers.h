// The painter's depth layers: NL layers ("far", "near", "focus", "front"), MID the sharp focal one.
#pragma once

namespace velm {

inline constexpr int NL = 4;
inline constexpr int MID = 2;

}  // namespace velm
