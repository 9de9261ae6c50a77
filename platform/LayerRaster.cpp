/*
 * Keeps two images of equal size, the picture and a scratch layer, each with its own Cairo
 * context. A layer is built in the scratch image and then composited onto the picture whole, so
 * erasing never reaches what earlier layers left there. drawLayer does all of this in one call;
 * the added kind is spread over beginAddedLayer, the triangle calls and addLayerToPicture. Both
 * use the same scratch image, so a drawLayer call in the middle of an added layer would wipe it.
 */
#include "platform/LayerRaster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Log.h"

namespace velm {

namespace {

// A premultiplied vertex colour back to straight components for Cairo.
void straight(const float* v, double& r, double& g, double& b, double& a) {
  // Cairo multiplies by alpha itself, so the vertex colour is divided first: red 0.25 at alpha 0.5
  // becomes red 0.5. Zero alpha is caught before the division.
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

// Sizes below 1 are raised to 1. Cairo reports failure through an object's status rather than a
// null pointer, hence the status checks.
LayerRaster::LayerRaster(int width, int height, double scale)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), scale_(scale) {
  picture_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
  layer_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
  if (cairo_surface_status(picture_.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_status(layer_.get()) != CAIRO_STATUS_SUCCESS)
    logFatal("could not make the layer images");
  pc_.reset(cairo_create(picture_.get()));
  lc_.reset(cairo_create(layer_.get()));
  if (cairo_status(pc_.get()) != CAIRO_STATUS_SUCCESS || cairo_status(lc_.get()) != CAIRO_STATUS_SUCCESS)
    logFatal("could not make the layer contexts");
  // Triangles of one shape share edges: without antialiasing the shared edges leave no seams.
  cairo_set_antialias(lc_.get(), CAIRO_ANTIALIAS_NONE);
  clear(0, 0, 0, 0);
}

LayerRaster::~LayerRaster() = default;

int LayerRaster::stride() const {
  return cairo_image_surface_get_stride(picture_.get());
}

// Flushing finishes pending drawing before the memory is read directly. Rows are stride() bytes
// apart, which may exceed four times the width.
const std::uint32_t* LayerRaster::pixels() const {
  cairo_surface_flush(picture_.get());
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture_.get()));
}

void LayerRaster::clear(double r, double g, double b, double a) {
  cairo_t* c = pc_.get();
  cairo_save(c);
  // SOURCE replaces the pixels; under the default OVER, a transparent colour would change nothing.
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(c, r, g, b, a);
  cairo_paint(c);
  cairo_restore(c);
}

// Draws with whatever operator the caller has set on the layer context. Triangles with a
// non-finite value, no visible corner or a position wholly outside the image are skipped.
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
      // Destination-out looks only at the source's alpha, so a varying erase uses the mean of its
      // corners: 1, 0.5 and 0 erase by 0.5.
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
  // Two lines are enough, since Cairo closes a patch of fewer than four sides itself.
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
  beginAddedLayer();
  cairo_t* c = lc_.get();
  const std::size_t tris = vertexCount / 3;
  // Run starts must ascend, since `run` only moves forward. With starts 0 and 6 and flags 0 and 1,
  // the triangles at vertices 0 and 3 are drawn and the one at 6 erases. Where starts coincide the
  // last one wins, and triangles before the first run are drawn normally.
  std::size_t run = 0;
  bool erase = false;
  for (std::size_t t = 0; t < tris; ++t) {
    const auto first = static_cast<std::int64_t>(3 * t);
    while (run < runCount && runFirst[run] <= first) erase = runErase[run++] != 0;
    cairo_set_operator(c, erase ? CAIRO_OPERATOR_DEST_OUT : CAIRO_OPERATOR_OVER);
    triangle(vertices + 6 * 3 * t, erase);
  }
  layerOntoPicture(false);
}

void LayerRaster::beginAddedLayer() {
  cairo_t* c = lc_.get();
  cairo_save(c);
  cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
  cairo_paint(c);
  cairo_restore(c);
}

// The caller sets operator and source first. Antialiasing is switched on only between save and
// restore, so drawLayer's triangles keep their hard edges.
void LayerRaster::flatTriangle(const double xy[6]) {
  cairo_t* c = lc_.get();
  cairo_save(c);
  cairo_set_antialias(c, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
  cairo_new_path(c);
  cairo_move_to(c, xy[0] * scale_, xy[1] * scale_);
  cairo_line_to(c, xy[2] * scale_, xy[3] * scale_);
  cairo_line_to(c, xy[4] * scale_, xy[5] * scale_);
  cairo_close_path(c);
  cairo_fill(c);
  cairo_restore(c);
}

// Overlaps sum and stop at full: two triangles of red 0.25 at alpha 1 give red 0.5, alpha 1.
void LayerRaster::addTriangle(const double xy[6], double r, double g, double b, double a) {
  cairo_t* c = lc_.get();
  cairo_set_operator(c, CAIRO_OPERATOR_ADD);
  cairo_set_source_rgba(c, r, g, b, a);
  flatTriangle(xy);
}

// Scales what the layer holds by 1 - a, colour and alpha alike: 0.25 leaves three quarters.
void LayerRaster::eraseTriangle(const double xy[6], double a) {
  cairo_t* c = lc_.get();
  cairo_set_operator(c, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source_rgba(c, 0, 0, 0, a);
  flatTriangle(xy);
}

// The layer is not emptied, so a second call would add it again.
void LayerRaster::addLayerToPicture() {
  layerOntoPicture(true);
}

void LayerRaster::layerOntoPicture(bool add) {
  cairo_surface_flush(layer_.get());
  cairo_t* p = pc_.get();
  cairo_save(p);
  cairo_set_operator(p, add ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
  cairo_set_source_surface(p, layer_.get(), 0, 0);
  cairo_paint(p);
  cairo_restore(p);
}

bool LayerRaster::writePng(const std::string& file) const {
  cairo_surface_flush(picture_.get());
  return cairo_surface_write_to_png(picture_.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace velm
