// The painter: turns the state of the pond into triangles in four depth layers. Each painter owns one
// canvas and the little per-frame state its passes share: the depth-of-field switch, the cross-fade weight
// of the layer being drawn, the colour-pass flag, per-layer skip flags and the focal depth.
//
// A frame is painted in three passes: the back pass (specks, shadows, snow, scenery, debris), one call
// per organism in depth order (placed into one layer or cross-faded between two, set up in its body frame
// and drawn by the routine of its species), and the front pass (fragments, clump cut-outs, feeding
// threads, effects, drop-ins). Painting only reads the world: of an organism it writes only the drawing
// depth dz, in visibleCreatures, before any organism is painted. Drawing routines take the record they
// are given and never write to it; a division daughter is drawn from a copy owned by this painter.
//
// A painter is used by one thread at a time. Once its lists have grown, painting a frame allocates nothing
// but the growth of the canvas layers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "canvas/BendFn.h"
#include "canvas/Canvas.h"
#include "canvas/Rgba.h"
#include "model/Obj.h"
#include "painter/Layers.h"

namespace velm {

class VelmSim;
class GuideCritter;
class Bit;
struct Effect;

// Vertices one organism added to the painter's canvas, by species key (a view of the catalogue order).
struct PaintCost {
  std::string_view type;
  std::int64_t idx = 0;  // catalogue index of the species
  std::int64_t n = 0;
};

// A near clump drawn by the back pass: the first layer it went into and its fade.
struct EnvOcc {
  const Obj* o = nullptr;
  int layer = 0;
  double f = 0;
};

// Sort key of an organism in the depth order: drawing depth, species index, position in the world list.
struct DepthKey {
  double dz = 0;
  std::int64_t idx = 0;
  std::size_t pos = 0;
  Obj* o = nullptr;
};

// Visible extent of a measured organism: centre relative to the reference point and radius.
struct Extent {
  double cx = 0;
  double cy = 0;
  double R = 0;
};

// The tables a drawing key is looked up in.
enum class DrawTable : std::uint8_t { draw, adraw, edraw };

class Painter {
 public:
  Painter();

  Canvas ctx{NL};
  bool blur = true;                    // depth of field; off: everything in layer 2, stronger depth fade
  double KW = 1;                       // weight of the layer being drawn during a cross-fade
  bool cpass = false;                  // true only while a drawing routine runs: colours pass the hue remap
  std::array<bool, NL> skip{};         // layers the depth split leaves empty
  bool MEAS = false;                   // true while measuring or hit-testing one organism
  std::vector<PaintCost> lastCosts{};  // vertices per organism painted this frame (frame driver)
  int paintI = -1;                     // layer that may register an occluder for the item drawn; -1 none
  double foc = 0;                      // focal depth of the frame
  std::vector<EnvOcc> envOcc{};        // near clumps of this frame, cut out by the front pass

  // ---- Colour and erase ----
  Rgba rgba(double r, double g, double b, double a) const;
  void dimOn() { ctx.erase = true; }
  void dimOff() { ctx.erase = false; }
  void softFill(Rgba colour, double width) { ctx.softFill(colour, width); }

  // ---- Frame passes ----
  void paintBack(const VelmSim& sim);
  void paintOne(const Obj& o);
  void paintFront(const VelmSim& sim);

  // ---- Culling and depth order ----
  static bool offScreen(const Obj& o, const VelmSim& sim);
  // The organisms to paint this frame, far to near, into `out`; `keys` is sorting scratch. Smooths each
  // organism's drawing depth dz first (a dead band of 0.06). A NaN depth sorts as the focal depth.
  static void visibleCreatures(VelmSim& sim, std::vector<Obj*>& out, std::vector<DepthKey>& keys);
  static std::vector<Obj*> visibleCreatures(VelmSim& sim);

