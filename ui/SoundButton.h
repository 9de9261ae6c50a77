// The toolbar's sound control: a symbol button that shows the volume (struck out at 0, one wave below
// one half, two waves from one half) and opens a popover above the toolbar with the volume slider and
// the "Water sounds" switch. A click outside the popover dismisses it and does nothing else. Both controls
// change the settings through ChromeState::set, so nothing is published when the value stays.
#pragma once

#include <string>

#include "ui/ChromeState.h"
#include "ui/IconButton.h"
#include "ui/PanelFonts.h"

namespace velm {

class SoundButton {
 public:
  SoundButton();
  SoundButton(const SoundButton&) = delete;
  SoundButton& operator=(const SoundButton&) = delete;

  // The button's symbol and label for a volume.
  static unsigned symbolFor(double v);
  static std::string labelFor(double v);
  // The volume stored for a slider position: 0 below 0.025, else in steps of 0.05 (halves away from 0).
  static double volumeFor(double x);
  // Stores a slider position as the volume, and a switch position as the water sounds.
  static void setVolume(ChromeState& state, double x);
  static void setWaterFx(ChromeState& state, bool on);

  // Brings the symbol, label and lit state up to date with the settings.
  void refresh(const ChromeState& state);
  // Draws the button at the cursor and, while open, the popover above it.
  void draw(ChromeState& state, const PanelFonts::Table& fonts);

  bool open = false;
  IconButton button;
  static constexpr float kWidth = 220;
  static constexpr const char* kPopup = "##soundpop";

 private:
  void popover(ChromeState& state, const PanelFonts::Table& fonts, float cx, float top);
  bool popShown_ = false;  // the popover showed last frame
};

}  // namespace velm
