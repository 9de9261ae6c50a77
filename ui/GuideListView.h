// The field guide's list: each group's name in small capitals over the grid of its species' tiles.
#pragma once

#include "ui/ChromeState.h"
#include "ui/PanelFonts.h"
#include "ui/ThumbCache.h"

namespace velm {

class GuideListView {
 public:
  // `width`: the scroll view's content width.
  static void draw(ChromeState& state, ThumbCache& thumbs, const PanelFonts::Table& fonts, float width);
};

}  // namespace velm
