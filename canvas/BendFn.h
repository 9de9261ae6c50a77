// The bend warp of a canvas: the sideways displacement of a body's centreline at x, measured in the frame
// that was current when the warp was set. A small value type (a mode and its parameters) so that save
// copies it and a painter can build one per organism and layer without allocating.
//
// Modes:
//  - none: no warp (the canvas bends nothing);
//  - poly: c0 + c1 x + c2 x²;
//  - wriggle: the struggle of a worm being eaten;
//  - trail: a body laid along sampled offsets (49 samples from head to tail);
//  - wave: a travelling wave with a steady curvature, optionally held still in front of a neck;
//  - flex: a flexible stalk that leans with its heading and carries a travelling wave.
// Every mode returns a finite value for finite parameters and any x, NaN and the infinities included;
// the result is multiplied by `gain`.
#pragma once

#include <array>
#include <cstdint>

namespace velm {

struct BendFn {
  enum class Mode : std::uint8_t { none, poly, wriggle, trail, wave, flex };
  static constexpr int kTrailSamples = 49;

  Mode mode = Mode::none;
  double gain = 1;
  // Parameters by mode (unused entries stay 0):
  //  poly: c0, c1, c2
  //  wriggle: Lw, A, amp, phase, bow
  //  trail: Lb, h (sample step); samples in `J`, J[0] at the head
  //  wave: c0 (curvature), c1 (amplitude), k (wave number), phase, H (head term), L, neck (0/1), xn
  //  flex: L′ (length, at least 1), sin δ, flex, φ
  std::array<double, 8> p{};
  std::array<double, kTrailSamples> J{};

  explicit operator bool() const { return mode != Mode::none; }
  bool operator==(const BendFn&) const = default;
  double operator()(double x) const;

  static BendFn poly(double c0, double c1, double c2 = 0);
  static BendFn wriggle(double Lw, double A, double amp, double phase, double bow);
  static BendFn wave(double c0, double c1, double k, double phase, double H, double L, bool neck, double xn);
  static BendFn flex(double L, double sinDelta, double flexAmp, double phi);
};

}  // namespace velm
