// The murk fog's inputs: its state size (one texel per 8 view points, at least 8 per axis) and the 30
// source vectors of one step (vortices strongest first, eddies swelling in and out, the sunfish discs,
// world size and clock, the fish's speed and the init flag, the state size).
#pragma once

#include <array>

#include "render/ShaderSlots.h"

namespace velm {

class VelmSim;

using FogSources = std::array<float, slot::FOG_VECTORS * 4>;

// Fog texels for a view of w x h points.
void fogSize(double pointsW, double pointsH, int& fw, int& fh);
// The sources for one step of dt seconds; reads the simulation, changes nothing.
FogSources fogData(const VelmSim& sim, double dt, bool init, int fw, int fh);

}  // namespace velm
