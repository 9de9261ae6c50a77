/*
 * Builds the header row in one of two forms, depending on whether back is set, and runs the
 * callbacks directly from the button clicks while the row is being drawn.
 */
#include "ui/PanelHeader.h"

#include <imgui.h>

#include "ui/PanelWidgets.h"

namespace velm {

void PanelHeader::escape() const {
  if (back)
    back();
  else if (close)
    close();
}

void PanelHeader::draw(const PanelFonts::Table& fonts, double) const {
  // The window's own padding is 8: the row sits 12 below the top and 16 in from the sides.
  ImGui::Dummy(ImVec2(0, 4));
  ImGui::Indent(8);
  if (!back) {
    PanelWidgets::text(fonts[PanelFonts::semi16], title, PanelWidgets::colour(kPondText));
  } else {
    ImFont* icons = fonts[PanelFonts::icons17];
    const ImU32 fg = PanelWidgets::colour(kPondText);
    if (PanelWidgets::bordered("##back", "Back", fonts[PondFonts::menu13], fg, PanelFonts::kLeft, icons))
      back();
    // The tooltip belongs to whichever item was submitted last, so it has to follow its button
    // directly.
    PanelWidgets::tooltip("Back to the list");
    if (step) {
      // A minimum of 30 by 24 points for both step buttons; bordered grows past it if the symbol
      // needs more room.
      const ImVec2 frame(14 + 16, 18 + 6);
      ImGui::SameLine(0, 8);
      if (PanelWidgets::bordered("##prev", "", nullptr, fg, PanelFonts::kLeft, icons, frame)) step(-1);
      PanelWidgets::tooltip("Previous organism");
      ImGui::SameLine(0, 8);
      if (PanelWidgets::bordered("##next", "", nullptr, fg, PanelFonts::kRight, icons, frame)) step(+1);
      PanelWidgets::tooltip("Next organism");
    }
  }
  ImGui::Unindent(8);
  ImGui::Dummy(ImVec2(0, 6));
}

}  // namespace velm
