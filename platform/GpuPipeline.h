// A render pipeline: a shared program, the blend state and the target it is made for (format and sample
// count). The blend modes are the pond's: additive light, source over, destination-out erase, a scaled
// add through the blend constant (haze), and none.
#pragma once

#include <memory>

#include "platform/GpuProgram.h"
#include "platform/GpuTexture.h"

namespace velm {

enum class GpuBlend { Off, Add, Over, Erase, Haze };

struct GpuPipeline {
  std::shared_ptr<GpuProgram> program;
  GpuBlend blend = GpuBlend::Off;
  GpuFormat format = GpuFormat::RGBA16F;
  int samples = 1;
};

}  // namespace velm
