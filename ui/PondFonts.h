// The overlay's fonts: Inter at each size the views use and the icon font, loaded in this order.
#pragma once

#include <string>
#include <vector>

#include "platform/ImGuiBackend.h"

namespace velm {

struct PondFonts {
  enum Index : std::size_t { names11, ring12, menu13, icons15, count };

  // Material icon codepoints of the grab buttons.
  static constexpr unsigned kBook = 0xE865;
  static constexpr unsigned kTrash = 0xE872;

  static std::vector<ImGuiBackend::FontRequest> requests();
  // Every character the interface's texts use beyond Latin-1 (ellipsis, middle dot, dashes, arrows, µ).
  static std::string glyphText();
  // The UTF-8 text of one codepoint.
  static std::string utf8(unsigned cp);
};

}  // namespace velm
