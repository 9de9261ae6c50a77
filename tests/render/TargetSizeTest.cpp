// The pond's offscreen image size for a drawable: the render scale, then one shrink factor for both sides
// when the drawable is wider than the GPU's images or larger than the area budget, never below a pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/TargetSize.h"

namespace velm {
namespace {

TEST(TargetSize, ScaledThenShrunkAsOneWithinTheLimits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int pw, ph;
    double scale;
    int maxSide;
    int w, h;
    bool clamped;
  } rows[] = {
      {1280, 720, 1, 16384, 1280, 720, false},
      {1280, 720, 0.75, 16384, 960, 540, false},
      {1280, 720, nan, 16384, 1280, 720, false},
      {1, 1, 0.75, 16384, 1, 1, false},  // a one-pixel window keeps its pixel
      {0, 720, 1, 16384, 0, 0, false},
      {720, -3, 1, 16384, 0, 0, false},
      {7680, 4320, 1, 16384, 7680, 4320, false},  // 8K UHD: just inside the area budget
      {7681, 4320, 1, 16384, 7680, 4319, true},
      {8192, 8192, 1, 16384, 5760, 5760, true},  // the area budget
      {20000, 800, 1, 16384, 8192, 327, true},   // the longest side, the proportions kept
      {5120, 2880, 1, 4096, 4096, 2304, true},   // a GPU with smaller images
      {1, 20000, 1, 16384, 1, 8192, true},
      {300, 200, 1, 0, 1, 1, true},  // a GPU that reports no size at all
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.pw << " x " << r.ph << " at " << r.scale << ", max " << r.maxSide);
    const TargetSize t = targetSize(r.pw, r.ph, r.scale, r.maxSide);
    EXPECT_EQ(t.w, r.w);
    EXPECT_EQ(t.h, r.h);
    EXPECT_EQ(t.clamped, r.clamped);
    EXPECT_LE(double(t.w) * t.h, TargetSize::kMaxArea);
    if (t.clamped && t.w > 1 && t.h > 1) {
      EXPECT_NEAR(double(t.w) / t.h, double(r.pw) / r.ph, double(r.pw) / r.ph * 2.0 / std::min(t.w, t.h));
    }
  }
}

}  // namespace
}  // namespace velm
