/*
 * Tracks one drag at a time, from press through moves to release or cancel, and keeps non-finite
 * points from reaching ChromeState.
 */
#include "ui/PondDrag.h"

#include <cmath>

namespace velm {

namespace {

bool finite(ScreenPoint p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

void PondDrag::press(ScreenPoint p, bool overlayWants) {
  cancel();
  if (overlayWants || !finite(p)) return;
  open_ = true;
  start_ = last_ = p;
  chrome_.dragChanged(start_, p);
}

void PondDrag::move(ScreenPoint p) {
  if (!open_ || !finite(p)) return;
  last_ = p;
  chrome_.dragChanged(start_, p);
}

void PondDrag::release(ScreenPoint p) {
  if (!open_) return;
  // A non-finite release still ends the drag, using the last finite point.
  if (finite(p)) last_ = p;
  open_ = false;
  chrome_.dragEnded(last_);
}

void PondDrag::cancel() {
  if (!open_) return;
  open_ = false;
  chrome_.dragEnded(last_);
}

}  // namespace velm
