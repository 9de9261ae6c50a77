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
  // any frame that `fits` refuses gives the default (0, 0, 4 r, 3 r).
  GuideCritter(VelmSim& sim, std::string_view type, const std::vector<double>& fr);

  // Whether a frame can be shown for a body of radius r: four finite numbers, its width and height each
  // between 1/kFrameSpan and kFrameSpan times the default frame's (4 r and 3 r), its centre no further
  // from the body than kFrameSpan default frames. The frames measured on the drawings lie between 0.5
  // and 6 times the default, their centres within about one; a zero or negative frame would draw the
  // picture mirrored or not at all, a far smaller or larger one as a blur or a speck.
  static bool fits(const std::vector<double>& fr, double r);
  static constexpr double kFrameSpan = 16;

  // Poses the organism (and the companions) for time t at focal depth foc.
  void pose(double t, double foc);

  Obj e;                                // the posed organism
  std::optional<std::vector<Obj>> bac;  // six companion cells, for "bacteria" only
  std::array<double, 4> fr{};           // centre x, centre y, width, height
};

}  // namespace velm
