/*
 * Stacks the groups in the guide's order, each as a heading over a tile grid, with fixed gaps; an
 * empty guide gets a wrapped message in their place.
 */
#include "ui/GuideListView.h"

#include <imgui.h>

#include <cctype>
#include <string>

#include "ui/FlowRows.h"
#include "ui/PanelWidgets.h"
#include "ui/PondFonts.h"

namespace velm {

void GuideListView::draw(ChromeState& state, ThumbCache& thumbs, const PanelFonts::Table& fonts,
                         float width) {
  // 16 in from the panel's sides: the scroll view itself starts 8 in.
  const float inner = width - 8 - 16;
  ImGui::Indent(8);
  if (state.data().groups().empty()) {
    ImGui::Dummy(ImVec2(0, 12));
    PanelWidgets::wrapped(fonts[PondFonts::menu13], kEmpty, PanelWidgets::secondary(), inner);
  }
  for (const GuideGroup& g : state.data().groups()) {
    ImGui::Dummy(ImVec2(0, 12));
    std::string caps = g.name;
    // Works byte by byte; the cast matters because toupper is undefined for negative char values.
    for (char& c : caps) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    PanelWidgets::text(fonts[PanelFonts::semi11], caps, PanelWidgets::secondary());
    ImGui::Dummy(ImVec2(0, 6));
    FlowRows::draw(state, g.keys, thumbs, fonts, inner);
  }
  ImGui::Unindent(8);
  // Leaves a bottom margin that GuidePanel includes in the height it measures.
  ImGui::Dummy(ImVec2(inner, 18));
}

}  // namespace velm
