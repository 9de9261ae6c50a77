// The ambient current at four points at once: the loops that carry thousands of specks, flakes and
// particles through the water sample it in groups of four, each lane computed exactly as the single
// sample (VelmSim::wave) computes it at its point. The same for the sines and cosines of their sway.
#pragma once

#include <array>

#include "sim/WaterState.h"

namespace velm {

struct WaveLanes {
  static constexpr int kWidth = 4;
  double x[kWidth]{}, y[kWidth]{}, z[kWidth]{};  // the points, in
  double u[kWidth]{}, v[kWidth]{};               // the current there, out
};

// Fills w.u and w.v from w.x, w.y and w.z for the waves k at time tt, with the widest vectors the
// processor has.
void waveLanes(const std::array<WaterWave, 3>& k, double tt, WaveLanes& w);

// The same with vectors of `width` lanes: 2, or 4 where the processor has them (else 2). Every width
// gives the same bits; the tests hold each to the single sample.
void waveLanesOf(int width, const std::array<WaterWave, 3>& k, double tt, WaveLanes& w);

// waveSin and waveCos of four values at once, each lane the single value's result to the bit, on
// vectors of `width` lanes as above.
void waveSinLanes(const double (&in)[WaveLanes::kWidth], double (&out)[WaveLanes::kWidth], int width = 4);
void waveCosLanes(const double (&in)[WaveLanes::kWidth], double (&out)[WaveLanes::kWidth], int width = 4);

}  // namespace velm
