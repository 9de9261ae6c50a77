// Issues the pond's GPU passes on the current GL context: render passes on a target (cleared or loaded),
// triangle-list draws from a vertex buffer, full-screen triangles with up to two textures and extra
// vectors, multisample resolves, the separable Gaussian blur, and GPU timing of whole frames. Holds the
// vertex array object, the blur programme and the blur's scratch images.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/GpuBuffer.h"
#include "platform/GpuPipeline.h"
#include "platform/GpuTexture.h"

namespace velm {

class GpuEncoder {
  // Only the factories can name the key, so only they construct.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit GpuEncoder(Key) {}
  // blurVertex/blurFragment: the sources of the blur programme; nullptr when it does not build.
  static std::unique_ptr<GpuEncoder> make(const std::string& blurVertex, const std::string& blurFragment,
                                          std::string& error);
  ~GpuEncoder();
  GpuEncoder(const GpuEncoder&) = delete;
  GpuEncoder& operator=(const GpuEncoder&) = delete;

  // Starts a pass on the target: clears it to `clear` when given, else keeps (loads) its content.
  void begin(const GpuTexture& target, const float* clear);
  // Draws `count` vertices from `first` of a VelmVertex array that starts `byteOffset` into the buffer,
  // with the two uniform vectors (view, misc); a programme with a uGain uniform scales the colours by gain.
  void draw(const GpuPipeline& p, const GpuBuffer& buf, std::size_t byteOffset, std::int64_t first,
            std::int64_t count, const float* uniforms, float gain = 1.f);
  // One full-screen triangle into the current target.
  void quad(const GpuPipeline& p, const GpuTexture* tex0, const GpuTexture* tex1, const float* uniforms,
            const float* extra, int extraCount, float gain = 1.f);
  // The same with up to kMaxTextures source images (texture units 0, 1, ...; nullptr leaves a unit empty).
  static constexpr int kMaxTextures = 5;
  void quad(const GpuPipeline& p, const std::array<const GpuTexture*, kMaxTextures>& tex,
            const float* uniforms, const float* extra, int extraCount, float gain = 1.f);
  // The same programme over `count` vertices from `first` of a VelmVertex triangle list (rectangles, say,
  // for a programme built to place them) instead of the whole target.
  void quad(const GpuPipeline& p, const std::array<const GpuTexture*, kMaxTextures>& tex,
            const GpuBuffer& buf, std::int64_t first, std::int64_t count, const float* uniforms,
            const float* extra, int extraCount, float gain = 1.f);
  // Limits the following draws of this pass to a rectangle in pixels (origin bottom left); every begin()
  // lifts the limit.
  void scissor(int x, int y, int w, int h);
  // Resolves a multisample target into a single-sample one of the same size.
  void resolve(const GpuTexture& msaa, const GpuTexture& dst);
  // Gaussian blur of src into dst (RGBA16F) with the given sigma in pixels of dst, clamped at the edges. A
  // sigma below 0.01 copies. Neighbouring taps are read in pairs, one linearly filtered fetch between the
  // two weighted by their sum, in whole pairs out to 3 sigma; `exact` reads every tap out to ceil(3 sigma)
  // (at most kMaxRadius) at its own texel instead (the reference the paired taps are measured against). A dst
  // smaller than src (half its size, say) is scaled down on the way: the first direction reads the source
  // linearly filtered at the centre of each dst texel, a 2 x 2 box at half size, at whole dst texels.
  // With `rect` (x, y, w, h in dst pixels, origin bottom left) only that part of dst is made, good where
  // the whole footprint of its taps lies within the part of src that holds valid content.
  // With `add`, the second direction also adds addGain × `add` (read linearly filtered, scaled to dst).
  void blur(const GpuTexture& src, const GpuTexture& dst, float sigma, bool exact = false,
            const std::array<int, 4>* rect = nullptr, const GpuTexture* add = nullptr, float addGain = 0);
  // The blur's first direction alone (across, with blur's taps for this sigma) from src into dst; the
  // second is then the reader's (see blurTaps).
  void blurAcross(const GpuTexture& src, const GpuTexture& dst, float sigma);
  // Whether each kernel gets a programme of its own (the default), or all share the general one that
  // reads the taps from uniforms (benchmarks compare the two).
  void setFixedKernels(bool on) { fixedKernels_ = on; }
  // Kernel programmes built so far (tests).
  int kernelsBuilt() const { return kernelsBuilt_; }
  // The reach of the taps of a blur of this sigma, in texels: ceil(3 sigma), at most kMaxRadius.
  static int blurRadius(float sigma);
  // The taps of one direction: [0] the centre, then each mirrored pair's offset in texels and weight.
  // Returns the number of pairs.
  static int blurTaps(float sigma, bool exact, float* offsets, float* weights);
  // The taps as GLSL defines, for a programme that builds them in: NAMEs (the pairs), NAME_WEIGHTS and
  // NAME_OFFSETS (lists of pairs + 1 constants, the centre first).
  static std::string tapDefines(const char* name, int pairs, const float* offsets, const float* weights);
  // Frame timing by timer queries: beginFrame/endFrame bracket a frame; takeGpuTimes adds the GPU time of
  // every frame finished since the last call to `seconds` and returns how many there were.
  void beginFrame();
  void endFrame();
  int takeGpuTimes(double& seconds);
  // Waits for every submitted command to finish.
  void finish();
  // The current context's GL renderer string ("" when it gives none).
  static std::string rendererName();

