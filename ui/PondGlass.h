// A panel's background: frosted glass (a translucent fill over the renderer's blurred pane) or, with
// glass off, an opaque fill; always a thin border, a soft glow and a drop shadow, drawn as layered
// rounded outlines around the pane.
#pragma once

#include <vector>

#include "ui/GlassRect.h"

struct ImDrawList;

namespace velm {

class PondGlass {
 public:
  double radius = 16;
  bool glass = true;

  // Glass is allowed unless the environment's VELMORA_GLASS is exactly "0" (read once per process).
  static bool glassOK();
  // The same rule for a given value (nullptr: unset).
  static bool glassAllowed(const char* env);
  // Glass is in use: allowed and the desktop does not ask to reduce transparency.
  static bool on(bool reduceTransparency) { return glassOK() && !reduceTransparency; }

  // Draws the background of a pane at (x, y, w, h) points, faded by `alpha`, and adds its glass pane to
  // `panes` when glass is in use.
  void draw(ImDrawList* dl, double x, double y, double w, double h, double alpha, bool glassInUse,
            std::vector<GlassRect>& panes) const;
};

}  // namespace velm
