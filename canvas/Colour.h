// Colour helpers of the drawing code: colours are written as red, green and blue on 0-255 with an alpha
// on 0-1 and turned into the canvas's four floats, optionally through a fixed hue and saturation remap
// that harmonises organism colours.
#pragma once

#include <array>

#include "canvas/Rgba.h"
#include "model/Rgb.h"

namespace velm {

// One anchor of the hue remap: hue in degrees, saturation 0..1 and width in degrees.
struct HueAnchor {
  double h = 0;
  double s = 0;
  double w = 0;
};

// The three anchors of the remap, in the order they are applied: greens, blue-greens and ochres.
inline constexpr std::array<HueAnchor, 3> CMAT = {{{122, 0.45, 32}, {172, 0.42, 14}, {36, 0.42, 16}}};

// (r/255, g/255, b/255, a) as floats; the colour is not clamped, a is clamped to 0..1 and a NaN alpha
// gives 1.
Rgba rgba(double r, double g, double b, double a);

// rgba, with the colour passed through cmap first when pass is true.
Rgba rgbaPass(double r, double g, double b, double a, bool pass);

// Pulls hue and saturation towards the anchors of CMAT and compresses strong saturation; brightness stays.
// Greys and black come back unchanged; everything else comes back rounded to whole numbers.
Rgb cmap(Rgb c);

}  // namespace velm
