// The GPU side of one pond frame: the offscreen images, the three vertex buffers used in turn, the focal
// layer drawn sharp with 4x multisampling, the other layers drawn at reduced size and blurred (the two
// behind the focus dimmed by the murk), the fog step, the final composite that adds the background and
// the blurred layers and draws the giant's shadow, and the frosted glass when panes ask for it.
//
// Made for a software rasteriser, where every pass costs a fixed share and every texture read counts: a
// layer whose blur is wide is drawn at the reduced size but blurred at half of it (scaled down by a 2 x 2
// box as it is resolved) by the Gaussian that gives the same spread once the box and the upscaling are
// counted in; layers that end with the same blur are drawn into one image and blurred once; the smooth
// part of the final picture (background, blurred layers, light, shadow and fog) is composed at reduced
// size, and that pass takes the second direction of the blur of a group at the reduced size, blurred
// across only (with no such group, one half-size blur is added to the other as that is blurred); the
// final pass only adds the focal layer's multisample image to it, which also spares the focal layer's
// resolve; and the glass copy is made by the final programme at quarter size, blurred there and laid over
// the finished picture inside the panes only. The CPU copy of the vertices tells which tiles each layer's
// triangles can reach, and the passes that cost per pixel covered (clearing and reading multisample images)
// keep to those; the final pass reads the focal layer's samples there only. The reduced layers are drawn into
// 8-bit multisample images at half their light, dithered (blending and resolving half floats is most of their
// cost on a software rasteriser; the blur hides the dither), one image for each group and each layer
// drawn apart, so all their triangles are sent before any resolve; the focal layer into 16-bit normalised
// channels at an eighth of its light (cheaper to blend than half floats, and as exact). Long stretches of
// triangles too faint for the 8-bit images (FaintFills) are drawn apart instead, without multisampling,
// at the blur's size, and added as the group is resolved. A layer whose triangles are each of one colour
// is drawn without interpolating it. Programmes are built with only the parts a frame uses, since a
// software rasteriser runs untaken branches too. Tests and benchmarks can switch to the reference passes
// (setReference), which are what a GPU draws.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/ModeRun.h"
#include "canvas/VelmVertex.h"
#include "painter/Layers.h"
#include "platform/GpuBuffer.h"
#include "platform/GpuEncoder.h"
#include "platform/GpuTexture.h"
#include "platform/ShaderLibrary.h"
#include "render/BufferRing.h"
#include "render/FaintFills.h"
#include "render/FrostedGlass.h"
#include "render/GlassPane.h"
#include "render/MurkFog.h"
#include "render/PondPipelines.h"
#include "render/ShaderSlots.h"
#include "render/TileCover.h"
#include "render/VelmUniforms.h"

namespace velm {

class VelmSim;

class PondPasses {
  // Only the factories can name the key, so only they construct.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit PondPasses(Key) {}
  // What one frame draws; the vertices are already in the buffer given by vertexBuffer().
  struct Frame {
    int w = 0, h = 0;  // the frame in pixels (the drawable, times the render scale)
    VelmUniforms u{};
    std::array<std::int64_t, NL> count{};
    std::array<std::int64_t, NL> offset{};  // first vertex of each layer in the buffer
    std::array<const std::vector<ModeRun>*, NL> runs{};
    double murk = 0;
    double blurScale = 1;  // backing scale × render scale
    double zoom = 2;       // view points per world unit
    double pointsW = 0, pointsH = 0;
    const std::vector<GlassPane>* glass = nullptr;
    bool reduceTransparency = false;
    // The sunfish and tadpoles, sharp and premultiplied, at any size up to the frame's (the renderer draws
    // them at half the reduced size), or nullptr when none is on screen; blurred by visitorSigma (in frame
    // pixels) and laid over the background, under every depth layer.
    const GpuTexture* visitors = nullptr;
    float visitorSigma = 0;
    // The CPU copy of the vertices in the buffer, laid out alike, from which the passes learn the tiles a
    // layer can touch; nullptr: every tile.
    const VelmVertex* vertices = nullptr;
  };

  static constexpr std::array<float, 4> kBackground = {4 / 255.f, 7 / 255.f, 11 / 255.f, 1.f};
  static constexpr std::array<double, 2> kHaze = {0.6, 0.8};

