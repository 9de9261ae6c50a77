// The one model and controller behind the translucent overlay: which panel is open, which guide entry is
// shown, the current settings, whether names are shown, the guide thumbnails, and the pointer state of
// the pond's drag surface with the selection ring it computes. The views are functions of this state,
// redrawn every frame; user actions call the simulation directly, and the commands that reach the rest of
// the program go through the callbacks the application installs.
//
// Organisms are only ever referred to weakly: one that has left the world reads back as empty. Nothing
// here owns an organism, and the two private painters are never used by the frame loop. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "guide/GuideData.h"
#include "painter/GuideCritter.h"
#include "painter/Painter.h"
#include "settings/VelmSettings.h"
#include "sim/VelmSim.h"
#include "ui/GlassRect.h"
#include "ui/PondPanel.h"
#include "ui/ScreenPoint.h"

namespace velm {

class ChromeState {
 public:
  // Monotonic seconds.
  using Clock = std::function<double()>;
  // The guide's live view: given the critter to show, or nothing to show none.
  using CritterSink = std::function<void(std::optional<GuideCritter>)>;

  // The extent record of a species, in body radii: the drawing's centre along and across the heading
  // relative to the base point, its radius, and the stalk length (0 for free species).
  using Extent4 = std::array<double, 4>;
  struct Ring {
    double x = 0, y = 0, r = 0;
  };
  struct LabelledRing {
    double x = 0, y = 0, r = 0;
    std::string_view name;  // the species or guide name; valid while the world and guide live
  };
  struct NameSpot {
    double x = 0, y = 0;
    std::string_view name;  // the species or guide name; valid while the world and guide live
  };
  struct ButtonSpots {
    ScreenPoint book, bin;
  };

  // `viewRenderer` empty: no live view. `clock` empty: the steady clock.
  ChromeState(VelmSim& sim, VelmSettings settings, CritterSink viewRenderer = {},
              GuideData data = GuideData(), Clock clock = {});
  ChromeState(const ChromeState&) = delete;
  ChromeState& operator=(const ChromeState&) = delete;

  // ---- Published state ----
  std::optional<PondPanel> open;
  std::optional<std::string> guideKey;
  VelmSettings settings;
  bool names = false;
  std::map<std::string, GuideImage, std::less<>> thumbs;

  // ---- Callbacks, installed once by the application ----
  std::function<void(bool)> onNames = [](bool) {};
  std::function<void(const std::vector<GlassRect>&)> onGlass = [](const std::vector<GlassRect>&) {};
  std::function<void(const VelmSettings&)> onSettings = [](const VelmSettings&) {};
  std::function<void()> onFish = [] {};
  std::function<void()> onReshuffle = [] {};
  std::function<void()> onFull = [] {};

  // ---- Layout, written by the root view ----
  std::array<double, 4> panelFrame{};  // x, y, width, height of the open panel, points
  double viewW = 0, viewH = 0;         // overlay size, points

  // View points per world unit.
  double size() const;
  const GuideData& data() const { return data_; }
  VelmSim& sim() { return sim_; }
  std::shared_ptr<Obj> picked() const { return picked_.lock(); }
  std::shared_ptr<Obj> held() const { return held_.lock(); }
  std::shared_ptr<Obj> iconFor() const { return iconFor_.lock(); }

  // ---- Panel and guide commands ----
  void toggle(PondPanel p);
  void show(const std::string& key, const std::shared_ptr<Obj>& picked = nullptr);
  void back();
  void step(int d);
  std::optional<std::string> scaleNote(std::string_view key) const;
  void launch(std::string_view key);
  void makeThumb(const std::string& key);
  // The thumbnail of a painted 96 x 96 point picture: its layers rasterised at 2 pixels per point, each
  // triangle flat in its mean colour, layers added in order.
  static GuideImage thumbOf(const Canvas& cv);

  // ---- Settings and names ----
  void set(const std::function<void(VelmSettings&)>& change);
  void toggleNames();

  // ---- Pointer handling on the pond (points of the overlay) ----
  void dragChanged(ScreenPoint start, ScreenPoint at);
  void dragEnded(ScreenPoint at);
  std::shared_ptr<Obj> ringTarget() const;
  std::optional<ButtonSpots> buttonSpots();
  void binIcon();
  void openIcon();
  std::optional<LabelledRing> ring();
  // Appends the labels of the names overlay to `out` (cleared first), so a caller can reuse its storage.
  void nameSpots(std::vector<NameSpot>& out) const;

  // ---- Geometry, exposed for the views and tests ----
  Extent4 extOf(const std::string& key);
  Ring ringOf(const Obj& o);
  double fixR(const Obj& o);
  Pt fixC(const Obj& o);
  Ring heldRing(Obj& o);
  std::shared_ptr<Obj> hitTest(ScreenPoint p);
  // The ring's time: seconds since 1 January 2001, as the ring's pulse counts it.
  static double ringClock();
  // A coordinate clamped into [22, extent − 22]; the middle of a view narrower than 44 points.
  static double inset22(double v, double extent);

  // How long the ring lingers after a release, and the longest press that still splashes, in seconds.
  static constexpr double kLinger = 3.5;
  static constexpr double kTap = 0.4;

 private:
  Pt base(const Obj& o) const;
  void closeGuide();
  std::optional<GuideCritter> critterFor(const std::string& key);

  VelmSim& sim_;
  CritterSink viewRenderer_;
  GuideData data_;
  Clock clock_;
  std::weak_ptr<Obj> picked_;
  std::weak_ptr<Obj> held_;
  std::weak_ptr<Obj> iconFor_;
  double iconUntil_ = -1e300;
  Pt grabOff_{};
  bool grabTried_ = false;
  bool wet_ = false;
  bool wetMoved_ = false;
  double wetT0_ = 0;
  double wetLast_ = 0;
  bool closedByTap_ = false;
  Painter thumbPainter_;
  Painter measurer_;
  std::map<std::string, Extent4, std::less<>> ext_;
};

}  // namespace velm
