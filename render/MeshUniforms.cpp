/*
 * Converts a fish or tadpole from world units into the float blocks its mesh shader reads. The
 * arithmetic is done in double and narrowed to float last; the first two entries of view are clip
 * units per world unit.
 */
#include "render/MeshUniforms.h"

#include <cmath>

#include "sim/VelmSim.h"

namespace velm {

double phaseMod(double ph) {
  // The divisor is 1000 whole turns, so sines of the phase are unchanged: 6300 becomes about 16.8.
  return std::fmod(ph, 2000 * 3.14159265358979323846);
}

FishUniforms FishUniforms::from(const FishState& f, const std::array<float, 4>& view) {
  FishUniforms u;
  const double vx = view[0], vy = view[1];
  // World y runs down and clip y up: with view[1] at 0.01, y = 0 gives 1 and y = 200 gives -1.
  u.ck = {static_cast<float>(f.x * vx - 1), static_cast<float>(1 - f.y * vy),
          static_cast<float>(f.dir * f.s * vx), static_cast<float>(f.s * vy)};
  u.anim = {static_cast<float>(phaseMod(f.ph)), static_cast<float>(f.tilt),
            static_cast<float>(phaseMod(f.fin)), static_cast<float>(f.dir)};
  u.more = {static_cast<float>(f.pit), 0, 0, 0};
  return u;
}

TadUniforms TadUniforms::from(const Tadpole& t, const std::array<float, 4>& view) {
  TadUniforms u;
  const double vx = view[0], vy = view[1];
  const double k = t.sc * VelmSim::TAD_MS;
  const double c = std::cos(t.a);
  u.ck = {static_cast<float>(t.x * vx - 1), static_cast<float>(1 - t.y * vy), static_cast<float>(k * vx),
          static_cast<float>(k * vy)};
  // An amp of 0 still leaves 0.35, and an amp of 1 gives 1.
  u.anim = {static_cast<float>(phaseMod(t.ph)), static_cast<float>(0.65 * t.amp + 0.35),
            static_cast<float>(t.rec), 0.7f};
  u.head = {static_cast<float>(c), static_cast<float>(std::sin(t.a)), c < 0 ? -1.f : 1.f,
            static_cast<float>(t.crv)};
  return u;
}

}  // namespace velm
