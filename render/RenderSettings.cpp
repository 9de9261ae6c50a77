/*
 * Stateless rules that turn settings into zoom and seconds.
 */
#include "render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace velm {

double RenderSettings::fitZoom(double size, double width, double height) {
  const double area = width * height / 1600000.0;
  // 3200 x 2000 points give area 4 and root 2, so size 2 becomes 4.
  return size * std::max(1.0, std::isfinite(area) && area > 0 ? std::sqrt(area) : 1.0);
}

double RenderSettings::fishEvery(double minutes) {
  if (!(minutes >= 0.5)) return 0;  // NaN too
  return std::round(std::min(minutes, 1e9)) * 60;
}

}  // namespace velm