  // The passes for the current context: the cheap ones where its renderer is a software rasteriser, else
  // the reference passes.
  static std::unique_ptr<PondPasses> make(const ShaderLibrary& lib, std::string& error);
  // Whether a GL renderer string names a software rasteriser (llvmpipe, softpipe), where every pass
  // costs CPU time by the pixel and the cheap passes pay; a GPU draws the reference passes.
  static bool softwareRenderer(std::string_view glRenderer);

  // The offscreen images for a w x h frame; made anew when the size changed. False when one is missing.
  bool ensureTargets(int w, int h);
  // The vertex buffer for this frame's `total` vertices: the next of three, reused when large enough,
  // else replaced by one of max(1 MiB, total × 24 × 1.3) bytes. Waits until the GPU no longer reads it.
  GpuBuffer* vertexBuffer(std::int64_t total);
  // Encodes the whole frame into `screen`. The sim gives the fog's flow sources and the giant's shadow.
  void render(const Frame& f, const VelmSim& sim, const GpuTexture& screen);

  // The reduction divisor of the other layers: 2 below 4,500,001 frame pixels, else 3.
  static int divisorFor(int w, int h);
  // Blur sigma of layer i in reduced pixels: s × zoom × LBLUR[i] / divisor.
  static float sigmaFor(int layer, double s, double zoom, int div);
  // Whether a layer of reduced sigma `sigma` is blurred at a further half of the reduced size (2) or at
  // it (1): at half when its sigma there stays at least kMinSigma. The layer is still drawn at the reduced
  // size; its resolve scales it down by a 2 x 2 box, and it is scaled up bilinearly to the frame,
  // or (folded) first to the reduced size, added there to a group blurred at that size. shrunkSigma is
  // the sigma used at that size, in its pixels: the one whose spread, box and upscaling counted in,
  // equals the reduced layer's blurred by `sigma` (variances in reduced pixels: 1/4 + 4 sigma_2² + 4/6,
  // and 1/6 more when folded, against sigma² + 1/6). Below kMinSigma the coarser pixels begin to show
  // through the blur (the look test's near layer at 1280 x 720, 0.8 there, would); at 1920 x 1080 its 0.91
  // keeps every pixel of the dense pond within a few levels of the reference.
  static constexpr float kMinSigma = 0.9f;
  static int shrinkFor(float sigma);
  static float shrunkSigma(float sigma, int k, bool folded = false);
  // The tiles a layer's triangles can reach, kFocalTile frame pixels wide for the focal layer and
  // kReducedTile reduced pixels for the others (counted at their group's own size): only those are read from
  // a multisample image (the final pass composes the focal layer's other tiles from the smooth part alone, a
  // reduced layer's other tiles are cleared plainly), and with at most kClearRects of the image covered only
  // those are cleared. Beyond that a plain clear of the whole image is cheaper than drawing the tiles clear.
  static constexpr int kFocalTile = PondPipelines::kFocalTile;
  static constexpr int kReducedTile = 16;
  static constexpr double kClearRects = 0.15;
  // The three extra vectors of the final pass: murk, and the giant's shadow from sim.shd.
  static std::array<float, slot::FINAL_VECTORS * 4> finalExtra(const VelmSim& sim, double murkUsed);

  // The reference passes, drawn on a GPU (tests and benchmarks can choose either): every reduced layer
  // drawn at the divisor with 4x multisampling, blurred by the full Gaussian and added onto the frame by
  // a pass of its own, the glass composed by a full-screen pass.
  void setReference(bool on) { reference_ = on; }
  bool reference() const { return reference_; }

