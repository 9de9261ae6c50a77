// The top row of the settings and field-guide panels: the panel's title, or inside a guide entry the
// "Back" button and, when the entry can step, the previous and next buttons. Escape (back where there
// is a back, else close) and the arrow keys are polled globally by PondKeys under the same rule, so the
// header only draws and answers clicks.
#pragma once

#include <functional>
#include <string>

#include "ui/PanelFonts.h"

namespace velm {

struct PanelHeader {
  std::string title;
  std::function<void()> back;     // empty: no way back, the title shows
  std::function<void(int)> step;  // empty: no stepping
  std::function<void()> close;

  // What Escape does with this header: back when there is one, else close.
  void escape() const;
  // Draws the row across `width` points of panel content.
  void draw(const PanelFonts::Table& fonts, double width) const;
};

}  // namespace velm
