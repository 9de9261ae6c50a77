/*
 * Gives each of the two buttons a small borderless window of its own, so ImGui captures the
 * pointer over two 36-point squares and not over the area between them. The state supplies the two
 * centres anew each frame; when it has none, no window is submitted. The helper returns a press
 * and draw passes it straight to the state.
 */
#include "ui/GrabIcon.h"

#include <imgui.h>

#include "ui/PondFonts.h"

namespace velm {

namespace {

// One round button of 36 points centred on p: the symbol in pond blue on opaque glass with a thin ring.
bool bubble(const char* id, ScreenPoint p, unsigned symbol, const char* tip, ImFont* icons) {
  constexpr float kSide = 36;
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(p.x) - kSide / 2, static_cast<float>(p.y) - kSide / 2));
  ImGui::SetNextWindowSize(ImVec2(kSide, kSide));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
  bool pressed = false;
  if (ImGui::Begin(id, nullptr, flags)) {
    const ImVec2 c(static_cast<float>(p.x), static_cast<float>(p.y));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    pressed = ImGui::InvisibleButton("b", ImVec2(kSide, kSide));
    const bool hover = ImGui::IsItemHovered();
    dl->AddCircleFilled(c, kSide / 2, IM_COL32(9, 15, 22, 255), 40);
    // Radius 17.5 keeps the one-point line between 17 and 18, inside the window, whose edge would
    // clip it. Its alpha is 140, or 204 under the pointer.
    dl->AddCircle(c, kSide / 2 - 0.5f, IM_COL32(158, 200, 255, static_cast<int>((hover ? 0.8 : 0.55) * 255)),
                  40, 1);
    // Without an icon font the button still draws and takes presses, just without its symbol.
    if (icons) {
      const std::string s = PondFonts::utf8(symbol);
      const float size = 15 * 1.0f;
      const ImVec2 ts = icons->CalcTextSizeA(size, FLT_MAX, 0, s.c_str());
      dl->AddText(icons, size, ImVec2(c.x - ts.x / 2, c.y - ts.y / 2), IM_COL32(158, 200, 255, 255),
                  s.c_str());
    }
    if (hover) ImGui::SetTooltip("%s", tip);
  }
  // ImGui wants End for every Begin, even one that returned false.
  ImGui::End();
  ImGui::PopStyleVar(2);
  return pressed;
}

}  // namespace

void GrabIcon::draw(ChromeState& state, ImFont* icons) {
  const auto spots = state.buttonSpots();
  if (!spots) return;
  if (bubble("##grab.book", spots->book, PondFonts::kBook, kBookTip, icons)) state.openIcon();
  if (bubble("##grab.bin", spots->bin, PondFonts::kTrash, kBinTip, icons)) state.binIcon();
}

}  // namespace velm
