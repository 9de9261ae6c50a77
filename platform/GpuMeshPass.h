// A depth-tested pass of meshes onto one colour image: a 32-bit float depth buffer of the image's size and
// a framebuffer with both. Each pass clears colour and depth (to 1), tests with "less" and writes depth;
// every draw hands its programme a block of four-float vectors (`uniform vec4 uBlock[n]`).
#pragma once

#include <array>
#include <memory>

#include "platform/GpuMesh.h"
#include "platform/GpuPipeline.h"
#include "platform/GpuTexture.h"

namespace velm {

class GpuMeshPass {
  // Only the factories can name the key, so only they construct.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit GpuMeshPass(Key) {}
  // nullptr when `color` is not a single-sample texture or the depth buffer or framebuffer cannot be made.
  static std::unique_ptr<GpuMeshPass> make(const GpuTexture& color);
  ~GpuMeshPass();
  GpuMeshPass(const GpuMeshPass&) = delete;
  GpuMeshPass& operator=(const GpuMeshPass&) = delete;

  int width() const { return w_; }
  int height() const { return h_; }
  void begin(const std::array<float, 4>& clear);
  // Which faces a draw leaves out: none, or those whose corners run clockwise (cullCw) or anticlockwise
  // (cullCcw) in the picture: the back faces of a closed surface under a mapping that keeps or mirrors it.
  enum class Cull { none, cullCw, cullCcw };
  // `count` indices of the mesh from `first` as a triangle list, blended by the pipeline (off, add or
  // over; the others draw nothing).
  void draw(const GpuPipeline& p, const GpuMesh& mesh, std::size_t first, std::size_t count,
            const float* block, int vectors, Cull cull = Cull::none);
  // Leaves the depth test off again for the passes that follow.
  void end();

 private:
  int blockLocation(unsigned program);
  unsigned fbo_ = 0, depth_ = 0;
  int w_ = 0, h_ = 0;
  std::array<std::array<int, 2>, 4> locations_{};  // (programme, location of uBlock), a small cache
};

}  // namespace velm
