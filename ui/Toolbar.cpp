/*
 * Builds a fixed row of buttons whose actions call into the shared state, and draws them in a
 * borderless window over a glass background. The sound control takes one place in the row but
 * draws and updates itself. The lit flags are not kept by the buttons' actions; they are worked
 * out from the open panel before and after each draw.
 */
#include "ui/Toolbar.h"

#include <imgui.h>

#include "ui/FishSymbol.h"
#include "ui/PondGlass.h"

namespace velm {

Toolbar::Toolbar(ChromeState& state) : state_(state) {
  // The actions keep this pointer, so the state must outlive the toolbar.
  ChromeState* s = &state;
  buttons_[0] = {PanelFonts::kGuide, "Field guide", false, [s] { s->toggle(PondPanel::guide); }};
  buttons_[1] = {PanelFonts::kSliders, "Settings", false, [s] { s->toggle(PondPanel::settings); }};
  // This button has no symbol code; a drawing function takes its place. Index 3 is skipped below
  // because the sound control stands there.
  buttons_[2] = {0, "Send a fish", false, [s] { s->onFish(); }};
  buttons_[2].shape = FishSymbol::draw;
  buttons_[4] = {PanelFonts::kShuffle, "Reshuffle", false, [s] { s->onReshuffle(); }};
  buttons_[5] = {PanelFonts::kFull, "Full screen", false, [s] { s->onFull(); }};
  buttons_[6] = {PanelFonts::kAbout, "About Velmora", false, [s] { s->toggle(PondPanel::about); }};
  refresh();
}

void Toolbar::refresh() {
  buttons_[0].lit = state_.open == PondPanel::guide;
  buttons_[1].lit = state_.open == PondPanel::settings;
  buttons_[6].lit = state_.open == PondPanel::about;
  sound.refresh(state_);
}

std::array<double, 4> Toolbar::draw(double x, double y, bool glassInUse, std::vector<GlassRect>& panes,
                                    const PanelFonts::Table& fonts) {
  refresh();
  const double w = width(), h = height();
  // x is the middle and y the bottom edge: a bar 300 by 50 at (500, 700) has its top left corner
  // at (350, 650).
  const std::array<double, 4> frame{x - w / 2, y - h, w, h};
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(frame[0]), static_cast<float>(frame[1])));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(w), static_cast<float>(h)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kPad, kPad));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kSpacing, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  if (ImGui::Begin("##toolbar", nullptr, flags)) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The buttons are drawn first into the upper channel and the glass afterwards into the lower
    // one, so it ends up behind them.
    dl->ChannelsSplit(2);
    dl->ChannelsSetCurrent(1);
    static constexpr std::array<const char*, kCount> kIds{"##guide",   "##settings", "##fish", "##sound",
                                                          "##shuffle", "##full",     "##about"};
    for (int i = 0; i < kCount; ++i) {
      if (i > 0) ImGui::SameLine();
      if (i == kSound)
        sound.draw(state_, fonts);
      else
        buttons_[static_cast<std::size_t>(i)].draw(kIds[static_cast<std::size_t>(i)],
                                                   fonts[PanelFonts::icons17]);
    }
    dl->ChannelsSetCurrent(0);
    // The glow and shadow reach beyond the window, whose clip would cut them off.
    dl->PushClipRectFullScreen();
    PondGlass glass;
    glass.radius = 16;
    glass.draw(dl, frame[0], frame[1], w, h, 1, glassInUse, panes);
    dl->PopClipRect();
    dl->ChannelsMerge();
  }
  // The toolkit wants End for each Begin, even one that returned false.
  ImGui::End();
  ImGui::PopStyleVar(3);
  // A click in the loop may have opened or closed a panel, so the flags are brought up to date for
  // use before the next draw.
  refresh();
  return frame;
}

}  // namespace velm
