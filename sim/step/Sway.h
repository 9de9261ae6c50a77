// The slow sway of a list of particles (debris, specks): x moves by ax sin(k y + rx t) per second, then y
// by ay cos(k x + ry t) with the new x. Four particles at a time, on the lane sines and cosines, each
// within a unit in the last place of the library's.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "sim/step/WaveLanes.h"

namespace velm {

struct Sway {
  double k = 0;           // the wavenumber of both phases
  double rx = 0, ax = 0;  // the sideways phase's rate in time and its speed
  double ry = 0, ay = 0;  // the same for the vertical one
};

template <class P>
void swayAll(std::vector<P>& pts, const Sway& w, double tt, double dt) {
  constexpr std::size_t kW = WaveLanes::kWidth;
  double a[kW]{}, s[kW]{};
  for (std::size_t i0 = 0; i0 < pts.size(); i0 += kW) {
    const std::size_t n = std::min(kW, pts.size() - i0);
    for (std::size_t j = 0; j < n; ++j) a[j] = w.k * pts[i0 + j].y + w.rx * tt;
    waveSinLanes(a, s);
    for (std::size_t j = 0; j < n; ++j) {
      P& p = pts[i0 + j];
      p.x += s[j] * w.ax * dt;
      a[j] = w.k * p.x + w.ry * tt;
    }
    waveCosLanes(a, s);
    for (std::size_t j = 0; j < n; ++j) pts[i0 + j].y += s[j] * w.ay * dt;
  }
}

}  // namespace velm
