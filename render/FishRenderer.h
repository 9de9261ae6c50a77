// The visiting sunfish and tadpoles, the only 3-D things in the pond: two meshes built into the program,
// decoded and uploaded once, drawn lit and depth-tested into an offscreen image of their own, which the
// pond renderer blurs and lays under the depth layers. Without the tadpole parts (shaders or mesh) it
// draws the sunfish alone.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GpuMesh.h"
#include "platform/GpuMeshPass.h"
#include "platform/GpuPipeline.h"
#include "platform/GpuTexture.h"
#include "platform/ShaderLibrary.h"
#include "sim/FishState.h"
#include "sim/TadState.h"

namespace velm {

class FishRenderer {
  // Only the factories can name the key, so only they construct.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit FishRenderer(Key) {}
  // The shader functions it asks the library for (none of them required by the pond itself).
  static const std::vector<std::string>& functionNames();
  // nullptr when the sunfish cannot be drawn (a sunfish function missing, its programme failing, its
  // mesh not decoding); a missing tadpole logs "Velmora: could not build the tadpole." and is left out.
  // `format` is the offscreen image's; `error`, when given, receives why the sunfish failed.
  static std::unique_ptr<FishRenderer> make(const ShaderLibrary& lib, GpuFormat format,
                                            std::string* error = nullptr);
  // Blur of the visitors' image in full-size pixels for render scale s (backing × render scale) and
  // zoom: the far layer's blur (zoom × LBLUR[0] view points) combined in quadrature with 1.5 points.
  static float blurSigma(double s, double zoom);
  // Decodes one mesh and uploads it; nullptr when it does not decode (FishMesh::decode) or cannot be made.
  static std::unique_ptr<GpuMesh> unpack(std::string_view pos, std::string_view nor, std::string_view col,
                                         std::string_view idx, int n, int t, float scale);

  // Draws the sunfish when fish.body and every tadpole of the list when the tadpole parts exist into
  // color(), made anew at width x height when its size differs; view is the frame's VelmUniforms.view.
  void encode(const FishState& fish, const TadState& tad, const std::array<float, 4>& view, int width,
              int height);
  const GpuTexture* color() const { return color_.get(); }
  // Back faces of the closed parts (bodies, eyes; they lead both index lists) are left out, which halves
  // their triangles and changes nothing in the picture; off draws every face (tests compare the two).
  void setCulling(bool on) { cull_ = on; }
  bool hasTadpole() const { return tadPipeline_.program && tadMesh_; }
  // What the last encode drew (tests): the sunfish, and how many tadpoles.
  bool drewFish() const { return drewFish_; }
  int drewTadpoles() const { return drewTads_; }

 private:
  GpuPipeline pipeline_, tadPipeline_;
  std::unique_ptr<GpuMesh> mesh_, tadMesh_;
  std::size_t indexCount_ = 0, tadIndexCount_ = 0;
  std::size_t closed_ = 0, tadClosed_ = 0;  // indices of the leading closed parts
  bool cull_ = true;
  std::unique_ptr<GpuTexture> color_;
  std::unique_ptr<GpuMeshPass> pass_;  // the depth buffer and the framebuffer on color_
  GpuFormat format_ = GpuFormat::RGBA16F;
  bool drewFish_ = false;
  int drewTads_ = 0;
};

}  // namespace velm
