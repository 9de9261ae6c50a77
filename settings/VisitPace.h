// A switch for long soak runs, out of the user's way: the environment variable VELMORA_VISITS=<seconds>
// (1 to 600) brings the passing shadows and the automatic effects (rain, slosh and bubbles in turn) round
// at least that often, and the sunfish and the tadpoles every three times that (an effect never starts
// while one of them is in the pond), whatever the settings and the reduce-motion wish say. Unset, empty or
// anything else: off, and the world keeps its own schedules.
#pragma once

#include <optional>

namespace velm {

class VelmSim;

class VisitPace {
 public:
  // The pace from VELMORA_VISITS.
  static VisitPace fromEnvironment();
  // The pace from a value of the variable (nullptr when unset).
  static VisitPace fromText(const char* text);
  bool on() const { return every_.has_value(); }
  // Before each step: every idle visitor's and effect's wait is cut to the pace at most.
  void apply(VelmSim& sim) const;

 private:
  std::optional<double> every_;
};

}  // namespace velm
