// The guide thumbnails' picture of a canvas's layers on the CPU: every triangle is filled flat and
// antialiased (non-zero rule) with the mean of its three premultiplied vertices, added to what its layer
// holds; a mean alpha of 0.002 or less, a black normal triangle or a corner that is not finite leaves no
// mark; an erase triangle takes away its mean alpha. Each layer is then added to the picture, so later
// layers brighten and never cover.
#pragma once

#include <cstddef>

#include "canvas/ModeRun.h"
#include "canvas/VelmVertex.h"
#include "platform/LayerRaster.h"

namespace velm {

// Adds one layer of `vertexCount` vertices (a trailing partial triangle is ignored) and its `runCount`
// mode runs (none: every triangle is normal) to the picture of `raster`.
void addThumbLayer(LayerRaster& raster, const VelmVertex* vertices, std::size_t vertexCount,
                   const ModeRun* runs, std::size_t runCount);

}  // namespace velm
