// One organism of a species held in a fixed, gently animated pose, for the field guide's live view, the
// overlay's thumbnails and name placement. It owns its organisms; they never join the pond.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "model/Obj.h"

namespace velm {

class VelmSim;

class GuideCritter {
 public:
  // The species must be in the catalogue. `fr` is the frame to fit (centre x, centre y, width, height);
  // any other number of values gives (0, 0, 4 r, 3 r).
  GuideCritter(VelmSim& sim, std::string_view type, const std::vector<double>& fr);

  // Poses the organism (and the companions) for time t at focal depth foc.
  void pose(double t, double foc);

  Obj e;                                // the posed organism
  std::optional<std::vector<Obj>> bac;  // six companion cells, for "bacteria" only
  std::array<double, 4> fr{};           // centre x, centre y, width, height
};

}  // namespace velm
