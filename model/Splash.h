#pragma once

#include <memory>

#include "model/Obj.h"

namespace velm {

// An expanding ring on the water surface that pushes what lies near it, except the organism whose drop
// made it (src, weak: once that organism is gone the ring pushes everything).
struct Splash {
  double x = 0, y = 0;  // centre
  double t = 0;         // age, seconds
  std::weak_ptr<Obj> src;
  double k = 1;  // strength
};

}  // namespace velm
