/*
 * Keeps a toolbar button and a toolkit popup in step. The public flag says whether the popover is
 * wanted, the private one whether it showed in the last frame, and each draw compares both with
 * what the toolkit reports to tell a fresh click from an outside dismissal. Inside the popover, a
 * slider and a switch write to the settings, from which the symbol and label are derived again on
 * the next refresh.
 */
#include "ui/SoundButton.h"

#include <imgui.h>

#include <cmath>

#include "ui/PanelWidgets.h"

namespace velm {

SoundButton::SoundButton() {
  // The action holds this object's address, which is why the class must not be copied.
  button.action = [this] { open = !open; };
}

unsigned SoundButton::symbolFor(double v) {
  // The negated test also sends NaN to the struck out symbol.
  if (!(v > 0)) return PanelFonts::kSoundOff;
  return v < 0.5 ? PanelFonts::kSoundLow : PanelFonts::kSoundHigh;
}

std::string SoundButton::labelFor(double v) {
  if (!(v > 0)) return "Sound: off";
  // Rounded before the cast, since 100 * 0.29 comes out just below 29 and would be cut to 28.
  return "Sound: " + std::to_string(static_cast<long long>(std::round(100 * v))) + "%";
}

double SoundButton::volumeFor(double x) {
  // The limit is where rounding reaches the first step: 0.025 gives 0.5, which rounds to 1 and so
  // to 0.05. Further up, 0.37 gives 7.4, then 7, then 0.35. NaN fails the test and gives 0.
  if (!(x >= 0.025)) return 0;
  return std::round(20 * x) / 20;
}

void SoundButton::setVolume(ChromeState& state, double x) {
  const double v = volumeFor(x);
  state.set([v](VelmSettings& s) { s.volume = v; });
}

void SoundButton::setWaterFx(ChromeState& state, bool on) {
  state.set([on](VelmSettings& s) { s.waterFx = on; });
}

void SoundButton::refresh(const ChromeState& state) {
  const double v = state.settings.volume;
  button.symbol = symbolFor(v);
  if (std::string l = labelFor(v); l != button.label) button.label = std::move(l);
  button.lit = open;
}

void SoundButton::draw(ChromeState& state, const PanelFonts::Table& fonts) {
  refresh(state);
  // Taken before the button is drawn, because drawing it moves the cursor and the popover is
  // centred on this point.
  const ImVec2 p = ImGui::GetCursorScreenPos();
  button.draw("##sound", fonts[PanelFonts::icons17]);
  // The popover is one of the toolkit's popups: a press outside it (its own button included) closes it
  // and goes no further, neither to the pond nor to a button under the pointer.
  const bool isOpen = ImGui::IsPopupOpen(kPopup);
  // After a click that opens, popShown_ is still false, so the missing popup is not mistaken for a
  // dismissal and is opened on the next line.
  if (open && popShown_ && !isOpen) open = false;  // dismissed by an outside press
  if (open && !isOpen) ImGui::OpenPopup(kPopup);
  button.lit = open;
  // Cleared first; the popover sets it again only if it really shows while wanted.
  popShown_ = false;
  // isOpen counts as well: when the flag was cleared but the popup still stands, the popover has
  // to run once more to close it.
  if (open || isOpen) popover(state, fonts, p.x + IconButton::kSide / 2, p.y - 10);
}

void SoundButton::popover(ChromeState& state, const PanelFonts::Table& fonts, float cx, float top) {
  constexpr float kArrow = 8, kPad = 14;
  // The pivot puts the middle of the window's bottom edge at this point, leaving room for the
  // arrow below it.
  ImGui::SetNextWindowPos(ImVec2(cx, top - kArrow), ImGuiCond_Always, ImVec2(0.5f, 1));
  ImGui::SetNextWindowSize(ImVec2(kWidth, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kPad, kPad));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 8));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 0);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoNav;
  if (ImGui::BeginPopup(kPopup, flags)) {
    if (!open) ImGui::CloseCurrentPopup();  // closed by its button's action or from outside
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The controls go to channel 1 and the background, drawn later, to channel 0; the merge puts
    // the background underneath.
    dl->ChannelsSplit(2);
    dl->ChannelsSetCurrent(1);
    const float inner = kWidth - 2 * kPad;
    const double v = state.settings.volume;
    PanelWidgets::text(fonts[PanelFonts::semi12], "Sound Volume", PanelWidgets::colour(kPondText));
    const std::string value = VelmSettings::volumeLabel(v);
    const ImVec2 vs = PanelWidgets::measure(fonts[PondFonts::ring12], value);
    // Right-aligns the value: the inner width is 192, so a text 30 wide starts at 176.
    ImGui::SameLine(kPad + inner - vs.x);
    PanelWidgets::text(fonts[PondFonts::ring12], value, PanelWidgets::secondary());
    double x = v;
    if (PanelWidgets::slider("##volume", x, VelmSettings::kVolumeLo, VelmSettings::kVolumeHi, inner))
      setVolume(state, x);
    bool fx = state.settings.waterFx;
    if (PanelWidgets::toggle("##waterfx", "Water sounds", fx, fonts[PondFonts::ring12]))
      setWaterFx(state, fx);
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    dl->ChannelsSetCurrent(0);
    // The arrow hangs below the window and would be cut off by the window's own clip rectangle.
    dl->PushClipRectFullScreen();
    const ImVec2 b(pos.x + size.x, pos.y + size.y);
    dl->AddRectFilled(pos, b, PanelWidgets::colour(kPondGlass, 0.96), 10);
    dl->AddRect(ImVec2(pos.x + 0.5f, pos.y + 0.5f), ImVec2(b.x - 0.5f, b.y - 0.5f),
                PanelWidgets::colour(kPond, 0.35), 10, 0, 1);
    // The arrow points down at the button's top edge.
    dl->AddTriangleFilled(ImVec2(cx - kArrow, b.y - 0.5f), ImVec2(cx + kArrow, b.y - 0.5f),
                          ImVec2(cx, b.y + kArrow), PanelWidgets::colour(kPondGlass, 0.96));
    dl->AddLine(ImVec2(cx - kArrow, b.y), ImVec2(cx, b.y + kArrow), PanelWidgets::colour(kPond, 0.35), 1);
    dl->AddLine(ImVec2(cx + kArrow, b.y), ImVec2(cx, b.y + kArrow), PanelWidgets::colour(kPond, 0.35), 1);
    dl->PopClipRect();
    dl->ChannelsMerge();
    popShown_ = open;
    ImGui::EndPopup();
  }
  // Matches the four pushes above and stands outside the if, as they were made whether or not the
  // popup began.
  ImGui::PopStyleVar(4);
}

}  // namespace velm
