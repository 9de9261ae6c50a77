/*
 * Checks the colour functions against fixed tables and a sweep of the RGB cube. cmap remaps a
 * colour on the 0 to 255 scale, rgba turns such channels into floats where 255 becomes 1, and
 * rgbaPass runs the first before the second when its flag is set.
 */
#include "canvas/Colour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velm {
namespace {

TEST(CanvasColour, CmapPullsTowardsTheAnchorsAndCompressesSaturation) {
  struct MapCase {
    Rgb in, want;
  };
  // The largest channel stays put in each row. Pure red and blue lift their other channels to 46,
  // but green to 88 and 91, so the shift depends on hue. Greys, even 127.4, and the negative
  // colour come back exactly as given.
  const MapCase cases[] = {
      {{70, 185, 80}, {86, 185, 91}},
      {{60, 140, 60}, {68, 140, 70}},
      {{200, 170, 60}, {200, 167, 81}},
      {{180, 90, 40}, {180, 106, 60}},
      {{255, 0, 0}, {255, 46, 46}},
      {{0, 255, 0}, {88, 255, 91}},
      {{0, 0, 255}, {46, 46, 255}},
      {{128, 128, 128}, {128, 128, 128}},
      {{0, 0, 0}, {0, 0, 0}},
      {{255, 255, 255}, {255, 255, 255}},
      {{127.4, 127.4, 127.4}, {127.4, 127.4, 127.4}},
      {{-5, -10, -1}, {-5, -10, -1}},
  };
  for (const MapCase& k : cases) {
    const Rgb got = cmap(k.in);
    EXPECT_EQ(got, k.want) << k.in.r << " " << k.in.g << " " << k.in.b << " -> " << got.r << " " << got.g
                           << " " << got.b;
  }
}

TEST(CanvasColour, CmapKeepsBrightnessAndIsTotal) {
  for (int r = 0; r <= 255; r += 15) {
    for (int g = 0; g <= 255; g += 15) {
      for (int b = 0; b <= 255; b += 15) {
        const Rgb c = cmap({double(r), double(g), double(b)});
        EXPECT_EQ(std::max({c.r, c.g, c.b}), std::max({r, g, b})) << r << " " << g << " " << b;
        EXPECT_GE(std::min({c.r, c.g, c.b}), 0);
      }
    }
  }
  const double odd[] = {NAN, INFINITY, -INFINITY, 1e308};
  for (double x : odd) (void)cmap({x, 10, 20});  // no loop and no trap, whatever comes back
}

TEST(CanvasColour, RgbaScalesColourAndClampsOnlyAlpha) {
  struct RgbaCase {
    double r, g, b, a;
    Rgba want;
  };
  // 510 gives 2, so colour may exceed 1, while alpha is held to 0 to 1 and NaN alpha becomes
  // opaque.
  const RgbaCase cases[] = {
      {255, 128, 0, 1.7, {1.0f, 0.50196f, 0.0f, 1.0f}},
      {255, 255, 255, -0.2, {1, 1, 1, 0}},
      {510, 0, 0, 0.5, {2, 0, 0, 0.5f}},
      {0, 0, 0, NAN, {0, 0, 0, 1}},
      {0, 0, 0, 1, {0, 0, 0, 1}},
  };
  for (const RgbaCase& k : cases) {
    const Rgba got = rgba(k.r, k.g, k.b, k.a);
    EXPECT_NEAR(got.r, k.want.r, 1e-5);
    EXPECT_NEAR(got.g, k.want.g, 1e-5);
    EXPECT_NEAR(got.b, k.want.b, 1e-5);
    EXPECT_EQ(got.a, k.want.a);
  }
}

TEST(CanvasColour, RgbaPassRemapsOnlyWhenAsked) {
  EXPECT_EQ(rgbaPass(70, 185, 80, 0.4, false), rgba(70, 185, 80, 0.4));
  EXPECT_EQ(rgbaPass(70, 185, 80, 0.4, true), rgba(86, 185, 91, 0.4));
  // cmap leaves grey alone, so the flag makes no difference here.
  EXPECT_EQ(rgbaPass(128, 128, 128, 0.4, true), rgba(128, 128, 128, 0.4));
}

}  // namespace
}  // namespace velm
