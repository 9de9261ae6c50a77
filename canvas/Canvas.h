// The CPU-side 2-D drawing context through which every picture of the pond is made. It speaks the
// vocabulary of the HTML Canvas 2D context (paths, save/restore, transforms, fill and stroke styles, clip),
// but it never rasterises: every fill and stroke tessellates at once into triangles of VelmVertex,
// appended to one triangle list per depth layer, and beside each list it keeps the runs that mark erasing
// geometry (drawn as destination-out instead of adding light).
//
// Paths are lists of points: curves are flattened the moment they are added, with step counts from their
// size on screen and the blur of the target layer, and every point passes the optional bend warp that
// lets a painter wriggle a body drawn straight along its x axis. Each point is kept in the local frame it
// was given in and in world coordinates.
//
// Fills have no winding rule and no holes: each subpath is one polygon, fanned from its mean when it is
// star-shaped around it and ear-clipped otherwise; overlaps simply add. Strokes are two triangles per
// segment with mitred joins and butt ends, never thinner than one device pixel. The clip is one polygon of
// at most 64 sampled points in world coordinates; bite circles drop whole triangles or segments.
//
// Once its lists have grown, a frame of drawing allocates nothing in the canvas except the growth of the
// layers themselves: all scratch lists, the save stack and the clip storage keep their capacity.
//
// A canvas is used by one thread at a time.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "canvas/Affine.h"
#include "canvas/BendFn.h"
#include "canvas/BiteCircle.h"
#include "canvas/ModeRun.h"
#include "canvas/Rgba.h"
#include "canvas/Triangulator.h"
#include "canvas/Vec2.h"
#include "canvas/VelmVertex.h"

namespace velm {

class Canvas {
 public:
  // One recorded subpath: the points s ..< e of the path, and whether closePath ended it.
  struct Subpath {
    int s = 0;
    int e = 0;
    bool closed = false;
    constexpr bool operator==(const Subpath&) const = default;
  };

  explicit Canvas(int layerCount);

  // Drawing state the painters read and write directly.
  int layer = 3;                        // the layer drawing appends to; must index an existing layer
  bool erase = false;                   // while true, emitted vertices form erase runs (not saved by save)
  Rgba fillStyle;                       // straight alpha, components 0..1
  Rgba strokeStyle;                     // straight alpha, components 0..1
  double lineWidth = 1;                 // stroke width in local units
  double lws = 1;                       // line-width scale: strokes are lineWidth * lws wide
  double penR = 10;                     // radius that sets the band of widths the thin-line compression thins
  double pixelsPerUnit = 2;             // device pixels per world unit
  double tessScale = 1;                 // density factor on every curve step count
  bool bendN = false;                   // bend along the normal of the bent centreline instead of vertically
  std::vector<BiteCircle> biteCircles;  // holes in local coordinates

  // Output: one triangle list per layer (three vertices per triangle) and its erase runs.
  const std::vector<std::vector<VelmVertex>>& layers() const { return layers_; }
  const std::vector<std::vector<ModeRun>>& modes() const { return modes_; }
  int layerCount() const { return static_cast<int>(layers_.size()); }
  std::int64_t vertexTotal() const;

  // The bend warp (mode none: no warp). Every assignment, also of the same function, records the current
  // transform as the frame the function is measured in.
  const BendFn& bend() const { return bend_; }
  void setBend(const BendFn& fn);

  // Per-frame reset: empties layers and runs (keeping their storage), clears erase, transform, save
  // stack, clip, bend and bites, and sets lineWidth and lws back to 1. Leaves the path, the styles,
  // layer, penR, pixelsPerUnit, tessScale and bendN.
  void resetFrame();
  // Takes over layer, the styles, lineWidth, lws and penR of another canvas.
  void continueFrom(const Canvas& other);

  // save pushes transform, styles, lineWidth, bend with its frame, bites and clip; restore pops them.
  // A restore without a save does nothing.
  void save();
  void restore();

  // Transforms, each right-multiplying the current matrix as in the HTML canvas.
  void setTransform(double a, double b, double c, double d, double e, double f);
  void translate(double x, double y);
  void rotate(double angle);
  void scale(double sx, double sy);

  // Path building.
  void beginPath();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void closePath();
  void quadraticCurveTo(double cx, double cy, double x, double y);
  void bezierCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void arc(double x, double y, double r, double start, double end);
  void ellipse(double x, double y, double rx, double ry, double rotation, double start, double end);
  void rect(double x, double y, double w, double h);

  // Intersects the clip with the current path.
  void clip();
  // Fill and stroke the current path in the current layer; the path stays for further use.
  void fill();
  void stroke();
  // An axis-aligned rectangle of the local frame as two triangles; no path, clip or bites.
  void fillRect(double x, double y, double w, double h);
  // The current path filled with a Gaussian-soft edge of the given width; no clip or bites.
  void softFill(Rgba colour, double width);

  // Thin-line compression of a stroke width.
  double pen(double w) const;
  // Local units to world units: the square root of the current transform's area scale.
  double areaScale() const { return std::sqrt(std::fabs(m_.det())); }

