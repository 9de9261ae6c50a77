/*
 * Turns one layer's vertices into flat triangles: each triple is averaged, filtered, and then
 * added to or erased from the raster's layer, which joins the picture once at the end.
 */
#include "raster/ThumbRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velm {

void addThumbLayer(LayerRaster& raster, const VelmVertex* vertices, std::size_t vertexCount,
                   const ModeRun* runs, std::size_t runCount) {
  raster.beginAddedLayer();
  std::size_t run = 0;
  // The mode carries over from triangle to triangle until a later run starts, so runs must come in
  // rising order of first.
  bool erase = false;
  for (std::size_t j = 0; j + 2 < vertexCount; j += 3) {
    while (run < runCount && runs[run].first <= static_cast<std::int64_t>(j)) erase = runs[run++].erase;
    const VelmVertex* v = vertices + j;
    const float w = (v[0].a + v[1].a + v[2].a) / 3.0f;
    // Written as a negated comparison so that a NaN alpha is skipped too.
    if (!(w > 0.002f)) continue;
    const double a = std::min(static_cast<double>(w), 1.0);
    const float r = (v[0].r + v[1].r + v[2].r) / 3.0f;
    const float g = (v[0].g + v[1].g + v[2].g) / 3.0f;
    const float b = (v[0].b + v[1].b + v[2].b) / 3.0f;
    if (!erase && !(r + g + b > 0)) continue;
    bool finite = true;
    for (int k = 0; k < 3; ++k) finite = finite && std::isfinite(v[k].x) && std::isfinite(v[k].y);
    if (!finite) continue;
    const double xy[6] = {v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y};
    // Dividing by w undoes the premultiplication: a mean red of 0.25 at mean alpha 0.5 is passed
    // as 0.5.
    if (erase)
      raster.eraseTriangle(xy, a);
    else
      raster.addTriangle(xy, std::min(r / w, 1.0f), std::min(g / w, 1.0f), std::min(b / w, 1.0f), a);
  }
  raster.addLayerToPicture();
}

}  // namespace velm
