// Which square tiles of an image a triangle list can touch: the bounding box of every triangle, grown by
// a margin, marks the tiles it meets. Passes then clear, resolve, blur or read only those tiles, since a
// software rasteriser pays for every pixel a pass covers, drawn on or not. Rows are counted from the top
// (world y runs down); rects() hands the covered tiles out as rectangles in pixels with the origin at the
// bottom left, as render passes take them: the runs of each row, joined with the rows below while they
// run alike.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "canvas/VelmVertex.h"

namespace velm {

class TileCover {
 public:
  using Rect = std::array<int, 4>;  // x, y, width, height in pixels, origin at the bottom left

  // An empty cover of a w x h image in tiles of `tile` pixels. Keeps the grid's capacity.
  void reset(int w, int h, int tile);
  // Marks the tiles met by each triangle's bounding box, grown by `grow` pixels; positions are world units,
  // sx and sy image pixels per unit across and down. A trailing partial triangle and non-finite positions
  // are skipped.
  void addTriangles(const VelmVertex* v, std::int64_t n, double sx, double sy, double grow);
  // Marks everything.
  void fill();

  int columns() const { return cols_; }
  int rows() const { return rows_; }
  int tile() const { return tile_; }
  bool at(int col, int row) const { return cell_[static_cast<std::size_t>(row * cols_ + col)] != 0; }
  int covered() const;
  bool empty() const { return covered() == 0; }
  bool full() const { return covered() == cols_ * rows_; }
  // The covered tiles (or with wanted false the others) as rectangles cut to the image, into `out`
  // (cleared first); returns how many.
  int rects(std::vector<Rect>& out, bool wanted = true);

 private:
  int w_ = 0, h_ = 0, tile_ = 1, cols_ = 0, rows_ = 0;
  std::vector<std::uint8_t> cell_;
  std::vector<std::size_t> open_, next_;  // rectangles still growing downwards
};

}  // namespace velm
