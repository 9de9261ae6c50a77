// The field guide's panel: its header (the title on the list; back and stepping in an entry) over one
// scroll view that holds the list of groups or one entry. The scroll view is as high as its content was
// last frame, between 80 points and the panel's ceiling less the header, and always keeps room for its
// scroll bar, so its height cannot swing between two layouts. Every page it turns to starts at the top:
// an entry opened from the list, one stepped to, and the list when the panel opens; only the list, when
// the user comes back to it from an entry, shows where it was left.
#pragma once

#include <optional>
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
  // The scroll view's offset in the last frame drawn, points from the top.
  double scrollY() const { return scrollY_; }

  GuideEntryView::LiveView live;

 private:
  // The offset the page just turned to starts at, or nothing to leave the scroll view as it is.
  std::optional<float> turnTo(const GuideEntry* e);

  ChromeState& state_;
  ThumbCache& thumbs_;
  double contentH_ = 300;
  // The page of the last frame drawn: the list, or the entry of `pageKey_`.
  bool onList_ = true;
  std::string pageKey_;
  int lastFrame_ = -2;  // ImGui's count of that frame
  float scrollY_ = 0;
  float listY_ = 0;  // the list's offset when it was left for an entry
  // The offset still to reach: it is asked for again until the content is long enough to allow it.
  std::optional<float> pending_;
  int pendingFrames_ = 0;
};

}  // namespace velm
