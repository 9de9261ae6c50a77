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
  // with the two uniform vectors (view, misc).
  void draw(const GpuPipeline& p, const GpuBuffer& buf, std::size_t byteOffset, std::int64_t first,
            std::int64_t count, const float* uniforms);
  // One full-screen triangle into the current target.
  void quad(const GpuPipeline& p, const GpuTexture* tex0, const GpuTexture* tex1, const float* uniforms,
            const float* extra, int extraCount, float gain = 1.f);
  // Resolves a multisample target into a single-sample one of the same size.
  void resolve(const GpuTexture& msaa, const GpuTexture& dst);
  // Gaussian blur of src into dst (same size, RGBA16F) with the given sigma in pixels; clamp at the
  // edges. A sigma below 0.01 copies.
  void blur(const GpuTexture& src, const GpuTexture& dst, float sigma);
  // Frame timing by timer queries: beginFrame/endFrame bracket a frame; takeGpuTimes adds the GPU time of
  // every frame finished since the last call to `seconds` and returns how many there were.
  void beginFrame();
  void endFrame();
  int takeGpuTimes(double& seconds);
  // Waits for every submitted command to finish.
  void finish();

  static constexpr int kMaxRadius = 63;

 private:
  const GpuTexture* scratchFor(const GpuTexture& like);
  unsigned vao_ = 0;
  std::unique_ptr<GpuProgram> blurProg_;
  std::unique_ptr<GpuTexture> scratch_[4];
  int scratchNext_ = 0;
  std::array<unsigned, 6> queries_{};  // a start and an end time stamp per frame
  std::array<bool, 3> pending_{};
  int queryIndex_ = 0;
  bool queryOpen_ = false;
};

}  // namespace velm
