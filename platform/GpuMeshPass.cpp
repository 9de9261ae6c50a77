/*
 * Draws indexed meshes into a colour texture owned elsewhere, with a depth buffer of its own. A
 * pass runs as begin, draws, end: begin binds the framebuffer and sets the depth state, and the
 * draws rely on both without setting them again. Each draw sets its own blending, programme and
 * culling, so different pipelines can follow one another. After end the last blending and
 * programme stay set.
 */
#include "platform/GpuMeshPass.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace velm {

std::unique_ptr<GpuMeshPass> GpuMeshPass::make(const GpuTexture& color) {
  if (color.samples() != 1 || color.texture() == 0) return nullptr;
  while (glGetError() != GL_NO_ERROR) {
  }
  auto p = std::make_unique<GpuMeshPass>(Key{});
  p->w_ = color.width();
  p->h_ = color.height();
  glGenRenderbuffers(1, &p->depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, p->depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, p->w_, p->h_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &p->fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, p->fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.texture(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, p->depth_);
  // On failure the half-built pass is destroyed on return, which deletes the framebuffer and the
  // depth buffer but leaves the colour texture alone.
  const bool ok =
      glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) return nullptr;
  return p;
}

GpuMeshPass::~GpuMeshPass() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void GpuMeshPass::begin(const std::array<float, 4>& clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, w_, h_);
  // glClear obeys the scissor box and the depth mask, so both are reset first; a leftover scissor
  // would leave part of the image uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Asks GL once per programme and keeps the answer, -1 included. Empty entries hold programme 0, a
// name GL gives to no programme. A hit does not reorder the entries.
int GpuMeshPass::blockLocation(unsigned program) {
  for (auto& e : locations_)
    if (e[0] == static_cast<int>(program)) return e[1];
  const int loc = glGetUniformLocation(program, "uBlock");
  // The oldest entry makes room; the pass draws with two programmes at most.
  for (std::size_t i = locations_.size() - 1; i > 0; --i) locations_[i] = locations_[i - 1];
  locations_[0] = {static_cast<int>(program), loc};
  return loc;
}

void GpuMeshPass::draw(const GpuPipeline& p, const GpuMesh& mesh, std::size_t first, std::size_t count,
                       const float* block, int vectors, Cull cull) {
  // Testing first before subtracting keeps the unsigned difference from wrapping: with 36 indices,
  // first 30 allows a count of at most 6.
  if (!p.program || count == 0 || first > mesh.indexCount() || count > mesh.indexCount() - first) return;
  switch (p.blend) {
    case GpuBlend::Off:
      glDisable(GL_BLEND);
      break;
    case GpuBlend::Add:
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      glBlendFunc(GL_ONE, GL_ONE);
      break;
    case GpuBlend::Over:
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      // The source colour is taken as already multiplied by its alpha.
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    default:
      return;
  }
  const unsigned prog = p.program->id();
  glUseProgram(prog);
  const int loc = blockLocation(prog);
  if (loc >= 0 && block && vectors > 0) glUniform4fv(loc, vectors, block);
  if (cull == Cull::none) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // GL drops the back faces, so the front is set to the opposite winding: cullCw makes
    // anticlockwise the front and loses the clockwise ones.
    glFrontFace(cull == Cull::cullCw ? GL_CCW : GL_CW);
  }
  glBindVertexArray(mesh.vertexArray());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first * 2)));
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
}

void GpuMeshPass::end() {
  glDisable(GL_DEPTH_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace velm
