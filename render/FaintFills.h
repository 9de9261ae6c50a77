// The long stretches of triangles in a reduced layer that are too faint for its 8-bit multisample image:
// each corner adds less than a level there, so the image keeps them only as dither, while a software
// rasteriser pays for every one of their samples (a glow of ten nested ellipses, faint and as large as
// the view, is a tenth of a frame's cost). The passes draw such stretches into a half-float image of the
// blur's size without multisampling instead, and add that image as the layer's image is resolved.
//
// A stretch is a run of whole triangles, within one plain run of the layer, whose triangles are each
// faint at all three corners; it is taken only when it covers at least kMinArea pixels, so faint fringes
// of a few triangles stay where they are drawn and do not split the layer's draws.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "canvas/ModeRun.h"
#include "canvas/VelmVertex.h"

namespace velm {

class FaintFills {
 public:
  struct Stretch {
    std::int64_t first = 0, count = 0;  // vertices, counted within the layer
  };
  static constexpr int kMax = 8;
  // Least area of a stretch, in pixels of the reduced image.
  static constexpr double kMinArea = 2048;
  // A corner is faint when each of its premultiplied channels, times the gain it is drawn at, is below
  // this many levels of 255.
  static constexpr double kLevel = 1;

  // Finds the stretches of the n vertices (runs: where erasing starts and ends, as drawn), drawn at
  // `gain`, with pxPerUnitX and pxPerUnitY pixels of the reduced image per world unit. Keeps at most
  // kMax, the first found.
  void find(const VelmVertex* v, std::int64_t n, const std::vector<ModeRun>* runs, double gain,
            double pxPerUnitX, double pxPerUnitY);
  void clear() { n_ = 0; }
  int size() const { return n_; }
  bool empty() const { return n_ == 0; }
  const Stretch& operator[](int i) const { return s_[static_cast<std::size_t>(i)]; }

 private:
  std::array<Stretch, kMax> s_{};
  int n_ = 0;
};

}  // namespace velm
