/*
 * Lays an invisible button over the square, then paints ground, border and symbol at the same
 * place, and runs the action last.
 */
#include "ui/IconButton.h"

#include <imgui.h>

#include "ui/PanelWidgets.h"
#include "ui/PondFonts.h"

namespace velm {

bool IconButton::draw(const char* id, ImFont* icons) {
  const ImVec2 p = ImGui::GetCursorScreenPos();
  // Placed before the painting, so hover is current when highlighted chooses the colours.
  const bool clicked = ImGui::InvisibleButton(id, ImVec2(kSide, kSide));
  hover = ImGui::IsItemHovered();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 q(p.x + kSide, p.y + kSide);
  const bool hi = highlighted();
  dl->AddRectFilled(
      p, q, hi ? PanelWidgets::colour(kPond, 0.16) : PanelWidgets::colour({255, 255, 255, 1}, 0.05), 10);
  // Half a point inwards keeps the one-point line within the square; the radius shrinks to 9.5 to
  // match.
  dl->AddRect(ImVec2(p.x + 0.5f, p.y + 0.5f), ImVec2(q.x - 0.5f, q.y - 0.5f),
              PanelWidgets::colour(kPond, hi ? 0.9 : 0.28), 9.5f, 0, 1);
  if (shape) {
    shape(dl, ImVec2(p.x + kSide / 2, p.y + kSide / 2), PanelWidgets::colour(hi ? kPondBright : kPond));
  } else if (icons && symbol) {
    const std::string s = PondFonts::utf8(symbol);
    const float size = 17;
    const ImVec2 ts = icons->CalcTextSizeA(size, FLT_MAX, 0, s.c_str());
    dl->AddText(icons, size, ImVec2(p.x + (kSide - ts.x) / 2, p.y + (kSide - ts.y) / 2),
                PanelWidgets::colour(hi ? kPondBright : kPond), s.c_str());
  }
  PanelWidgets::tooltip(label);
  // A button with no action still reports the click.
  if (clicked && action) action();
  return clicked;
}

}  // namespace velm
