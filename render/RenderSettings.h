// What the renderer reads of the user's settings, as plain values: the pond's density and magnification,
// blur, murk, the minutes between sunfish visits and the performance log. The application converts its
// settings record into this; the zoom and sunfish-interval rules live here because the renderer applies
// them.
#pragma once

namespace velm {

struct RenderSettings {
  double density = 0.5;  // population density, 0..1
  double size = 2.0;     // magnification before the screen-size rule
  bool blur = true;      // depth-of-field blur
  double murk = 0.75;    // murk fog amount, 0..1.5
  double fish = 5.0;     // minutes between sunfish visits; below 0.5 no automatic visits
  bool perf = false;     // performance log

  bool operator==(const RenderSettings&) const = default;

  // View points per world unit: size × max(1, √(width × height / 1,600,000)).
  static double fitZoom(double size, double width, double height);
  // Seconds between sunfish visits: 0 below half a minute, else the minutes rounded (halves away from
  // zero) times 60.
  static double fishEvery(double minutes);
};

}  // namespace velm
