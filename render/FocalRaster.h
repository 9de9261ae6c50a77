// The focal layer drawn on the CPU with four samples a pixel, for a software rasteriser: there, drawing its
// many small triangles into a 4x multisample image, clearing that and reading its samples back costs far
// more CPU time than this. The samples lie where a GPU's standard 4x pattern puts them, a triangle covers
// a sample by the same kind of rule (vertices snapped to 1/256 of a pixel, a sample on an edge shared by
// two triangles counted once), and its colour is taken at the pixel's centre (the last vertex's alone
// when each triangle is of one colour), so the picture is the multisample image's, resolved. Light adds,
// erase runs scale what lies beneath by one less their alpha, in float.
//
// Only the tiles of the cover are drawn, each on its own (in parallel), its triangles binned in drawing
// order. The picture is kept tile by tile: each tile's side x side pixels in rows from the top, four 16-bit
// channels a pixel (red, green, blue at `light` of the layer's own, clamped to 1, and 0), the tiles in
// the grid's order row by row (the partial tiles at the right and bottom padded to whole ones). Tiles the
// cover leaves out are not written. Nothing is allocated once the largest frame has been drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "canvas/ModeRun.h"
#include "canvas/VelmVertex.h"
#include "render/TileCover.h"

namespace velm {

class FocalRaster {
 public:
  // Where the vertices land, as the vertex programme and the viewport place them (in single precision,
  // as a GPU does): clip x = x viewX - 1, clip y = 1 - y viewY, onto a w x h image. A GPU may round a
  // corner to the other of two neighbouring steps, so a sample all but on an edge can fall the other
  // way: a sliver then differs by a sample here and there.
  struct Place {
    float viewX = 0, viewY = 0;
    int w = 0, h = 0;
  };
  // Draws a layer's n vertices (world units, y down; a trailing partial triangle is ignored) with its
  // mode runs (nullptr: all light) into the cover's tiles (of an image of the place's size).
  void draw(const VelmVertex* v, std::int64_t n, const std::vector<ModeRun>* runs, const TileCover& cover,
            const Place& place, float light);

  const std::uint16_t* image() const { return image_.data(); }
  // Bytes of one tile of the picture, and of the whole grid.
  std::size_t tileBytes() const {
    return static_cast<std::size_t>(tile_) * tile_ * 4 * sizeof(std::uint16_t);
  }
  std::size_t bytes() const { return image_.size() * sizeof(std::uint16_t); }
  // Triangles set up by the last draw (inside the image, not degenerate).
  std::int64_t triangles() const { return static_cast<std::int64_t>(tris_.size()); }

  // The largest tile side drawn.
  static constexpr int kMaxTile = 32;
  // A pixel's samples in image pixels from its top left corner (rows down).
  static constexpr float kSampleX[4] = {0.375f, 0.875f, 0.125f, 0.625f};
  static constexpr float kSampleY[4] = {0.875f, 0.625f, 0.375f, 0.125f};

 private:
  struct Tri {
    std::int64_t x[3], y[3];  // 1/256 of a pixel
    int x0, y0, x1, y1;       // pixel box, inclusive, within the image
    bool erase;
    bool flat;
    float c[4];          // colour at the image's origin (premultiplied rgb, alpha)
    float dx[4], dy[4];  // its change per pixel across and down
  };
  void setup(const VelmVertex* v, std::int64_t first, std::int64_t end, bool erase, const Place& place);
  void drawTile(int col, int row, float* samples, std::uint16_t* picture) const;

  int w_ = 0, h_ = 0, tile_ = 16, cols_ = 0, rows_ = 0;
  float light_ = 1;
  std::vector<Tri> tris_;
  std::vector<std::uint32_t> start_;  // each tile's first entry in binned_, and one past the last tile's
  std::vector<std::uint32_t> binned_;
  std::vector<int> covered_;  // the cover's tiles, row by row
  std::vector<std::uint16_t> image_;
};

}  // namespace velm
