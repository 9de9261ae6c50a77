// The protist drawings of the ciliates with mouths and proboscises, the amoebae, the shelled and radiating
// amoeboids and the attached ciliates: how each picture answers the states its organism can be in (a
// meal, a division, a contraction, gas, a measurement), the unset fields it reads as defaults, and the
// phase-driven indices that must stay inside the body however far the phase has run.
#include <cmath>
#include <string>
#include <vector>

#include "PainterFixture.h"

namespace velm::test {
namespace {

struct Pic {
  std::vector<VelmVertex> v;  // the focal layer
  bool erases = false;
  Box box;  // visible vertices, relative to the organism's centre (anchor for attached species)
  double reach = 0;
  bool finite = true;
};

// Draws o through its preamble into the focal layer at 2 device pixels per unit.
Pic draw(Painter& p, const Obj& o) {
  p.ctx.resetFrame();
  p.ctx.layer = MID;
  p.ctx.pixelsPerUnit = 2;
  const bool anch = o.d->anch;
  if (anch)
    p.drawA(o);
  else
    p.drawE(o);
  const double cx = anch ? o.ax : o.x, cy = anch ? o.ay : o.y;
  Pic out;
  out.v = p.ctx.layers()[MID];
  for (const ModeRun& m : p.ctx.modes()[MID]) out.erases = out.erases || m.erase;
  out.finite = allFinite(p.ctx);
  out.box = visibleBox(p.ctx, MID);
  out.box.x0 -= cx;
  out.box.x1 -= cx;
  out.box.y0 -= cy;
  out.box.y1 -= cy;
  for (const VelmVertex& v : out.v)
    if (v.a > 0.04f) out.reach = std::max(out.reach, std::hypot(v.x - cx, v.y - cy));
  return out;
}

// Draws o with its routine alone, in its body frame at full alpha: no preamble, so no division picture.
Pic routine(Painter& p, const Obj& o) {
  p.ctx.resetFrame();
  p.ctx.layer = MID;
  p.ctx.pixelsPerUnit = 2;
  p.ctx.save();
  p.ctx.translate(o.x, o.y);
  p.ctx.rotate(o.a);
  p.cpass = true;
  p.dispatch("DRAW", o.type, o, 1);
  p.cpass = false;
  p.ctx.restore();
  Pic out;
  out.v = p.ctx.layers()[MID];
  out.finite = allFinite(p.ctx);
  out.box = visibleBox(p.ctx, MID);
  out.box.x0 -= o.x;
  out.box.x1 -= o.x;
  for (const VelmVertex& v : out.v)
    if (v.a > 0.04f) out.reach = std::max(out.reach, std::hypot(v.x - o.x, v.y - o.y));
  return out;
}

bool same(const Pic& a, const Pic& b) {
  if (a.v.size() != b.v.size()) return false;
  for (std::size_t i = 0; i < a.v.size(); ++i) {
    const VelmVertex &p = a.v[i], &q = b.v[i];
    if (p.x != q.x || p.y != q.y || p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
  }
  return true;
}

class ProtistDrawing : public PainterTest {
 protected:
  // A posed organism facing +x at (100, 100); an attached one anchored there with its stalk along +x.
  static Obj posed(std::string_view type);
};

Obj ProtistDrawing::posed(std::string_view type) {
  Obj o = make(type);
  o.ph = 1.3;
  o.seed = 2.7;
  o.tr = 0;
  o.trl.clear();
  if (o.d->anch) {
    o.ax = o.x;
    o.ay = o.y;
    o.a = o.a0 = 0;
    o.c = 1;
  }
  return o;
}

TEST_F(ProtistDrawing, MouthsOpenOnlyDuringAMealAndAnUnsetPreyRadiusReadsAsFour) {
  Painter p;
  for (std::string_view type : {"frontonia", "nassula", "dileptus", "paradileptus", "bursaria", "pelomyxa"}) {
    SCOPED_TRACE(type);
    Obj o = posed(type);
    o.gape = 0;
    const Pic rest = draw(p, o);
    o.gape = 1;  // a gape without a meal in progress shows nothing
    EXPECT_TRUE(same(draw(p, o), rest));
    o.gt = 1;
    o.gr = 4;
    const Pic open = draw(p, o);
    EXPECT_FALSE(same(open, rest));
    o.gr = 0;
    EXPECT_TRUE(same(draw(p, o), open));
    o.gr = kNaN;
    EXPECT_TRUE(same(draw(p, o), open));
  }
}

TEST_F(ProtistDrawing, RollingCellsTurnWithTheirRollAndReadAnUnsetRollAsZero) {
  Painter p;
  for (std::string_view type : {"nassula", "paradileptus", "bursaria"}) {
    SCOPED_TRACE(type);
    Obj o = posed(type);
    o.rollPh = 0;
    const Pic still = draw(p, o);
    o.rollPh = kNaN;
    EXPECT_TRUE(same(draw(p, o), still));
    o.rollPh = 1.1;
    EXPECT_FALSE(same(draw(p, o), still));
  }
}

TEST_F(ProtistDrawing, DileptusLengthFollowsItsStretchAndParadileptusSwellsWithAMeal) {
  Painter p;
  Obj d = posed("dileptus");
  d.str = 0;
  const Pic base = draw(p, d);
  EXPECT_NEAR(base.box.w(), 6 * d.r, 0.15 * d.r);  // proboscis tip to tail: 3 r either way
  d.str = kNaN;
  EXPECT_TRUE(same(draw(p, d), base));
  d.str = 1.5;
  const Pic longer = draw(p, d);
  EXPECT_NEAR(longer.box.w() / base.box.w(), 1.5, 0.05);
  EXPECT_NEAR(longer.box.h(), base.box.h(), 0.15 * d.r);

  Obj q = posed("paradileptus");  // the routine's own swelling, without the set-up's
  q.bulge = kNaN;
  const Pic lean = routine(p, q);
  q.bulge = 0;
  EXPECT_TRUE(same(routine(p, q), lean));
  q.bulge = 1;
  EXPECT_GT(routine(p, q).box.h(), 1.2 * lean.box.h());
}

TEST_F(ProtistDrawing, BursariaFoodParticlesStayInTheCavityWhateverThePhase) {
  // The particle's sample index comes from a floating remainder of the phase, negative for a negative
  // phase: it is held inside the cavity's centre line.
  Painter p;
  Obj o = posed("bursaria");
  o.ph = 0.5;
  const Pic ref = draw(p, o);
  for (double ph : {-1e4, -1234.5, -0.3, 1e6}) {
    SCOPED_TRACE(ph);
    o.ph = ph;
    const Pic q = draw(p, o);
    ASSERT_TRUE(q.finite);
    EXPECT_LE(q.reach, ref.reach + 2);
  }
}

TEST_F(ProtistDrawing, PelomyxaInclusionsStayInsideTheBodyHoweverFarThePhaseHasRun) {
  // The side inclusions flow backward: once 0.018 ph passes 10 the flow sum turns negative, and a
  // remainder that kept its sign would put them behind the tail, where the body's clip drops them.
  Painter p;
  Obj o = posed("pelomyxa");
  o.ph = 2;
  const double early = static_cast<double>(draw(p, o).v.size());
  for (double ph : {700.0, 5000.0, 40000.0}) {
    SCOPED_TRACE(ph);
    o.ph = ph;
    EXPECT_GT(static_cast<double>(draw(p, o).v.size()), 0.95 * early);
  }
}

TEST_F(ProtistDrawing, AmoebaFollowsItsBodyOrientationCupsItsPreyAndPullsInItsPodsWhileDividing) {
  Painter p;
  Obj o = posed("amoeba");
  o.a = 0.7;
  o.a0 = kNaN;
  const Pic heading = draw(p, o);
  o.a0 = 0.7;
  EXPECT_TRUE(same(draw(p, o), heading));

  // A prey 2.5 r ahead, beyond any pseudopod: the food cup reaches round its far side.
  o.a = o.a0 = 0;
  o.gr = 6;
  o.gx = o.x + 2.5 * o.r;
  o.gy = o.y;
  o.gax = 0;
  o.gex = o.gwd = 0;
  const Pic free = draw(p, o);
  EXPECT_LT(free.box.x1, 2.5 * o.r);
  o.gt = 3;
  EXPECT_GT(draw(p, o).box.x1, 2.5 * o.r + 0.5 * (0.12 * o.r + 1.15 * 6));

  // Halfway through a division the pseudopods are gone: only the wobbling blob (at most 0.88 r) is left.
  o.gt = kNaN;
  o.sdur = 10;
  o.split = 5;
  const Pic mid = routine(p, o);
  EXPECT_LE(mid.reach, 0.88 * o.r + 2);
  o.split = 9.99;
  EXPECT_GT(routine(p, o).reach, mid.reach);
}

TEST_F(ProtistDrawing, ArcellaGasShortensItsLobopodiaAndOnlyRealGasShowsBubbles) {
  Painter p;
  Obj o = posed("arcella");
  o.gas = 0;
  const Pic none = draw(p, o);
  EXPECT_GT(none.reach, 1.2 * o.r);  // lobopodia reach out from under the rim
  for (double g : {kNaN, 0.02}) {
    o.gas = g;
    EXPECT_EQ(draw(p, o).v.size(), none.v.size());
  }
  o.gas = 1;
  const Pic full = draw(p, o);
  EXPECT_GT(full.v.size(), none.v.size());  // six bubbles
  EXPECT_LT(full.reach, o.r + 1.5);         // lobopodia at a quarter, hidden under the test
  o.gas = 0;
  const Pic whole = routine(p, o);
  o.split = 1;
  EXPECT_LT(routine(p, o).reach, whole.reach);
}

TEST_F(ProtistDrawing, HeliozoaAxopodsReachForAPreyAndDifflugiaDrawsBackWhileDividing) {
  Painter p;
  Obj h = posed("heliozoa");
  const Pic free = draw(p, h);
  EXPECT_NEAR(free.box.x1, 1.6 * h.r, 0.06 * h.r);
  EXPECT_NEAR(free.box.y1 - free.box.y0, 3.2 * h.r, 0.12 * h.r);
  h.gt = 1;  // reaching for a prey one radius ahead
  h.gx = h.x + h.r;
  h.gy = h.y;
  EXPECT_LT(draw(p, h).box.x1, 1.45 * h.r);

  Obj d = posed("difflugia");
  d.sdur = 10;
  d.split = 9.99;  // at the very start the pseudopodia are out
  const Pic start = routine(p, d);
  d.split = 5;  // in the middle drawn back to 0.3
  EXPECT_LT(routine(p, d).box.x1, start.box.x1 - 0.3 * d.r);
}

TEST_F(ProtistDrawing, VampyrellaShowsItsFeedingWedgeOnlyWhileGripping) {
  Painter p;
  Obj o = posed("vampyrella");
  o.gt = kNaN;
  const Pic free = draw(p, o);
  o.gt = -1;
  EXPECT_TRUE(same(draw(p, o), free));
  o.gt = 1;
  o.gx = o.x + 3 * o.r;
  o.gy = o.y;
  const Pic grip = draw(p, o);
  EXPECT_GT(grip.v.size(), free.v.size());
  EXPECT_GT(grip.box.x1, 2.5 * o.r);  // the wedge reaches the prey
}

TEST_F(ProtistDrawing, BellsCloseAsTheyContractAndAMeasurementLeavesOutTheFeedingCurrent) {
  Painter p;
  for (std::string_view type : {"vorticella", "stentor"}) {
    SCOPED_TRACE(type);
    Obj o = posed(type);
    const Pic open = draw(p, o);
    p.MEAS = true;
    const Pic measured = draw(p, o);
    p.MEAS = false;
    EXPECT_LT(measured.v.size(), open.v.size());  // no particles
    EXPECT_NEAR(measured.box.x0, open.box.x0, 1e-6);
    o.c = 0.5;  // closed: no cilia or membranelles and no current
    const Pic shut = draw(p, o);
    p.MEAS = true;
    EXPECT_EQ(draw(p, o).v.size(), shut.v.size());
    p.MEAS = false;
    EXPECT_LT(shut.v.size(), measured.v.size());
    o.c = kNaN;  // unset reads as relaxed
    EXPECT_TRUE(same(draw(p, o), open));
  }
  Obj z = posed("zoothamnium");
  EXPECT_GT(draw(p, z).reach, 5 * z.r);
  z.c = 0;  // collapsed onto its anchor, the six bells at 0.6 of their size
  EXPECT_LT(draw(p, z).reach, 0.8 * z.r + 6);
}

TEST_F(ProtistDrawing, SuctorianTentaclesFastenOnlyOnceTheGripHasBegun) {
  Painter p;
  Obj o = posed("suctorian");
  o.vr = false;
  o.gt = kNaN;
  const Pic rest = draw(p, o);
  EXPECT_TRUE(rest.erases);  // the cell's interior is dimmed by an erase run
  o.gx = o.x + 4.6 * o.r;
  o.gy = o.y - 1.5 * o.r;
  o.gr = 6;
  o.gt = 0;  // located but not gripped yet
  EXPECT_TRUE(same(draw(p, o), rest));
  o.gt = 2;
  const Pic grip = draw(p, o);
  EXPECT_GT(grip.v.size(), rest.v.size());  // droplets and the food vacuole
  EXPECT_GT(grip.box.x1, rest.box.x1);      // the nearest fan reaches out to the prey
  o.gt = kNaN;
  o.vr = true;  // the internal bud
  EXPECT_GT(draw(p, o).v.size(), rest.v.size());
}

}  // namespace
}  // namespace velm::test
