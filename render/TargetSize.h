// The size of the pond's offscreen images for a drawable: the drawable at the render scale, both sides
// shrunk by one factor (so the picture keeps its proportions) until the longer side fits the largest image
// the GPU makes and the whole fits an area budget. The final pass scales the images up to the drawable.
#pragma once

namespace velm {

struct TargetSize {
  // Beyond 8K UHD the 4x multisampled half-float images alone would take more than a gigabyte.
  static constexpr double kMaxArea = 7680.0 * 4320.0;
  static constexpr int kMaxSide = 8192;

  int w = 0, h = 0;      // 0 x 0 for an empty drawable
  bool clamped = false;  // smaller than the drawable at the render scale asks for
};

// `maxSide` is the GPU's limit on an image side; the result's sides never pass min(maxSide, kMaxSide).
TargetSize targetSize(int pixelW, int pixelH, double scale, int maxSide);

}  // namespace velm
