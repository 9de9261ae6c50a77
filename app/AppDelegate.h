// Start-up and the view: makes the 1280 x 720 point window with its GL 3.3 context, loads the shaders
// from the resource folder and the settings, builds the renderer, then the overlay (its state, views,
// menu bar and keys) wired to the renderer and the lake sound, and runs the frame loop at the renderer's
// frame rate, paused while the window is hidden or minimised. Each frame the pond is drawn, then the overlay
// over it. Quits on the window's close, on Ctrl+Q (or the menu's Quit) and on SIGINT/SIGTERM.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ImGuiBackend.h"
#include "platform/SdlWindow.h"
#include "platform/ShaderLibrary.h"
#include "render/GuideViewRenderer.h"
#include "render/VelmRenderer.h"
#include "sound/LakeSound.h"
#include "ui/ChromeState.h"
#include "ui/MenuBar.h"
#include "ui/PanelHost.h"
#include "ui/PondChrome.h"
#include "ui/PondCommands.h"
#include "ui/PondDrag.h"

namespace velm {

class AppDelegate {
 public:
  // The whole run; the process's exit status (non-zero when start-up failed).
  int run();

 private:
  // Makes the overlay and installs its callbacks; without ImGui the pond runs without an overlay.
  void wireOverlay(const ShaderLibrary& lib, const VelmSettings& settings, bool reduceTransparency);
  // Polls the window (waiting up to waitMs) and acts on its inputs; false once the program should end.
  bool pump(int waitMs);
  void toggleFullScreen();
  // Builds the overlay's frame; its triangles are drawn when the frame is presented.
  void drawOverlay(double pointsW, double pointsH, double backing, double dt);
  // Shows the frame drawn last, with its overlay, unless it is shown already. A frame is presented once the
  // next one is painted, or before the loop waits: on a software rasteriser with the driver's GL thread
  // the swap waits until the frame is drawn, and painting the next frame meanwhile keeps both busy.
  void presentPending();

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<VelmRenderer> renderer_;
  std::unique_ptr<LakeSound> lake_;               // follows the renderer's world, so it goes first
  std::unique_ptr<GuideViewRenderer> guideView_;  // the field guide's live view, when it could be built
  std::unique_ptr<ImGuiBackend> imgui_;
  std::unique_ptr<ChromeState> chrome_;
  std::unique_ptr<PondChrome> view_;
  std::unique_ptr<PanelHost> panels_;
  std::unique_ptr<PondDrag> drag_;
  PondCommands commands_;
  MenuBar menu_;
  MenuBar::Actions actions_;
  std::vector<ImGuiBackend::FontRequest> fontRequests_;
  std::string glyphText_;
  bool quit_ = false;
  bool pending_ = false;         // a frame is drawn and not yet presented
  bool overlayPending_ = false;  // and its overlay was built (a frame of no size builds none)
};

}  // namespace velm