  // Inspection (tests, benchmarks).
  GpuEncoder& encoder() { return *enc_; }
  const PondPipelines& pipelines() const { return *pipes_; }
  const GpuTexture* frameTex() const { return frame_.get(); }  // reference passes only
  const GpuTexture* keep(int i) const { return keepH_[i].get(); }
  bool hasKeep(int i) const { return hasKeep_[i]; }
  // The images the blurred layers share this frame (reference passes: none).
  int blurGroups() const { return groups_; }
  // Whether the last frame's composing pass took a group's second blur direction (that group blurred
  // across only).
  bool composedDown() const { return composedDown_; }
  int reducedWidth() const { return reducedW_; }
  int reducedHeight() const { return reducedH_; }
  // The visitors' blurred image of the last frame that had one (nullptr before).
  const GpuTexture* visitorsBlurred() const { return visitorsOut_.get(); }
  bool usedVisitors() const { return usedVisitors_; }
  bool usedLayerPass() const { return usedLayer_; }
  bool usedGlass() const { return usedGlass_; }
  bool fogThisFrame() const { return fogUsed_; }
  // The faint stretches of layer i drawn apart from its multisample image in the last frame (none for
  // the focal layer and for a layer drawn apart).
  const FaintFills& faintFills(int i) const { return faint_[static_cast<std::size_t>(i)]; }
  // Whether layer i was drawn by the programmes for one colour a triangle in the last frame.
  bool drewFlat(int i) const { return flat_[static_cast<std::size_t>(i)]; }
  // Whether each of the n vertices' triangles has one colour at its three corners.
  static bool flatColoured(const VelmVertex* v, std::int64_t n);
  const TileCover& focalCover() const { return focalCover_; }
  // The multisample images of the last frame cleared in their covered tiles only (the focal layer's, and
  // one per group of reduced layers).
  int clearedInTiles() const { return clearedInTiles_; }
  int blurDiv() const { return blurDiv_; }
  int kernelsMade() const { return kernelsMade_; }
  const MurkFog& fog() const { return fog_; }
  const FrostedGlass& glass() const { return glass_; }
  std::size_t bufferLength(int i) const { return vertexRing_.length(i); }

 private:
  // A run of vertices of this frame's rectangle buffer.
  struct RectRun {
    std::int64_t first = 0, count = 0;
  };
  // Layer i into the multisample image, resolved into target unless that is nullptr.
  void drawLayer(int i, const Frame& f, const GpuTexture* target, const float* clear, const GpuTexture& msaa,
                 float gain = 1.f);
  // The draws of layer i's runs into the current pass, plain runs scaled by gain.
  // dithered: with the programme for an 8-bit image (the reduced layers'); leave: stretches of its plain
  // runs not drawn.
  void drawRuns(int i, const Frame& f, float gain, bool dithered = false, const FaintFills* leave = nullptr);
  // Layer i's faint stretches (faint_[i]) into the current pass, scaled by gain, and every erase run after
  // the first of them (or after light drawn before, when `drawn`). Returns whether light was drawn.
  bool drawFaint(int i, const Frame& f, float gain, bool drawn);
  static bool hasErase(const Frame& f, int i);
  float blurSigma(int i, const Frame& f);
  void renderReference(const Frame& f, const VelmSim& sim, const GpuTexture& screen);
  void renderShrunk(const Frame& f, const VelmSim& sim, const GpuTexture& screen);
  bool ensureReference();
  // The images of blur group g (made on first use): its layers drawn at the reduced size, then resolved
  // and blurred at the group's size (reduced, or half of it).
  struct Group {
    int k = 1;
    std::size_t at() const { return k == 1 ? 0 : 1; }  // its images' index in src, out and faint
    float reduced = 0;                                 // the members' sigma in reduced pixels
    float sigma = 0;                                   // the blur's, in the group's own pixels
    int into = -1;  // the group this one's blurred image is added to, or -1: the final pass
    double gain = 1;
    std::array<int, 3> member{};  // its layers, in drawing order
    int members = 0;
    TileCover cover;  // the tiles its layers drawn together reach, at the group's size
    RectRun rects;
    // Its later layers that erase: each drawn alone into a multisample image of its own and added to
    // the group's, in the tiles it reaches.
    std::array<int, 2> apart{};
    int aparts = 0;
    std::array<TileCover, 2> apartCover;
    std::array<RectRun, 2> apartRects;
    // This frame's multisample images (of reducedMs_): the group's and each apart layer's.
    const GpuTexture* ms = nullptr;
    std::array<const GpuTexture*, 2> apartMs{};
    // Its layers resolved, and blurred, at the group's own size (for k = 1 and 2).
    std::array<std::unique_ptr<GpuTexture>, 2> src, out;
    // Its layers' faint stretches, at the group's own size (for k = 1 and 2), added as it is resolved;
    // hasFaint: this frame drew some.
    std::array<std::unique_ptr<GpuTexture>, 2> faint;
    bool hasFaint = false;
  };
  bool groupImages(Group& g);
  // The size of a group's own images: the reduced size, or half of it rounded up.
  int groupW(const Group& g) const { return (reducedW_ + g.k - 1) / g.k; }
  int groupH(const Group& g) const { return (reducedH_ + g.k - 1) / g.k; }
  // Pane glass over the finished picture on `screen`.
  void glassOver(const Frame& f, int n, const std::array<GlassPane, slot::GLASS_MAX_PANES>& panes,
                 const std::array<const GpuTexture*, GpuEncoder::kMaxTextures>& finalTex,
                 const GpuTexture& screen);
  static double layerGain(int i, double murk);
  // The tiles of a w x h image over the whole view that the n layers' triangles can reach (every tile
  // without the CPU copy of the vertices).
  static void coverLayers(const Frame& f, TileCover& c, int w, int h, int tile, const int* layers, int n);
  // Appends the rectangles of the cover's tiles (covered ones, or with wanted false the others) to this
  // frame's list, as triangles in world units for an image of the cover's size over the whole view.
  RectRun appendRects(TileCover& c, bool wanted, const Frame& f, int w, int h);
  // Uploads this frame's rectangles into the next rectangle buffer; false when that is missing, and the
  // passes then cover their whole targets.
  bool uploadRects();
  // Whether the cover's image is cleared in its tiles only: when few enough are covered and the
  // rectangles exist.
  bool partly(const TileCover& c) const;
  // A final programme over the covered rectangles (focal) and the others (smooth) into the current
  // target; without rectangles the whole programme over all of it.
  void finalRects(const GpuPipeline& whole, const GpuPipeline& focal, const GpuPipeline& smooth,
                  const std::array<const GpuTexture*, GpuEncoder::kMaxTextures>& tex, const Frame& f);

