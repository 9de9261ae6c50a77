// A triangle mesh on the GPU: interleaved 32-bit float vertices and 16-bit triangle indices in two
// buffers, with the vertex array that reads them (attribute i at location i). Made once, drawn every
// frame by GpuMeshPass; the GL names die with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velm {

class GpuMesh {
  // Only the factories can name the key, so only they construct.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit GpuMesh(Key) {}
  // `attributes` gives the floats of each attribute in vertex order; their sum times 4 is the stride.
  // nullptr when the data is empty, the vertex bytes are not whole vertices or a buffer cannot be made.
  static std::unique_ptr<GpuMesh> make(const void* vertices, std::size_t vertexBytes,
                                       const std::vector<int>& attributes, const std::uint16_t* indices,
                                       std::size_t indexCount);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  std::size_t vertexCount() const { return vertexCount_; }
  std::size_t indexCount() const { return indexCount_; }
  unsigned vertexArray() const { return vao_; }

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t vertexCount_ = 0, indexCount_ = 0;
};

}  // namespace velm
