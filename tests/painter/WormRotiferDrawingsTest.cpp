// The drawings of the worms, rotifers and the tardigrade: deterministic output, the counts of structures
// whose miscount would show (rings, cilia, jaws, toes, zooids), and the states they answer to (feeding,
// fission, regrowth, catching). Counts are read from the output: a routine called directly (no colour
// remap, alpha factor 1, no bend) strokes each straight segment as exactly six vertices of its colour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "PainterFixture.h"
#include "model/SpeciesOrder.h"

namespace velm::test {
namespace {

const char* const kKeys[] = {"tardigrade", "nematode",    "gastrotrich", "planarian", "hatchling",
                             "aeolosoma",  "stenostomum", "bdelloid",    "rotifer",   "asplanchna"};

class WormRotiferDrawings : public PainterTest {
 protected:
  // Calls the species' routine straight in a fresh canvas: identity transform, no bend, remap off, f = 1.
  static void drawRaw(Painter& p, const Obj& o) {
    p.ctx.resetFrame();
    p.ctx.layer = MID;
    p.ctx.pixelsPerUnit = 8;
    p.drawCase(Painter::caseOf(DrawTable::draw, std::string(SPECIES_ORDER[o.spec().idx])), o, 1.0);
  }
  static std::vector<VelmVertex> all(const Canvas& c) {
    std::vector<VelmVertex> v;
    for (const auto& L : c.layers()) v.insert(v.end(), L.begin(), L.end());
    return v;
  }
  // Vertices whose straight colour is (R, G, B) and, when a >= 0, whose alpha is a.
  static int count(const Canvas& c, double R, double G, double B, double a = -1) {
    int n = 0;
    for (const auto& L : c.layers())
      for (const VelmVertex& v : L) {
        if (!(v.a > 1e-6)) continue;
        if (a >= 0 && std::fabs(v.a - a) > 2e-3) continue;
        if (std::fabs(v.r / v.a - R / 255) < 2e-3 && std::fabs(v.g / v.a - G / 255) < 2e-3 &&
            std::fabs(v.b / v.a - B / 255) < 2e-3)
          ++n;
      }
    return n;
  }
  static Obj posed(const char* key) {
    Obj o = make(key, 0, 0);
    o.ph = 1.3;
    o.seed = 4.2;
    o.gt = kNaN;
    return o;
  }
};

bool sameVertices(const std::vector<VelmVertex>& a, const std::vector<VelmVertex>& b) {
  return a == b;
}

TEST_F(WormRotiferDrawings, SameOrganismSameVerticesOnAnyThread) {
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    Obj o = make(key);
    o.ph = 2.1;
    o.seed = 7.3;
    Painter a, b;
    drawOne(a, o);
    const std::vector<VelmVertex> first = all(a.ctx);
    EXPECT_GT(visibleBox(a.ctx).n, 50);
    EXPECT_TRUE(allFinite(a.ctx));
    drawOne(a, o);
    EXPECT_TRUE(sameVertices(first, all(a.ctx)));
    std::thread t([&] { drawOne(b, o); });
    t.join();
    EXPECT_TRUE(sameVertices(first, all(b.ctx)));
  }
}

TEST_F(WormRotiferDrawings, PhaseMovesEveryAnimal) {
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    Obj o = posed(key);
    Painter p;
    drawRaw(p, o);
    const std::vector<VelmVertex> a = all(p.ctx);
    o.ph += 0.37;
    drawRaw(p, o);
    EXPECT_FALSE(sameVertices(a, all(p.ctx)));
  }
}