  // Per-pass GPU times (benchmarks). While on, mark(label) closes the span that began at the previous mark
  // (or at beginFrame) under that label; the label must be a string literal. After finish(), passTimes
  // gives the last frame's spans, equal labels summed, in first-use order, and returns how many.
  // With finishEach, every mark also waits for the GPU and reads the process's CPU time, so each span
  // carries the CPU seconds (over all threads, the rasteriser's too) it took; the waits cost time of
  // their own, so such frames are for attributing cost only.
  struct PassTime {
    const char* label = nullptr;
    double seconds = 0;
    double cpuSeconds = 0;
  };
  static constexpr int kMaxMarks = 40;
  void setPassTiming(bool on, bool finishEach = false);
  void mark(const char* label);
  int passTimes(std::array<PassTime, kMaxMarks>& out);

  // Triangle-list draws issued since beginFrame (benchmarks).
  int drawsThisFrame() const { return draws_; }

  static constexpr int kMaxRadius = 63;
  // One direction's taps as blurTaps gives them, the key of a programme that builds them in.
  struct Taps {
    int pairs = -1;  // none yet
    std::array<float, kMaxRadius + 1> offsets{}, weights{};
    bool same(int p, const float* o, const float* w) const;
    void set(int p, const float* o, const float* w);
  };

 private:
  const GpuTexture* scratchFor(const GpuTexture& like);
  void blurPasses(const GpuTexture& src, const GpuTexture& dst, float sigma, bool exact,
                  const std::array<int, 4>* rect, const GpuTexture* add, float addGain, bool acrossOnly);
  // The programme, its uniforms, blending and textures of a quad.
  bool bindQuad(const GpuPipeline& p, const std::array<const GpuTexture*, kMaxTextures>& tex,
                const float* uniforms, const float* extra, int extraCount, float gain);
  // The blur programme with these taps built in, reading the added image or not (made on first use, a
  // sixteen kept), else the general one.
  const GpuProgram& blurProgram(int pairs, const float* offsets, const float* weights, bool add);
  struct BlurKernel {
    Taps taps;
    bool add = false;  // reads the added image
    std::unique_ptr<GpuProgram> prog;
    unsigned used = 0;
  };
  unsigned vao_ = 0;
  std::unique_ptr<GpuProgram> blurProg_;
  std::string blurVertex_, blurFragment_;
  std::array<BlurKernel, 16> kernels_{};
  unsigned kernelClock_ = 0;
  bool fixedKernels_ = true;
  int kernelsBuilt_ = 0;
  std::unique_ptr<GpuTexture> scratch_[4];
  int scratchNext_ = 0;
  std::array<unsigned, 6> queries_{};  // a start and an end time stamp per frame
  std::array<bool, 3> pending_{};
  int queryIndex_ = 0;
  bool queryOpen_ = false;
  bool passTiming_ = false, finishEach_ = false;
  int draws_ = 0;
  std::array<double, kMaxMarks + 1> markCpu_{};
  std::array<unsigned, kMaxMarks + 1> markQueries_{};
  std::array<const char*, kMaxMarks> markLabels_{};
  int marks_ = -1;  // -1: no frame being timed
};

}  // namespace velm
