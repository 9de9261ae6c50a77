// Background particles: the specks suspended in the water and the snow, flakes of detritus in two depth
// bands that sink slowly through the view, sway and ride the current. Both are made in bulk for the
// pond's area.
#include <algorithm>
#include <array>
#include <cmath>

#include "model/Random.h"
#include "sim/VelmSim.h"
#include "sim/step/WaveLanes.h"
#include "sim/step/WaveTrig.h"

namespace velm {

namespace {

// Per band: the depth at which the current is sampled, the gain on it and the sinking speed.
struct SnowBand {
  double z, gain, sink;
};
constexpr std::array<SnowBand, 2> kBands{{{-1.0, 0.8, 0.6}, {-0.6, 1.25, 1.1}}};

// Particles for the pond's area at `perArea` per reference area, halves rounded away from zero.
std::int64_t bulkCount(double areaF, double perArea) {
  const double n = std::round(areaF * perArea);
  return std::isfinite(n) && n > 0 ? static_cast<std::int64_t>(n) : 0;
}

}  // namespace

void VelmSim::snowInit() {
  snow.clear();
  const std::int64_t n = bulkCount(areaF(), 420);
  snow.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    Snow f;
    const double u = R();
    f.x = rnd(0, W);
    f.y = rnd(0, H);
    f.s = u < 0.6 ? rnd(2.5, 9) : rnd(1.8, 5.5);
    f.c = static_cast<std::int64_t>(std::floor(4 * R()));
    f.a = rnd(0.35, 1);
    f.ph = rnd(0, TAU);
    f.b = u < 0.6 ? 0 : 1;  // the deeper band holds the larger flakes
    snow.push_back(f);
  }
}

void VelmSim::specksInit() {
  snowInit();
  const std::int64_t n = bulkCount(areaF(), 110);
  specks.clear();
  specks.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    const double x = rnd(0, W);
    const double y = rnd(0, H);
    const double s = rnd(0.6, 1.6);
    const double fi = static_cast<double>(i), fn = static_cast<double>(n);
    const std::int64_t c = fi < 0.45 * fn ? 0 : fi < 0.7 * fn ? 1 : fi < 0.88 * fn ? 2 : 3;
    specks.push_back({x, y, s, c});
  }
}

void VelmSim::snowUpdate(double dt) {
  const WaterField field = waterField();
  // Four flakes at a time: their samples of the current and the sines of their sway, in lanes; then each
  // in turn, so the draws of those that sink out come in list order.
  constexpr std::size_t kW = WaveLanes::kWidth;
  WaveLanes w;
  double ph[kW]{}, sway[kW]{};
  for (std::size_t i0 = 0; i0 < snow.size(); i0 += kW) {
    const std::size_t n = std::min(kW, snow.size() - i0);
    for (std::size_t j = 0; j < kW; ++j) {
      if (j < n) {
        const Snow& f = snow[i0 + j];
        w.x[j] = f.x;
        w.y[j] = f.y;
        w.z[j] = kBands[f.b == 1 ? 1 : 0].z;
        ph[j] = f.ph + 0.3 * dt;
      } else {
        w.x[j] = w.y[j] = w.z[j] = ph[j] = 0;
      }
    }
    waveLanes(WATER_K, tt, w);
    waveSinLanes(ph, sway);
    for (std::size_t j = 0; j < n; ++j) {
      Snow& f = snow[i0 + j];
      const SnowBand& b = kBands[f.b == 1 ? 1 : 0];
      const Flow v = waterWithWave(field, f.x, f.y, b.z, {w.u[j], w.v[j]});
      f.ph = ph[j];
      double x = f.x + (0.6 * sway[j] + b.gain * v.u) * dt;
      if (x < -10)
        x += W + 20;
      else if (x > W + 10)
        x -= W + 20;
      double y = f.y + (b.gain * v.v + b.sink) * dt;
      if (y > H + 10) {
        // Sunk out at the bottom: the flake comes back in at the top, somewhere else.
        y -= H + 20;
        x = rnd(0, W);
      } else if (y < -10) {
        y += H + 20;
      }
      f.x = x;
      f.y = y;
    }
  }
}

}  // namespace velm
