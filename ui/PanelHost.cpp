/*
 * Connects the overlay root to the views: install stores callbacks in PondChrome, whose frame then
 * calls back here for the toolbar and the open panel's content. Addresses returned by the about
 * and guide panels are opened here.
 */
#include "ui/PanelHost.h"

#include <imgui.h>

#include "platform/LinkOpener.h"
#include "ui/AboutPanel.h"
#include "ui/PanelFonts.h"
#include "ui/SettingsPanel.h"

namespace velm {

// The callbacks given to thumbs refer to ui, so the backend must outlive the host. guide uses
// thumbs, which is declared first and is therefore built before it and destroyed after it.
PanelHost::PanelHost(ChromeState& state, ImGuiBackend& ui)
    : toolbar(state),
      state_(state),
      ui_(ui),
      thumbs(
          state, [&ui](const unsigned char* rgba, int w, int h) { return ui.uploadTexture(rgba, w, h); },
          [&ui](std::uintptr_t id) { ui.releaseTexture(id); }),
      guide(state, thumbs) {}

void PanelHost::install(PondChrome& chrome) {
  chrome.toolbar = [this](double x, double y, bool glassInUse, std::vector<GlassRect>& panes) {
    return toolbar.draw(x, y, glassInUse, panes, PanelFonts::table(ui_));
  };
  chrome.panel = [this](PondPanel p, double width, double maxH) { panel(p, width, maxH); };
}

void PanelHost::panel(PondPanel p, double width, double maxH) {
  const PanelFonts::Table fonts = PanelFonts::table(ui_);
  // The panels space their members themselves.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 0));
  switch (p) {
    case PondPanel::settings:
      SettingsPanel::draw(state_, fonts, width);
      break;
    case PondPanel::about:
      if (const std::string_view url = AboutPanel::draw(state_, fonts, width); !url.empty())
        LinkOpener::open(std::string(url));
      break;
    case PondPanel::guide:
      if (const std::string url = guide.draw(fonts, width, maxH); !url.empty()) LinkOpener::open(url);
      break;
  }
  // Balances the push above; a case that returned early would leave the spacing on ImGui's style
  // stack.
  ImGui::PopStyleVar();
}

}  // namespace velm
