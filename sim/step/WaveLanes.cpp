#include "sim/step/WaveLanes.h"

#include <cstdint>

#include "sim/step/WaveTrig.h"

namespace velm {

namespace {

// The ambient current at lanes first..first+width-1 of w, with V a vector of `width` doubles and B the
// same lanes as 64-bit patterns: the same sums, in the same order, as the single sample, so every lane
// is that sample to the bit.
template <class V, class B, int width>
inline void waveIn(const std::array<WaterWave, 3>& k, double tt, WaveLanes& w, int first) {
  V x, y, z;
  for (int i = 0; i < width; ++i) x[i] = w.x[first + i], y[i] = w.y[first + i], z[i] = w.z[first + i];
  V su = V{} + 0.0, sv = V{} + 0.0;
  for (const WaterWave& q : k) {
    const V p = q.kx * x + q.ky * y + q.timeRate * tt + q.offset + q.depthRate * z;
    V cp;
    if (wavetrig::lanesInRange<V, B>(p, width)) {
      wavetrig::evalLanes<V, B>(p, 0, cp);
    } else {
      for (int i = 0; i < width; ++i) cp[i] = waveCos(p[i]);
    }
    const V c = q.A * cp;
    su += c * q.ky;
    sv += c * q.kx;
  }
  const V f = 1.0 + 0.3 * z;
  const V u = f * su, v = -f * sv;
  for (int i = 0; i < width; ++i) w.u[first + i] = u[i], w.v[first + i] = v[i];
}

// sin (shift 3) or cos (shift 0) of lanes first..first+width-1.
template <class V, class B, int width>
inline void trigIn(unsigned shift, const double* in, double* out, int first) {
  V x;
  for (int i = 0; i < width; ++i) x[i] = in[first + i];
  V r;
  if (wavetrig::lanesInRange<V, B>(x, width)) {
    wavetrig::evalLanes<V, B>(x, shift, r);
  } else {
    for (int i = 0; i < width; ++i) r[i] = wavetrig::eval(x[i], shift);
  }
  for (int i = 0; i < width; ++i) out[first + i] = r[i];
}

using Lanes2 = double __attribute__((vector_size(16)));
using Bits2 = std::uint64_t __attribute__((vector_size(16)));

// Two lanes at a time: what every x86-64 and every 64-bit Arm processor does natively.
__attribute__((flatten)) void wavePairs(const std::array<WaterWave, 3>& k, double tt, WaveLanes& w) {
  waveIn<Lanes2, Bits2, 2>(k, tt, w, 0);
  waveIn<Lanes2, Bits2, 2>(k, tt, w, 2);
}

__attribute__((flatten)) void trigPairs(unsigned shift, const double* in, double* out) {
  trigIn<Lanes2, Bits2, 2>(shift, in, out, 0);
  trigIn<Lanes2, Bits2, 2>(shift, in, out, 2);
}

using Lanes4 = double __attribute__((vector_size(32)));
using Bits4 = std::uint64_t __attribute__((vector_size(32)));

#if defined(__x86_64__)
// All four lanes at once on processors with 256-bit vectors. Only the vector width changes: FMA stays
// off, so every product and sum is rounded exactly as in the narrow code.
#define VELM_QUADS __attribute__((target("avx2"), flatten))
bool haveQuads() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}
#else
#define VELM_QUADS __attribute__((flatten))
bool haveQuads() {
  return false;
}
#endif

VELM_QUADS void waveQuads(const std::array<WaterWave, 3>& k, double tt, WaveLanes& w) {
  waveIn<Lanes4, Bits4, 4>(k, tt, w, 0);
}

VELM_QUADS void trigQuads(unsigned shift, const double* in, double* out) {
  trigIn<Lanes4, Bits4, 4>(shift, in, out, 0);
}

#undef VELM_QUADS

void trigLanes(int width, unsigned shift, const double* in, double* out) {
  if (width == 4 && haveQuads())
    trigQuads(shift, in, out);
  else
    trigPairs(shift, in, out);
}

}  // namespace

void waveLanesOf(int width, const std::array<WaterWave, 3>& k, double tt, WaveLanes& w) {
  static_assert(WaveLanes::kWidth == 4);
  if (width == 4 && haveQuads())
    waveQuads(k, tt, w);
  else
    wavePairs(k, tt, w);
}

void waveLanes(const std::array<WaterWave, 3>& k, double tt, WaveLanes& w) {
  waveLanesOf(4, k, tt, w);
}

void waveSinLanes(const double (&in)[WaveLanes::kWidth], double (&out)[WaveLanes::kWidth], int width) {
  trigLanes(width, 3, in, out);
}

void waveCosLanes(const double (&in)[WaveLanes::kWidth], double (&out)[WaveLanes::kWidth], int width) {
  trigLanes(width, 0, in, out);
}

}  // namespace velm
