// The focal layer drawn on the CPU: coverage by four samples a pixel, edges shared without seams or
// double light, erase runs, interpolated colour, and input it must not trip on. (Its picture against the
// multisample image's is in PassesTest; against the reference, in LookTest.)
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "canvas/ModeRun.h"
#include "canvas/VelmVertex.h"
#include "render/FocalRaster.h"
#include "render/TileCover.h"

namespace velm {
namespace {

constexpr int kW = 64, kH = 48, kTile = 16;

struct Rig {
  std::vector<VelmVertex> v;
  std::vector<ModeRun> runs;
  TileCover cover;
  FocalRaster raster;

  void tri(float ax, float ay, float bx, float by, float cx, float cy, float r, float g = 0, float b = 0,
           float a = 1) {
    v.push_back({ax, ay, r, g, b, a});
    v.push_back({bx, by, r, g, b, a});
    v.push_back({cx, cy, r, g, b, a});
  }
  void erase() { runs.push_back({static_cast<std::int64_t>(v.size()), true}); }
  // Drawn at one pixel per unit, at full light; the cover from the triangles, as the passes make it.
  void draw(float light = 1) {
    cover.reset(kW, kH, kTile);
    cover.addTriangles(v.data(), static_cast<std::int64_t>(v.size()), 1, 1, 1.0);
    raster.draw(v.data(), static_cast<std::int64_t>(v.size()), &runs, cover, {2.f / kW, 2.f / kH, kW, kH},
                light);
  }
  // Channel k of pixel (x, y), rows from the top, as a share of the light (0 to 1).
  double at(int x, int y, int k = 0) const {
    const int cols = cover.columns();
    const std::size_t tile = static_cast<std::size_t>((y / kTile) * cols + x / kTile);
    const std::size_t i = ((tile * kTile + y % kTile) * kTile + x % kTile) * 4 + static_cast<std::size_t>(k);
    return raster.image()[i] / 65535.0;
  }
};

TEST(FocalRaster, EdgesSharedInsideAShapeGiveNoSeamAndNoDoubleLight) {
  // A polygon cut into a fan, its corners off the pixel grid and on it, and a square cut along both
  // diagonals: every pixel wholly inside holds the colour once, every pixel outside nothing.
  Rig r;
  const float cx = 20.3f, cy = 22.7f;
  const int n = 13;
  for (int k = 0; k < n; ++k) {
    const double a0 = 2 * M_PI * k / n, a1 = 2 * M_PI * (k + 1) / n;
    r.tri(cx, cy, cx + 15 * static_cast<float>(std::cos(a0)), cy + 15 * static_cast<float>(std::sin(a0)),
          cx + 15 * static_cast<float>(std::cos(a1)), cy + 15 * static_cast<float>(std::sin(a1)), 0.5f);
  }
  r.tri(40, 8, 56, 8, 48, 16, 0.5f);
  r.tri(56, 8, 56, 24, 48, 16, 0.5f);
  r.tri(56, 24, 40, 24, 48, 16, 0.5f);
  r.tri(40, 24, 40, 8, 48, 16, 0.5f);
  r.draw();
  for (int y = 12; y <= 33; ++y)
    for (int x = 10; x <= 30; ++x)
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < 12) {
        EXPECT_NEAR(r.at(x, y), 0.5, 1e-4) << x << "," << y;
      }
  for (int y = 8; y < 24; ++y)
    for (int x = 40; x < 56; ++x) EXPECT_NEAR(r.at(x, y), 0.5, 1e-4) << x << "," << y;
  EXPECT_EQ(r.at(38, 16), 0);
  EXPECT_EQ(r.at(57, 16), 0);
  EXPECT_EQ(r.at(48, 25), 0);
}

TEST(FocalRaster, APixelHoldsTheShareOfItsFourSamplesInside) {
  // Vertical edges at fractions of a pixel take 0 to 4 of the samples (at 1/8, 3/8, 5/8 and 7/8 across);
  // a sample exactly on an edge belongs to one side only.
  struct Case {
    float edge;
    double share;
  };
  // A share below 0 is a sample on the edge: either side may take it.
  const Case cases[] = {{10.0f, 1.0}, {10.2f, 0.75}, {10.3f, 0.75}, {10.375f, -1}, {10.5f, 0.5},
                        {10.6f, 0.5}, {10.7f, 0.25}, {10.875f, -1}, {10.9f, 0.0},  {11.0f, 0.0}};
  for (const Case& c : cases) {
    Rig r;
    r.tri(c.edge, 4, 30, 4, 30, 20, 1);
    r.tri(c.edge, 4, 30, 20, c.edge, 20, 1);
    r.draw();
    if (c.share >= 0) {
      EXPECT_NEAR(r.at(10, 10), c.share, 1e-4) << c.edge;
    }
    EXPECT_NEAR(r.at(12, 10), 1.0, 1e-4) << c.edge;
    // The same edge seen from the other side: the two together cover each sample once.
    Rig o;
    o.tri(2, 4, c.edge, 4, c.edge, 20, 1);
    o.tri(2, 4, c.edge, 20, 2, 20, 1);
    o.draw();
    EXPECT_NEAR(o.at(10, 10) + r.at(10, 10), 1.0, 1e-4) << c.edge;
  }
}

TEST(FocalRaster, EraseRunsScaleWhatLiesBeneathAndLightAfterThemAdds) {
  Rig r;
  r.tri(0, 0, 32, 0, 0, 32, 0.8f, 0.4f, 0.2f);
  r.erase();
  r.tri(0, 0, 64, 0, 0, 48, 0, 0, 0, 0.25f);
  r.runs.push_back({static_cast<std::int64_t>(r.v.size()), false});
  r.tri(0, 0, 8, 0, 0, 8, 0.1f, 0.1f, 0.1f);
  r.draw();
  EXPECT_NEAR(r.at(10, 10, 0), 0.6, 1e-4);
  EXPECT_NEAR(r.at(10, 10, 1), 0.3, 1e-4);
  EXPECT_NEAR(r.at(10, 10, 2), 0.15, 1e-4);
  EXPECT_NEAR(r.at(2, 2, 0), 0.7, 1e-4);
  EXPECT_EQ(r.at(40, 10, 0), 0);  // erasing nothing leaves nothing, never less
}

TEST(FocalRaster, ColourIsTakenAtThePixelCentreAndLightIsScaledAndClamped) {
  // A ramp from 0 at x = 0 to 1 at x = 64 over a rectangle, drawn at a quarter of its light; then a
  // triangle of one colour takes its last corner's colour; and light beyond the picture's range clamps.
  Rig r;
  r.v = {{0, 0, 0, 0, 0, 1}, {64, 0, 1, 0, 0, 1},  {64, 16, 1, 0, 0, 1},
         {0, 0, 0, 0, 0, 1}, {64, 16, 1, 0, 0, 1}, {0, 16, 0, 0, 0, 1}};
  r.tri(0, 20, 30, 20, 0, 40, 0, 8, 0);
  r.draw(0.25f);
  for (int x : {0, 17, 40, 63}) EXPECT_NEAR(r.at(x, 8), (x + 0.5) / 64 * 0.25, 2e-4) << x;
  EXPECT_NEAR(r.at(4, 24, 1), 1.0, 1e-6);
}

TEST(FocalRaster, CornersNotFiniteOrFarAwayAndColoursNotFiniteLeaveNoMark) {
  Rig r;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  r.tri(nan, 0, 30, 0, 0, 30, 1);
  r.tri(0, 0, 1e9f, 0, 0, 30, 1);
  r.tri(0, 0, 30, 0, 0, 30, nan, inf, 0.2f);
  r.v.push_back({1, 1, 1, 1, 1, 1});  // a trailing partial triangle
  r.draw();
  EXPECT_EQ(r.raster.triangles(), 1);
  EXPECT_EQ(r.at(5, 5, 0), 0);
  EXPECT_EQ(r.at(5, 5, 1), 1.0);  // clamped, not lost
  EXPECT_NEAR(r.at(5, 5, 2), 0.2, 1e-4);
  // Erasing infinite light by all of it leaves a number.
  r.erase();
  r.tri(0, 0, 30, 0, 0, 30, 0, 0, 0, 1);
  r.draw();
  EXPECT_EQ(r.at(5, 5, 1), 0);
}

}  // namespace
}  // namespace velm
