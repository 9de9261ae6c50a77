// The hydra: column and tentacle geometry, the tentacle catch, buds on the column, and the call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/BodyShape.h"
#include "tests/sim/SimFixture.h"

namespace velm::test {
namespace {

class Hydra : public SimTest {
 protected:
  // A hydra standing with its foot at (ax, ay), column along +x, mouth point kept at the column's top.
  std::shared_ptr<Obj> standing(double ax, double ay) {
    auto h = put("hydra", ax, ay);
    h->a = h->a0 = 0;
    h->z = 0;
    const Spec& S = h->spec();
    const auto top =
        VelmSim::hydraAt(h->r, (S.len * h->c + S.mo) * h->r, 0, 1, S.bendy, 0.6 * h->ph + h->seed);
    h->mx = ax + top[0];
    h->my = ay + top[1];
    return h;
  }
  static Pt world(const Obj& h, const Pt& p) {
    return {h.ax + std::cos(h.a0) * p.x - std::sin(h.a0) * p.y,
            h.ay + std::sin(h.a0) * p.x + std::cos(h.a0) * p.y};
  }
  Grid liveGrid() {
    VelmSim::List live;
    for (const auto& o : w.ents)
      if (o->st == LifeState::live) live.push_back(o);
    Grid g;
    w.grid(live, g);
    return g;
  }
};

TEST_F(Hydra, ColumnWalkStopsAtTheFirstSampleReachingTheFraction) {
  const double a = 10, b = 200, c = 0.4;
  const auto full = VelmSim::hydraAt(a, b, c, 1, 0, 0);
  const Pt mouth = hydraMouth(a, b, c);  // the same 27-sample walk, 0.315 a beyond the end
  EXPECT_NEAR(full[0] + 0.315 * a * std::cos(full[2]), mouth.x, 1e-9);
  EXPECT_NEAR(full[1] + 0.315 * a * std::sin(full[2]), mouth.y, 1e-9);
  EXPECT_NEAR(full[3], 0.32 * a, 1e-9);

  const auto third = VelmSim::hydraAt(a, b, 0, 0.33, 0, 0);
  const double s = std::pow(13.0 / 26, 1.5);
  EXPECT_NEAR(third[0], s * b, 1e-9);  // straight column: the walk ends at sample 13
  EXPECT_NEAR(third[3], a * (0.12 + 0.2 * std::pow(s, 0.7) + 0.17 * std::exp(-(s / 0.07) * (s / 0.07))),
              1e-12);

  const auto none = VelmSim::hydraAt(a, b, c, 0, 0, 0);
  EXPECT_EQ(none[0], 0);
  EXPECT_EQ(none[2], 0);
  EXPECT_NEAR(none[3], 0.29 * a, 1e-12);
}

TEST_F(Hydra, EightTentaclesOfEighteenSegments) {
  auto h = standing(0, 240);
  h->trc = 1;
  h->tl = 1;
  const auto full = w.hydraTents(*h);
  h->tl = 0;
  h->trc = 0;  // zero counts as one
  const auto zero = w.hydraTents(*h);
  for (std::size_t A = 0; A < 8; ++A) {
    double len = 0;
    for (std::size_t k = 1; k < 19; ++k) {
      len += std::hypot(full[A][k].x - full[A][k - 1].x, full[A][k].y - full[A][k - 1].y);
      EXPECT_DOUBLE_EQ(full[A][k].x, zero[A][k].x);
    }
    EXPECT_GE(len, 0.5 * 3.1 * h->r * 0.999);
    EXPECT_LE(len, 1.0 * 3.1 * h->r * 1.001);
  }
}

TEST_F(Hydra, TentaclesCatchTheFirstPreyInWalkOrder) {
  auto h = standing(0, 240);
  const auto tents = w.hydraTents(*h);
  const Pt pa = world(*h, tents[0][6]), pb = world(*h, tents[3][6]);
  auto a = put("rotifer", pa.x, pa.y);
  auto b = put("rotifer", pb.x, pb.y);
  auto deep = put("rotifer", world(*h, tents[6][9]).x, world(*h, tents[6][9]).y);
  deep->z = 0.7;  // too far in depth, however close
  const auto first = std::make_pair(CellIndex::cellOf(pa.x), CellIndex::cellOf(pa.y)) <=
                             std::make_pair(CellIndex::cellOf(pb.x), CellIndex::cellOf(pb.y))
                         ? a
                         : b;
  const auto second = first == a ? b : a;
  w.hydraTouch(h, liveGrid());
  EXPECT_EQ(first->st, LifeState::dig);
  EXPECT_EQ(first->mode, MealMode::grab);
  EXPECT_EQ(second->st, LifeState::live);
  EXPECT_EQ(deep->st, LifeState::live);

  first->st = LifeState::dead;
  EXPECT_FALSE(w.eating(*h));
  h->cool = 0;
  w.ents.erase(std::find(w.ents.begin(), w.ents.end(), second));
  w.hydraTouch(h, liveGrid());
  EXPECT_EQ(deep->st, LifeState::live);
}

TEST_F(Hydra, BudIsPlacedOnTheColumnAndGrows) {
  auto p = standing(0, 240);
  auto bud = w.mk("hydra");
  bud->par = p;
  bud->bud = 0.001;
  bud->bside = 1;
  p->kid = bud;
  w.budFollow(*bud, 0);
  EXPECT_EQ(bud->bud, 0.001);  // dt 0 places without growing
  EXPECT_NEAR(bud->r, (0.2 * 0.001 + 0.22) * p->r, 1e-9);
  EXPECT_EQ(bud->tl, 0.02);
  EXPECT_GT(p->kgap, 0);
  EXPECT_EQ(p->kside, 1);
  EXPECT_NEAR(bud->a0, p->a0 + PI / 2, 1e-12);  // stands out at right angles from a straight column
  EXPECT_GT(bud->ay, 240);                      // on the +1 side of a column along +x (y grows downwards)

  bud->bud = 0.999;
  w.budFollow(*bud, 1);
  EXPECT_TRUE(bud->par.expired());
  EXPECT_TRUE(p->kid.expired());
  EXPECT_EQ(p->kgap, 0);
  EXPECT_EQ(bud->tl, 1);
  EXPECT_EQ(bud->drift, 1);
  EXPECT_GE(bud->dtx, 40);
}

TEST_F(Hydra, BudOfADeadParentDiesYoungOrSettlesOnItsOwn) {
  for (double grown : {0.3, 0.6}) {
    auto p = standing(0, 240);
    auto bud = w.mk("hydra");
    bud->par = p;
    bud->bud = grown;
    w.budFollow(*bud, 0);
    p->st = LifeState::dying;
    w.budFollow(*bud, 0.1);
    EXPECT_TRUE(bud->par.expired());
    if (grown < 0.5) {
      EXPECT_EQ(bud->st, LifeState::dying);
    } else {
      EXPECT_EQ(bud->st, LifeState::live);
      EXPECT_EQ(bud->drift, 1);
    }
  }
  // A parent that left the world altogether counts the same.
  auto bud = w.mk("hydra");
  {
    auto gone = w.mk("hydra");
    bud->par = gone;
    bud->bud = 0.2;
  }
  w.budFollow(*bud, 0.1);
  EXPECT_EQ(bud->st, LifeState::dying);
}

TEST_F(Hydra, CallBringsOneHydraInFast) {
  ASSERT_EQ(count("hydra"), 0);
  auto h = w.hydraCall();
  ASSERT_TRUE(h);
  EXPECT_EQ(count("hydra"), 1);
  EXPECT_EQ(h->vst, VisitState::stay);
  EXPECT_EQ(h->drift, 1);
  EXPECT_EQ(h->doff, 0);
  EXPECT_EQ(h->dsp, 60);
  const bool outside = h->ax < 0 || h->ax > w.W || h->ay < 0 || h->ay > w.H;
  EXPECT_TRUE(outside);
  EXPECT_EQ(w.hydraCall(), h);  // the same hydra, still on its way
  EXPECT_EQ(count("hydra"), 1);
}

TEST_F(Hydra, CallOnASettledHydraOnlyExtendsItsStay) {
  auto h = w.mk("hydra");
  w.ents.push_back(h);
  h->vst = VisitState::stay;
  h->vt = 10;
  const double ax = h->ax;
  w.hydraCall();
  EXPECT_GE(h->vt, 90);
  EXPECT_LT(h->vt, 180);
  EXPECT_EQ(h->ax, ax);
  EXPECT_EQ(h->drift, 0);
  h->vt = 500;
  w.hydraCall();
  EXPECT_EQ(h->vt, 500);
}

TEST_F(Hydra, CallTurnsBackAHydraOnItsWayOut) {
  for (bool offPond : {false, true}) {
    w.ents.clear();
    auto h = w.mk("hydra");
    w.ents.push_back(h);
    if (offPond) {
      h->vst = VisitState::stay;
      w.driftOff(*h);
    } else {
      h->vst = VisitState::stay;
      h->vt = 0;
      w.edgeVisit(*h, 0.1);  // starts withdrawing to its away spot
      ASSERT_EQ(h->vst, VisitState::away);
    }
    ASSERT_GT(h->drift, 0);
    w.hydraCall();
    EXPECT_EQ(h->vst, VisitState::stay) << offPond;
    EXPECT_EQ(h->doff, 0);
    EXPECT_EQ(h->dsp, 60);
    EXPECT_EQ(h->drift, 1);
    // Its target is a spot on the border of the view, not beyond it.
    const double inset = std::min({h->dtx, w.W - h->dtx, h->dty, w.H - h->dty});
    EXPECT_GT(inset, -(h->spec().len + 0.25) * h->r - 1e-9);
  }
}

TEST_F(Hydra, CallBeforeTheFirstVisitIsNotLost) {
  for (std::uint64_t s = 1; s <= 30; ++s) {
    rngSeed = s;
    w.ents.clear();
    auto h = w.mk("hydra");
    w.ents.push_back(h);
    const double ax = h->ax, ay = h->ay;
    w.hydraCall();
    EXPECT_EQ(h->vst, VisitState::stay);
    if (h->drift > 0) {
      EXPECT_EQ(h->dsp, 60);
    } else {
      EXPECT_EQ(h->ax, ax);  // it stays where it was placed, in view
      EXPECT_EQ(h->ay, ay);
    }
  }
}

}  // namespace
}  // namespace velm::test
