// The strip of seven symbol buttons at the bottom of the overlay, on frosted glass: field guide,
// settings, a fish, the sound control, reshuffle, full screen and about. The panel buttons are lit while
// their panel is open; the others call the chrome's callbacks as they are at the click.
#pragma once

#include <array>
#include <vector>

#include "ui/ChromeState.h"
#include "ui/GlassRect.h"
#include "ui/IconButton.h"
#include "ui/PanelFonts.h"
#include "ui/SoundButton.h"

namespace velm {

class Toolbar {
 public:
  explicit Toolbar(ChromeState& state);
  Toolbar(const Toolbar&) = delete;
  Toolbar& operator=(const Toolbar&) = delete;

  static constexpr int kCount = 7;
  static constexpr int kSound = 3;  // the sound control's place
  static constexpr float kSpacing = 8, kPad = 10;
  static constexpr double width() { return kCount * IconButton::kSide + (kCount - 1) * kSpacing + 2 * kPad; }
  static constexpr double height() { return IconButton::kSide + 2 * kPad; }

  // Brings lit states, the sound symbol and its label up to date with the state.
  void refresh();
  // The button at place i, left to right (the sound control's own button at kSound).
  IconButton& at(int i) { return i == kSound ? sound.button : buttons_[static_cast<std::size_t>(i)]; }

  // Draws the toolbar with its bottom centre at (x, y) points and returns its frame (x, y, w, h); its
  // glass pane joins `panes` when glass is in use.
  std::array<double, 4> draw(double x, double y, bool glassInUse, std::vector<GlassRect>& panes,
                             const PanelFonts::Table& fonts);

  SoundButton sound;

 private:
  ChromeState& state_;
  std::array<IconButton, kCount> buttons_;
};

}  // namespace velm
