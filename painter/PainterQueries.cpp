// Single organisms outside the pond frame: guide pictures, the visible extent and the hit test.
#include <algorithm>
#include <cmath>

#include "painter/GuideCritter.h"
#include "painter/Painter.h"

namespace velm {

namespace {

// Pure black does not count, whatever its alpha. The erasing fills are black, so they neither
// widen the extent nor catch a hit.
bool visible(const VelmVertex& v) {
  return v.a > 0.04f && v.r + v.g + v.b > 0.0f;
}

// The sign tells on which side of the vector a the vector b lies; touches() relies on it.
double cross(double ax, double ay, double bx, double by) {
  return ax * by - ay * bx;
}

// Distance from p to the segment s-u.
double segDist(double px, double py, double sx, double sy, double ux, double uy) {
  const double dx = ux - sx, dy = uy - sy, L2 = dx * dx + dy * dy;
  // A segment of zero length is treated as its start point, which avoids dividing by zero.
  double k = L2 > 0 ? ((px - sx) * dx + (py - sy) * dy) / L2 : 0.0;
  k = clamp(k, 0.0, 1.0);
  return std::hypot(px - (sx + k * dx), py - (sy + k * dy));
}

}  // namespace

void Painter::paintGuide(GuideCritter& critter, double t, double w, double h, double ppu, double focal) {
  critter.pose(t, focal);
  // Fits the picture into 84% of the width and 80% of the height, whichever is tighter. For w =
  // 200, h = 100 and a frame of 50 by 40, g is min(3.36, 2) = 2. The transform then puts the point
  // fr[0], fr[1] in the middle.
  const double g = std::min(0.84 * w / critter.fr[2], 0.8 * h / critter.fr[3]);
  ctx.resetFrame();
  ctx.layer = MID;
  ctx.pixelsPerUnit = ppu * g;
  ctx.setTransform(g, 0, 0, g, w / 2 - critter.fr[0] * g, h / 2 - critter.fr[1] * g);
  guideOne(critter, t);
}

void Painter::guideOne(const GuideCritter& critter, double t) {
  // Focusing on the critter's own depth draws it as an organism in focus.
  foc = critter.e.z;
  KW = 1;
  paintI = -1;
  if (critter.bac) {
    ctx.lws = 1;
    ctx.penR = 10;
    ctx.lineWidth = 1;
    for (std::size_t i = 0; i < critter.bac->size(); ++i) {
      const Obj& b = (*critter.bac)[i];
      const double k = static_cast<double>(i);
      ctx.save();
      // Three columns 12 apart and rows 9 apart, by whole-number division: i = 4 sits at x = 0, y
      // = 4.5 before the sway.
      ctx.translate((static_cast<double>(i % 3) - 1) * 12,
                    (static_cast<double>(i / 3) - 0.5) * 9 + 1.5 * std::sin(k + t / 2));
      ctx.rotate(b.a);
      dispatch("DRAW", "bacteria", b, 1);
      ctx.restore();
    }
    return;
  }
  if (critter.e.spec().anch)
    drawA(critter.e);
  else
    drawE(critter.e);
}

// Draws one organism under an identity transform, so the vertices stay in the coordinates that
// measure() and touches() compare with. MEAS is on only during the drawing. It replaces the canvas
// frame, so it must not run while a frame's vertices are still needed.
void Painter::collectVisible(const Obj& e) {
  ctx.resetFrame();
  ctx.layer = MID;
  ctx.pixelsPerUnit = 4;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  KW = 1;
  foc = e.z;
  paintI = -1;
  MEAS = true;
  if (e.spec().anch)
    drawA(e);
  else
    drawE(e);
  MEAS = false;
}

// Returns the centre of the visible box relative to (rx, ry) and the distance to the farthest
// visible vertex, or nothing when no vertex is visible.
std::optional<Extent> Painter::measure(const Obj& e, double rx, double ry) {
  collectVisible(e);
  double x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
  bool any = false;
  for (const auto& L : ctx.layers())
    for (const VelmVertex& v : L) {
      if (!visible(v)) continue;
      any = true;
      x0 = std::min(x0, static_cast<double>(v.x));
      x1 = std::max(x1, static_cast<double>(v.x));
      y0 = std::min(y0, static_cast<double>(v.y));
      y1 = std::max(y1, static_cast<double>(v.y));
    }
  std::optional<Extent> out;
  if (any) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    double R = 0;
    // A second pass is needed because the centre is known only once the whole box is.
    for (const auto& L : ctx.layers())
      for (const VelmVertex& v : L)
        if (visible(v)) R = std::max(R, std::hypot(v.x - cx, v.y - cy));
    out = Extent{cx - rx, cy - ry, R};
  }
  ctx.resetFrame();
  return out;
}

bool Painter::touches(const Obj& e, double x, double y, double tip) {
  collectVisible(e);
  bool hit = false;
  for (const auto& L : ctx.layers()) {
    if (hit) break;
    // Vertices come in threes, one triangle each; the bound leaves out an incomplete last group.
    for (std::size_t i = 0; i + 2 < L.size() && !hit; i += 3) {
      const VelmVertex &A = L[i], &B = L[i + 1], &C = L[i + 2];
      // One visible corner is enough, so triangles that fade to nothing at an edge still count.
      if (!visible(A) && !visible(B) && !visible(C)) continue;
      const double mnx = std::min({A.x, B.x, C.x}), mxx = std::max({A.x, B.x, C.x});
      const double mny = std::min({A.y, B.y, C.y}), mxy = std::max({A.y, B.y, C.y});
      // A cheap box test, widened by tip, spares most triangles the exact one.
      if (mnx > x + tip || mxx < x - tip || mny > y + tip || mxy < y - tip) continue;
      const double c1 = cross(B.x - A.x, B.y - A.y, x - A.x, y - A.y);
      const double c2 = cross(C.x - B.x, C.y - B.y, x - B.x, y - B.y);
      const double c3 = cross(A.x - C.x, A.y - C.y, x - C.x, y - C.y);
      // Equal signs mean the point is inside. Both signs are accepted because triangles may wind
      // either way.
      if ((c1 >= 0 && c2 >= 0 && c3 >= 0) || (c1 <= 0 && c2 <= 0 && c3 <= 0)) {
        hit = true;
      } else if (segDist(x, y, A.x, A.y, B.x, B.y) <= tip || segDist(x, y, B.x, B.y, C.x, C.y) <= tip ||
                 segDist(x, y, C.x, C.y, A.x, A.y) <= tip) {
        hit = true;
      }
    }
  }
  ctx.resetFrame();
  return hit;
}

}  // namespace velm