// Straight strokes of one colour, counted as six vertices each. Rows marked cut are drawn under the
// body's clip, wide enough at this scale that the pieces reaching past its edge are cut along it, in
// more triangles: there each stroke gives at least its six vertices and at most four times as many.
TEST_F(WormRotiferDrawings, CountsOfRepeatedStructures) {
  struct Case {
    const char* key;
    const char* what;
    double R, G, B, a;
    int segments;
    bool cut = false;
  };
  const Case cases[] = {
      {"nematode", "cuticle rings, 108 a side", 240, 235, 255, 0.14, 216, true},
      {"gastrotrich", "lateral spines", 240, 245, 230, 0.32, 20},
      {"gastrotrich", "head bristles", 245, 248, 240, 0.45, 8},
      {"gastrotrich", "adhesive tubes", 240, 245, 230, 0.45, 2},
      {"rotifer", "corona cilia, 22 a wheel", 255, 240, 250, -1, 44},
      {"rotifer", "two jaws: bar of two pieces and a tooth", 255, 245, 230, 0.75, 6},
      {"rotifer", "foot annulations", 255, 230, 240, 0.2, 4, true},
      {"bdelloid", "two jaws of five teeth", 255, 245, 230, 0.4, 10},
      {"bdelloid", "two foot spurs and four toes", 255, 225, 235, 0.55, 6},
      {"bdelloid", "five rostrum cilia", 255, 245, 250, 0.45, 5},
      {"asplanchna", "outer corona row", 240, 245, 255, 0.45, 26},
      {"asplanchna", "inner corona row", 240, 245, 255, 0.25, 26},
      {"asplanchna", "forceps jaws, four pieces each", 255, 235, 200, 0.45, 8},
      {"asplanchna", "jaw teeth", 255, 235, 200, 0.4, 6},
      {"asplanchna", "lateral antennae", 235, 245, 255, 0.4, 6},
      {"stenostomum", "head bristles", 250, 245, 235, 0.32, 9},
      {"planarian", "margin cilia, 49 a side, and six tufts on each auricle", 250, 240, 228, 0.2, 110},
      {"tardigrade", "mouth tube and two stylets", 255, 240, 215, 0.45, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + ": " + c.what);
    Obj o = posed(c.key);
    Painter p;
    drawRaw(p, o);
    const int n = count(p.ctx, c.R, c.G, c.B, c.a);
    if (c.cut) {
      EXPECT_GE(n, 6 * c.segments);
      EXPECT_LE(n, 24 * c.segments);
      EXPECT_EQ(n % 3, 0);
    } else {
      EXPECT_EQ(n, 6 * c.segments);
    }
  }
}

TEST_F(WormRotiferDrawings, AeolosomaZooidsFollowTheSeed) {
  // floor(7 seed) even: 2 zooids (14 segments, one fission zone); odd: 3 zooids (21 segments, two).
  struct Case {
    double seed;
    int zooids;
  };
  for (const Case c : {Case{0.1, 2}, Case{0.2, 3}, Case{3.0, 3}, Case{-0.1, 3}, Case{kNaN, 2}}) {
    SCOPED_TRACE(c.seed);
    Obj o = posed("aeolosoma");
    o.seed = c.seed;
    Painter p;
    drawRaw(p, o);
    const int ns = 7 * c.zooids;
    EXPECT_EQ(count(p.ctx, 225, 235, 240, 0.16), 6 * 14 * (ns - 2)) << "excretory coils";
    EXPECT_EQ(count(p.ctx, 245, 240, 230, 0.3), 6 * (26 + 5 + 6 * (c.zooids - 1)))
        << "fringe, tail, zone cilia";
    EXPECT_EQ(count(p.ctx, 240, 220, 170), 6 * 30) << "dorsal vessel pieces";
    EXPECT_TRUE(allFinite(p.ctx));
  }
}

