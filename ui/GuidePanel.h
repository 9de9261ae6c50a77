// The field guide's panel: its header (the title on the list; back and stepping in an entry) over one
// scroll view that holds the list of groups or one entry. The scroll view is as high as its content was
// last frame, between 80 points and the panel's ceiling less the header, and always keeps room for its
// scroll bar, so its height cannot swing between two layouts.
#pragma once

#include <string>

#include "ui/ChromeState.h"
#include "ui/GuideEntryView.h"
#include "ui/PanelFonts.h"
#include "ui/ThumbCache.h"

namespace velm {

class GuidePanel {
 public:
  explicit GuidePanel(ChromeState& state, ThumbCache& thumbs) : state_(state), thumbs_(thumbs) {}

  // The scroll view's height for a ceiling and a content height.
  static double scrollHeight(double maxH, double contentH);
  // Thumbnails made per frame while the guide is open.
  static constexpr int kThumbsPerFrame = 1;

  // Draws the panel `width` points wide under the ceiling `maxH`; returns a clicked link or "".
  std::string draw(const PanelFonts::Table& fonts, double width, double maxH);
  double contentH() const { return contentH_; }

  GuideEntryView::LiveView live;

 private:
  ChromeState& state_;
  ThumbCache& thumbs_;
  double contentH_ = 300;
};

}  // namespace velm
