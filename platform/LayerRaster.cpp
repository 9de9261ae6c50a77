#include "platform/LayerRaster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "model/Fatal.h"

namespace velm {

namespace {

// A premultiplied vertex colour back to straight components for Cairo.
void straight(const float* v, double& r, double& g, double& b, double& a) {
  a = std::clamp(static_cast<double>(v[5]), 0.0, 1.0);
  if (!(a > 0)) {
    r = g = b = a = 0;
    return;
  }
  r = std::clamp(v[2] / a, 0.0, 1.0);
  g = std::clamp(v[3] / a, 0.0, 1.0);
  b = std::clamp(v[4] / a, 0.0, 1.0);
}

bool finiteTriangle(const float* v) {
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 6; ++c)
      if (!std::isfinite(v[6 * k + c])) return false;
  return true;
}

}  // namespace

void LayerRaster::SurfaceFree::operator()(_cairo_surface* s) const {
  cairo_surface_destroy(s);
}
void LayerRaster::ContextFree::operator()(_cairo* c) const {
  cairo_destroy(c);
}

LayerRaster::LayerRaster(int width, int height, double scale)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), scale_(scale) {
  picture_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
  layer_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
  if (cairo_surface_status(picture_.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_status(layer_.get()) != CAIRO_STATUS_SUCCESS)
    fatal("could not make the layer images");
  pc_.reset(cairo_create(picture_.get()));
  lc_.reset(cairo_create(layer_.get()));
  if (cairo_status(pc_.get()) != CAIRO_STATUS_SUCCESS || cairo_status(lc_.get()) != CAIRO_STATUS_SUCCESS)
    fatal("could not make the layer contexts");
  // Triangles of one shape share edges: without antialiasing the shared edges leave no seams.
  cairo_set_antialias(lc_.get(), CAIRO_ANTIALIAS_NONE);
  clear(0, 0, 0, 0);
}

LayerRaster::~LayerRaster() = default;

int LayerRaster::stride() const {
  return cairo_image_surface_get_stride(picture_.get());
}

const std::uint32_t* LayerRaster::pixels() const {
  cairo_surface_flush(picture_.get());
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture_.get()));
}

void LayerRaster::clear(double r, double g, double b, double a) {
  cairo_t* c = pc_.get();
  cairo_save(c);
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(c, r, g, b, a);
  cairo_paint(c);
  cairo_restore(c);
}

void LayerRaster::triangle(const float* v, bool erase) {
  if (!finiteTriangle(v)) return;
  cairo_t* c = lc_.get();
  double x[3], y[3], cr[3], cg[3], cb[3], ca[3];
  for (int k = 0; k < 3; ++k) {
    x[k] = v[6 * k] * scale_;
    y[k] = v[6 * k + 1] * scale_;
    straight(v + 6 * k, cr[k], cg[k], cb[k], ca[k]);
  }
  if (ca[0] <= 0 && ca[1] <= 0 && ca[2] <= 0) return;
  const double mnx = std::min({x[0], x[1], x[2]}), mxx = std::max({x[0], x[1], x[2]});
  const double mny = std::min({y[0], y[1], y[2]}), mxy = std::max({y[0], y[1], y[2]});
  if (mxx < 0 || mxy < 0 || mnx > width_ || mny > height_) return;
  cairo_new_path(c);
  cairo_move_to(c, x[0], y[0]);
  cairo_line_to(c, x[1], y[1]);
  cairo_line_to(c, x[2], y[2]);
  cairo_close_path(c);
  const bool flat = cr[0] == cr[1] && cr[1] == cr[2] && cg[0] == cg[1] && cg[1] == cg[2] && cb[0] == cb[1] &&
                    cb[1] == cb[2] && ca[0] == ca[1] && ca[1] == ca[2];
  if (flat || erase) {
    if (erase && !flat) {
      cairo_set_source_rgba(c, 0, 0, 0, (ca[0] + ca[1] + ca[2]) / 3);
    } else {
      cairo_set_source_rgba(c, cr[0], cg[0], cb[0], ca[0]);
    }
    cairo_fill(c);
    return;
  }
  // Colours that vary across the triangle (soft edges): a Gouraud-shaded mesh patch.
  const std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)> mesh(cairo_pattern_create_mesh(),
                                                                                cairo_pattern_destroy);
  cairo_pattern_t* p = mesh.get();
  cairo_mesh_pattern_begin_patch(p);
  cairo_mesh_pattern_move_to(p, x[0], y[0]);
  cairo_mesh_pattern_line_to(p, x[1], y[1]);
  cairo_mesh_pattern_line_to(p, x[2], y[2]);
  for (unsigned k = 0; k < 3; ++k) cairo_mesh_pattern_set_corner_color_rgba(p, k, cr[k], cg[k], cb[k], ca[k]);
  cairo_mesh_pattern_end_patch(p);
  cairo_set_source(c, p);
  cairo_fill(c);
}

