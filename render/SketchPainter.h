// A stand-in frame painter with the frame painter's interface (paintFrame, count, modes, copyLayer, blur,
// tessScale, runsUsed, load): every organism is drawn as a translucent body of its length and heading
// with a brighter core, in the depth layer of its z. It lets the renderer run end to end until the real
// painters are wired in; it reads the world without changing it.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/ModeRun.h"
#include "canvas/VelmVertex.h"

namespace velm {

class VelmSim;

class SketchPainter {
 public:
  SketchPainter();
  void paintFrame(const VelmSim& sim, double ppu);
  std::int64_t count(int layer) const;
  const std::vector<ModeRun>& modes(int layer) const;
  std::int64_t copyLayer(int layer, VelmVertex* dst) const;
  int runsUsed() const { return 1; }
  static double load() { return 1; }

  bool blur = true;
  double tessScale = 0.75;

  // The depth layer of an organism at depth z.
  static int layerOf(double z);

 private:
  Canvas ctx_;
};

}  // namespace velm
