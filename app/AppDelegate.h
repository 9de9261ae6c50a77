// Start-up and the view: makes the 1280 x 720 point window with its GL 3.3 context, loads the shaders
// from the resource folder and the settings, builds the renderer and runs the frame loop at the
// renderer's frame rate, paused while the window is hidden or minimised. The lake sound plays the
// ambience loop of the resource folder at the settings' volume and the world's water sounds. Quits on the
// window's close, on Ctrl+Q and on SIGINT/SIGTERM.
#pragma once

#include <memory>

#include "app/LakeSound.h"
#include "platform/SdlWindow.h"
#include "render/VelmRenderer.h"

namespace velm {

class AppDelegate {
 public:
  // The whole run; the process's exit status (non-zero when start-up failed).
  int run();

 private:
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<VelmRenderer> renderer_;
  std::unique_ptr<LakeSound> lake_;  // follows the renderer's world, so it goes first
  double murkLast_ = 0.75;
};

}  // namespace velm