TEST_F(WormRotiferDrawings, BdelloidFeedingUnfoldsTheWheels) {
  Obj o = posed("bdelloid");
  Painter p;
  for (const double fe : {0.0, 0.05, 0.5, 1.0}) {
    SCOPED_TRACE(fe);
    o.fe = fe;
    drawRaw(p, o);
    // 18 cilia on each wheel once the wheels show; the snout's five cilia only while it creeps.
    const double pr = (1 - fe) * (0.6 + 0.4 * std::max(std::cos(2 * o.ph), 0.0));
    EXPECT_EQ(count(p.ctx, 255, 245, 250, 0.55 * fe), fe > 0.05 ? 6 * 36 : 0);
    EXPECT_EQ(count(p.ctx, 255, 245, 250, 0.45), pr > 0.05 ? 30 : 0);
  }
  // Fully extended while feeding: longer than the shortest creeping posture.
  o.fe = 0;
  o.ph = PI / 4;  // cos 2ph = 0: the shortest body
  drawRaw(p, o);
  const double creep = visibleBox(p.ctx).w();
  o.fe = 1;
  drawRaw(p, o);
  EXPECT_GT(visibleBox(p.ctx).w(), 1.3 * creep);
}

TEST_F(WormRotiferDrawings, RotiferChewsFasterWhileCatching) {
  Obj o = posed("rotifer");
  Painter p;
  // Over one stretch of phase the idle jaws move through a narrower opening than the catching ones.
  auto spread = [&](double gt) {
    double lo = 1e9, hi = -1e9;
    o.gt = gt;
    for (int i = 0; i < 40; ++i) {
      o.ph = 0.05 * i;
      drawRaw(p, o);
      double top = -1e9;
      for (const VelmVertex& v : all(p.ctx))
        if (std::fabs(v.a - 0.75) < 2e-3 && std::fabs(v.g / v.a - 245.0 / 255) < 2e-3 && v.y > 0)
          top = std::max(top, double(v.y));
      lo = std::min(lo, top);
      hi = std::max(hi, top);
    }
    return hi - lo;
  };
  const double idle = spread(kNaN), catching = spread(0.2);
  EXPECT_GT(catching, 2 * idle);
  EXPECT_NEAR(spread(-1), idle, 1e-9);
}

TEST_F(WormRotiferDrawings, StenostomumFissionLengthensTheChain) {
  Obj o = posed("stenostomum");
  Painter p;
  drawRaw(p, o);
  const Box whole = visibleBox(p.ctx);
  const int pits = count(p.ctx, 255, 245, 235);
  const double L = 2.5 * o.r * orz(o.str, 1);
  EXPECT_NEAR(whole.x0, -L, 0.15 * o.r);
  o.zo = 1;
  o.zo2 = 1;
  drawRaw(p, o);
  const Box chain = visibleBox(p.ctx);
  EXPECT_NEAR(chain.x0, -1.8 * L, 0.15 * o.r);
  EXPECT_NEAR(chain.x1, whole.x1, 1e-6);             // the head stays put
  EXPECT_GT(count(p.ctx, 255, 245, 235), 2 * pits);  // the new zooids' ciliated pits
}

TEST_F(WormRotiferDrawings, PlanarianFissionAndRegrowth) {
  Obj o = posed("planarian");
  o.str = 1;
  Painter p;
  const double r = o.r, L = 2.2 * r;
  auto eyes = [&] { return count(p.ctx, 255, 245, 230); };
  drawRaw(p, o);
  const Box whole = visibleBox(p.ctx);
  EXPECT_NEAR(whole.x1, L, 0.1 * r);
  EXPECT_GT(eyes(), 0);
  // Dividing: the front pulls away from the rear by the gap.
  o.pf = 0.7;
  drawRaw(p, o);
  EXPECT_GT(visibleBox(p.ctx).x1, whole.x1 + 0.25 * r);
  // The tail piece just after the split: a stump 0.3 of the length, eyeless.
  o.pf = 0;
  o.mh = 1;
  drawRaw(p, o);
  EXPECT_NEAR(visibleBox(p.ctx).w(), 0.3 * whole.w(), 0.1 * r);
  EXPECT_EQ(eyes(), 0);
  // Eyes come back as less than 8 % of the head is missing.
  o.mh = 0.05;
  drawRaw(p, o);
  EXPECT_GT(eyes(), 0);
  // The head piece: 0.7 of the length.
  o.mh = 0;
  o.mtl = 1;
  drawRaw(p, o);
  EXPECT_NEAR(visibleBox(p.ctx).w(), 0.7 * whole.w(), 0.1 * r);
}

