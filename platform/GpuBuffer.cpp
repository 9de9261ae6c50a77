/*
 * Allocates a vertex buffer once and refills it in place, with a fence guarding the reuse. The
 * order per frame is waitIdle(), upload(), the draws, then fence().
 */
#include "platform/GpuBuffer.h"

#include <epoxy/gl.h>

namespace velm {

std::unique_ptr<GpuBuffer> GpuBuffer::make(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  // Drains older errors, so the check below speaks for this allocation alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  auto b = std::make_unique<GpuBuffer>(Key{});
  glGenBuffers(1, &b->id_);
  glBindBuffer(GL_ARRAY_BUFFER, b->id_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (glGetError() != GL_NO_ERROR) return nullptr;
  b->bytes_ = bytes;
  return b;
}

GpuBuffer::~GpuBuffer() {
  if (sync_) glDeleteSync(static_cast<GLsync>(sync_));
  if (id_) glDeleteBuffers(1, &id_);
}

void GpuBuffer::upload(std::size_t offset, const void* data, std::size_t bytes) {
  if (offset >= bytes_ || bytes == 0) return;
  // Subtracting cannot wrap, as the offset is below the length here, whereas offset + bytes could.
  if (bytes > bytes_ - offset) bytes = bytes_ - offset;
  glBindBuffer(GL_ARRAY_BUFFER, id_);
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GpuBuffer::fence() {
  if (sync_) glDeleteSync(static_cast<GLsync>(sync_));
  sync_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GpuBuffer::waitIdle() {
  if (!sync_) return;
  // The flush bit sends a fence still queued to the GPU; otherwise the wait could run out.
  glClientWaitSync(static_cast<GLsync>(sync_), GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
  glDeleteSync(static_cast<GLsync>(sync_));
  sync_ = nullptr;
}

}  // namespace velm
