#include "settings/VisitPace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "sim/VelmSim.h"

namespace velm {

VisitPace VisitPace::fromEnvironment() {
  return fromText(std::getenv("VELMORA_VISITS"));
}

VisitPace VisitPace::fromText(const char* text) {
  VisitPace p;
  if (!text || !*text) return p;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (*end != '\0' || !(v >= 1 && v <= 600)) return p;
  p.every_ = v;
  return p;
}

void VisitPace::apply(VelmSim& sim) const {
  if (!every_) return;
  const double e = *every_;
  // The two big visitors wait three paces, so that the effects, which never start while one is in the
  // pond, find their turns between them.
  sim.fishEvery = 3 * e;
  sim.fish.next = std::min(sim.fish.next, 3 * e);
  sim.tadEvery = 3 * e;
  sim.tad.next = std::min(sim.tad.next, 3 * e);
  sim.efxAuto = true;
  sim.efxNext = std::min(sim.efxNext, e);
  sim.shadowsAuto = true;
  sim.shd.next = std::min(sim.shd.next, e);
}

}  // namespace velm
