// The per-draw blocks of the two mesh shaders, three vectors of four floats each (48 bytes): where the
// mesh lies in clip space and how big one mesh unit is there, and the animation values. Phases are
// reduced modulo 2000π (keeping their sign) so that 32-bit floats hold them precisely.
#pragma once

#include <array>

#include "sim/FishState.h"
#include "sim/TadState.h"

namespace velm {

// The remainder of a phase after whole multiples of 2000π, with the sign of the phase.
double phaseMod(double ph);

// One per sunfish draw. ck = (clip x, clip y, dir × s × view.x, s × view.y); anim = (phase, tilt, fin
// phase, dir); more = (pitch, 0, 0, 0).
struct FishUniforms {
  std::array<float, 4> ck{}, anim{}, more{};
  static FishUniforms from(const FishState& f, const std::array<float, 4>& view);
  const float* data() const { return ck.data(); }
};

// One per tadpole draw, with k = sc × TAD_MS world units per mesh unit. ck = (clip x, clip y, k ×
// view.x, k × view.y); anim = (tail phase, 0.65 amp + 0.35, recoil, 0.7); head = (cos a, sin a, -1 when
// cos a < 0 else +1, body curve).
struct TadUniforms {
  std::array<float, 4> ck{}, anim{}, head{};
  static TadUniforms from(const Tadpole& t, const std::array<float, 4>& view);
  const float* data() const { return ck.data(); }
};

static_assert(sizeof(FishUniforms) == 48 && sizeof(TadUniforms) == 48, "the shaders read three vectors");

}  // namespace velm
