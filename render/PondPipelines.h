// The pond's render pipelines and their programmes, built from the shader library in a fixed order; the
// build fails as a whole when a shader function is missing or a programme does not link.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/GpuEncoder.h"
#include "platform/GpuPipeline.h"
#include "platform/ShaderLibrary.h"
#include "render/ShaderSlots.h"

namespace velm {

struct PondPipelines {
  // The share of its light the focal layer is drawn with into its 16-bit normalised multisample image,
  // so sums up to eight times full white keep (far beyond what the final picture can show); the final
  // programmes scale it back.
  static constexpr float kFocalLight = 0.125f;
  // The side, in frame pixels, of the tiles in which the focal layer is drawn and read: the image holds
  // nothing meaningful outside the tiles of this frame's triangles, so the glass's copy reads none of it.
  static constexpr int kFocalTile = 16;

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
  // The reduced layers' triangles, dithered for their 8-bit multisample image.
  GpuPipeline triDithered;
  // tri, erase and triDithered for a layer whose every triangle is of one colour: the colour is not
  // interpolated.
  GpuPipeline triFlat, eraseFlat, triDitheredFlat;
  // The resolve of a reduced layer's multisample image (texture 0; a blit cannot resolve into another
  // format): over the whole target or a list of rectangles (rects); with the layers' faint stretches
  // added (faint: texture 1, drawn apart at any size, see FaintFills); into a target of half the image's
  // size, each pixel the 2 x 2 box of the image's pixels beneath it (box); written, or added at a gain
  // onto what the target holds (haze: a layer that erases, drawn apart from the others of its image).
  const GpuPipeline& resolveFor(bool rects, bool faint, bool box, bool haze) const;
  // glassOver built for this many panes (1 to GLASS_MAX_PANES; glassOver itself for any other).
  const GpuPipeline& glassOverFor(int panes) const;

  // The composing programme built with only the parts a frame needs (a software rasteriser pays for the
  // parts a branch skips too): the visitors' image, the giant's shadow, the fog, and 0 to 3 blurred layer
  // images. Built on first use; `compose`, which has every part, when that fails.
  static constexpr unsigned kVisitors = 1, kShadow = 2, kMurk = 4;
  static constexpr unsigned layersPart(int n) { return static_cast<unsigned>(n) << 3; }
  const GpuPipeline& composeFor(unsigned parts);
  // The composing programme for these parts whose first blurred image comes blurred across only and is
  // blurred down in it by the taps of GpuEncoder::blurTaps (pairs, offsets, weights). Made on first use,
  // the last eight kept; a pipeline without a programme when it does not build.
  const GpuPipeline& composeDownFor(unsigned parts, int pairs, const float* offsets, const float* weights);
  int composeBuilt() const { return composeBuilt_; }

  // The shader functions the pond asks the library for, in lookup order (the blur last).
  static const std::vector<std::string>& functionNames();
  static std::unique_ptr<PondPipelines> make(const ShaderLibrary& lib, std::string& error);

 private:
  std::array<GpuPipeline, 16> resolves_{};  // by resolveFor's choices: bits rects, faint, box, haze
  std::array<GpuPipeline, slot::GLASS_MAX_PANES> glassOver_{};
  struct DownCompose {
    GpuPipeline pipe;
    unsigned parts = 0;
    GpuEncoder::Taps taps;
    unsigned used = 0;
  };
  std::array<DownCompose, 8> downCompose_{};
  unsigned downClock_ = 0;
  // The composing programme for these parts, with more defines after theirs (nullptr when it does not
  // build).
  std::shared_ptr<GpuProgram> composeProgram(unsigned parts, const std::string& more) const;
  std::string quadSource_, finalSource_;
  std::array<GpuPipeline, 32> composeParts_{};
  std::array<bool, 32> composeTried_{};
  int composeBuilt_ = 0;
};

}  // namespace velm