TEST_F(WormRotiferDrawings, PlanarianSilhouetteCoversOnlyTheDrawnPiece) {
  // The opaque cut-out under a regrowing piece spans the piece, not the whole worm.
  for (const double mh : {0.0, 1.0}) {
    for (const double mtl : {0.0, 1.0}) {
      if (mh > 0 && mtl > 0) continue;  // a piece misses its head or its tail, never both
      SCOPED_TRACE(::testing::Message() << "mh " << mh << " mtl " << mtl);
      Obj o = make("planarian");
      o.mh = mh;
      o.mtl = mtl;
      Painter p;
      drawOne(p, o);
      double e0 = 1e300, e1 = -1e300;
      const auto& L = p.ctx.layers()[MID];
      const auto& runs = p.ctx.modes()[MID];
      for (std::size_t k = 0; k < runs.size(); ++k) {
        if (!runs[k].erase) continue;
        const std::size_t end = k + 1 < runs.size() ? runs[k + 1].first : L.size();
        for (std::size_t i = runs[k].first; i < end; ++i) {
          e0 = std::min(e0, double(L[i].x));
          e1 = std::max(e1, double(L[i].x));
        }
      }
      const Box vis = visibleBox(p.ctx);
      EXPECT_GT(e0, vis.x0 - 0.1 * o.r);
      EXPECT_LT(e1, vis.x1 + 0.1 * o.r);
      EXPECT_GT(e1 - e0, 0.8 * vis.w());
    }
  }
}

TEST_F(WormRotiferDrawings, PlanarianFeedingTubeReachesThePrey) {
  Obj o = posed("planarian");
  o.gx = 2 * o.r;
  o.gy = 3 * o.r;
  Painter p;
  auto tube = [&] { return count(p.ctx, 255, 225, 205, 0.5); };
  drawRaw(p, o);
  EXPECT_EQ(tube(), 0);
  o.gt = 1;
  drawRaw(p, o);
  EXPECT_GT(tube(), 0);
  EXPECT_NEAR(visibleBox(p.ctx).y1, 3 * o.r, 0.2 * o.r);
}

TEST_F(WormRotiferDrawings, HatchlingIsTheJuvenilePlanarian) {
  Obj adult = posed("planarian"), young = posed("hatchling");
  young.r = adult.r;
  Painter p;
  drawRaw(p, adult);
  const int pore = count(p.ctx, 255, 252, 245);
  drawRaw(p, young);
  EXPECT_LT(count(p.ctx, 255, 252, 245), pore);  // the mouth only: no genital pore
  EXPECT_GT(count(p.ctx, 215, 190, 165, 0.26), 0);
  EXPECT_EQ(count(p.ctx, 195, 150, 105), 0);
}

