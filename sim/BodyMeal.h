// What one step of a meal at the predator's body reads of the meal, worked out once before the step of
// the meal's mode runs.
#pragma once

#include <algorithm>

#include "model/Obj.h"
#include "model/Spec.h"

namespace velm {

struct BodyMeal {
  Obj& H;              // the predator
  const Spec& S;       // its species
  const Spec& P;       // the prey's species
  double t = 0;        // the meal clock
  double r = 0;        // the prey's radius
  double p = 0;        // progress after the struggle window, 0 to 1 (0 during the window)
  double n = 0;        // bites taken before this step
  double dt = 0;       // the step
  bool plant = false;  // a plant prey does not struggle

  // The length factor of the food item a drain, chew or latched meal stamps: a husk-leaving drinker's
  // prey keeps its body length (at least 1.1), every other prey counts as round.
  double foodLen() const { return S.husk ? std::max(P.bl, 1.1) : 1.0; }
};

}  // namespace velm
