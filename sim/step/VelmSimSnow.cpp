// Background particles: the specks suspended in the water and the snow, flakes of detritus in two depth
// bands that sink slowly through the view, sway and ride the current. Both are made in bulk for the
// pond's area.
#include <array>
#include <cmath>

#include "model/Random.h"
#include "sim/VelmSim.h"
#include "sim/step/WaveQueue.h"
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
  auto move = [&](std::size_t i, double fx, double fy, double z, double u, double w) {
    Snow& f = snow[i];
    const SnowBand& b = kBands[f.b == 1 ? 1 : 0];
    const Flow v = waterWithWave(field, fx, fy, z, {u, w});
    f.ph += 0.3 * dt;
    double x = f.x + (0.6 * waveSin(f.ph) + b.gain * v.u) * dt;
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
  };
  // The flakes are answered in list order, so the draws of those that sink out come in that order too.
  WaveQueue flakes(WATER_K, tt, move);
  for (std::size_t i = 0; i < snow.size(); ++i)
    flakes.add(i, snow[i].x, snow[i].y, kBands[snow[i].b == 1 ? 1 : 0].z);
  flakes.finish();
}

}  // namespace velm
