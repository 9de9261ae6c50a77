// The pond's drag surface: turns left-button presses, motion and releases that the overlay does not claim
// into the drag changes and the drag end of ChromeState (the first change comes with the press itself).
// A drag whose release never arrives (focus lost, window hidden, a switch to full screen, or a new press
// while it is still open) is ended at its last point, so nothing stays held and no stale offset jerks the
// next drag.
#pragma once

#include "ui/ChromeState.h"
#include "ui/ScreenPoint.h"

namespace velm {

class PondDrag {
 public:
  explicit PondDrag(ChromeState& chrome) : chrome_(chrome) {}

  // A left press at p; the pond takes it only when the overlay does not want the pointer.
  void press(ScreenPoint p, bool overlayWants);
  // Pointer motion: a change of the open drag, even over panels.
  void move(ScreenPoint p);
  // The left button's release; a release without an open drag is ignored.
  void release(ScreenPoint p);
  // Ends an open drag at its last point.
  void cancel();
  bool open() const { return open_; }

 private:
  ChromeState& chrome_;
  bool open_ = false;
  ScreenPoint start_{}, last_{};
};

}  // namespace velm
