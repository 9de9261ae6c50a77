/*
 * Draws recorded vector paths, text and raw pixels into an in-memory Cairo surface, and converts
 * or saves the result. The constructor makes surface and context together and sets the fill and
 * stroke defaults; fill() and stroke() turn a path into Cairo calls through replay() and then
 * paint it. Drawing goes through the context, while pixels() and setPixels() reach the surface
 * memory directly, so those two flush Cairo first. Changes of operator or matrix stay between a
 * save and a restore, so the defaults still hold for the next call.
 */
#include "platform/CairoImage.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "platform/Log.h"

namespace velm {

void CairoImage::SurfaceFree::operator()(_cairo_surface* s) const {
  cairo_surface_destroy(s);
}

void CairoImage::ContextFree::operator()(_cairo* c) const {
  cairo_destroy(c);
}

CairoImage::CairoImage(int width, int height) : width_(width), height_(height) {
  surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // Cairo reports failure through an error object rather than a null pointer, so the status has to
  // be asked for; the same goes for the context below.
  if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) logFatal("could not make a Cairo image");
  cr_.reset(cairo_create(surface_.get()));
  if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) logFatal("could not make a Cairo context");
  cairo_set_fill_rule(cr_.get(), CAIRO_FILL_RULE_WINDING);
  cairo_set_line_cap(cr_.get(), CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_.get(), CAIRO_LINE_JOIN_MITER);
  // A limit of 2 bevels joins sharper than 60 degrees, since 1 / sin(30°) = 2; wider angles keep
  // their mitre.
  cairo_set_miter_limit(cr_.get(), 2.0);
  clear();
}

std::optional<CairoImage> CairoImage::loadPng(const std::string& file) {
  std::unique_ptr<_cairo_surface, SurfaceFree> png(cairo_image_surface_create_from_png(file.c_str()));
  if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  const int w = cairo_image_surface_get_width(png.get()), h = cairo_image_surface_get_height(png.get());
  if (w < 1 || h < 1) return std::nullopt;
  CairoImage img(w, h);
  cairo_t* c = img.cr_.get();
  cairo_save(c);
  // SOURCE copies colour and alpha as they are instead of blending, and painting into a new image
  // gives ARGB32 pixels whatever format the PNG's surface has.
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(c, png.get(), 0, 0);
  cairo_paint(c);
  cairo_restore(c);
  return img;
}

CairoImage::~CairoImage() = default;
// A moved-from image keeps its width and height but has null handles, so it may just be destroyed
// or assigned to.
CairoImage::CairoImage(CairoImage&&) noexcept = default;
CairoImage& CairoImage::operator=(CairoImage&&) noexcept = default;

int CairoImage::stride() const {
  return cairo_image_surface_get_stride(surface_.get());
}

const std::uint32_t* CairoImage::pixels() const {
  cairo_surface_flush(surface_.get());
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_.get()));
}

void CairoImage::clear() {
  cairo_t* c = cr_.get();
  cairo_save(c);
  cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
  cairo_paint(c);
  cairo_restore(c);
}

// Rebuilds the path as the context's current path and leaves it there for the fill or stroke that
// follows, which consumes it.
void CairoImage::replay(const VectorPath& path) {
  cairo_t* c = cr_.get();
  cairo_new_path(c);
  for (const PathOp& op : path.ops()) {
    const auto& v = op.v;
    switch (op.k) {
      case PathOp::Kind::move:
        cairo_move_to(c, v[0], v[1]);
        break;
      case PathOp::Kind::line:
        cairo_line_to(c, v[0], v[1]);
        break;
      case PathOp::Kind::quad: {
        // A curve needs a starting point; without one the path just starts at the curve's end.
        if (!cairo_has_current_point(c)) {
          cairo_move_to(c, v[2], v[3]);
          break;
        }
        double x0, y0;
        // For x values with start 0, control 3 and end 6, the cubic's control points come out at 2
        // and 4.
        cairo_get_current_point(c, &x0, &y0);
        // The same curve as a cubic: control points two thirds of the way to the quadratic's control.
        cairo_curve_to(c, x0 + 2.0 / 3 * (v[0] - x0), y0 + 2.0 / 3 * (v[1] - y0),
                       v[2] + 2.0 / 3 * (v[0] - v[2]), v[3] + 2.0 / 3 * (v[1] - v[3]), v[2], v[3]);
        break;
      }
      case PathOp::Kind::cubic:
        if (!cairo_has_current_point(c)) {
          cairo_move_to(c, v[4], v[5]);
          break;
        }
        cairo_curve_to(c, v[0], v[1], v[2], v[3], v[4], v[5]);
        break;
      case PathOp::Kind::ellipse: {
        const bool usable = std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[4]) &&
                            std::isfinite(v[5]) && std::isfinite(v[6]) && v[2] > 0 && v[3] > 0 &&
                            std::isfinite(v[2]) && std::isfinite(v[3]);
        if (!usable) {
          cairo_line_to(c, v[0], v[1]);  // a scale of zero would put the context into its error state
          break;
        }
        // The unit circle is drawn through a moved, turned and scaled matrix. Restoring the matrix
        // keeps the path already built, and it keeps a later stroke's pen from being stretched
        // with the ellipse.
        cairo_save(c);
        cairo_translate(c, v[0], v[1]);
        cairo_rotate(c, v[4]);
        cairo_scale(c, v[2], v[3]);
        // The order of the angles gives the direction. cairo_arc would add full turns to an end
        // angle below the start, so a falling sweep needs the negative form.
        if (v[6] >= v[5]) {
          cairo_arc(c, 0, 0, 1, v[5], v[6]);
        } else {
          cairo_arc_negative(c, 0, 0, 1, v[5], v[6]);
        }
        cairo_restore(c);
        break;
      }
      case PathOp::Kind::close:
        cairo_close_path(c);
        break;
    }
  }
}

