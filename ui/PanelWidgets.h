// The panels' small controls, drawn with ImGui in the overlay's palette: plain text (never through a
// format string), a bordered button with an optional symbol, a continuous slider that hands back the
// pointer's value itself, a small switch and a tooltip. Each takes the whole of its rectangle for clicks.
#pragma once

#include <string_view>

#include <imgui.h>

#include "ui/PondPalette.h"

namespace velm {

class PanelWidgets {
 public:
  static ImU32 colour(const PondColour& c, double alpha = 1);
  // The panels' secondary (dimmed) foreground.
  static ImU32 secondary();
  // Text at the cursor in `font` (nullptr: the current font), unwrapped.
  static void text(ImFont* font, std::string_view s, ImU32 colour);
  // Text wrapped to `width` points.
  static void wrapped(ImFont* font, std::string_view s, ImU32 colour, float width);
  static ImVec2 measure(ImFont* font, std::string_view s, float wrap = -1);
  // A bordered button: an optional symbol of the icon font, then the caption. True on a click.
  static bool bordered(const char* id, std::string_view caption, ImFont* font, ImU32 fg, unsigned symbol = 0,
                       ImFont* icons = nullptr, ImVec2 minSize = ImVec2(0, 0));
  // A continuous slider over [lo, hi], `width` points wide; true while the pointer moves it, with `x`
  // the pointer's value clamped into the range (neither rounded nor typed in).
  static bool slider(const char* id, double& x, double lo, double hi, float width);
  // A small switch followed by its caption; true when flipped, with `on` the new value.
  static bool toggle(const char* id, std::string_view caption, bool& on, ImFont* font);
  // The tooltip of the last item while the pointer rests on it.
  static void tooltip(std::string_view s);
};

}  // namespace velm
