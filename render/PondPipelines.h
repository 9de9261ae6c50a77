// The pond's render pipelines and their programmes, built from the shader library in a fixed order; the
// build fails as a whole when a shader function is missing or a programme does not link.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/GpuPipeline.h"
#include "platform/ShaderLibrary.h"

namespace velm {

struct PondPipelines {
  GpuPipeline tri, add, over, erase, fin, haze, fog, glass, down;
  // The smooth part of the final picture composed at reduced size; the final programme adding the focal
  // layer's multisample image to it (to the screen, and into the glass's quarter-size copy); the glass
  // laid over the finished picture.
  GpuPipeline compose, finMs, finMsCopy, glassOver;
  // Passes over a list of rectangles (VelmVertex triangles in world units) instead of the whole target:
  // clearing them to transparent black in the focal layer's multisample image (colour 0, no blending);
  // the final programme where the focal layer has content, and the smooth part alone where it has none
  // (to the screen, and into the glass's quarter-size copy).
  GpuPipeline clear, finRects, smoothRects, finRectsCopy, smoothRectsCopy;

  // The shader functions the pond asks the library for, in lookup order (the blur last).
  static const std::vector<std::string>& functionNames();
  static std::unique_ptr<PondPipelines> make(const ShaderLibrary& lib, std::string& error);
};

}  // namespace velm
