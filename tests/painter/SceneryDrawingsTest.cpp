// Scenery drawings: short geometry draws nothing, a clump draws its first twelve outline points only,
// the air bubble squashes.
#include <cmath>
#include <string_view>

#include "PainterFixture.h"

namespace velm::test {
namespace {

class SceneryDrawings : public PainterTest {
 protected:
  // A scenery item of a kind in the middle of its life, at the focal depth, facing +x.
  static Obj item(std::string_view kind) {
    Obj o = *sim_->mkEnv(*parseSceneryKind(kind), 100.0, 100.0);
    o.t = 10;
    o.life = 100;
    o.z = 0;
    o.a = 0;
    return o;
  }
  static Canvas& paint(Painter& p, const Obj& o) {
    p.ctx.resetFrame();
    p.ctx.layer = MID;
    p.ctx.pixelsPerUnit = 2;
    p.foc = 0;
    p.drawEnv(o);
    return p.ctx;
  }
};

TEST_F(SceneryDrawings, GeometryShorterThanTheDrawingNeedsDrawsNothing) {
  Painter p;
  struct Row {
    std::string_view kind;
    std::size_t points;  // rows kept of pts (grain, fiber, mucus) or cp (clump)
    bool drawn;
  };
  const Row rows[] = {{"grain", 3, false}, {"grain", 4, true}, {"clump", 11, false}, {"clump", 12, true},
                      {"fiber", 0, false}, {"fiber", 1, true}, {"mucus", 0, false},  {"mucus", 2, true}};
  for (const Row& row : rows) {
    Obj o = item(row.kind);
    Rows& geo = row.kind == "clump" ? o.cp : o.pts;
    ASSERT_GE(geo.size(), row.points);
    geo.resize(row.points);
    EXPECT_EQ(paint(p, o).vertexTotal() > 0, row.drawn) << row.kind << " " << row.points;
    if (row.drawn && !geo.empty()) {  // a point with only one number is as short as a missing point
      geo.back().resize(1);
      EXPECT_EQ(paint(p, o).vertexTotal(), 0) << row.kind;
    }
  }
  // A clump particle with too few numbers is left out; the others are drawn.
  Obj c = item("clump");
  const auto whole = paint(p, c).vertexTotal();
  c.pts[5].resize(3);
  const auto less = paint(p, c).vertexTotal();
  EXPECT_LT(less, whole);
  EXPECT_GT(less, whole / 2);
}

TEST_F(SceneryDrawings, AClumpDrawsTwelveOutlineCurvesWhateverItsControlPoints) {
  Painter p;
  Obj o = item("clump");
  const std::vector<VelmVertex> twelve = paint(p, o).layers()[MID];
  for (int i = 0; i < 8; ++i) o.cp.push_back({500.0 + i, -300.0});
  const auto& more = paint(p, o).layers()[MID];
  ASSERT_EQ(more.size(), twelve.size());
  for (std::size_t i = 0; i < more.size(); ++i) ASSERT_EQ(more[i].x, twelve[i].x);
}

TEST_F(SceneryDrawings, TheAirBubbleSquashes) {
  Painter p;
  Obj o = item("airbub");
  o.r = 50;
  for (double sqz : {0.0, 0.2, -0.3}) {
    o.sqz = sqz;
    const Box b = visibleBox(paint(p, o));
    EXPECT_NEAR(b.w(), 2 * (1 + sqz) * o.r, 0.12 * o.r + 2) << sqz;
    EXPECT_NEAR(b.h(), 2 * (1 - sqz) * o.r, 0.12 * o.r + 2) << sqz;
  }
}

}  // namespace
}  // namespace velm::test
