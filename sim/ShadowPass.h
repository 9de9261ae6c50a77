// The out-of-focus giant that now and then passes underneath the pond.
#pragma once

#include <memory>

#include "model/Obj.h"

namespace velm {

struct ShadowPass {
  bool on = false;           // a shadow is passing
  std::shared_ptr<Obj> e{};  // the passing organism; not in the world's organism list
  double t = 0;              // seconds since the pass started
  double dur = 30;           // length of the pass, seconds
  double v = 0;              // speed
  double th = 0;             // base heading
  double wob = 0;            // wobble phase
  double next = 90;          // seconds until the next automatic pass
};

}  // namespace velm
