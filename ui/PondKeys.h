// The keyboard: Ctrl+, settings, Ctrl+Q quit, Ctrl+R reshuffle, F11 full screen, Alt the menu bar, the
// bare keys f, a, g, l, m, t, w, b of the View menu, and the panel keys (Escape leaves a guide entry for
// the list or closes the open panel; the arrows step through guide entries). Bare keys count only
// without Ctrl, Alt, Super or Shift and never while a text field has the focus; no key acts on repeat,
// so a held key cannot flicker a switch.
#pragma once

#include <functional>

#include "platform/SdlWindow.h"
#include "ui/MenuBar.h"
#include "ui/PondCommands.h"

namespace velm {

class PondKeys {
 public:
  static void handle(const SdlWindow::Input& in, bool textFocus, PondCommands& cmd, MenuBar& bar,
                     const MenuBar::Actions& actions);
};

}  // namespace velm
