// The about panel: the wide-spaced, glowing title, two short paragraphs on what the picture is, a
// signature, a thin rule and a centred footer with the version, the notice of rights and the
// acknowledgements with their links. Escape closes it (PondKeys).
#pragma once

#include <string>
#include <string_view>

#include "ui/ChromeState.h"
#include "ui/PanelFonts.h"

namespace velm {

class AboutPanel {
 public:
  // The build's version (empty when the build names none).
  static std::string_view version();
  // "Version " followed by the version and the notice of rights.
  static std::string versionLine(std::string_view version);
  static constexpr std::string_view kOpening =
      "Velmora is a drop of pond water under a microscope: the tiny life of a pond, magnified until you can "
      "watch it swim, hunt and divide.";
  static constexpr std::string_view kResearch =
      "Every organism here is a real one: how it looks, moves, eats and divides comes from research, and the "
      "field guide tells you about each of them.";
  static constexpr std::string_view kWorld =
      "A whole world in a single drop of pond water. Enjoy the animalcules!";
  static constexpr std::string_view kSignature =
      "Made with care, and a lot of reading, by the Velmora authors.";
  static constexpr std::string_view kRights = "\xC2\xA9 The Velmora authors";

  // Draws the panel across `width` points; returns the address of a clicked link, else an empty view.
  static std::string_view draw(ChromeState& state, const PanelFonts::Table& fonts, double width);
};

}  // namespace velm
