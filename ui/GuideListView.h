// The field guide's list: each group's name in small capitals over the grid of its species' tiles. A guide
// without entries (its file missing or unreadable) says so instead of showing an empty box.
#pragma once

#include "ui/ChromeState.h"
#include "ui/PanelFonts.h"
#include "ui/ThumbCache.h"

namespace velm {

class GuideListView {
 public:
  static constexpr const char* kEmpty = "The field guide could not be read, so it has no entries.";
  // `width`: the scroll view's content width.
  static void draw(ChromeState& state, ThumbCache& thumbs, const PanelFonts::Table& fonts, float width);
};

}  // namespace velm
