// The limb ribbon: jointed limbs of the crustaceans and mites drawn as tapered, highlighted ribbons.
//
// A limb is added segment by segment. Consecutive segments of one limb (the next starts within 0.01 of
// where the last ended, with the same alpha) share their joint point and become one ribbon; the joint
// point takes the mean of the two widths. Any other segment first draws the pending ribbon (flush) and
// starts a new one, so segments of different alpha never merge. A segment may ask for a dark joint line
// across the limb at its start, drawn at once in erase mode, under the ribbon that the next flush lays
// over it. Every drawing ends with one more flush so that nothing stays pending.
//
// The list holds only the pending run, in fixed storage: adding and flushing allocate nothing. The
// drawing target is any canvas-like type with the path calls, the styles, lineWidth and erase (the real
// Canvas, or a recording one in tests).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "canvas/Colour.h"
#include "canvas/Rgba.h"
#include "canvas/Vec2.h"
#include "model/Numeric.h"

namespace velm {

// One point of a pending ribbon: body-frame position, full width before the pen scale, alpha factor.
struct LimbPoint {
  double x = 0;
  double y = 0;
  double w = 0;
  double a = 0;
};

// How one family of ribbons looks. The colours come at alpha 1 (already through the painter's colour
// pass); each ribbon's alpha is k × its first point's alpha × f.
struct RibbonLook {
  Rgba fill;
  double kFill = 0;
  Rgba high;
  double kHigh = 0;
  double kJoint = 0;  // alpha factor of the black joint lines
  double wJoint = 0;  // joint line width as a share of the segment width
};

class LimbList {
 public:
  static constexpr std::size_t kCapacity = 48;  // longest run: a copepod antennule of 18 points

  // r: the organism radius (sets the pen scale of the ribbon widths); f: the alpha multiplier of the call.
  LimbList(const RibbonLook& look, double r, double f)
      : look_(look), pen_(clamp(r / 25 + 0.6, 0.7, 1.4)), f_(f) {}

  // Adds the segment A→B of width w and alpha a; dark (a number, tested for truthiness) asks for a joint
  // line at A.
  template <class Ctx>
  void add(Ctx& c, Vec2 A, Vec2 B, double w, double a, double dark) {
    const bool joins = n_ > 0 && n_ < kCapacity &&
                       std::fabs(pts_[n_ - 1].x - A.x) + std::fabs(pts_[n_ - 1].y - A.y) < 0.01 &&
                       std::fabs(pts_[n_ - 1].a - a) < 1e-6;
    if (joins) {
      pts_[n_ - 1].w = (pts_[n_ - 1].w + w) / 2;
      pts_[n_++] = {B.x, B.y, w, a};
    } else {
      flush(c);
      pts_[0] = {A.x, A.y, w, a};
      pts_[1] = {B.x, B.y, w, a};
      n_ = 2;
    }
    if (tb(dark)) {
      const double dx = B.x - A.x, dy = B.y - A.y, l = orz(std::hypot(dx, dy), 1);
      const Vec2 N{-dy / l, dx / l};
      c.erase = true;
      c.strokeStyle = alphaAt(Rgba{0, 0, 0, 1}, look_.kJoint * f_);
      c.lineWidth = look_.wJoint * w;
      c.beginPath();
      c.moveTo(A.x - 0.55 * w * N.x, A.y - 0.55 * w * N.y);
      c.lineTo(A.x + 0.55 * w * N.x, A.y + 0.55 * w * N.y);
      c.stroke();
      c.erase = false;
    }
  }

  // Draws the pending points as one ribbon (nothing for fewer than two) and empties the run.
  template <class Ctx>
  void flush(Ctx& c) {
    const std::size_t n = n_;
    n_ = 0;
    if (n <= 1) return;
    const double a0 = pts_[0].a;
    std::array<Vec2, kCapacity> N{};
    for (std::size_t i = 0; i < n; ++i) {
      const LimbPoint& p = pts_[i > 0 ? i - 1 : 0];
      const LimbPoint& q = pts_[std::min(i + 1, n - 1)];
      const double l = orz(std::hypot(q.x - p.x, q.y - p.y), 1);
      N[i] = {-(q.y - p.y) / l, (q.x - p.x) / l};
    }
    auto edge = [&](std::size_t i, double side) {
      const double h = side * pts_[i].w * pen_ * 0.5;
      return Vec2{pts_[i].x + h * N[i].x, pts_[i].y + h * N[i].y};
    };
    c.fillStyle = alphaAt(look_.fill, look_.kFill * a0 * f_);
    c.beginPath();
    const Vec2 s0 = edge(0, 1);
    c.moveTo(s0.x, s0.y);
    for (std::size_t i = 1; i < n; ++i) {
      const Vec2 e = edge(i, 1);
      c.lineTo(e.x, e.y);
    }
    for (std::size_t i = n; i-- > 0;) {
      const Vec2 e = edge(i, -1);
      c.lineTo(e.x, e.y);
    }
    c.closePath();
    c.fill();
    // The highlight runs along the side facing (-0.6, -0.8) of the body frame, whichever way the limb
    // points; its offset is not scaled by the pen.
    c.strokeStyle = alphaAt(look_.high, look_.kHigh * a0 * f_);
    c.lineWidth = 0.3 * pts_[0].w;
    c.beginPath();
    for (std::size_t i = 0; i < n; ++i) {
      const double sg = -0.6 * N[i].x > 0.8 * N[i].y ? 1.0 : -1.0;
      const double x = pts_[i].x + sg * 0.22 * pts_[i].w * N[i].x,
                   y = pts_[i].y + sg * 0.22 * pts_[i].w * N[i].y;
      if (i == 0)
        c.moveTo(x, y);
      else
        c.lineTo(x, y);
    }
    c.stroke();
  }

  // The pending run, for tests.
  std::size_t pending() const { return n_; }
  const LimbPoint& point(std::size_t i) const { return pts_[i]; }

 private:
  // The colour with the alpha a, clamped as every drawing colour is (NaN gives 1).
  static Rgba alphaAt(Rgba c, double a) {
    c.a = rgba(0, 0, 0, a).a;
    return c;
  }

  RibbonLook look_;
  double pen_;
  double f_;
  std::array<LimbPoint, kCapacity> pts_{};
  std::size_t n_ = 0;
};

}  // namespace velm
