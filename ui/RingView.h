// The softly pulsing ring around the grabbed organism (or the one the guide shows) with its name below.
// Draws only; takes no input.
#pragma once

#include "ui/ChromeState.h"

struct ImDrawList;
struct ImFont;

namespace velm {

class RingView {
 public:
  // The ring's opacity at t seconds since 1 January 2001: 0.45 + 0.2 sin(2.5 t).
  static double pulse(double t);
  static void draw(ChromeState& state, ImDrawList* dl, ImFont* font, double t);
};

}  // namespace velm
