// Sine and cosine for the water's bulk loops: the current is three cosines per sample and every speck,
// flake, debris particle and organism samples it each step, so the library call dominates the water's
// cost. These reduce the argument by pi/2 in three exact parts (valid while the quadrant count stays
// below 2^20) and evaluate the classic minimax polynomials on [-pi/4, pi/4], within about one unit in
// the last place of the library's result. Larger or non-finite arguments go to the library.
#pragma once

#include <bit>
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

// sin and cos of r, |r| <= pi/4, for one value or for lanes of them (the same operations in each lane,
// so a lane's result is the single value's to the bit). Results go out through a reference: vectors
// passed by value would depend on the instruction set of the caller's build.
template <class T>
inline void kernelSin(const T& r, T& out) {
  const T z = r * r;
  const T p = 8.33333333332248946124e-03 +
              z * (-1.98412698298579493134e-04 +
                   z * (2.75573137070700676789e-06 +
                        z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
  out = r + r * z * (-1.66666666666666324348e-01 + z * p);
}

template <class T>
inline void kernelCos(const T& r, T& out) {
  const T z = r * r;
  const T p = 4.16666666666666019037e-02 +
              z * (-1.38888888888741095749e-03 +
                   z * (2.48015872894767294178e-05 +
                        z * (-2.75573143513906633035e-07 +
                             z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11))));
  out = 1.0 - (0.5 * z - z * z * p);
}

// The value of cos (shift 0) or sin (shift 3: sin x = cos(x - pi/2), three quarter turns ahead).
inline double eval(double x, unsigned shift) {
  if (!(std::fabs(x) < kLimit)) return shift == 0 ? std::cos(x) : std::sin(x);
  const double n = (x * kTwoOverPi + kRound) - kRound;
  const double r = ((x - n * kPio2a) - n * kPio2b) - n * kPio2c;
  const auto q = (static_cast<unsigned>(static_cast<std::int64_t>(n)) + shift) & 3u;
  // Picked by index rather than by branch: the quadrant of a sample is as good as random.
  double sc[2];
  kernelCos(r, sc[0]);
  kernelSin(r, sc[1]);
  constexpr double kSign[4] = {1, -1, -1, 1};
  return sc[q & 1u] * kSign[q];
}

// cos (shift 0) or sin (shift 3) in each lane of a vector V of doubles (the compiler's vector extension,
// with B its lanes as 64-bit patterns), each to the bit what eval gives, for lanes that all hold
// |x| < kLimit: the caller sends any other to eval.
template <class V, class B>
inline void evalLanes(const V& x, unsigned shift, V& out) {
  const V t = x * kTwoOverPi + kRound;
  const V n = t - kRound;
  const V r = ((x - n * kPio2a) - n * kPio2b) - n * kPio2c;
  // t = 1.5 * 2^52 + n lies where one unit in the last place is 1, so the low bits of its significand
  // are those of the quadrant count n.
  const B q = __builtin_bit_cast(B, t) + shift;
  const B odd = -(q & 1u);               // all ones where the sine kernel is wanted
  const B sign = ((q + 1u) & 2u) << 62;  // the sign bit in quadrants 1 and 2
  V c, s;
  kernelCos(r, c);
  kernelSin(r, s);
  out = __builtin_bit_cast(V, ((__builtin_bit_cast(B, c) & ~odd) | (__builtin_bit_cast(B, s) & odd)) ^ sign);
}

// Whether every lane holds a value that evalLanes takes.
template <class V, class B>
inline bool lanesInRange(const V& x, int width) {
  const V a = __builtin_bit_cast(V, __builtin_bit_cast(B, x) & ~(B{} + (std::uint64_t{1} << 63)));
  const B ok = a < kLimit;  // all ones where |x| < kLimit; NaN compares false
  bool all = true;
  for (int i = 0; i < width; ++i) all = all && ok[i] != 0;
  return all;
}

}  // namespace wavetrig

inline double waveCos(double x) {
  return wavetrig::eval(x, 0);
}

inline double waveSin(double x) {
  return wavetrig::eval(x, 3);
}

}  // namespace velm
