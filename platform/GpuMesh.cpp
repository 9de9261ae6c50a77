/*
 * Uploads a mesh once into GL buffers and records its layout in a vertex array, so that a draw
 * needs only that array bound. The factory checks the data before it creates any GL name, and the
 * destructor gives back the names that exist, after a failed build too. Both need the GL context
 * to be current.
 */
#include "platform/GpuMesh.h"

#include <epoxy/gl.h>

#include <numeric>

namespace velm {

std::unique_ptr<GpuMesh> GpuMesh::make(const void* vertices, std::size_t vertexBytes,
                                       const std::vector<int>& attributes, const std::uint16_t* indices,
                                       std::size_t indexCount) {
  const int floats = std::accumulate(attributes.begin(), attributes.end(), 0);
  // Attributes {3, 3, 2} make 8 floats, a stride of 32 bytes and offsets of 0, 12 and 24 in the
  // loop below.
  const std::size_t stride = static_cast<std::size_t>(floats) * 4;
  if (!vertices || !indices || indexCount == 0 || stride == 0 || vertexBytes == 0 ||
      vertexBytes % stride != 0)
    return nullptr;
  while (glGetError() != GL_NO_ERROR) {
  }
  auto m = std::make_unique<GpuMesh>(Key{});
  glGenVertexArrays(1, &m->vao_);
  glGenBuffers(1, &m->vbo_);
  glGenBuffers(1, &m->ibo_);
  glBindVertexArray(m->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, m->vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
  // The element buffer binding belongs to the bound vertex array, so it is made after that array
  // is bound and stays recorded when the array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * 2), indices, GL_STATIC_DRAW);
  std::uintptr_t offset = 0;
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    glEnableVertexAttribArray(static_cast<GLuint>(i));
    glVertexAttribPointer(static_cast<GLuint>(i), attributes[i], GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(stride), reinterpret_cast<const void*>(offset));
    offset += static_cast<std::uintptr_t>(attributes[i]) * 4;
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (glGetError() != GL_NO_ERROR) return nullptr;
  m->vertexCount_ = vertexBytes / stride;
  m->indexCount_ = indexCount;
  return m;
}

GpuMesh::~GpuMesh() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

}  // namespace velm
