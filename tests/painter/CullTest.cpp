#include <vector>

#include "PainterFixture.h"

namespace velm::test {
namespace {

using PainterCull = PainterTest;

TEST_F(PainterCull, MarginsFollowBodyLengthStalkAndNeck) {
  VelmSim& w = *sim_;
  Obj o = make("chlorella");  // bl 1 for a round cell: k = 2.5
  o.r = 10;
  ASSERT_LE(1.6 * o.spec().bl, 2.5);
  o.y = 100;
  o.x = -54;
  EXPECT_FALSE(Painter::offScreen(o, w));
  o.x = -56;
  EXPECT_TRUE(Painter::offScreen(o, w));
  o.nl = 40;  // a neck adds 52 units
  EXPECT_FALSE(Painter::offScreen(o, w));
  o.x = -107.5;
  EXPECT_TRUE(Painter::offScreen(o, w));
  o.nl = kNaN;
  o.x = w.W + 54;
  EXPECT_FALSE(Painter::offScreen(o, w));
  o.x = kNaN;  // no place: nothing to draw
  EXPECT_TRUE(Painter::offScreen(o, w));

  Obj item;  // scenery: no species, margin 30 + 3 r
  item.kind = SceneryKind::grain;
  item.r = 20;
  item.x = 50;
  item.y = -89;
  EXPECT_FALSE(Painter::offScreen(item, w));
  item.y = -91;
  EXPECT_TRUE(Painter::offScreen(item, w));

  Obj st = make("vorticella");  // anchored: the stalk lengthens the margin
  const double k = std::max({1.6 * st.spec().bl, 2.5, 1.6 * st.spec().len});
  st.x = -(30 + k * st.r) + 0.5;
  EXPECT_FALSE(Painter::offScreen(st, w));
  st.x = -(30 + k * st.r) - 0.5;
  EXPECT_TRUE(Painter::offScreen(st, w));
}

TEST_F(PainterCull, OrderIsFarToNearThenSpeciesThenPositionWithADeadBand) {
  VelmSim w;  // an empty pond of its own
  w.ents.clear();
  auto add = [&](std::string_view type, double z) {
    auto p = w.mk(type, 100, 100);
    p->z = z;
    w.ents.push_back(p);
    return p.get();
  };
  Obj* a = add("navicula", 0.2);  // species 8
  Obj* b = add("diatom", 0.2);    // species 3: same depth, earlier species first
  Obj* c = add("diatom", 0.2);    // same species: list position decides
  Obj* d = add("chlorella", -0.5);
  Obj* e = add("chlorella", kNaN);  // sorts as the focal depth 0
  Obj* off = add("diatom", 0);
  off->x = -1000;
  EXPECT_EQ(Painter::visibleCreatures(w), (std::vector<Obj*>{d, e, b, c, a}));
  EXPECT_EQ(off->dz, 0);  // off screen, but its drawing depth still follows

  a->z = 0.25;  // within the dead band: keeps dz 0.2 and its place
  EXPECT_EQ(Painter::visibleCreatures(w), (std::vector<Obj*>{d, e, b, c, a}));
  EXPECT_EQ(a->dz, 0.2);
  d->z = 0.9;  // beyond it: snaps
  EXPECT_EQ(Painter::visibleCreatures(w), (std::vector<Obj*>{e, b, c, a, d}));
  EXPECT_EQ(d->dz, 0.9);
}

TEST_F(PainterCull, ManyNaNDepthsSortSafely) {
  VelmSim w;
  w.ents.clear();
  for (int i = 0; i < 200; ++i) {
    auto p = w.mk(i % 2 ? "diatom" : "chlorella", 50 + i, 100);
    p->z = i % 3 == 0 ? kNaN : std::sin(i * 1.7);
    w.ents.push_back(p);
  }
  const auto order = Painter::visibleCreatures(w);
  ASSERT_EQ(order.size(), 200u);
  for (std::size_t i = 1; i < order.size(); ++i) {
    const double p = nz(order[i - 1]->dz, 0), q = nz(order[i]->dz, 0);
    EXPECT_LE(p, q);
  }
}

}  // namespace
}  // namespace velm::test
