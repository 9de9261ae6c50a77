// The slosh effect: the whole pond swings back and forth along one direction.
#pragma once

namespace velm {

struct SloshState {
  bool on = false;  // a slosh is running
  double t = 0;     // seconds since it started
  double D = 0;     // amplitude
  double ca = 1;    // cosine of the swing direction
  double sa = 0;    // sine of the swing direction
  double d = 0;     // current displacement along the direction
  double v = 0;     // current velocity along the direction
};

}  // namespace velm
