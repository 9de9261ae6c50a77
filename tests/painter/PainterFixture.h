// Shared set-up of the painter tests: one seeded world (its catalogue) and helpers that draw a single
// organism and read the canvas back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string_view>

#include "model/Random.h"
#include "painter/Painter.h"
#include "sim/VelmSim.h"

namespace velm::test {

struct Box {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  int n = 0;
  double w() const { return x1 - x0; }
  double h() const { return y1 - y0; }
};

// Bounding box of the visible vertices of one layer (or all layers with layer -1).
inline Box visibleBox(const Canvas& c, int layer = -1) {
  Box b;
  for (int L = 0; L < c.layerCount(); ++L) {
    if (layer >= 0 && L != layer) continue;
    for (const VelmVertex& v : c.layers()[L]) {
      if (!(v.a > 0.04f && v.r + v.g + v.b > 0)) continue;
      b.x0 = std::min(b.x0, double(v.x));
      b.x1 = std::max(b.x1, double(v.x));
      b.y0 = std::min(b.y0, double(v.y));
      b.y1 = std::max(b.y1, double(v.y));
      ++b.n;
    }
  }
  return b;
}

inline bool allFinite(const Canvas& c) {
  for (const auto& L : c.layers())
    for (const VelmVertex& v : L)
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.r) || !std::isfinite(v.a))
        return false;
  return true;
}

class PainterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    rngSeed = 77;
    sim_ = std::make_unique<VelmSim>();
    rngSeed = 0;
  }
  static void TearDownTestSuite() { sim_.reset(); }
  void SetUp() override { rngSeed = 11; }
  void TearDown() override { rngSeed = 0; }

  // A live organism of a species at (x, y), depth 0, facing +x, fully faded in.
  static Obj make(std::string_view type, double x = 100, double y = 100) {
    Obj o = *sim_->mk(type, x, y);
    o.z = 0;
    o.a = 0;
    o.bt = 1;
    o.st = LifeState::live;
    return o;
  }
  // Draws o with drawE into a fresh canvas at layer 2.
  static void drawOne(Painter& p, const Obj& o) {
    p.ctx.resetFrame();
    p.ctx.layer = MID;
    p.ctx.pixelsPerUnit = 4;
    p.drawE(o);
  }
  // The vertices drawOne leaves in the focal layer.
  static std::vector<VelmVertex> picture(Painter& p, const Obj& o) {
    drawOne(p, o);
    return p.ctx.layers()[MID];
  }

  static std::unique_ptr<VelmSim> sim_;
};

inline std::unique_ptr<VelmSim> PainterTest::sim_;

}  // namespace velm::test
