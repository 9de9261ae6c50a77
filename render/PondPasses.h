// The GPU side of one pond frame: the offscreen images, the three vertex buffers used in turn, the focal
// layer drawn sharp with 4x multisampling, the other layers drawn at reduced size, blurred and added (the
// two behind the focus dimmed by the murk), the fog step, the final composite with the giant's shadow,
// and the frosted glass when panes ask for it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/ModeRun.h"
#include "painter/Layers.h"
#include "platform/GpuBuffer.h"
#include "platform/GpuEncoder.h"
#include "platform/GpuTexture.h"
#include "platform/ShaderLibrary.h"
#include "render/FrostedGlass.h"
#include "render/GlassPane.h"
#include "render/MurkFog.h"
#include "render/PondPipelines.h"
#include "render/ShaderSlots.h"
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
  };

  static constexpr std::array<float, 4> kBackground = {4 / 255.f, 7 / 255.f, 11 / 255.f, 1.f};
  static constexpr std::array<double, 2> kHaze = {0.6, 0.8};

  static std::unique_ptr<PondPasses> make(const ShaderLibrary& lib, std::string& error);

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
  // The three extra vectors of the final pass: murk, and the giant's shadow from sim.shd.
  static std::array<float, slot::FINAL_VECTORS * 4> finalExtra(const VelmSim& sim, double murkUsed);

  // Inspection (tests, benchmarks).
  GpuEncoder& encoder() { return *enc_; }
  const PondPipelines& pipelines() const { return *pipes_; }
  const GpuTexture* frameTex() const { return frame_.get(); }
  const GpuTexture* keep(int i) const { return keepH_[i].get(); }
  bool hasKeep(int i) const { return hasKeep_[i]; }
  bool usedLayerPass() const { return usedLayer_; }
  bool usedGlass() const { return usedGlass_; }
  bool fogThisFrame() const { return fogUsed_; }
  int blurDiv() const { return blurDiv_; }
  int kernelsMade() const { return kernelsMade_; }
  const MurkFog& fog() const { return fog_; }
  const FrostedGlass& glass() const { return glass_; }
  std::size_t bufferLength(int i) const { return buffers_[i] ? buffers_[i]->length() : 0; }

 private:
  void drawLayer(int i, const Frame& f, const GpuTexture& target, const float* clear, const GpuTexture& msaa);
  float blurSigma(int i, const Frame& f);

  std::unique_ptr<PondPipelines> pipes_;
  std::unique_ptr<GpuEncoder> enc_;
  std::unique_ptr<GpuTexture> msaa_, frame_, layer_, msaaH_, layerH_;
  std::array<std::unique_ptr<GpuTexture>, NL> keepH_{};
  std::array<bool, NL> hasKeep_{};
  int blurDiv_ = 2;
  // Blur kernel cache: the sigma of each layer, valid for the scale, divisor and zoom it was made for.
  std::array<std::optional<float>, NL> blurs_{};
  double blurBacking_ = 0, blurZoom_ = 0;
  int blurDivUsed_ = 2;
  int kernelsMade_ = 0;
  std::array<std::unique_ptr<GpuBuffer>, 3> buffers_{};
  int bufferIndex_ = 0;
  GpuBuffer* current_ = nullptr;
  MurkFog fog_;
  FrostedGlass glass_;
  bool usedLayer_ = false, usedGlass_ = false, fogUsed_ = false;
};

}  // namespace velm
