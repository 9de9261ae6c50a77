/*
 * Creates the images that passes render into, each with a framebuffer already attached to it, and
 * reads them back. The two factories check the size and sample count against the context's limits,
 * then pass a callback to one shared routine that makes the framebuffer, lets the callback create
 * and attach the storage, and checks the result. A wrapper for the screen owns no GL names and
 * skips the clean-up. A process-wide counter follows the textures and renderbuffers as they are
 * made and deleted.
 */
#include "platform/GpuTexture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>

namespace velm {
namespace {

// Framebuffers are not counted.
std::atomic<int> gLive{0};

GLenum internalFormat(GpuFormat f) {
  switch (f) {
    case GpuFormat::RGBA16F:
      return GL_RGBA16F;
    case GpuFormat::RG16F:
      return GL_RG16F;
    case GpuFormat::RGBA8:
      return GL_RGBA8;
    case GpuFormat::RGBA16:
      return GL_RGBA16;
  }
  return GL_RGBA8;
}

}  // namespace

// The callback runs with the new framebuffer bound and must attach its image to
// GL_COLOR_ATTACHMENT0 and store the name in the texture object, so that the destructor can delete
// it if the check below fails.
std::unique_ptr<GpuTexture> GpuTexture::framed(GpuFormat format, int width, int height, int samples,
                                               const std::function<void(GpuTexture&)>& attach) {
  auto t = std::make_unique<GpuTexture>(Key{});
  t->format_ = format;
  t->w_ = width;
  t->h_ = height;
  t->samples_ = samples;
  // Drops errors left by earlier calls, which would otherwise make a good texture count as failed.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenFramebuffers(1, &t->fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo_);
  attach(*t);
  const bool ok =
      glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) return nullptr;
  return t;
}

// Unlike make, this refuses a sample count above the limit instead of lowering it. The result is a
// texture, so shaders can fetch its single samples.
std::unique_ptr<GpuTexture> GpuTexture::makeSampledMultisample(GpuFormat format, int width, int height,
                                                               int samples) {
  GLint maxSize = 0, maxSamples = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &maxSamples);
  if (width < 1 || height < 1 || width > maxSize || height > maxSize || samples < 2 || samples > maxSamples)
    return nullptr;
  return framed(format, width, height, samples, [&](GpuTexture& t) {
    glGenTextures(1, &t.tex_);
    ++gLive;
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, t.tex_);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, internalFormat(format), width, height,
                            GL_TRUE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, t.tex_, 0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
  });
}

std::unique_ptr<GpuTexture> GpuTexture::make(GpuFormat format, int width, int height, int samples) {
  GLint maxSize = 0, maxSamples = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  if (width < 1 || height < 1 || width > maxSize || height > maxSize || samples < 1) return nullptr;
  // Asking for 8 where the limit is 4 gives 4, and the object records 4. A limit below 1 gives 1,
  // which takes the plain texture path.
  if (samples > maxSamples) samples = maxSamples < 1 ? 1 : maxSamples;
  return framed(format, width, height, samples, [&](GpuTexture& t) {
    // A multisample target here is a renderbuffer, which shaders cannot sample; it has to be
    // resolved into a single-sample texture first.
    if (samples > 1) {
      glGenRenderbuffers(1, &t.rbo_);
      ++gLive;
      glBindRenderbuffer(GL_RENDERBUFFER, t.rbo_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat(format), width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.rbo_);
      return;
    }
    glGenTextures(1, &t.tex_);
    ++gLive;
    glBindTexture(GL_TEXTURE_2D, t.tex_);
    glTexStorage2D(GL_TEXTURE_2D, 1, internalFormat(format), width, height);
    // There is only one level, so the minifying filter must be one that needs no mipmaps. Linear
    // filtering also lets one fetch between two texels return their weighted mix, and clamping
    // repeats the edge texel outside the image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex_, 0);
  });
}

// Sides below 1 become 1, so a window of 0 x 600 is kept as 1 x 600.
std::unique_ptr<GpuTexture> GpuTexture::screen(int width, int height) {
  auto t = std::make_unique<GpuTexture>(Key{});
  t->w_ = width < 1 ? 1 : width;
  t->h_ = height < 1 ? 1 : height;
  t->owned_ = false;
  return t;
}

GpuTexture::~GpuTexture() {
  if (!owned_) return;
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (tex_) {
    glDeleteTextures(1, &tex_);
    --gLive;
  }
  if (rbo_) {
    glDeleteRenderbuffers(1, &rbo_);
    --gLive;
  }
}

// Gives four floats per pixel, bottom row first, whatever the format: 2 x 3 pixels make 24 floats,
// and RG16F reads back with blue 0 and alpha 1. A multisample target gives an empty vector, as
// glReadPixels cannot read one.
std::vector<float> GpuTexture::read() const {
  std::vector<float> px;
  if (samples_ > 1) return px;
  px.resize(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w_, h_, GL_RGBA, GL_FLOAT, px.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return px;
}

// A target has to fit the texture, renderbuffer and viewport limits alike, so the smallest
// decides: 16384, 16384 and a viewport of 32768 x 32768 give 16384.
int GpuTexture::maxSide() {
  GLint tex = 0, rb = 0, vp[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &tex);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &rb);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, vp);
  return std::min({tex, rb, vp[0], vp[1]});
}

int GpuTexture::liveCount() {
  return gLive.load();
}

}  // namespace velm
