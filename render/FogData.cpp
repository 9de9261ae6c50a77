/*
 * Packs the simulation's flow sources into one flat float array, four floats per vector, for a
 * single step of the fog programme. The array starts zeroed and each block goes to its own slot
 * offset, so the slots of absent vortices, eddies or a missing body stay zero. Nothing is kept
 * between calls, so the result depends on the arguments alone.
 */
#include "render/FogData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/ShaderSlots.h"
#include "sim/FishState.h"
#include "sim/VelmSim.h"

namespace velm {
namespace {

void put(FogSources& s, int i, double a, double b, double c, double d) {
  s[i * 4 + 0] = static_cast<float>(a);
  s[i * 4 + 1] = static_cast<float>(b);
  s[i * 4 + 2] = static_cast<float>(c);
  s[i * 4 + 3] = static_cast<float>(d);
}

double strength(const FishVortex& v) {
  const double k = std::abs(v.g) / v.rc;
  return std::isnan(k) ? 0 : k;  // a 0/0 vortex sorts last
}

}  // namespace

void fogSize(double pointsW, double pointsH, int& fw, int& fh) {
  auto side = [](double p) {
    // The fraction is dropped: 1007 points give 125 texels, and 50 points give 6, raised to 8.
    // Clamping comes before the cast so that a huge size still fits an int.
    const double t = std::isfinite(p) ? std::trunc(std::clamp(p * 0.125, 0.0, 1e6)) : 0;
    return std::max(8, static_cast<int>(t));
  };
  fw = side(pointsW);
  fh = side(pointsH);
}

FogSources fogData(const VelmSim& sim, double dt, bool init, int fw, int fh) {
  FogSources s{};
  // The strongest vortices by |g| / rc; a stable selection keeps the earlier of two equal ones. Only the
  // indices are ordered, into a fixed array, so no allocation is made.
  const auto& vort = sim.fish.vort;
  std::array<int, slot::FOG_VORTEX_N> best{};
  int n = 0;
  for (int i = 0; i < static_cast<int>(vort.size()); ++i) {
    const double k = strength(vort[i]);
    // Climbs past weaker entries only; the strict comparison stops at an equal one, which keeps
    // the earlier index ahead.
    int pos = n;
    while (pos > 0 && strength(vort[best[pos - 1]]) < k) --pos;
    if (pos >= slot::FOG_VORTEX_N) continue;
    // With a full list the shift starts at the last slot, so the weakest index is overwritten.
    for (int j = std::min(n, slot::FOG_VORTEX_N - 1); j > pos; --j) best[j] = best[j - 1];
    best[pos] = i;
    n = std::min(n + 1, slot::FOG_VORTEX_N);
  }
  for (int i = 0; i < n; ++i) {
    const FishVortex& v = vort[best[i]];
    put(s, slot::FOG_VORTEX + i, v.x, v.y, v.g, v.rc);
  }
  const auto& ed = sim.water.ed;
  for (int i = 0; i < std::min<int>(slot::FOG_EDDY_N, static_cast<int>(ed.size())); ++i) {
    const auto& e = ed[i];
    // The squared sine is 0 at birth and death, half at a quarter of the life and 1 midway. A life
    // of 0 gives no strength instead of a division by zero.
    const double sn = e.life > 0 ? std::sin(std::numbers::pi * e.t / e.life) : 0;
    put(s, slot::FOG_EDDY + i, e.x, e.y, e.rc, e.g * sn * sn);
  }
  const auto& f = sim.fish;
  static_assert(FISH_DISCS.size() == slot::FOG_DISC_N, "one fog slot per body disc");
  if (f.body)
    for (int i = 0; i < slot::FOG_DISC_N; ++i) {
      const FishDisc& d = FISH_DISCS[i];
      put(s, slot::FOG_DISC + i, f.x + f.dir * f.s * d.dx, f.y - f.s * d.dy, f.s * d.r, 0);
    }
  put(s, slot::FOG_WORLD, sim.W, sim.H, sim.tt, dt);
  put(s, slot::FOG_FISH, f.U, f.dir, init ? 1 : 0, 0);
  put(s, slot::FOG_SIZE, fw, fh, 0, 0);
  return s;
}

}  // namespace velm
