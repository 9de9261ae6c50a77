// One square symbol button of the toolbar: 42 x 42 points, the symbol centred in pond blue, a faint
// rounded ground and a thin border, all brighter while the pointer is over it or while it is lit. The
// whole square takes clicks; the label is its tooltip. A button whose symbol the icon font lacks draws
// it with `shape` instead.
#pragma once

#include <functional>
#include <string>

struct ImFont;
struct ImDrawList;
struct ImVec2;
typedef unsigned int ImU32;

namespace velm {

struct IconButton {
  unsigned symbol = 0;  // codepoint of the icon font
  std::string label;
  bool lit = false;
  std::function<void()> action;
  bool hover = false;
  // Draws the symbol centred at the given point in the given colour, in place of the font's glyph.
  void (*shape)(ImDrawList* dl, ImVec2 centre, ImU32 colour) = nullptr;

  static constexpr float kSide = 42;

  bool highlighted() const { return hover || lit; }
  // Draws the button at the cursor of the current window (`icons`: the icon font, 17 points); runs the
  // action and returns true on a click.
  bool draw(const char* id, ImFont* icons);
};

}  // namespace velm
