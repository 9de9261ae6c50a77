// The leaf fragment and the organic mass: their fixed texture, the ageing of a leaf, the entries of the
// mass that draw and those that do not, and items whose geometry is too short to draw.
#include <cmath>

#include "PainterFixture.h"
#include "model/Modes.h"

namespace velm::test {
namespace {

class LeafMass : public PainterTest {
 protected:
  // A scenery item of the kind at (200, 150), in focus, well into its life.
  static Obj item(std::string_view kind, double r = kNaN) {
    rngSeed = 5;
    Obj o = *sim_->mkEnv(*parseSceneryKind(kind), 200.0, 150.0);
    if (std::isfinite(r)) o.r = r;
    o.z = 0;
    o.t = 10;
    return o;
  }
  static std::vector<VelmVertex> paint(Painter& p, const Obj& o) {
    p.ctx.resetFrame();
    p.ctx.layer = MID;
    p.ctx.pixelsPerUnit = 2;
    p.drawEnv(o);
    EXPECT_TRUE(allFinite(p.ctx));
    return p.ctx.layers()[MID];
  }
};

bool same(const std::vector<VelmVertex>& a, const std::vector<VelmVertex>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].a != b[i].a || a[i].r != b[i].r) return false;
  return true;
}

TEST_F(LeafMass, AnEndlessLeafNeverAgesAndAMortalOneFades) {
  Painter p;
  for (double r : {40.0, 40.05}) {  // fract(13 r) 0 (green) and 0.65 (brown)
    SCOPED_TRACE(r);
    Obj o = item("leaf", r);
    o.life = kInf;
    const auto young = paint(p, o);
    ASSERT_FALSE(young.empty());
    o.t = 1000;
    EXPECT_TRUE(same(paint(p, o), young));
    o.life = 400;
    o.t = 300;
    EXPECT_FALSE(same(paint(p, o), young));
  }
}

TEST_F(LeafMass, GeometryTooShortForThePictureDrawsNothing) {
  Painter p;
  Obj leaf = item("leaf");
  ASSERT_FALSE(paint(p, leaf).empty());
  Obj two = leaf;
  two.pts.resize(2);
  EXPECT_TRUE(paint(p, two).empty());
  Obj thin = leaf;
  thin.pts[4].resize(1);
  EXPECT_TRUE(paint(p, thin).empty());
  Obj spot = leaf;
  spot.cp[7].clear();
  EXPECT_TRUE(paint(p, spot).empty());

  Obj mass = item("mass");
  ASSERT_FALSE(paint(p, mass).empty());
  Obj cut = mass;
  cut.cp.resize(53);  // the outline and four of the five tendrils
  EXPECT_TRUE(paint(p, cut).empty());
  Obj lean = mass;
  lean.cp[30].resize(1);
  EXPECT_TRUE(paint(p, lean).empty());
}

TEST_F(LeafMass, MassEntriesDrawByTheirKindAndStrayIndicesStayOnTheOutline) {
  Painter p;
  Obj o = item("mass");
  o.pts.clear();
  o.gf.clear();
  const std::size_t bare = paint(p, o).size();
  // Kinds 4 to 9 are neither dots nor inclusions; an entry shorter than seven numbers is no entry.
  for (double kind : {4.0, 9.0}) o.pts.push_back({3, 0.5, 0, 0, 4, 0.3, kind});
  o.pts.push_back({3, 0.5, 0, 0, 4, 0.3});
  EXPECT_EQ(paint(p, o).size(), bare);
  // 12 and any other unnamed kind from 10 up draw the same cyst.
  o.pts = {{3, 0.5, 0, 0, 6, 0.3, 12}};
  const std::size_t cyst = paint(p, o).size();
  EXPECT_GT(cyst, bare);
  o.pts = {{3, 0.5, 0, 0, 6, 0.3, 27}};
  EXPECT_EQ(paint(p, o).size(), cyst);
  // Outline indices past either end or unset are held to the outline.
  for (double i : {-4.0, 24.0, 1e9, kNaN}) {
    o.pts = {{i, 0.5, 0, 0, 2, 0.4, 1}};
    EXPECT_GT(paint(p, o).size(), bare);
  }
  o.pts.clear();
  o.gf = {{5, 0.4, 12}};
  EXPECT_GT(paint(p, o).size(), bare);  // a green blotch
}

}  // namespace
}  // namespace velm::test