void LayerRaster::drawLayer(const float* vertices, std::size_t vertexCount, const std::int64_t* runFirst,
                            const std::uint8_t* runErase, std::size_t runCount) {
  cairo_t* c = lc_.get();
  cairo_save(c);
  cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
  cairo_paint(c);
  cairo_restore(c);
  const std::size_t tris = vertexCount / 3;
  std::size_t run = 0;
  bool erase = false;
  for (std::size_t t = 0; t < tris; ++t) {
    const auto first = static_cast<std::int64_t>(3 * t);
    while (run < runCount && runFirst[run] <= first) erase = runErase[run++] != 0;
    cairo_set_operator(c, erase ? CAIRO_OPERATOR_DEST_OUT : CAIRO_OPERATOR_OVER);
    triangle(vertices + 6 * 3 * t, erase);
  }
  cairo_surface_flush(layer_.get());
  cairo_t* p = pc_.get();
  cairo_save(p);
  cairo_set_operator(p, CAIRO_OPERATOR_OVER);
  cairo_set_source_surface(p, layer_.get(), 0, 0);
  cairo_paint(p);
  cairo_restore(p);
}

void LayerRaster::addThumbLayer(const VelmVertex* vertices, std::size_t vertexCount, const ModeRun* runs,
                                std::size_t runCount) {
  cairo_t* c = lc_.get();
  cairo_save(c);
  cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
  cairo_paint(c);
  cairo_restore(c);
  cairo_save(c);
  cairo_set_antialias(c, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
  std::size_t run = 0;
  bool erase = false;
  for (std::size_t j = 0; j + 2 < vertexCount; j += 3) {
    while (run < runCount && runs[run].first <= static_cast<std::int64_t>(j)) erase = runs[run++].erase;
    const VelmVertex* v = vertices + j;
    const float w = (v[0].a + v[1].a + v[2].a) / 3.0f;
    if (!(w > 0.002f)) continue;
    const double a = std::min(static_cast<double>(w), 1.0);
    if (erase) {
      cairo_set_operator(c, CAIRO_OPERATOR_DEST_OUT);
      cairo_set_source_rgba(c, 0, 0, 0, a);
    } else {
      const float r = (v[0].r + v[1].r + v[2].r) / 3.0f;
      const float g = (v[0].g + v[1].g + v[2].g) / 3.0f;
      const float b = (v[0].b + v[1].b + v[2].b) / 3.0f;
      if (!(r + g + b > 0)) continue;
      cairo_set_operator(c, CAIRO_OPERATOR_ADD);
      cairo_set_source_rgba(c, std::min(r / w, 1.0f), std::min(g / w, 1.0f), std::min(b / w, 1.0f), a);
    }
    bool finite = true;
    for (int k = 0; k < 3; ++k) finite = finite && std::isfinite(v[k].x) && std::isfinite(v[k].y);
    if (!finite) continue;
    cairo_new_path(c);
    cairo_move_to(c, v[0].x * scale_, v[0].y * scale_);
    cairo_line_to(c, v[1].x * scale_, v[1].y * scale_);
    cairo_line_to(c, v[2].x * scale_, v[2].y * scale_);
    cairo_close_path(c);
    cairo_fill(c);
  }
  cairo_restore(c);
  cairo_surface_flush(layer_.get());
  cairo_t* p = pc_.get();
  cairo_save(p);
  cairo_set_operator(p, CAIRO_OPERATOR_ADD);
  cairo_set_source_surface(p, layer_.get(), 0, 0);
  cairo_paint(p);
  cairo_restore(p);
}

bool LayerRaster::writePng(const std::string& file) const {
  cairo_surface_flush(picture_.get());
  return cairo_surface_write_to_png(picture_.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace velm