TEST_F(WormRotiferDrawings, TardigradeReadsThePreyOnlyWhileCatching) {
  Obj o = posed("tardigrade");
  Painter p;
  auto stylets = [&] { return count(p.ctx, 255, 240, 215, 0.8); };
  // Not catching: the meal fields are never read, whatever they hold.
  o.gt = -1;
  drawRaw(p, o);
  const std::vector<VelmVertex> idle = all(p.ctx);
  for (const double g : {kNaN, kInf, 1e300}) {
    for (const double gt : {-1.0, kNaN}) {
      o.gt = gt;
      o.gx = g;
      o.gy = g;
      o.gr = g;
      o.bulge = g;
      drawRaw(p, o);
      EXPECT_TRUE(sameVertices(idle, all(p.ctx)));
      EXPECT_EQ(stylets(), 0);
    }
  }
  // Catching a prey ahead: two stylets, and the front feet reach forwards (never past 0.885 L).
  o.bulge = 0;
  o.gx = 3 * o.r;
  o.gy = 0.2 * o.r;
  o.gr = 4;
  o.gt = 0.7;
  drawRaw(p, o);
  EXPECT_EQ(stylets(), 12);
  EXPECT_TRUE(allFinite(p.ctx));
  // The front feet reach further as the catch goes on, half-way at 0.3 s, and never past 0.885 L however
  // far ahead the prey is.
  auto feet = [&](double gt) {
    o.gt = gt;
    o.gx = 50 * o.r;
    drawRaw(p, o);
    double x = -1e300;
    for (const VelmVertex& v : all(p.ctx))
      if (std::fabs(v.a - 0.3) < 2e-3 && std::fabs(v.r / v.a - 235.0 / 255) < 2e-3 &&
          std::fabs(v.g / v.a - 205.0 / 255) < 2e-3)
        x = std::max(x, double(v.x));
    return x;
  };
  const double L = 1.25 * o.r, lobe = 0.13 * o.r + 1;  // the lobe's half-axis and its rim
  const double walk = feet(kNaN), half = feet(0.3), full = feet(0.6);
  EXPECT_LT(walk, half);
  EXPECT_LT(half, full);
  EXPECT_NEAR(full, feet(5.0), 1e-9);
  EXPECT_LT(full, 0.885 * L + lobe);
  EXPECT_GT(full, 0.885 * L);
  // A catch whose prey has no place draws no strike and stays finite.
  o.gx = kNaN;
  drawRaw(p, o);
  EXPECT_EQ(stylets(), 0);
  EXPECT_TRUE(allFinite(p.ctx));
}

TEST_F(WormRotiferDrawings, AsplanchnaOpensItsMouthOnlyWhileCatching) {
  Obj o = posed("asplanchna");
  o.gape = 1;
  o.gr = 6;
  Painter p;
  auto ring = [&] { return count(p.ctx, 240, 245, 255, 0.7); };
  drawRaw(p, o);
  EXPECT_EQ(ring(), 0);
  o.gt = 0.5;
  drawRaw(p, o);
  EXPECT_GT(ring(), 0);
}

TEST_F(WormRotiferDrawings, VariantOrgans) {
  // vr switches eggs, embryos or organs; nothing drawn outside them may change with it.
  for (const char* key : {"tardigrade", "nematode", "bdelloid", "asplanchna"}) {
    SCOPED_TRACE(key);
    Obj o = posed(key);
    Painter p;
    o.vr = false;
    drawRaw(p, o);
    const std::size_t without = all(p.ctx).size();
    o.vr = true;
    drawRaw(p, o);
    EXPECT_NE(all(p.ctx).size(), without);
  }
  // The nematode's tail hooks belong to the form without eggs.
  Obj o = posed("nematode");
  Painter p;
  o.vr = false;
  drawRaw(p, o);
  EXPECT_GT(count(p.ctx, 255, 245, 220, 0.5), 0);
  o.vr = true;
  drawRaw(p, o);
  EXPECT_EQ(count(p.ctx, 255, 245, 220, 0.5), 0);
}

TEST_F(WormRotiferDrawings, OddStatesStayFinite) {
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    Obj o = make(key);
    for (const double v : {kNaN, 0.0, -3.0}) {
      o.ph = v;
      o.seed = v;
      o.str = v;
      o.fe = v;
      o.zo = v;
      o.zo2 = v;
      o.pf = v;
      o.mh = v;
      o.mtl = v;
      o.gape = v;
      o.gulp = v;
      o.bulge = v;
      o.gt = v;
      o.gr = v;
      Painter p;
      drawOne(p, o);
      EXPECT_TRUE(allFinite(p.ctx));
    }
    o.r = 0;
    Painter p;
    drawOne(p, o);
    EXPECT_TRUE(allFinite(p.ctx));
  }
}

}  // namespace
}  // namespace velm::test
