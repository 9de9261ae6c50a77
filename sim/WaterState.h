// The pond's own water motion: the ambient current and its eddies.
#pragma once

#include <array>
#include <vector>

namespace velm {

struct WaterEddy {
  double x = 0, y = 0;  // centre
  double rc = 0;        // core radius
  double g = 0;         // circulation; its sign is the sense of rotation
  double t = 0;         // age, seconds
  double life = 0;      // lifetime, seconds
};

// One travelling wave of the ambient current: wave vector, stream amplitude (4 / |k|, so that each wave
// alone moves the water at up to 4 units per second), and the rates and offset of its phase.
struct WaterWave {
  double kx = 0, ky = 0, A = 0;
  double timeRate = 0, depthRate = 0, offset = 0;
};

// Wavelengths 900, 1300 and 700 at directions 0.3, 2.1 and 4.0 radians.
inline constexpr std::array<WaterWave, 3> WATER_WAVES{{
    {0.006669506879873932, 0.002063120244965782, 572.9577951308232, 0.06, 0.9, 0},
    {-0.0024400320206220565, 0.004172080315036923, 827.6057040778558, -0.045, -0.7, 1.7},
    {-0.0058670914210598715, -0.006793043312793746, 445.633840657307, 0.08, 1.2, 3.1},
}};

struct WaterState {
  bool on = true;               // the water moves
  std::vector<WaterEddy> ed{};  // living eddies, oldest first
  double next = 40;             // seconds until the next eddy
};

}  // namespace velm
