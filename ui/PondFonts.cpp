/*
 * Lists the overlay's font files with their sizes and icon ranges, and encodes codepoints as UTF-8
 * so icons can be drawn as text.
 */
#include "ui/PondFonts.h"

namespace velm {

namespace {

constexpr const char* kInter = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";
constexpr const char* kIcons =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

}  // namespace

std::vector<ImGuiBackend::FontRequest> PondFonts::requests() {
  std::vector<ImGuiBackend::FontRequest> r(count);
  r[names11] = {kInter, 11, {}};
  r[ring12] = {kInter, 12, {}};
  r[menu13] = {kInter, 13, {}};
  // The two icons are ranges of one codepoint each, closed by 0.
  r[icons15] = {kIcons, 15, {kBook, kBook, kTrash, kTrash, 0}};
  return r;
}

std::string PondFonts::glyphText() {
  return "…·—–←→↑↓µ×√≈’“”";
}

std::string PondFonts::utf8(unsigned cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes reach up to 0xFFFF, the highest codepoint a caller may pass; kBook, 0xE865,
    // becomes EE A1 A5.
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

}  // namespace velm
