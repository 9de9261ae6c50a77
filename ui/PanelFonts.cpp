/*
 * Extends the overlay's font list with the panels' faces, then reads the backend's fonts into a
 * table for the drawing code. Both functions depend on the list order matching the Index enum.
 */
#include "ui/PanelFonts.h"

#include <string>

namespace velm {

namespace {

std::string inter(const char* face) {
  return std::string("/usr/share/fonts/opentype/inter/Inter-") + face + ".otf";
}

constexpr const char* kIcons =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

}  // namespace

std::vector<ImGuiBackend::FontRequest> PanelFonts::requests() {
  std::vector<ImGuiBackend::FontRequest> r = PondFonts::requests();
  // Growing the list leaves PondFonts' entries at 0 to 3, and text14 follows at 4.
  r.resize(end);
  r[text14] = {inter("Regular"), 14, {}};
  r[italic12] = {inter("Italic"), 12, {}};
  r[italic13] = {inter("Italic"), 13, {}};
  r[semi11] = {inter("SemiBold"), 11, {}};
  r[semi12] = {inter("SemiBold"), 12, {}};
  r[semi16] = {inter("SemiBold"), 16, {}};
  r[semi21] = {inter("SemiBold"), 21, {}};
  r[semiItalic21] = {inter("SemiBoldItalic"), 21, {}};
  r[thin30] = {inter("ExtraLight"), 30, {}};
  std::vector<unsigned> icons;
  for (unsigned cp :
       {kGuide, kSliders, kSoundOff, kSoundLow, kSoundHigh, kShuffle, kFull, kAbout, kLeft, kRight, kDrop}) {
    // ImGui reads glyph ranges as pairs of first and last codepoint, so a single symbol is entered
    // twice; the 0 after the loop ends the list.
    icons.push_back(cp);
    icons.push_back(cp);
  }
  icons.push_back(0);
  r[icons17] = {kIcons, 17, icons};
  return r;
}

PanelFonts::Table PanelFonts::table(const ImGuiBackend& ui) {
  Table t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = ui.font(i);
  return t;
}

}  // namespace velm
