// The tiles a triangle list can touch, and the rectangles handed to the passes: they must hold every
// pixel a triangle reaches, and the covered and the other rectangles together must tile the image once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "render/TileCover.h"

namespace velm::test {
namespace {

std::vector<VelmVertex> tri(float x0, float y0, float x1, float y1, float x2, float y2) {
  return {{x0, y0, 1, 1, 1, 1}, {x1, y1, 1, 1, 1, 1}, {x2, y2, 1, 1, 1, 1}};
}

TEST(TileCover, TrianglesMarkTheTilesOfTheirGrownBoxesOnly) {
  struct Case {
    const char* name;
    std::vector<VelmVertex> v;
    double ppu, grow;
    std::vector<std::pair<int, int>> tiles;  // (column, row), rows from the top
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"inside one tile", tri(33, 1, 60, 1, 40, 30), 1, 0, {{1, 0}}},
      {"the margin reaches the next tile",
       tri(33, 1, 62, 1, 40, 30),
       1,
       3,
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {"world units scaled by ppu", tri(5, 5, 6, 5, 5, 6), 8, 0, {{1, 1}}},
      {"a box across tiles",
       tri(10, 10, 70, 40, 10, 40),
       1,
       0,
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {"cut at the image's edges", tri(-50, -50, 20, -50, -50, 20), 1, 0, {{0, 0}}},
      {"wholly outside", tri(200, 10, 210, 10, 200, 20), 1, 0, {}},
      {"not a number", tri(nan, 10, 20, 10, 10, 20), 1, 0, {}},
  };
  for (const Case& c : cases) {
    TileCover tc;
    tc.reset(100, 70, 32);  // 4 x 3 tiles, the last column and row partial
    ASSERT_EQ(tc.columns(), 4);
    ASSERT_EQ(tc.rows(), 3);
    tc.addTriangles(c.v.data(), static_cast<std::int64_t>(c.v.size()), c.ppu, c.ppu, c.grow);
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 4; ++col) {
        bool want = false;
        for (const auto& t : c.tiles) want = want || (t.first == col && t.second == r);
        EXPECT_EQ(tc.at(col, r), want) << c.name << " tile " << col << ", " << r;
      }
  }
  // A trailing partial triangle is not read.
  TileCover tc;
  tc.reset(100, 70, 32);
  auto v = tri(1, 1, 2, 1, 1, 2);
  tc.addTriangles(v.data(), 2, 1, 1, 0);
  EXPECT_TRUE(tc.empty());
}

TEST(TileCover, RectanglesTileTheImageOnceAndJoinRowsThatRunAlike) {
  TileCover tc;
  tc.reset(100, 70, 32);
  // An L: column 0 in all three rows, and row 2 across; plus a lone tile at (3, 0).
  for (const auto& v : {tri(2, 2, 3, 2, 2, 66), tri(2, 66, 98, 66, 2, 68), tri(97, 2, 98, 2, 97, 3)})
    tc.addTriangles(v.data(), 3, 1, 1, 0);
  std::vector<TileCover::Rect> covered, other;
  tc.rects(covered, true);
  tc.rects(other, false);
  // Column 0 of rows 0 and 1 join into one; row 2 is one run; the lone tile one more.
  EXPECT_EQ(covered.size(), 3u);
  std::vector<int> count(100 * 70, 0), mark(100 * 70, 0);
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& r : pass == 0 ? covered : other) {
      ASSERT_GT(r[2], 0);
      ASSERT_GT(r[3], 0);
      ASSERT_LE(r[0] + r[2], 100);
      ASSERT_LE(r[1] + r[3], 70);
      for (int y = r[1]; y < r[1] + r[3]; ++y)
        for (int x = r[0]; x < r[0] + r[2]; ++x) {
          ++count[static_cast<std::size_t>(y * 100 + x)];
          mark[static_cast<std::size_t>(y * 100 + x)] = pass == 0;
        }
    }
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 100; ++x) {
      ASSERT_EQ(count[static_cast<std::size_t>(y * 100 + x)], 1) << x << ", " << y;
      // Rows of the rectangles count from the bottom, tiles' from the top.
      EXPECT_EQ(mark[static_cast<std::size_t>(y * 100 + x)] != 0, tc.at(x / 32, (69 - y) / 32))
          << x << ", " << y;
    }
}

TEST(TileCover, FillCoversTheWholeImageAsOneRectangle) {
  TileCover tc;
  tc.reset(100, 70, 32);
  auto v = tri(1, 1, 2, 1, 1, 2);
  tc.addTriangles(v.data(), 3, 1, 1, 0);
  tc.fill();
  EXPECT_TRUE(tc.full());
  std::vector<TileCover::Rect> r;
  EXPECT_EQ(tc.rects(r), 1);
  EXPECT_EQ(r[0], (TileCover::Rect{0, 0, 100, 70}));
}

}  // namespace
}  // namespace velm::test
