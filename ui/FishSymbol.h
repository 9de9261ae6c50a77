// The toolbar's "Send a fish" symbol, drawn as shapes: the icon font has no plain fish (its nearest
// glyph, a fish on a tray, reads as a screen at 17 points). A side view facing right, 16 x 9 points
// about the centre: an oval body with a dark eye near its head and a forked tail.
#pragma once

#include <imgui.h>

namespace velm {

struct FishSymbol {
  // Draws the fish centred at c in the colour col.
  static void draw(ImDrawList* dl, ImVec2 c, ImU32 col);
};

}  // namespace velm
