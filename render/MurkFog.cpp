#include "render/MurkFog.h"

#include <algorithm>

#include "sim/VelmSim.h"

namespace velm {

const GpuTexture* MurkFog::step(GpuEncoder& enc, const GpuPipeline& pipe, const VelmSim& sim, double murk,
                                double pointsW, double pointsH, const VelmUniforms& u) {
  if (!(murk > 0)) {
    init_ = true;
    t_.reset();
    return nullptr;
  }
  int fw = 8, fh = 8;
  fogSize(pointsW, pointsH, fw, fh);
  if (!tex_[0] || !tex_[1] || tex_[0]->width() != fw || tex_[0]->height() != fh) {
    tex_[0] = GpuTexture::make(GpuFormat::RG16F, fw, fh);
    tex_[1] = GpuTexture::make(GpuFormat::RG16F, fw, fh);
    init_ = true;
    if (!tex_[0] || !tex_[1]) return nullptr;  // tried again next frame
  }
  // The simulation clock restarts at 0 on a reshuffle: a step back in time counts as no time.
  const double dt = t_ ? std::clamp(sim.tt - *t_, 0.0, 0.1) : 0.0;
  t_ = sim.tt;
  last_ = fogData(sim, std::isnan(dt) ? 0.0 : dt, init_, fw, fh);
  enc.begin(*tex_[1 - cur_], nullptr);
  enc.quad(pipe, tex_[cur_].get(), nullptr, u.data(), last_.data(), slot::FOG_VECTORS);
  cur_ = 1 - cur_;
  init_ = false;
  return tex_[cur_].get();
}

}  // namespace velm
