// The root of the overlay, drawn over the finished frame every frame: from back to front the names and
// the ring (drawing only), the two grab buttons, and at the bottom a column with the open panel above the
// toolbar. It reports the overlay's size, the open panel's frame and the frosted-glass panes to the
// state, and remembers which of its parts take the pointer, so a press anywhere else goes to the pond.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "ui/ChromeState.h"
#include "ui/NamesView.h"
#include "ui/PondGlass.h"
#include "ui/ScreenPoint.h"

struct ImFont;

namespace velm {

class PondChrome {
 public:
  explicit PondChrome(ChromeState& state) : state_(state) {}

  // Draws the content of the open panel inside its pane, `width` points wide (the guide panel also gets
  // its height limit).
  using PanelSlot = std::function<void(PondPanel panel, double width, double maxH)>;
  // Draws the toolbar with its bottom centre at (x, y) and returns its frame (x, y, width, height); a
  // glass pane it draws joins `panes` when `glassInUse`.
  using ToolbarSlot = std::function<std::array<double, 4>(double x, double y, bool glassInUse,
                                                          std::vector<GlassRect>& panes)>;
  PanelSlot panel;
  ToolbarSlot toolbar;
  bool reduceTransparency = false;

  struct Fonts {
    ImFont* names = nullptr;
    ImFont* ring = nullptr;
    ImFont* icons = nullptr;
  };

  // Panel width for an overlay W points wide: W − 24 up to 480 points or when that is below 440, else 440.
  static double panelWidth(double W);
  // The guide panel's height limit for an overlay H points high.
  static double guideMaxH(double H);
  static constexpr double kFade = 0.18;  // seconds of a panel's fade

  // One frame of the overlay, W x H points, dt seconds after the last; t is the ring's clock.
  void frame(double W, double H, double dt, double t, const Fonts& fonts);
  // Whether a point lies on a part of the overlay that takes the pointer (last frame's layout).
  bool takes(ScreenPoint p) const;
  // Whether a press at p is the overlay's and must not reach the pond: it lies on a part that takes the
  // pointer (every window of the overlay is one), or a popup such as the sound popover or a menu is open,
  // whose outside press only closes it, or a control is held. Where the last frame saw the pointer does
  // not count: a touch or a quick click brings the move and the press in one batch, before a frame.
  bool claims(ScreenPoint p) const;
  double panelAlpha() const { return fade_; }

 private:
  void addHit(double x, double y, double w, double h) { hits_.push_back({x, y, w, h}); }

  ChromeState& state_;
  NamesView names_;
  std::optional<PondPanel> shown_;
  double fade_ = 0;
  std::array<double, 4> toolbarFrame_{};
  std::vector<GlassRect> panes_, reported_;
  std::vector<std::array<double, 4>> hits_;
};

}  // namespace velm
