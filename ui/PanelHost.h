// Fills the overlay's slots: the toolbar, and the open panel's content (settings, about or the field
// guide). Owns the views that keep something from frame to frame: the toolbar's hover and popover
// state, and the field guide's measured height and thumbnail textures.
#pragma once

#include "platform/ImGuiBackend.h"
#include "ui/ChromeState.h"
#include "ui/GuidePanel.h"
#include "ui/PondChrome.h"
#include "ui/ThumbCache.h"
#include "ui/Toolbar.h"

namespace velm {

class PanelHost {
 public:
  PanelHost(ChromeState& state, ImGuiBackend& ui);
  PanelHost(const PanelHost&) = delete;
  PanelHost& operator=(const PanelHost&) = delete;

  // Installs the toolbar and panel slots into the overlay root; the host must outlive it.
  void install(PondChrome& chrome);
  void panel(PondPanel p, double width, double maxH);

  Toolbar toolbar;

 private:
  ChromeState& state_;
  ImGuiBackend& ui_;

 public:
  ThumbCache thumbs;
  GuidePanel guide;
};

}  // namespace velm
