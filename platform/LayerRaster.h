// Rasterises the painters' depth layers on the CPU with Cairo: triangle lists of premultiplied vertices
// (x, y, r, g, b, a as plain floats, six per vertex, three vertices per triangle) with their erase runs.
// Each layer is drawn into a scratch image of its own (normal runs over, erase runs as destination-out,
// so an erase run only removes what its layer holds), then composited over the picture in the order the
// layers are given. No blur. The picture is ARGB32, premultiplied native-endian 0xAARRGGBB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct _cairo;
struct _cairo_surface;

namespace velm {

class LayerRaster {
 public:
  // A picture of width x height pixels; world coordinates are multiplied by `scale`. Stops the program
  // when Cairo cannot make the images.
  LayerRaster(int width, int height, double scale);
  ~LayerRaster();
  LayerRaster(const LayerRaster&) = delete;
  LayerRaster& operator=(const LayerRaster&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const;
  const std::uint32_t* pixels() const;

  // Fills the picture with an opaque colour (components 0..1); a = 0 makes it transparent.
  void clear(double r, double g, double b, double a = 1);
  // Draws one layer: `vertexCount` vertices of six floats each (a trailing partial triangle is ignored)
  // and `runCount` runs (first vertex, erase flag), composited over the picture.
  void drawLayer(const float* vertices, std::size_t vertexCount, const std::int64_t* runFirst,
                 const std::uint8_t* runErase, std::size_t runCount);
  // A layer that is added to the picture instead of laid over it, drawn a flat triangle at a time:
  // beginAddedLayer() empties the layer image, addTriangle() adds a straight colour to what it holds
  // (non-zero rule, antialiased), eraseTriangle() takes away the given alpha, and addLayerToPicture() adds
  // the layer to the picture (later layers brighten, never cover). Corners are in world units.
  void beginAddedLayer();
  void addTriangle(const double xy[6], double r, double g, double b, double a);
  void eraseTriangle(const double xy[6], double a);
  void addLayerToPicture();
  bool writePng(const std::string& file) const;

 private:
  struct SurfaceFree {
    void operator()(_cairo_surface* s) const;
  };
  struct ContextFree {
    void operator()(_cairo* c) const;
  };
  void triangle(const float* v, bool erase);
  void flatTriangle(const double xy[6]);
  // The layer over the picture, or added to it.
  void layerOntoPicture(bool add);

  int width_ = 0;
  int height_ = 0;
  double scale_ = 1;
  std::unique_ptr<_cairo_surface, SurfaceFree> picture_;
  std::unique_ptr<_cairo, ContextFree> pc_;
  std::unique_ptr<_cairo_surface, SurfaceFree> layer_;
  std::unique_ptr<_cairo, ContextFree> lc_;
};

}  // namespace velm
