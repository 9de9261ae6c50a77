/*
 * Keeps the canvas state that the drawing calls work under: the layer lists, the current
 * transform, the bend with its frame, the clip and the save stack. The transform calls change only
 * m_, so a bend keeps the frame it was set in until setBend, restore or resetFrame replaces it.
 * Each change of clip here raises clipVer_, which marks the cached local clip as stale.
 */
#include "canvas/Canvas.h"

#include <cmath>
#include <utility>

#include "model/Fatal.h"

namespace velm {

Canvas::Canvas(int layerCount) {
  if (layerCount < 0) fatal("a canvas needs a layer count of 0 or more");
  layers_.resize(static_cast<std::size_t>(layerCount));
  modes_.resize(static_cast<std::size_t>(layerCount));
}

std::int64_t Canvas::vertexTotal() const {
  std::int64_t n = 0;
  for (const auto& L : layers_) n += static_cast<std::int64_t>(L.size());
  return n;
}

void Canvas::setBend(const BendFn& fn) {
  bend_ = fn;
  bendBase_ = m_;
}

void Canvas::resetFrame() {
  for (auto& L : layers_) L.clear();
  for (auto& M : modes_) M.clear();
  erase = false;
  m_ = Affine{};
  // Drops unrestored saves but keeps their records for reuse.
  depth_ = 0;
  hasClip_ = false;
  ++clipVer_;
  bend_ = BendFn{};
  bendBase_ = m_;
  biteCircles.clear();
  lineWidth = 1;
  lws = 1;
}

void Canvas::continueFrom(const Canvas& other) {
  layer = other.layer;
  copyStyles(*this, other);
  lws = other.lws;
  penR = other.penR;
}

void Canvas::save() {
  // Grow before taking the reference below, since growth may move the records.
  if (depth_ == stack_.size()) stack_.emplace_back();
  State& st = stack_[depth_++];
  st.m = m_;
  copyStyles(st, *this);
  st.bend = bend_;
  st.bb = bendBase_;
  st.bites = biteCircles;  // copy-assignment reuses the record's storage
  st.hasClip = hasClip_;
  if (hasClip_) st.clip = clipPoly_;
}

void Canvas::restore() {
  if (depth_ == 0) return;
  State& st = stack_[--depth_];
  m_ = st.m;
  copyStyles(*this, st);
  bend_ = st.bend;
  bendBase_ = st.bb;
  biteCircles.swap(st.bites);  // the record keeps the old storage for its next use
  hasClip_ = st.hasClip;
  if (hasClip_) clipPoly_.swap(st.clip);
  ++clipVer_;
}

void Canvas::setTransform(double a, double b, double c, double d, double e, double f) {
  m_ = Affine{a, b, c, d, e, f};
}

void Canvas::translate(double x, double y) {
  // The shift is in local units: after scale(2, 2), translate(5, 0) adds 10 to e.
  m_.e += x * m_.a + y * m_.c;
  m_.f += x * m_.b + y * m_.d;
}

void Canvas::rotate(double angle) {
  const double cs = std::cos(angle);
  const double sn = std::sin(angle);
  // Copies are needed because the new c and d use the old a and b.
  const double a = m_.a, b = m_.b, c = m_.c, d = m_.d;
  m_.a = cs * a + sn * c;
  m_.b = cs * b + sn * d;
  m_.c = cs * c - sn * a;
  m_.d = cs * d - sn * b;
}

void Canvas::scale(double sx, double sy) {
  m_.a *= sx;
  m_.b *= sx;
  m_.c *= sy;
  m_.d *= sy;
}

void Canvas::checkLayer() const {
  // Painters write layer directly, and emitVertex indexes with it unchecked.
  if (layer < 0 || layer >= layerCount()) fatal("canvas layer out of range");
}

}  // namespace velm
