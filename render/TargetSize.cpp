#include "render/TargetSize.h"

#include <algorithm>
#include <cmath>

namespace velm {

TargetSize targetSize(int pixelW, int pixelH, double scale, int maxSide) {
  TargetSize t;
  if (pixelW < 1 || pixelH < 1) return t;
  const double s = std::isfinite(scale) && scale > 0 ? scale : 1.0;
  const double side = std::max(1, std::min(maxSide, TargetSize::kMaxSide));
  const double w = pixelW * s, h = pixelH * s;
  const double k = std::min({1.0, side / std::max(w, h), std::sqrt(TargetSize::kMaxArea / (w * h))});
  t.clamped = k < 1;
  // At least one pixel a side, never more than the limit (a thin drawable keeps its one pixel).
  t.w = static_cast<int>(std::clamp(std::floor(w * k), 1.0, side));
  t.h = static_cast<int>(std::clamp(std::floor(h * k), 1.0, side));
  return t;
}

}  // namespace velm
