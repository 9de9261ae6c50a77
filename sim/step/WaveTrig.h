// Sine and cosine for the water's bulk loops: the current is three cosines per sample and every speck,
// flake, debris particle and organism samples it each step, so the library call dominates the water's
// cost. These reduce the argument by pi/2 in three exact parts (valid while the quadrant count stays
// below 2^20) and evaluate the classic minimax polynomials on [-pi/4, pi/4], within about one unit in
// the last place of the library's result. Larger or non-finite arguments go to the library.
//
// waveCos2 takes two arguments at once in the two lanes of a vector register. Each lane runs exactly the
// operations of the scalar form, in the same order, so it returns the same bits as two calls of waveCos.
#pragma once

#include <cmath>
#include <cstdint>

namespace velm {

namespace wavetrig {

inline constexpr double kTwoOverPi = 6.36619772367581382433e-01;
inline constexpr double kPio2a = 1.57079632673412561417e+00;  // first 33 bits of pi/2
inline constexpr double kPio2b = 6.07710050630396597660e-11;  // next 33 bits
inline constexpr double kPio2c = 2.02226624871116645580e-21;  // the rest
inline constexpr double kRound = 6755399441055744.0;          // 1.5 * 2^52: adding it rounds to an integer
inline constexpr double kLimit = 1.0e5;                       // quadrant counts stay far below 2^20

// Two doubles in one register (the compiler's vector extension; plain SSE2 on x86-64).
using V2 = double __attribute__((vector_size(16)));
using V2i = std::int64_t __attribute__((vector_size(16)));

// sin and cos of r, |r| <= pi/4, for a double or for each lane of a V2.
template <class T>
inline T kernelSin(T r) {
  const T z = r * r;
  const T p = 8.33333333332248946124e-03 +
              z * (-1.98412698298579493134e-04 +
                   z * (2.75573137070700676789e-06 +
                        z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
  return r + r * z * (-1.66666666666666324348e-01 + z * p);
}

template <class T>
inline T kernelCos(T r) {
  const T z = r * r;
  const T p = 4.16666666666666019037e-02 +
              z * (-1.38888888888741095749e-03 +
                   z * (2.48015872894767294178e-05 +
                        z * (-2.75573143513906633035e-07 +
                             z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11))));
  return 1.0 - (0.5 * z - z * z * p);
}

// The value of cos (shift 0) or sin (shift 3: sin x = cos(x - pi/2), three quarter turns ahead).
inline double eval(double x, unsigned shift) {
  if (!(std::fabs(x) < kLimit)) return shift == 0 ? std::cos(x) : std::sin(x);
  const double n = (x * kTwoOverPi + kRound) - kRound;
  const double r = ((x - n * kPio2a) - n * kPio2b) - n * kPio2c;
  const auto q = (static_cast<unsigned>(static_cast<std::int64_t>(n)) + shift) & 3u;
  // Picked by index rather than by branch: the quadrant of a sample is as good as random.
  const double sc[2] = {kernelCos(r), kernelSin(r)};
  constexpr double kSign[4] = {1, -1, -1, 1};
  return sc[q & 1u] * kSign[q];
}

// The cosines of both lanes of x.
inline V2 cos2(V2 x) {
  const V2 ax = x < 0 ? -x : x;
  const V2i in = ax < kLimit;  // all ones where the lane is in range (false for NaN)
  if (!(in[0] && in[1])) return V2{eval(x[0], 0), eval(x[1], 0)};
  const V2 t = x * kTwoOverPi + kRound;
  const V2 n = t - kRound;
  const V2 r = ((x - n * kPio2a) - n * kPio2b) - n * kPio2c;
  // t holds the quadrant count in its lowest mantissa bits: 1.5 * 2^52 + n, with an ulp of 1.
  const V2i q = reinterpret_cast<V2i>(t) & 3;
  const V2 c = kernelCos(r), s = kernelSin(r);
  const V2 sc = (q & 1) != 0 ? s : c;
  // Quadrants 1 and 2 are negative, as in the scalar form's sign table.
  const V2 sign = (q == 1) | (q == 2) ? V2{-1, -1} : V2{1, 1};
  return sc * sign;
}

}  // namespace wavetrig

inline double waveCos(double x) {
  return wavetrig::eval(x, 0);
}

inline double waveSin(double x) {
  return wavetrig::eval(x, 3);
}

// waveCos of both lanes, bit for bit.
inline wavetrig::V2 waveCos2(wavetrig::V2 x) {
  return wavetrig::cos2(x);
}

}  // namespace velm