  std::unique_ptr<PondPipelines> pipes_;
  std::unique_ptr<GpuEncoder> enc_;
  std::unique_ptr<GpuTexture> msaa_, frame_, layer_, msaaH_, layerH_;
  // The reduced layers' 4x multisample images, eight bits a channel: a software rasteriser blends, clears
  // and reads those at a fraction of the cost of half floats. Drawn at kReducedScale of the light and
  // dithered, so many faint overlapping triangles do not each lose their fraction of a level. One for
  // each group and each layer drawn apart (three at most, one per reduced layer), so none waits for the
  // resolve of another before it is drawn.
  std::array<std::unique_ptr<GpuTexture>, 3> reducedMs_;
  bool reducedReady() const;
  bool cheapFailed_ = false;  // they could not be made at this size
  bool downFailed_ = false;   // the composing programme that blurs down did not build
  bool composedDown_ = false;
  // The focal layer's multisample image, read by the final pass: 16-bit normalised channels at
  // kFocalLight of the light, which a software rasteriser blends for two thirds of the cost of half floats.
  std::unique_ptr<GpuTexture> focal_;
  std::unique_ptr<GpuTexture> blank_;  // 1 x 1, for texture units a pass leaves unused
  std::array<std::unique_ptr<GpuTexture>, NL> keepH_{};
  std::array<bool, NL> hasKeep_{};
  int blurDiv_ = 2;
  int targetW_ = 0, targetH_ = 0;  // the frame the images are made for
  int reducedW_ = 0, reducedH_ = 0;
  std::unique_ptr<GpuTexture> composed_;  // the smooth part of the final picture, at reduced size
  // The visitors' image blurred (at the reduced size or half of it), and the size that was made for.
  const GpuTexture* blurVisitors(const Frame& f, bool exact);
  std::unique_ptr<GpuTexture> visitorsOut_;
  bool usedVisitors_ = false;
  std::array<Group, 3> group_{};
  int groups_ = 0;
  int clearedInTiles_ = 0;
  // Blur kernel cache: the sigma of each layer, valid for the scale, divisor and zoom it was made for.
  std::array<std::optional<float>, NL> blurs_{};
  double blurBacking_ = 0, blurZoom_ = 0;
  int blurDivUsed_ = 2;
  int kernelsMade_ = 0;
  TileCover focalCover_;
  std::vector<TileCover::Rect> rectList_;
  std::vector<VelmVertex> rectVerts_;
  BufferRing rectRing_;           // the frames' rectangle lists
  GpuBuffer* rects_ = nullptr;    // this frame's, or nullptr
  RectRun focalRun_, smoothRun_;  // the focal layer's tiles, and the others
  BufferRing vertexRing_;         // the frames' vertices
  GpuBuffer* current_ = nullptr;
  MurkFog fog_;
  FrostedGlass glass_;
  bool usedLayer_ = false, usedGlass_ = false, fogUsed_ = false;
  std::array<bool, NL> flat_{};  // this frame's layers drawn without interpolating the colour
  std::array<FaintFills, NL> faint_{};
  bool reference_ = false;
};

}  // namespace velm
