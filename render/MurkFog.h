// The murk fog's state: two RG16F images used in turn, advanced once per frame by the fog programme from
// the water's flow sources, on the simulation's clock. Starts afresh on the first step, after a size
// change and whenever the murk was off for a frame.
#pragma once

#include <memory>
#include <optional>

#include "platform/GpuEncoder.h"
#include "platform/GpuPipeline.h"
#include "platform/GpuTexture.h"
#include "render/FogData.h"
#include "render/VelmUniforms.h"

namespace velm {

class VelmSim;

class MurkFog {
 public:
  // One step; returns this frame's fog state image, or nullptr when the murk is off or no state exists.
  const GpuTexture* step(GpuEncoder& enc, const GpuPipeline& pipe, const VelmSim& sim, double murk,
                         double pointsW, double pointsH, const VelmUniforms& u);
  // The sources of the last step made (tests).
  const FogSources& lastSources() const { return last_; }
  // The current state image (tests).
  const GpuTexture* current() const { return tex_[cur_].get(); }
  int width() const { return tex_[0] ? tex_[0]->width() : 0; }
  int height() const { return tex_[0] ? tex_[0]->height() : 0; }

 private:
  std::unique_ptr<GpuTexture> tex_[2];
  int cur_ = 0;
  bool init_ = true;
  std::optional<double> t_;
  FogSources last_{};
};

}  // namespace velm
