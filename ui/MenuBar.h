// The menu bar, drawn by the overlay since the desktop has no global menu: it appears while the pointer
// rests at the top edge of the window or after Alt is pressed, and hides again once the pointer leaves it
// with no menu open (or after a second Alt, Escape, or a press elsewhere). Its two menus show the key of
// each command as it is typed (bare keys in lower case), in the overlay's colours.
#pragma once

#include <functional>

#include "ui/PondCommands.h"
#include "ui/ScreenPoint.h"

struct ImFont;

namespace velm {

class MenuBar {
 public:
  struct Actions {
    std::function<void()> quit, fullScreen;
    // Whether the window is in full screen now, as the window itself reports it (the View menu's last item
    // reads "Exit Full Screen" then); empty: never.
    std::function<bool()> isFullScreen;
  };

  // Alt pressed on its own: show the bar, or hide a bar that Alt showed (closing its open menu).
  void summon() {
    if (summoned_)
      dismiss();
    else
      summoned_ = true;
  }
  // Sends the bar away: a summoned bar hides, and an open menu closes at the next draw.
  void dismiss() {
    summoned_ = false;
    closeMenus_ = true;
  }
  // Draws the bar when it shows; `now` in monotonic seconds.
  void draw(PondCommands& cmd, bool names, const Actions& actions, ImFont* font, double now);
  bool visible() const { return visible_; }
  bool summoned() const { return summoned_; }
  // The bar's height in points while it shows (0 when hidden), and whether a menu is open.
  double height() const { return visible_ ? height_ : 0; }
  bool menuOpen() const { return menuOpen_; }
  // Whether a press at p belongs to the bar (last frame's layout): on the bar, or anywhere while a menu is
  // open or Alt has shown the bar, since that press only closes the menu or hides the bar.
  bool takes(ScreenPoint p) const {
    return menuOpen_ || (visible_ && (summoned_ || (p.y >= 0 && p.y < height_)));
  }
  // The title of the full-screen item.
  static const char* fullScreenTitle(bool on) { return on ? "Exit Full Screen" : "Enter Full Screen"; }

  // How long the pointer rests at the top edge before the bar appears, seconds.
  static constexpr double kRest = 0.25;

 private:
  bool summoned_ = false;
  bool visible_ = false;
  bool menuOpen_ = false;
  bool closeMenus_ = false;
  double height_ = 0;
  double topSince_ = -1;
};

}  // namespace velm
