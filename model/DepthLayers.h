// The depth layers every picture of the pond is split into: NL layers ("far", "near", "focus", "front"),
// MID the sharp focal one, and the blur radius of each (world units at zoom 1). The canvas thins out curves
// on blurred layers, the renderer blurs each layer by its radius, the painter places organisms into them
// and the world lets resting organisms settle at a layer's depth: all through the mapping below.
//
// An organism's depth relative to the focus, d = clamp(z - foc, -1, 1), maps to a layer coordinate u:
// behind the focus d in [-1, 0] spreads over layers 0 to MID, in front of it d in [0, 1] over MID to NL - 1.
// Between two whole layers an item is drawn wholly into the lower one for the first 0.2 of the step,
// cross-faded over the next 0.6 and wholly into the upper one for the last 0.2.
#pragma once

#include <array>
#include <cmath>

namespace velm {

inline constexpr int NL = 4;
inline constexpr int MID = 2;
inline constexpr std::array<double, NL> LBLUR = {3.0, 1.6, 0.0, 3.0};

// Start and width of the cross-fade within one step between layers.
inline constexpr double kFadeStart = 0.2;
inline constexpr double kFadeWidth = 0.6;

// Layer coordinate of a relative depth d, already clamped to [-1, 1]: 0 (far) … MID (focus) … NL - 1.
constexpr double layerCoord(double d) {
  return d <= 0 ? (d + 1) * MID : MID + d * (NL - MID - 1);
}

// Relative depth of the whole layer k: the inverse of layerCoord at whole layers.
constexpr double layerDepth(double k) {
  return k <= MID ? k / MID - 1 : (k - MID) / static_cast<double>(NL - MID - 1);
}

// Where an item at layer coordinate u goes: the lower layer `i` and the share `m` of the upper one (i + 1)
// in [0, 1]; m = 0 draws it into i alone, m = 1 into i + 1 alone.
struct LayerSplit {
  int i = MID;
  double m = 0;
};

constexpr LayerSplit layerSplit(double u) {
  const int i = u >= NL - 2 ? NL - 2 : (u >= 1 ? static_cast<int>(u) : 0);
  const double t = (u - i - kFadeStart) / kFadeWidth;
  return {i, t < 0 ? 0.0 : (t > 1 ? 1.0 : t)};
}

}  // namespace velm
