// Bacteria and filaments: the bacterial form and colour chosen by the seed, the length of a growing bead
// chain, and the cells of a spirogyra emptied by a piercing feeder.
#include <algorithm>
#include <cmath>
#include <vector>

#include "PainterFixture.h"
#include "canvas/Colour.h"

namespace velm::test {
namespace {

class FilamentDrawings : public PainterTest {
 protected:
  // The fill colour covering most vertices of the picture, as 0-255 components.
  static Rgb dominant(const Canvas& c) {
    std::vector<std::pair<Rgb, int>> seen;
    for (const VelmVertex& v : c.layers()[MID]) {
      if (v.a < 0.3f) continue;
      const Rgb k{std::round(255 * v.r / v.a), std::round(255 * v.g / v.a), std::round(255 * v.b / v.a)};
      auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) {
        return std::fabs(s.first.r - k.r) + std::fabs(s.first.g - k.g) + std::fabs(s.first.b - k.b) < 4;
      });
      if (it == seen.end())
        seen.push_back({k, 1});
      else
        ++it->second;
    }
    auto best = std::max_element(seen.begin(), seen.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    return best == seen.end() ? Rgb{} : best->first;
  }
};

TEST_F(FilamentDrawings, TheSeedPicksTheBacteriumsFormAndColour) {
  struct Row {
    double seed;
    double width;  // visible width in multiples of r, plus plain units of flagellum
    double plain;
    Rgb colour;
  };
  const Row rows[] = {
      {0.5, 2.6, 7.2, {200, 225, 255}},  // rod with a flagellum
      {1.3, 2.0, 0, {125, 220, 195}},    // pair of cocci (the guide's pose)
      {4.5, 4.7, 0, {125, 220, 195}},    // chain of five
      {5.2, 5.2, 0, {200, 225, 255}},    // spirillum
      {6.5, 2.6, 7.2, {230, 145, 90}},   // the rod again, in another band
      {7.3, 2.0, 0, {200, 225, 255}},    // and the pair
  };
  Painter p;
  for (const Row& row : rows) {
    Obj o = make("bacteria");
    o.seed = row.seed;
    o.ph = 0.3;
    drawOne(p, o);
    const Box b = visibleBox(p.ctx);
    EXPECT_NEAR(b.w(), row.width * o.r + row.plain, 0.25 * o.r + 1.2) << row.seed;
    const Rgb want = cmap(row.colour), got = dominant(p.ctx);
    EXPECT_NEAR(got.r, want.r, 3) << row.seed;
    EXPECT_NEAR(got.g, want.g, 3) << row.seed;
    EXPECT_NEAR(got.b, want.b, 3) << row.seed;
  }
}

TEST_F(FilamentDrawings, AShortenedAnabaenaHasHalfTheCells) {
  Painter p;
  Obj o = make("anabaena");
  o.ph = 0;
  o.gl = 1;
  drawOne(p, o);
  const double full = visibleBox(p.ctx).w();
  o.gl = 0.5;
  drawOne(p, o);
  const double half = visibleBox(p.ctx).w();
  // 17 cells one radius apart span 16 r, 9 span 8 r; each end adds a cell's half-width.
  EXPECT_NEAR(full, 17.2 * o.r, 0.6 * o.r);
  EXPECT_NEAR(half, 9.2 * o.r, 0.6 * o.r);
}

TEST_F(FilamentDrawings, DrainedSpirogyraCellsLoseTheirContents) {
  Painter p;
  Obj o = make("spirogyra");
  o.ph = 0.4;
  const auto whole = picture(p, o).size();
  o.holes = 4;  // cell 2 emptied
  const auto holed = picture(p, o).size();
  EXPECT_LT(holed, whole);
  EXPECT_GT(holed, whole / 2);
  // Draining cell 3: its contents go, a shrinking protoplast takes their place, fully transparent at
  // the end.
  o.holes = 0;
  o.hcell = 3;
  o.hprog = 1;
  drawOne(p, o);
  const Box done = visibleBox(p.ctx);
  o.hprog = 0.5;
  drawOne(p, o);
  EXPECT_GT(visibleBox(p.ctx).n, done.n);
}

// The cell being drained is an index into the filament's cells: one past the end is the last cell,
// and a wild value neither hides the drain nor runs a loop for ever.
TEST_F(FilamentDrawings, ADrainedCellIndexIsClampedIntoTheFilament) {
  Painter p;
  Obj o = make("spirogyra");
  o.hprog = 0.4;
  o.hcell = 6;  // the last, partial cell of a full-length filament
  const auto last = picture(p, o);
  for (double wild : {7.0, 40.0, 1e17}) {
    o.hcell = wild;
    const auto got = picture(p, o);
    ASSERT_EQ(got.size(), last.size()) << wild;
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i].x, last[i].x) << wild;
  }
  o.hcell = 0;
  const auto firstCell = picture(p, o);
  o.hcell = -5;
  EXPECT_EQ(picture(p, o).size(), firstCell.size());
}

}  // namespace
}  // namespace velm::test
