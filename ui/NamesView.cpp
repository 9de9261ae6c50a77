/*
 * Asks ChromeState for this frame's name spots and writes each name into the given draw list.
 */
#include "ui/NamesView.h"

#include <imgui.h>

namespace velm {

void NamesView::draw(ChromeState& state, ImDrawList* dl, ImFont* font) {
  if (!state.names || !font) return;
  state.nameSpots(spots_);
  const ImU32 col = IM_COL32(235, 240, 250, static_cast<int>(0.8 * 255));
  const float size = font->FontSize * ImGui::GetIO().FontGlobalScale;
  for (const auto& s : spots_) {
    const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0, s.name.data(), s.name.data() + s.name.size());
    // Half the width and the full height come off the spot: a 40 by 11 label for (100, 50) starts
    // at (80, 39).
    dl->AddText(font, size, ImVec2(static_cast<float>(s.x) - ts.x / 2, static_cast<float>(s.y) - ts.y), col,
                s.name.data(), s.name.data() + s.name.size());
  }
}

}  // namespace velm
