/*
 * Describes each slider row by a set of switches (label, range, field, text) and draws the rows in
 * one loop over them. A moved slider goes from the drawing loop through the clamping and rounding
 * into a single field of the settings. The sliders keep no position of their own here: each draw
 * reads the settings again, so a knob settles on the stored value. A new row needs a case in each
 * switch, an entry in the row list and an id at the same index.
 */
#include "ui/SettingsPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/PanelHeader.h"
#include "ui/PanelWidgets.h"
#include "ui/SoundButton.h"

namespace velm {

const char* SettingsPanel::label(Row r) {
  switch (r) {
    case Row::density:
      return "Density";
    case Row::size:
      return "Size";
    case Row::murk:
      return "Murk";
    case Row::fish:
      return "Fish";
    case Row::volume:
      return "Volume";
  }
  return "";
}

double SettingsPanel::lo(Row r) {
  switch (r) {
    case Row::density:
      return VelmSettings::kDensityLo;
    case Row::size:
      return VelmSettings::kSizeLo;
    case Row::murk:
      return VelmSettings::kMurkLo;
    case Row::fish:
      return VelmSettings::kFishLo;
    case Row::volume:
      return VelmSettings::kVolumeLo;
  }
  return 0;
}

double SettingsPanel::hi(Row r) {
  switch (r) {
    case Row::density:
      return VelmSettings::kDensityHi;
    case Row::size:
      return VelmSettings::kSizeHi;
    case Row::murk:
      return VelmSettings::kMurkHi;
    case Row::fish:
      return VelmSettings::kFishHi;
    case Row::volume:
      return VelmSettings::kVolumeHi;
  }
  return 1;
}

// Clamps first and rounds after. A size of 1.26 within its range becomes 12.6, then 13, then 1.3;
// the fish interval becomes a whole number and the volume follows the sound button's steps.
// Density and murk are only clamped.
double SettingsPanel::stored(Row r, double x) {
  x = std::clamp(x, lo(r), hi(r));
  switch (r) {
    case Row::size:
      return std::round(10 * x) / 10;
    case Row::fish:
      return std::round(x);
    case Row::volume:
      return SoundButton::volumeFor(x);
    default:
      return x;
  }
}

double SettingsPanel::value(Row r, const VelmSettings& s) {
  switch (r) {
    case Row::density:
      return s.density;
    case Row::size:
      return s.size;
    case Row::murk:
      return s.murk;
    case Row::fish:
      return s.fish;
    case Row::volume:
      return s.volume;
  }
  return 0;
}

// Works on a scaled integer: 1.05 with 2 digits gives n = 105, whole 1 and part 5. The scaled
// value must fit a long long. A value that is not finite gives "0" without decimals, and since the
// sign is taken from n, -0.04 with 1 digit gives "0.0" and not "-0.0".
std::string SettingsPanel::fixed(double v, int digits) {
  if (!std::isfinite(v)) return "0";
  const double scale = std::pow(10.0, digits);
  const long long n = std::llround(v * scale);
  const long long whole = (n < 0 ? -n : n) / static_cast<long long>(scale);
  const long long part = (n < 0 ? -n : n) % static_cast<long long>(scale);
  std::string s = (n < 0 ? "-" : "") + std::to_string(whole);
  // The part has lost its leading zeros, so it is padded to the full digits: 5 becomes "05", and
  // 1.05 does not read as 1.5.
  if (digits > 0) {
    std::string frac = std::to_string(part);
    s += "." +
         std::string(static_cast<std::size_t>(digits) - std::min(frac.size(), std::size_t(digits)), '0') +
         frac;
  }
  return s;
}

std::string SettingsPanel::valueText(Row r, const VelmSettings& s) {
  switch (r) {
    case Row::density:
      return fixed(s.density, 2) + "x";
    case Row::size:
      return fixed(s.size, 1) + "x";
    case Row::murk:
      return VelmSettings::murkLabel(s.murk);
    case Row::fish:
      return VelmSettings::fishLabel(s.fish);
    case Row::volume:
      return VelmSettings::volumeLabel(s.volume);
  }
  return "";
}

// Several slider positions round to the same value, so a drag within one step sets what is already
// stored and counts as no change.
void SettingsPanel::move(ChromeState& state, Row r, double x) {
  const double v = stored(r, x);
  state.set([r, v](VelmSettings& s) {
    switch (r) {
      case Row::density:
        s.density = v;
        break;
      case Row::size:
        s.size = v;
        break;
      case Row::murk:
        s.murk = v;
        break;
      case Row::fish:
        s.fish = v;
        break;
      case Row::volume:
        s.volume = v;
        break;
    }
  });
}

const char* SettingsPanel::namesCaption(bool names) {
  return names ? "Hide names" : "Show names";
}

// The flag is saved before the whole record is overwritten. The names switch lives outside the
// record and can only be toggled, so it is touched only while it is on; otherwise a reset would
// show the names.
void SettingsPanel::defaults(ChromeState& state) {
  state.set([](VelmSettings& s) {
    const bool perf = s.perf;
    s = VelmSettings{};
    s.perf = perf;
  });
  if (state.names) state.toggleNames();
}

void SettingsPanel::draw(ChromeState& state, const PanelFonts::Table& fonts, double width) {
  PanelHeader header;
  header.title = "Settings";
  header.close = [&state] { state.toggle(PondPanel::settings); };
  header.draw(fonts, width);
  // The window pads by 8; the rows sit 16 in from the sides and 16 above the bottom, 12 apart.
  const float inner = static_cast<float>(width) - 32;
  ImGui::Indent(8);
  ImFont* text = fonts[PondFonts::menu13];
  const ImU32 fg = PanelWidgets::colour(kPondText);
  // Indexed together with kRows, so both must keep the same order.
  static constexpr std::array<const char*, 5> kIds{"##density", "##size", "##murk", "##fish", "##volume"};
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const Row r = kRows[i];
    if (i > 0) ImGui::Dummy(ImVec2(0, 12));
    const float y = ImGui::GetCursorPosY();
    const float rowH = 18;
    const float x0 = ImGui::GetCursorPosX();
    const ImVec2 ls = PanelWidgets::measure(text, label(r));
    ImGui::SetCursorPosY(y + (rowH - ls.y) / 2);
    PanelWidgets::text(text, label(r), fg);
    ImGui::SetCursorPos(ImVec2(x0 + 64 + 10, y));
    // A local copy for the slider to change; the settings themselves change only through move.
    double x = value(r, state.settings);
    // The label takes 64, the value 58 and two gaps 10 each: a row of 268 leaves 126 for the
    // slider. The floor of 20 keeps it usable in a narrow panel.
    if (PanelWidgets::slider(kIds[i], x, lo(r), hi(r), std::max(inner - 64 - 58 - 20, 20.0f)))
      move(state, r, x);
    // Built from the settings after the move and not from x, so the text shows the rounded value
    // that was stored.
    const std::string v = valueText(r, state.settings);
    const ImVec2 vs = PanelWidgets::measure(text, v);
    ImGui::SetCursorPos(ImVec2(x0 + inner - vs.x, y + (rowH - vs.y) / 2));
    PanelWidgets::text(text, v, PanelWidgets::secondary());
    // Puts the cursor at a fixed row height, whatever height the widgets left behind.
    ImGui::SetCursorPos(ImVec2(x0, y + rowH));
  }
  ImGui::Dummy(ImVec2(0, 12));
  if (PanelWidgets::bordered("##names", namesCaption(state.names), text, fg)) state.toggleNames();
  ImGui::SameLine(0, 8);
  if (PanelWidgets::bordered("##defaults", "Default Settings", text, fg)) defaults(state);
  ImGui::Unindent(8);
  // inner + 16 is the panel width less the window's two pads of 8.
  ImGui::Dummy(ImVec2(inner + 16, 8));
}

}  // namespace velm
