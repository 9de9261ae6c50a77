// One GPU image with its own framebuffer: a sampled texture, a multisample renderbuffer (resolved by
// blit), or the window's own framebuffer (the screen, not owned). Made at a fixed size and format;
// remade, never resized, when the size changes. Movable, not copyable; the GL names die with it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace velm {

// Half floats, 8-bit and 16-bit normalised channels (0 to 1).
enum class GpuFormat { RGBA16F, RG16F, RGBA8, RGBA16 };

class GpuTexture {
  // Only the factories can name the key, so only they construct.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit GpuTexture(Key) {}
  // A texture (samples 1) or a multisample renderbuffer (samples > 1) with a complete framebuffer; nullptr
  // when the size is below 1 or beyond the device's limit, or the framebuffer is incomplete.
  static std::unique_ptr<GpuTexture> make(GpuFormat format, int width, int height, int samples = 1);
  // A multisample texture that shaders can read sample by sample (sampler2DMS), with its framebuffer.
  static std::unique_ptr<GpuTexture> makeSampledMultisample(GpuFormat format, int width, int height,
                                                            int samples);
  // The default framebuffer of the current context at the given pixel size.
  static std::unique_ptr<GpuTexture> screen(int width, int height);

  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  int width() const { return w_; }
  int height() const { return h_; }
  int samples() const { return samples_; }
  GpuFormat format() const { return format_; }
  unsigned fbo() const { return fbo_; }
  // 0 for multisample renderbuffers and the screen; a multisample texture binds as such.
  unsigned texture() const { return tex_; }
  bool multisampleTexture() const { return samples_ > 1 && tex_ != 0; }

  // Reads the whole image back as RGBA floats, rows bottom to top (tests and screenshots). Multisample
  // targets cannot be read.
  std::vector<float> read() const;
  // Live GL textures and renderbuffers made by this class, for leak checks.
  static int liveCount();
  // The longest side of an image the current context can make and draw into (texture, renderbuffer and
  // viewport limits).
  static int maxSide();

 private:
  // The record and its framebuffer, bound while `attach` makes and attaches the image; nullptr when the
  // framebuffer is then incomplete or GL reports an error.
  static std::unique_ptr<GpuTexture> framed(GpuFormat format, int width, int height, int samples,
                                            const std::function<void(GpuTexture&)>& attach);

  GpuFormat format_ = GpuFormat::RGBA8;
  int w_ = 0, h_ = 0, samples_ = 1;
  unsigned tex_ = 0, rbo_ = 0, fbo_ = 0;
  bool owned_ = true;
};

}  // namespace velm