  // Read-only views of the path and clip state, for diagnostics and tests.
  const std::vector<Vec2>& pathWorld() const { return pW_; }
  const std::vector<Vec2>& pathLocal() const { return pL_; }
  const std::vector<Subpath>& subpaths() const { return subs_; }
  int openStart() const { return curStart_; }
  bool hasClip() const { return hasClip_; }
  const std::vector<Vec2>& clipPolygon() const { return clipPoly_; }
  std::int64_t clipVersion() const { return clipVer_; }
  const Affine& bendBase() const { return bendBase_; }
  int saveDepth() const { return static_cast<int>(depth_); }

  // Most segments an ellipse or arc is flattened into, whatever its sweep.
  static constexpr int kMaxArcSegments = 4096;
  // Largest distance, in device pixels, between a flattened curve and its chords.
  static constexpr double kFlatTol = 0.2;
  // Most points a path may hold.
  static constexpr std::size_t kMaxPathPoints = std::size_t{1} << 30;

 private:
  // The styles that a saved state and a continued canvas both carry, copied by one function.
  template <class To, class From>
  static void copyStyles(To& to, const From& from) {
    to.fillStyle = from.fillStyle;
    to.strokeStyle = from.strokeStyle;
    to.lineWidth = from.lineWidth;
  }

  struct State {
    Affine m;
    Rgba fillStyle;
    Rgba strokeStyle;
    double lineWidth = 1;
    BendFn bend;
    Affine bb;
    std::vector<BiteCircle> bites;
    bool hasClip = false;
    std::vector<Vec2> clip;
  };

  // Paths.
  void recordOpen(bool closed);
  Vec2 bendInPlace(Vec2 p) const;
  Vec2 bendPoint(Vec2 p) const;
  void insert(Vec2 p);  // the duplicate test and the append of an already bent point
  double blurFactor() const;
  int curveSteps(double len, double bow) const;
  double bendSlope(double x) const;

  // Clip.
  void updateClip();
  bool insideClip(Vec2 p) const;
  int bandOf(double y) const;
  void buildBands();
  static bool convex(const std::vector<Vec2>& p);
  static void clipPolyInto(const std::vector<Vec2>& subject, const std::vector<Vec2>& clipper,
                           std::vector<Vec2>& out, std::vector<Vec2>& work);

  // Fill and stroke.
  bool bitten(Vec2 g) const;
  static void simplify(std::vector<Vec2>& W, std::vector<Vec2>& L, double tol);
  double simplifyTol() const;
  void fillSubpath(int s, int e);
  void emitCutTriangle(const Tri& t, Vec2 cL, Vec2 cW);
  void strokeSubpath(const Subpath& sp, double half, Rgba colour);
  void emitClippedPiece(Vec2 L0, Vec2 R0, Vec2 L1, Vec2 R1, Rgba colour);

  // Emission.
  void checkLayer() const;
  void emitVertex(double x, double y, Rgba c) {
    std::vector<VelmVertex>& L = layers_[layer];
    std::vector<ModeRun>& M = modes_[layer];
    if (M.empty() ? erase : M.back().erase != erase)
      M.push_back({static_cast<std::int64_t>(L.size()), erase});
    if (erase) {
      L.push_back({static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f, 0.0f, c.a});
    } else {
      L.push_back({static_cast<float>(x), static_cast<float>(y), c.r * c.a, c.g * c.a, c.b * c.a, c.a});
    }
  }
  void emitVertex(Vec2 p, Rgba c) { emitVertex(p.x, p.y, c); }

  std::vector<std::vector<VelmVertex>> layers_;
  std::vector<std::vector<ModeRun>> modes_;

  BendFn bend_;
  Affine bendBase_;
  Affine m_;

  // The save stack keeps its records (and their lists' storage) after a restore; depth_ counts the live
  // ones.
  std::vector<State> stack_;
  std::size_t depth_ = 0;

  bool hasClip_ = false;
  std::vector<Vec2> clipPoly_;  // world coordinates, at least 3 points when hasClip_
  std::int64_t clipVer_ = 0;
  // The clip in the local frame of the last fill or stroke, cached by clip version and transform.
  bool curClipOn_ = false;
  Vec2 curMin_, curMax_;
  std::int64_t cacheVer_ = -1;
  Affine cacheM_{0, 0, 0, 0, 0, 0};
  bool cacheOn_ = false;
  bool cacheConvex_ = false;
  // The cached clip's edges by horizontal band of its box (bandEdges_[bandStart_[b] ..< bandStart_[b+1]]).
  static constexpr int kBands = 16;
  double bandScale_ = 0;
  std::vector<int> bandStart_, bandFill_, bandEdges_;
  std::vector<Vec2> cacheClip_;
  Vec2 cacheMin_, cacheMax_;

  std::vector<Vec2> pW_;  // path points, world coordinates
  std::vector<Vec2> pL_;  // the same points in the local frame they were given in, after bending
  std::vector<Subpath> subs_;
  int curStart_ = 0;

  // Scratch, emptied by each user; it lives here only so that its storage is reused.
  std::vector<Tri> tris_;
  Triangulator tri_;
  std::vector<std::uint8_t> inFlags_;
  std::vector<Vec2> ctOut_, ctWork_;
  bool cutClipPiece(Vec2 E0, Vec2 E1);
  std::vector<Vec2> sW_, sL_, sOff_;
  std::vector<Vec2> fW_, fL_;
  std::vector<double> ts_;
  std::vector<Vec2> clipA_, clipB_, clipC_;
  std::vector<Vec2> rings_;
};

}  // namespace velm
