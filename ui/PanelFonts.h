// The panels' fonts, loaded after the overlay's own (PondFonts) in one list: Inter in the sizes and
// weights the toolbar, the headers, the settings, the about panel and the field guide use, and the icon
// font at the toolbar's size with every symbol the panels show.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/ImGuiBackend.h"
#include "ui/PondFonts.h"

namespace velm {

struct PanelFonts {
  // Indices into the backend's fonts, after PondFonts' own (names11 = Inter 11, ring12 = Inter 12,
  // menu13 = Inter 13, the panels' default text).
  enum Index : std::size_t {
    text14 = PondFonts::count,
    italic12,
    italic13,
    semi11,
    semi12,
    semi16,
    semi21,
    semiItalic21,
    thin30,
    icons17,
    end
  };

  // Material icon codepoints of the panels' symbols.
  static constexpr unsigned kGuide = 0xEA19;      // an open book
  static constexpr unsigned kSliders = 0xE429;    // tuning sliders
  static constexpr unsigned kSoundOff = 0xE04F;   // a struck-out speaker
  static constexpr unsigned kSoundLow = 0xE04D;   // a speaker with one wave
  static constexpr unsigned kSoundHigh = 0xE050;  // a speaker with two waves
  static constexpr unsigned kShuffle = 0xE863;    // two arrows in a circle
  static constexpr unsigned kFull = 0xF1CE;       // arrows out to two corners
  static constexpr unsigned kAbout = 0xEB8B;      // a question mark
  static constexpr unsigned kLeft = 0xE5CB;       // chevrons
  static constexpr unsigned kRight = 0xE5CC;
  static constexpr unsigned kDrop = 0xE31C;  // an arrow to a line

  // The overlay's font requests followed by the panels'.
  static std::vector<ImGuiBackend::FontRequest> requests();
  // Every loaded font by index (nullptr where missing: ImGui's current font is used).
  using Table = std::array<ImFont*, end>;
  static Table table(const ImGuiBackend& ui);
};

}  // namespace velm
