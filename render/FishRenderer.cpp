/*
 * Builds the pipelines and meshes of the visitors once in make, then draws them each time encode
 * is called. A failure on the sunfish's side ends make, while one on the tadpole's side only
 * leaves its pipeline or mesh empty, which hasTadpole reports and encode checks. Each mesh is
 * drawn as two index ranges split where its leading closed parts end, so that back faces are
 * culled in the first range alone.
 */
#include "render/FishRenderer.h"

#include <cmath>

#include "model/DepthLayers.h"
#include "platform/Log.h"
#include "render/FishMesh.h"
#include "render/FishMeshData.h"
#include "render/FishVertex.h"
#include "render/MeshUniforms.h"

namespace velm {
namespace {

// position, normal, colour, (glow, part, pad)
const std::vector<int> kAttributes = {3, 3, 3, 3};

std::shared_ptr<GpuProgram> program(const ShaderLibrary& lib, const char* vs, const char* fs,
                                    std::string& error) {
  // An empty source is taken as a missing function; when both are missing, the vertex function is
  // the one named.
  const std::string& v = lib.source(vs);
  const std::string& f = lib.source(fs);
  if (v.empty() || f.empty()) {
    error = std::string("missing shader function ") + (v.empty() ? vs : fs);
    return nullptr;
  }
  std::shared_ptr<GpuProgram> p = GpuProgram::make(v, f, error);
  if (!p) error = std::string(vs) + " / " + fs + ": " + error;
  return p;
}

// The indices of the triangles at the front of the list whose part is closed (0 body, 4 eyes).
std::size_t closedLead(const FishMesh& m) {
  // Only a triangle's first corner is looked at, and the count stops at the first triangle of
  // another part, so a closed part placed later in the list is simply drawn with the open ones.
  std::size_t i = 0;
  while (i + 2 < m.indices.size()) {
    const float part = m.vertices[m.indices[i]].part;
    if (part != 0 && part != 4) break;
    i += 3;
  }
  return i;
}

// The attribute sizes add up to twelve floats, the 48 bytes of a FishVertex; a change to one needs
// the same change in the other.
std::unique_ptr<GpuMesh> upload(const FishMesh& m) {
  return GpuMesh::make(m.vertices.data(), m.vertices.size() * sizeof(FishVertex), kAttributes,
                       m.indices.data(), m.indices.size());
}

}  // namespace

const std::vector<std::string>& FishRenderer::functionNames() {
  static const std::vector<std::string> kNames = {"fish_vertex", "fish_fragment", "tadpole_vertex",
                                                  "tadpole_fragment"};
  return kNames;
}

// 2.25 is 1.5 squared. With s = 2 and a far blur of 2 points the result is 2 × sqrt(4 + 2.25) = 5
// pixels.
float FishRenderer::blurSigma(double s, double zoom) {
  const double far = zoom * LBLUR[0];
  return static_cast<float>(s * std::sqrt(far * far + 2.25));
}

std::unique_ptr<GpuMesh> FishRenderer::unpack(std::string_view pos, std::string_view nor,
                                              std::string_view col, std::string_view idx, int n, int t,
                                              float scale) {
  const auto m = FishMesh::decode(pos, nor, col, idx, n, t, scale);
  return m ? upload(*m) : nullptr;
}

std::unique_ptr<FishRenderer> FishRenderer::make(const ShaderLibrary& lib, GpuFormat format,
                                                 std::string* error) {
  auto r = std::make_unique<FishRenderer>(Key{});
  r->format_ = format;
  std::string why;
  auto fish = program(lib, "fish_vertex", "fish_fragment", why);
  if (!fish) {
    if (error) *error = why;
    return nullptr;
  }
  r->pipeline_ = {fish, GpuBlend::Over, format, 1};
  // On failure the pipeline keeps no program and the reason in `why` goes no further: the caller's
  // error is for the sunfish.
  if (auto tad = program(lib, "tadpole_vertex", "tadpole_fragment", why))
    r->tadPipeline_ = {tad, GpuBlend::Over, format, 1};
  const auto fishMesh = FishMesh::decode(FISH_MESH_POS, FISH_MESH_NOR, FISH_MESH_COL, FISH_MESH_IDX,
                                         FISH_MESH_N, FISH_MESH_T, FISH_MESH_SCALE);
  if (fishMesh) r->mesh_ = upload(*fishMesh);
  if (!r->mesh_) {
    if (error) *error = "the sunfish mesh does not decode";
    return nullptr;
  }
  // Equal to the decoded list's length, since decode sizes it to three indices a triangle.
  r->indexCount_ = static_cast<std::size_t>(FISH_MESH_T) * 3;
  r->closed_ = closedLead(*fishMesh);
  const auto tadMesh = FishMesh::decode(TAD_MESH_POS, TAD_MESH_NOR, TAD_MESH_COL, TAD_MESH_IDX, TAD_MESH_N,
                                        TAD_MESH_T, TAD_MESH_SCALE);
  if (tadMesh) {
    r->tadMesh_ = upload(*tadMesh);
    r->tadClosed_ = closedLead(*tadMesh);
  }
  r->tadIndexCount_ = static_cast<std::size_t>(TAD_MESH_T) * 3;
  if (!r->hasTadpole()) logLine("Velmora: could not build the tadpole.");
  return r;
}

void FishRenderer::encode(const FishState& fish, const TadState& tad, const std::array<float, 4>& view,
                          int width, int height) {
  // Reset before the early return below, so that a call which could not get its image reports
  // nothing drawn.
  drewFish_ = false;
  drewTads_ = 0;
  if (!color_ || color_->width() != width || color_->height() != height) {
    // The pass holds a framebuffer on the old image, so it goes before that image is replaced.
    pass_.reset();
    color_ = GpuTexture::make(format_, width, height);
    if (color_) pass_ = GpuMeshPass::make(*color_);
  }
  if (!color_ || !pass_) return;
  // Begun even with no visitor to draw, so the image does not keep those of an earlier call.
  pass_->begin({0, 0, 0, 0});
  if (fish.body) {
    const FishUniforms u = FishUniforms::from(fish, view);
    // Mirrored (swimming left), the corners of a front face run the other way round in the picture.
    const auto cull = !cull_         ? GpuMeshPass::Cull::none
                      : fish.dir < 0 ? GpuMeshPass::Cull::cullCw
                                     : GpuMeshPass::Cull::cullCcw;
    pass_->draw(pipeline_, *mesh_, 0, closed_, u.data(), 3, cull);
    // The rest of the list, from closed_ on, is drawn without the cull mode: its parts are not
    // closed, so their back faces can be seen.
    pass_->draw(pipeline_, *mesh_, closed_, indexCount_ - closed_, u.data(), 3);
    drewFish_ = true;
  }
  // Guards the dereference of tadMesh_, which is null when the tadpole mesh could not be built.
  if (hasTadpole())
    for (const Tadpole& t : tad.list) {
      const TadUniforms u = TadUniforms::from(t, view);
      // The shader mirrors a tadpole heading left across its length.
      const auto cull = !cull_          ? GpuMeshPass::Cull::none
                        : u.head[2] < 0 ? GpuMeshPass::Cull::cullCw
                                        : GpuMeshPass::Cull::cullCcw;
      pass_->draw(tadPipeline_, *tadMesh_, 0, tadClosed_, u.data(), 3, cull);
      pass_->draw(tadPipeline_, *tadMesh_, tadClosed_, tadIndexCount_ - tadClosed_, u.data(), 3);
      ++drewTads_;
    }
  pass_->end();
}

}  // namespace velm
