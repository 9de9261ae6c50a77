// One page of the field guide: the styled name and subtitle, the live view of the species, the drop
// row (a note for species that come in by themselves, nothing for one too big for the pond, else the
// drop button), the photo with its credit when the guide has one, the labelled sections with the size
// caveat, and the sources with their web addresses as links. Texts can be copied with a right-click.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/ChromeState.h"
#include "ui/PanelFonts.h"
#include "ui/ThumbCache.h"

namespace velm {

class GuideEntryView {
 public:
  // The live view: draws the posed species into an image of w x h pixels for bw x bh points and returns
  // its texture (0: nothing to show yet). Empty: the guide has no live view.
  using LiveView = std::function<std::uintptr_t(int w, int h, double bw, double bh)>;

  enum class Kind {
    title,
    subtitle,
    live,
    edgeNote,
    dropButton,
    photo,
    credit,
    label,
    text,
    scaleNote,
    sourcesHeading,
    source
  };
  struct Member {
    Kind kind;
    std::string text;
  };
  static constexpr const char* kEdgeNote = "It comes into the pond on its own, creeping in from an edge.";
  // The live view's corner radius in points: its picture is clipped to the rounded frame.
  static constexpr float kLiveRadius = 10;

  // The drop row for a key: the edge note, nothing, or the drop button with its caption.
  static std::vector<Member> dropRow(ChromeState& state, const std::string& key);
  // The entry's members from the top; the photo and credit only with `photo`, the live view only with
  // `live`.
  static std::vector<Member> members(ChromeState& state, const GuideEntry& e, bool live, bool photo);

  // Draws the entry `width` points wide (the scroll view's content); returns a clicked link or "".
  static std::string draw(ChromeState& state, const GuideEntry& e, ThumbCache& cache, const LiveView& live,
                          const PanelFonts::Table& fonts, float width);
};

}  // namespace velm