  // ---- Per-organism set-up ----
  // Light factor: fade, fade-in and the dying fade.
  double lf(const Obj& o) const;
  // Depth fade by distance from the focus.
  double fade(double z) const;
  void drawE(const Obj& o);
  void drawA(const Obj& o);
  void farGlow(const Obj& o);
  // The body-bending function of a bending species at size factor s.
  BendFn bendFn(const Obj& e, double s);

  // ---- Back and front pass steps ----
  void shadowDraw(const VelmSim& sim);
  void snowDraw(const VelmSim& sim);
  void drawEnv(const Obj& o);
  void drawBit(const Bit& b);

  // ---- Dispatch (the rows are in painter/DrawRows.h, the routines in painter/Drawings.h) ----
  // Draws o with the routine of `key` in `table` ("DRAW", "ADRAW" or "EDRAW"); an unknown table or key
  // draws nothing.
  void dispatch(std::string_view table, std::string_view key, const Obj& o, double f);
  // Case number of a key in a table, or -1.
  static int caseOf(DrawTable table, std::string_view key);
  // Case number of a species in "DRAW" (free) or "ADRAW" (anchored) by catalogue index, or -1.
  static int caseOfSpecies(DrawTable table, std::int64_t idx);
  // Case number of a scenery kind in "EDRAW", or -1 (none).
  static int caseOfKind(SceneryKind kind);
  // Calls the routine of a case; -1 and unknown cases draw nothing.
  void drawCase(int c, const Obj& o, double f);

  // ---- Field guide and queries ----
  void paintGuide(GuideCritter& critter, double t, double w, double h, double ppu, double foc);
  void guideOne(const GuideCritter& critter, double t);
  std::optional<Extent> measure(const Obj& e, double rx, double ry);
  bool touches(const Obj& e, double x, double y, double tip);

  // Wriggle amplitude and speed of worms being eaten; (0.11, 8) for species without a row.
  struct Wriggle {
    double amp = 0.11;
    double speed = 8;
  };
  static Wriggle wrg(std::string_view type);
  // Alpha gain by species; 1 without a row.
  static double lgain(std::int64_t idx);
  // The opaque species that get a black silhouette.
  static bool solid(std::int64_t idx);

  // The depth split: places an item at depth z into one layer or two and calls draw once per layer,
  // with ctx.layer and KW set for it.
  template <class Draw>
  void paint(double z, Draw&& draw);

 private:
  double depth(double z) const { return z != z ? foc : z; }
  void divDraw(const Obj& o, double f);
  int fadeStrips(int most, double width) const;
  void daughter(const Obj& o, double f);
  void splashDraw(const Effect& e);
  void wobblyRing(double x, double y, double R, double phi1, double phi2, double p);
  void ringStrokes(double W, double A, Rgba base);
  void drawFor(const Obj& o);  // the drawing step of paintOne for the current layer
  void pen(double r);
  void collectVisible(const Obj& e);

  Obj div_{};                      // the daughter drawn by the division picture
  std::vector<double> arc_, lat_;  // trail scratch of bendFn
  std::array<double, BendFn::kTrailSamples> ys_{}, ys2_{};
};

}  // namespace velm

// ---- The depth split, shared by the passes ----
namespace velm {

template <class Draw>
void Painter::paint(double z, Draw&& draw) {
  if (!blur) {
    ctx.layer = MID;
    KW = 1;
    paintI = -1;
    draw();
    return;
  }
  // A NaN depth counts as the focal depth, so the layer coordinate is always finite here.
  const LayerSplit sp = layerSplit(layerCoord(clamp(depth(z) - foc, -1.0, 1.0)));
  const int i = sp.i;
  const double m = sp.m;
  paintI = m < 1 ? i : i + 1;
  if (m < 1 && !skip[i]) {
    ctx.layer = i;
    KW = 1 - m;
    draw();
  }
  if (m > 0 && !skip[i + 1]) {
    ctx.layer = i + 1;
    KW = m;
    draw();
  }
  KW = 1;
  paintI = -1;
}

}  // namespace velm