void CairoImage::fill(const VectorPath& path, Colour colour) {
  replay(path);
  cairo_set_source_rgba(cr_.get(), colour.r, colour.g, colour.b, colour.a);
  cairo_fill(cr_.get());
}

void CairoImage::stroke(const VectorPath& path, Colour colour, double width) {
  replay(path);
  cairo_set_source_rgba(cr_.get(), colour.r, colour.g, colour.b, colour.a);
  cairo_set_line_width(cr_.get(), width);
  cairo_stroke(cr_.get());
}

std::vector<std::uint8_t> CairoImage::straightRgba(const std::uint32_t* pixels, int width, int height,
                                                   int stride) {
  // Negative sizes count as zero before the multiplication, so they give an empty result instead
  // of a huge wrapped size.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
  const int rowWords = stride / 4;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::ptrdiff_t>(y) * rowWords + x];
      const unsigned a = p >> 24;
      std::uint8_t* o = &out[(static_cast<std::size_t>(y) * width + x) * 4];
      for (int c = 0; c < 3; ++c) {
        const unsigned v = (p >> (16 - 8 * c)) & 0xff;
        // Divides the alpha back out, rounding to nearest: channel 64 at alpha 128 gives (64 * 255
        // + 64) / 128 = 128. Alpha 0 gives 0 rather than a division by zero, and a channel above
        // its alpha is capped at 255.
        o[c] = static_cast<std::uint8_t>(a ? std::min(255u, (v * 255 + a / 2) / a) : 0);
      }
      o[3] = static_cast<std::uint8_t>(a);
    }
  return out;
}

bool CairoImage::setPixels(const std::vector<float>& rgba, bool bottomUp) {
  if (rgba.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) return false;
  cairo_surface_flush(surface_.get());
  unsigned char* data = cairo_image_surface_get_data(surface_.get());
  const int st = stride();
  auto byte = [](float v) {
    // NaN is the one value unequal to itself; it becomes 0 here, before lround could see it.
    const float c = v != v ? 0.0f : std::min(std::max(v, 0.0f), 1.0f);
    return static_cast<std::uint32_t>(std::lround(c * 255.0f));
  };
  for (int y = 0; y < height_; ++y) {
    const float* src = rgba.data() + static_cast<std::size_t>(bottomUp ? height_ - 1 - y : y) * width_ * 4;
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * st);
    for (int x = 0; x < width_; ++x) {
      const float* q = src + static_cast<std::size_t>(x) * 4;
      const std::uint32_t a = byte(q[3]);
      // Premultiplied: no channel may exceed the alpha.
      const std::uint32_t r = std::min(byte(q[0]), a), g = std::min(byte(q[1]), a),
                          b = std::min(byte(q[2]), a);
      row[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  // Cairo must be told that its memory was changed from outside, or it may go on using what it
  // knew of the old pixels.
  cairo_surface_mark_dirty(surface_.get());
  return true;
}

void CairoImage::text(double x, double y, const std::string& line, double size, Colour colour) {
  cairo_t* c = cr_.get();
  cairo_select_font_face(c, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(c, size);
  cairo_set_source_rgba(c, colour.r, colour.g, colour.b, colour.a);
  cairo_move_to(c, x, y);
  cairo_show_text(c, line.c_str());
  // Showing text leaves a current point at the end of the line; dropping it keeps it out of later
  // paths.
  cairo_new_path(c);
}

double CairoImage::textWidth(const std::string& line, double size) {
  cairo_t* c = cr_.get();
  cairo_select_font_face(c, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(c, size);
  cairo_text_extents_t e;
  cairo_text_extents(c, line.c_str(), &e);
  // The advance, not the inked width, so trailing spaces count. The font set above must stay the
  // same as in text() for the two to agree.
  return e.x_advance;
}

void CairoImage::releaseFonts() {
  // Cairo lets go of its fonts first, as they can hold fontconfig objects that FcFini() expects to
  // be released.
  cairo_debug_reset_static_data();
  FcFini();
}

bool CairoImage::writePng(const std::string& file) const {
  return cairo_surface_write_to_png(surface_.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace velm
