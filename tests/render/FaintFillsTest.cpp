// Which triangles of a reduced layer are drawn apart as faint: only long stretches of wholly faint
// triangles in plain runs, at the gain they are drawn at, and never more than the list holds.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "render/FaintFills.h"
#include "tests/render/GpuTest.h"

namespace velm::test {
namespace {

// One level of 255 at gain 1, and a colour just under it.
constexpr float kUnder = 0.9f / 255;

// A square of side s (two triangles, 6 vertices) at x, each channel c.
void square(std::vector<VelmVertex>& v, float x, float s, float c) {
  pushRect(v, x, 0, x + s, s, c, c, c, c);
}

TEST(FaintFills, OnlyLongStretchesOfWhollyFaintTrianglesInPlainRuns) {
  // At one pixel a unit a square of side 64 is 4096 pixels, twice the least a stretch needs; of side 40,
  // 1600 pixels, too small alone.
  struct Case {
    const char* name;
    std::vector<float> squares;  // each square's colour (side 64 unless negative: side 40)
    std::vector<ModeRun> runs;
    double gain;
    std::vector<FaintFills::Stretch> want;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"one faint square", {kUnder}, {}, 1, {{0, 6}}},
      {"two in a row make one stretch", {kUnder, kUnder}, {}, 1, {{0, 12}}},
      {"a bright square splits them", {kUnder, 0.5f, kUnder}, {}, 1, {{0, 6}, {12, 6}}},
      {"too small alone", {-kUnder}, {}, 1, {}},
      {"two small ones together are enough", {-kUnder, -kUnder}, {}, 1, {{0, 12}}},
      {"a level at a gain of 2 is not faint", {kUnder}, {}, 2, {}},
      {"half a level at a gain of 2 is", {kUnder / 2}, {}, 2, {{0, 6}}},
      {"a NaN colour is not faint", {nan}, {}, 1, {}},
      {"not in an erase run", {kUnder, kUnder}, {{0, true}, {6, false}}, 1, {{6, 6}}},
      {"a stretch ends where its run ends",
       {kUnder, kUnder, kUnder},
       {{6, true}, {12, false}},
       1,
       {{0, 6}, {12, 6}}},
  };
  for (const Case& c : cases) {
    std::vector<VelmVertex> v;
    float x = 0;
    for (float col : c.squares) {
      const bool small = col < 0;
      square(v, x, small ? 40.f : 64.f, small ? -col : col);
      x += 70;
    }
    FaintFills f;
    f.find(v.data(), static_cast<std::int64_t>(v.size()), &c.runs, c.gain, 1, 1);
    ASSERT_EQ(f.size(), static_cast<int>(c.want.size())) << c.name;
    for (int i = 0; i < f.size(); ++i) {
      EXPECT_EQ(f[i].first, c.want[static_cast<std::size_t>(i)].first) << c.name;
      EXPECT_EQ(f[i].count, c.want[static_cast<std::size_t>(i)].count) << c.name;
    }
  }
}

TEST(FaintFills, AreaIsCountedInThePixelsOfTheImageAndTheListIsBounded) {
  std::vector<VelmVertex> v;
  square(v, 0, 40, kUnder);  // 1600 units: too small at one pixel a unit, enough at two
  FaintFills f;
  f.find(v.data(), 6, nullptr, 1, 1, 1);
  EXPECT_TRUE(f.empty());
  f.find(v.data(), 6, nullptr, 1, 2, 1);
  EXPECT_EQ(f.size(), 1);
  // A trailing partial triangle is never taken.
  f.find(v.data(), 5, nullptr, 1, 2, 1);
  EXPECT_TRUE(f.empty());

  // Faint squares parted by bright ones: the list keeps the first kMax.
  v.clear();
  for (int k = 0; k < FaintFills::kMax + 3; ++k) {
    square(v, 140.f * k, 64, kUnder);
    square(v, 140.f * k + 70, 8, 0.5f);
  }
  f.find(v.data(), static_cast<std::int64_t>(v.size()), nullptr, 1, 1, 1);
  ASSERT_EQ(f.size(), FaintFills::kMax);
  EXPECT_EQ(f[FaintFills::kMax - 1].first, 12 * (FaintFills::kMax - 1));
}

}  // namespace
}  // namespace velm::test
