// Frosted glass behind the overlay's panes: a quarter-size copy of the final picture is blurred by 12
// points, and the glass programme shows the blurred copy inside the panes and the sharp picture elsewhere
// (the reference passes keep the final picture in an image of its own for that).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/GpuEncoder.h"
#include "platform/GpuTexture.h"
#include "render/GlassPane.h"
#include "render/ShaderSlots.h"

namespace velm {

class FrostedGlass {
 public:
  // The panes used: of the first four, those wider and taller than 1 point, in order.
  static int usablePanes(const std::vector<GlassPane>& glass,
                         std::array<GlassPane, slot::GLASS_MAX_PANES>& out);
  // The final image for a w x h frame: kept when it already has that size, else made anew with the
  // two quarter-size images. nullptr when it cannot be made.
  const GpuTexture* targets(int w, int h);
  // Only the two quarter-size images, for glass laid over a picture already drawn; false when missing.
  bool quarterTargets(int w, int h);
  const GpuTexture* finalTex() const { return final_.get(); }
  const GpuTexture* quarter() const { return q_.get(); }
  const GpuTexture* blurred() const { return b_.get(); }
  float sigma() const { return sigma_; }
  void setSigma(float s) { sigma_ = s; }

 private:
  std::unique_ptr<GpuTexture> final_, q_, b_;
  float sigma_ = 0;
};

}  // namespace velm
