// The grid of one guide group: square picture tiles in as many equal columns as fit at 88 points or more,
// 8 apart, each with the species' thumbnail over a dark radial ground and its styled name below. A tile
// asks for its thumbnail only once it is on screen; a click opens the species' entry.
#pragma once

#include <string>
#include <vector>

#include "ui/ChromeState.h"
#include "ui/PanelFonts.h"
#include "ui/ThumbCache.h"

namespace velm {

class FlowRows {
 public:
  static constexpr double kMin = 88, kSpacing = 8;
  // Columns for a grid `width` points wide (at least one).
  static int columns(double width);
  // The width of one tile in that grid.
  static double tileWidth(double width);

  static void draw(ChromeState& state, const std::vector<std::string>& keys, ThumbCache& thumbs,
                   const PanelFonts::Table& fonts, float width);
};

}  // namespace velm
