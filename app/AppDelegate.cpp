#include "app/AppDelegate.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/VelmSettings.h"
#include "platform/Accessibility.h"
#include "platform/GpuTexture.h"
#include "platform/Log.h"
#include "platform/ResourceDir.h"
#include "platform/ShaderLibrary.h"
#include "render/FishRenderer.h"
#include "render/PondPipelines.h"

namespace velm {
namespace {

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int AppDelegate::run() {
  if (SdlWindow::displayMissing()) {
    logLine("Velmora: no display to show the pond on (DISPLAY and WAYLAND_DISPLAY are unset).");
    return 1;
  }
  bool glMissing = false;
  std::string error;
  window_ = SdlWindow::make("Velmora", 1280, 720, glMissing, error);
  if (!window_) {
    logLine("Velmora: OpenGL 3.3 is not available.");
    return 1;
  }
  const auto lib = ShaderLibrary::load(ShaderLibrary::besideExecutable(), PondPipelines::functionNames(),
                                       FishRenderer::functionNames());
  if (!lib) {
    logLine("Velmora: could not load the shaders from the app bundle.");
    return 1;
  }
  const VelmSettings settings = VelmSettings::load();
  murkLast_ = settings.murk > 0 ? settings.murk : 0.75;
  const Accessibility access = readAccessibility();
  VelmRenderer::Hooks hooks;
  hooks.power = [] { return systemPowerState(); };
  hooks.step = [](VelmSim& sim, double dt) { sim.update(dt); };
  hooks.reduceMotion = access.reduceMotion;
  // VELMORA_GLASS=0 turns the frosted glass off, as the desktop's reduce-transparency wish does.
  const char* glassEnv = std::getenv("VELMORA_GLASS");
  hooks.reduceTransparency = access.reduceTransparency || (glassEnv && std::string(glassEnv) == "0");
  renderer_ = VelmRenderer::make(*lib, settings.render(), std::move(hooks), error);
  if (!renderer_) logLine("Velmora: could not build the renderer.");
  if (renderer_) {
    lake_ = std::make_unique<LakeSound>((resourceDir() / "lake-loop.m4a").string(), settings.volume);
    lake_->setAllowed(true);
    lake_->setWaterFx(settings.waterFx);
    lake_->follow(&renderer_->sim());
  }
  window_->show();

  std::unique_ptr<GpuTexture> screen;
  double next = seconds();
  for (;;) {
    const SdlWindow::Events ev = window_->poll(0);
    if (ev.quit) break;
    if (ev.toggleFull) window_->setFullScreen(!window_->fullScreen());
    if (lake_) lake_->pump(seconds());
    if (renderer_) {
      if (ev.reshuffle) renderer_->reshuffle();
      if (ev.fish) renderer_->sendFish();
      if (ev.tadpoles) renderer_->sendTadpole();
    }
    // Occlusion rule: no frames while hidden or minimised, so the pond stands still.
    if (window_->occluded()) {
      if (window_->poll(100).quit) break;
      next = seconds();
      continue;
    }
    const double fps = renderer_ ? renderer_->curFPS() : 30;
    const double t = seconds();
    if (t < next) {
      // Wakes for the sound's swell tick too.
      const double wake = lake_ ? std::min(next, lake_->nextTick()) : next;
      const int ms = static_cast<int>(std::ceil((wake - t) * 1000));
      if (window_->poll(ms > 0 && ms < 100 ? ms : 1).quit) break;
      continue;
    }
    next = std::max(next + 1.0 / fps, t - 0.5 / fps);
    VelmRenderer::View v;
    int pw = 0, ph = 0;
    window_->pointSize(pw, ph);
    window_->pixelSize(v.pixelW, v.pixelH);
    v.pointsW = pw;
    v.pointsH = ph;
    v.backing = window_->backingScale();
    v.screen = window_->displayName();
    if (!screen || screen->width() != v.pixelW || screen->height() != v.pixelH)
      screen = GpuTexture::screen(v.pixelW, v.pixelH);
    if (renderer_) renderer_->drawFrame(v, *screen);
    window_->swap();
  }
  lake_.reset();
  renderer_.reset();
  window_.reset();
  return 0;
}

}  // namespace velm
