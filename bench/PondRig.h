// A seeded pond renderer drawing into an offscreen w x h image (one pixel per point) on a headless GL
// context, its clock driven by hand, for benchmarks of whole frames with the overlay.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/Random.h"
#include "platform/EglHeadless.h"
#include "platform/GpuTexture.h"
#include "platform/ShaderLibrary.h"
#include "render/FishRenderer.h"
#include "render/PondPipelines.h"
#include "render/RenderSettings.h"
#include "render/VelmRenderer.h"

namespace velm::bench {

struct PondRig {
  double clock = 0;
  std::optional<ShaderLibrary> lib;
  std::unique_ptr<VelmRenderer> renderer;
  std::unique_ptr<GpuTexture> screen;
  VelmRenderer::View view;

  // Null with the reason in `err` when there is no GL context, shader or renderer. The GL context is
  // made once per process and kept.
  static std::unique_ptr<PondRig> make(int w, int h, std::string& err) {
    static auto ctx = EglHeadless::make(err);
    if (!ctx) {
      err = "no EGL context: " + err;
      return nullptr;
    }
    auto rig = std::make_unique<PondRig>();
    rig->lib =
        ShaderLibrary::load(VELM_SHADER_DIR, PondPipelines::functionNames(), FishRenderer::functionNames());
    if (!rig->lib) {
      err = "no shaders in " VELM_SHADER_DIR;
      return nullptr;
    }
    rngSeed = 1234;
    VelmRenderer::Hooks hooks;
    PondRig* self = rig.get();
    hooks.clock = [self] { return self->clock; };
    hooks.step = [](VelmSim& sim, double dt) { sim.update(dt); };
    rig->renderer = VelmRenderer::make(*rig->lib, RenderSettings{}, std::move(hooks), err);
    if (!rig->renderer) return nullptr;
    rig->screen = GpuTexture::make(GpuFormat::RGBA8, w, h);
    rig->view.pointsW = w;
    rig->view.pointsH = h;
    rig->view.backing = 1;
    rig->view.pixelW = w;
    rig->view.pixelH = h;
    return rig;
  }

  // One frame a thirtieth of a second after the last.
  void frame() {
    clock += 1.0 / 30;
    renderer->drawFrame(view, *screen);
  }
};

}  // namespace velm::bench
