// An ARGB32 image in memory, drawn by Cairo: fills and strokes of recorded paths with antialiasing. Pixels
// are premultiplied, native-endian 0xAARRGGBB. The Cairo handles are owned here and never leave this class,
// so nothing outside platform/ sees Cairo.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/VectorPath.h"

struct _cairo;
struct _cairo_surface;

namespace velm {

class CairoImage {
 public:
  // A drawing colour: components 0..1 with straight (not premultiplied) alpha.
  struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
  };

  // A transparent image of the given size; stops the program when Cairo cannot make it.
  CairoImage(int width, int height);
  // The image of a PNG file; nullopt when it cannot be read.
  static std::optional<CairoImage> loadPng(const std::string& file);
  ~CairoImage();
  CairoImage(CairoImage&&) noexcept;
  CairoImage& operator=(CairoImage&&) noexcept;
  CairoImage(const CairoImage&) = delete;
  CairoImage& operator=(const CairoImage&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Bytes per row.
  int stride() const;
  // The pixels, row after row, each row stride() bytes long; valid until the next drawing call.
  const std::uint32_t* pixels() const;
  // Cairo's premultiplied native-endian 0xAARRGGBB pixels (rows `stride` bytes long, as stride() gives
  // them) as straight-alpha RGBA bytes, rows top down, width x height of them.
  static std::vector<std::uint8_t> straightRgba(const std::uint32_t* pixels, int width, int height,
                                                int stride);

  // Back to fully transparent.
  void clear();
  // Fills the path (non-zero winding) with a colour of straight alpha.
  void fill(const VectorPath& path, Colour colour);
  // Strokes the path width units wide with butt ends and mitred joins.
  void stroke(const VectorPath& path, Colour colour, double width);
  // Replaces every pixel by one of `rgba` (four floats 0..1 per pixel, premultiplied, width x height of
  // them), taking the rows bottom to top when `bottomUp` (as GPU read-backs give them). False when the
  // size does not match.
  bool setPixels(const std::vector<float>& rgba, bool bottomUp);
  // One line of text in the sans face, `size` units high, its baseline starting at (x, y).
  void text(double x, double y, const std::string& line, double size, Colour colour);
  // The width of that line in units.
  double textWidth(const std::string& line, double size);
  // Frees the font caches that Cairo and fontconfig keep for the whole process, so leak checkers see
  // none. Call it at the end of the program, when no image is left.
  static void releaseFonts();
  // Writes the image as a PNG file; false when that fails.
  bool writePng(const std::string& file) const;

 private:
  struct SurfaceFree {
    void operator()(_cairo_surface* s) const;
  };
  struct ContextFree {
    void operator()(_cairo* c) const;
  };

  void replay(const VectorPath& path);

  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<_cairo_surface, SurfaceFree> surface_;
  std::unique_ptr<_cairo, ContextFree> cr_;
};

}  // namespace velm
