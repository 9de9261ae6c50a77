// Culling and the far-to-near order of the organisms of a frame.
#include <algorithm>
#include <cmath>

#include "painter/Painter.h"
#include "sim/VelmSim.h"

namespace velm {

bool Painter::offScreen(const Obj& o, const VelmSim& sim) {
  // A record without a finite place cannot be drawn anywhere.
  if (!std::isfinite(o.x) || !std::isfinite(o.y)) return true;
  double M;
  if (o.d) {
    const Spec& S = *o.d;
    double k = S.bl == S.bl ? std::max(1.6 * S.bl, 2.5) : 2.5;
    if (S.anch && S.len == S.len) k = std::max(k, 1.6 * S.len);
    M = 30 + 1.3 * nz(o.nl, 0) + o.r * k;
  } else {
    M = 30 + 3 * o.r;
  }
  return o.x + M < 0 || o.x - M > sim.W || o.y + M < 0 || o.y - M > sim.H;
}

void Painter::visibleCreatures(VelmSim& sim, std::vector<Obj*>& out, std::vector<DepthKey>& keys) {
  keys.clear();
  out.clear();
  const double foc = sim.foc == sim.foc ? sim.foc : 0.0;
  for (std::size_t i = 0; i < sim.ents.size(); ++i) {
    Obj& o = *sim.ents[i];
    if (o.dz != o.dz || std::fabs(o.z - o.dz) > 0.06) o.dz = o.z;
    // A NaN key would break the strict weak ordering of the sort: it sorts as the focal depth.
    keys.push_back({o.dz == o.dz ? o.dz : foc, o.spec().idx, i, &o});
  }
  std::sort(keys.begin(), keys.end(), [](const DepthKey& a, const DepthKey& b) {
    if (a.dz != b.dz) return a.dz < b.dz;
    if (a.idx != b.idx) return a.idx < b.idx;
    return a.pos < b.pos;
  });
  for (const DepthKey& k : keys)
    if (!offScreen(*k.o, sim)) out.push_back(k.o);
}

std::vector<Obj*> Painter::visibleCreatures(VelmSim& sim) {
  std::vector<Obj*> out;
  std::vector<DepthKey> keys;
  visibleCreatures(sim, out, keys);
  return out;
}

}  // namespace velm
