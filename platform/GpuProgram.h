// A linked GLSL program of one vertex and one fragment shader, with the uniform locations the pond's
// shaders share: the two uniform vectors, the extra vectors, the textures uTex0 … uTex4 (on units 0 … 4) and
// the blur parameters.
#pragma once

#include <memory>
#include <string>

namespace velm {

class GpuProgram {
  // Only the factories can name the key, so only they construct.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit GpuProgram(Key) {}
  // Compiles and links; nullptr (with the compiler's message in `error`) when either stage fails.
  static std::unique_ptr<GpuProgram> make(const std::string& vertexSrc, const std::string& fragmentSrc,
                                          std::string& error);
  ~GpuProgram();
  GpuProgram(const GpuProgram&) = delete;
  GpuProgram& operator=(const GpuProgram&) = delete;

  unsigned id() const { return id_; }
  // Uniform locations, -1 where the program has no such uniform.
  int uView = -1, uMisc = -1, uExtra = -1, uExtraN = -1, uGain = -1;
  int uDir = -1, uRadius = -1, uWeights = -1, uOffsets = -1, uTexel = -1, uAddGain = -1;

 private:
  unsigned id_ = 0;
};

}  // namespace velm
