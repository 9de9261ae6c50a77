// Styled text with inline links, wrapped at word boundaries to a width: runs of text, each in its own
// font and colour, some of them links. A link under the pointer is underlined and a click on it is
// reported; a right-click on the block offers "Copy", which copies its plain text.
#pragma once

#include <span>
#include <string_view>

#include <imgui.h>

namespace velm {

struct TextRun {
  std::string_view text;
  ImFont* font = nullptr;  // nullptr: the current font
  ImU32 colour = 0;
  std::string_view url;  // empty: plain text
};

class RichText {
 public:
  // Draws the runs at the cursor, wrapped to `width` points (lines centred when `centred`, `lineGap`
  // extra points between lines) and moves the cursor below them. Returns the address of a clicked link,
  // else an empty view.
  static std::string_view flow(const char* id, std::span<const TextRun> runs, float width,
                               bool centred = false, float lineGap = 0);
  // The height `flow` takes for the runs at a width.
  static float height(std::span<const TextRun> runs, float width, float lineGap = 0);
};

}  // namespace velm
