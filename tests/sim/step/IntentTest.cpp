// What a free organism decides in its step: fleeing, carrion, debris and clumps, hunting and giving up,
// the neck, the moods' speeds and pauses, and the start of a division.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/sim/step/StepFixture.h"

namespace velm::test {
namespace {

using Intent = StepTest;

TEST_F(Intent, OnlyWillingPreyFleeAndTheyLookFourTimesASecondUntilScared) {
  auto bact = put("bacteria", 200, 200);  // noflee: never flees, whatever sits on it
  auto eater = fed("paramecium", 202, 200);
  auto calm = fed("paramecium", 500, 300);  // nothing around
  auto prey = fed("paramecium", 300, 100);
  auto pred = fed("didinium", 360, 100);
  step(0.04);
  EXPECT_EQ(bact->wy, 0);
  EXPECT_NEAR(calm->pk, 0.25, 1e-12);      // searched, found nothing
  EXPECT_NEAR(prey->wy, 6 - 0.04, 1e-12);  // the mood's flight time, already running
  EXPECT_EQ(prey->pk, 0);                  // scared: looks again next step
  EXPECT_NEAR(prey->fa, PI, 0.05);         // away from the predator on its right
  step(0.04);
  EXPECT_NEAR(calm->pk, 0.21, 1e-12);  // no search between looks
}

TEST_F(Intent, AScavengerAtCarrionNibblesAndTakesNoOtherFood) {
  auto s = put("coleps", 300, 200);
  s->e = 1.0;
  auto carcass = put("paramecium", 303, 200);
  w.kill(carcass.get());
  auto prey = put("bacteria", 300, 204);  // within easy reach, and ignored
  step(0.04);
  EXPECT_NEAR(s->e, 1.0 + 0.3 * 0.04 - 0.008 * 0.04, 1e-12);
  EXPECT_NEAR(carcass->dt0, 0.04 + 0.4 * 0.04, 1e-12);  // crumbles faster
  EXPECT_FALSE(s->nib);                                 // spent by its speed
  EXPECT_EQ(prey->st, LifeState::live);
}

class DebrisFeeding : public StepTest {
 protected:
  // Where the step's debris drift (the first thing after the snapshot) moves a particle put at (x, y)
  // before the organisms act, in the first step of 0.04 s.
  static Pt drifted(double x, double y) {
    const double tt = 0.04, dt = 0.04;
    const double nx = x + std::sin(0.02 * y + 0.3 * tt) * 2 * dt;
    return {nx, y + std::cos(0.02 * nx + 0.2 * tt) * 1.5 * dt};
  }
  // A hungry bacterium heading along +x with a particle at distance d straight "below" it (+y) once the
  // particle has drifted.
  std::shared_ptr<Obj> feederWithParticleAt(double d) {
    const Pt p = drifted(300, 300);
    w.deb.emplace_back(300, 300, 1.0);
    auto b = put("bacteria", p.x, p.y - d);
    b->e = 0.5;
    b->a = 0;
    return b;
  }
};

TEST_F(DebrisFeeding, ParticlesAreSeenWithinSenseAndEatenCloserThanFour) {
  struct Case {
    double d;  // in units of sense for "seen", absolute otherwise
    bool seen, eaten;
  };
  const double sense = S("bacteria").sense;
  const Case cases[] = {{sense, false, false}, {sense - 1, true, false}, {4, true, false}, {3.9, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    w.ents.clear();
    w.deb.clear();
    w.tt = 0;
    auto b = feederWithParticleAt(c.d);
    step(0.04);
    // Turning toward a particle at a right angle takes the full turn of 4 rad/s; wandering a few
    // hundredths of that at most.
    if (c.seen)
      EXPECT_NEAR(b->a, 4 * 0.04, 1e-9);
    else
      EXPECT_LT(std::fabs(b->a), 0.01);
    EXPECT_EQ(w.deb.empty(), c.eaten);
    if (c.eaten) {
      EXPECT_NEAR(b->e, 0.5 + 0.4, 0.01);
    }
  }
}

TEST_F(DebrisFeeding, WithoutDebrisAFeederHeadsForAClumpItIsNotInsideAndNeverHunts) {
  // Give bacteria a live prey: a debris feeder still only feeds on debris.
  S("bacteria").preyM |= S("chlorella").bit;
  auto b = put("bacteria", 300, 200);
  b->e = 0.5;
  b->a = 0;
  auto alga = put("chlorella", 302, 200);
  auto clump = w.mkEnv(SceneryKind::clump, 300, 300);
  clump->r = 20;
  w.env.push_back(clump);
  step(0.04);
  EXPECT_EQ(alga->st, LifeState::live);
  EXPECT_GT(b->a, 0.1);  // turning toward the clump below it

  // Inside a clump (closer than half its radius) the clump is ignored.
  w.ents.clear();
  w.env.clear();
  auto c = put("bacteria", 300, 200);
  c->e = 0.5;
  c->a = 0;
  auto big = w.mkEnv(SceneryKind::clump, 300, 210);
  big->r = 60;
  w.env.push_back(big);
  step(0.04);
  EXPECT_LT(std::fabs(c->a), 0.01);
  S("bacteria").preyM = 0;
}

TEST_F(Intent, AnActiveHunterBitesWithinReachAndChasesOtherwise) {
  for (const double extra : {-0.5, 0.5}) {
    SCOPED_TRACE(extra);
    w.ents.clear();
    auto h = put("paramecium", 300, 200);
    h->e = 0.5;
    h->a = 1;
    auto p = put("bacteria", 300, 200);
    const double reach = 0.4 * p->r + 0.75 * h->r;
    p->x = 300 + reach + extra;
    step(0.04);
    if (extra < 0) {
      EXPECT_EQ(p->st, LifeState::dig);
    } else {
      EXPECT_EQ(p->st, LifeState::live);
      EXPECT_LT(h->a, 1 - 0.05);  // steering toward it, at heading 0 (its roll wobbles a little)
    }
  }
}

TEST_F(Intent, AHunterGivesUpAPursuitAfterItsGiveUpTimeAndRests) {
  auto h = put("didinium", 300, 200);  // gives up after 8 s
  h->e = 0.5;
  h->v = 0;  // it can never close in
  auto p = put("paramecium", 360, 200);
  p->split = 1000;  // dividing: stays put, ignores the hunter
  p->v = 0;
  p->r = 0.6 * h->r;  // small enough to catch
  int steps = 0;
  while (!(h->cool > 2.9) && steps < 400) {
    step(0.04);
    ++steps;
  }
  EXPECT_NEAR(steps * 0.04, 8.04, 0.05);
  EXPECT_EQ(h->hn, 0);
  EXPECT_FALSE(tb(h->hp));
  EXPECT_EQ(p->st, LifeState::live);
}

TEST_F(Intent, AnIdleNeckWavesWithinItsRangeAndLimitsItsSpeed) {
  auto h = fed("lacrymaria", 300, 200);
  double lo = 1e9, hi = -1e9, prevL = h->r, prevA = h->a;
  for (int i = 0; i < 300; ++i) {
    step(0.04);
    EXPECT_LE(h->nl - prevL, 140 * 0.04 + 1e-9);
    EXPECT_GE(h->nl - prevL, -90 * 0.04 - 1e-9);
    EXPECT_LE(std::fabs(ang(h->na - prevA)), 6 * 0.04 + 1e-9);
    prevL = h->nl;
    prevA = h->na;
    if (i > 50) lo = std::min(lo, h->nl), hi = std::max(hi, h->nl);
  }
  EXPECT_GE(lo, 0.6 * h->r - 0.5);
  EXPECT_LE(hi, 2.6 * h->r + 0.5);
  EXPECT_GT(hi - lo, 0.5 * h->r);
}

TEST_F(Intent, ANeckHunterSwallowingPreyLongerThanItsNeckStepsBackOnce) {
  auto h = fed("lacrymaria", 300, 200);
  auto p = put("paramecium", 300 + h->r, 200);
  h->a = 0.3;
  h->rollPh = -S("lacrymaria").roll * 0.04;  // its roll adds sin(0) to the heading in the next step
  w.eat(h, p);
  ASSERT_EQ(p->st, LifeState::dig);
  ASSERT_TRUE(p->mouth);
  const double len = 2.2 * p->r * std::max(p->spec().bl, 1.0), N = h->r;
  ASSERT_GT(len, N);
  const double x = h->x, y = h->y;
  step(0.04);
  EXPECT_NEAR(h->x, x - std::cos(0.3) * (len - N), 1e-9);
  EXPECT_NEAR(h->y, y - std::sin(0.3) * (len - N), 1e-9);
  EXPECT_DOUBLE_EQ(p->nl0, len);
  const double x1 = h->x;
  step(0.04);
  EXPECT_NEAR(h->x, x1, 0.5);  // no second step back; only the slow pivot about the mouth
}

TEST_F(Intent, MoodsSetTheSpeed) {
  struct Case {
    const char* key;
    double e, cool, wy;
    bool predator;
    double factor;
  };
  const Case cases[] = {
      {"paramecium", 0.5, 2, 0, false, 0.55},  // resting after a meal
      {"paramecium", 0.5, 0, 0, false, 1.25},  // hungry, tumbling
      {"paramecium", 1.25, 0, 0, false, 0.7},  // content
      {"paramecium", 1.25, 0, 5, false, 1.3},  // still in flight from an old scare
      {"paramecium", 1.25, 0, 0, true, 1.5},   // fleeing
      {"lacrymaria", 0.5, 0, 0, false, 0.3},   // hungry and waiting
      {"lacrymaria", 1.25, 0, 0, false, 0.4},  // content and waiting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " e " + std::to_string(c.e));
    w.ents.clear();
    auto o = put(c.key, 340, 240);
    o->e = c.e;
    o->cool = c.cool + 0.04;
    o->wy = c.wy;
    if (c.predator) fed("didinium", 400, 240);
    step(0.04);
    EXPECT_NEAR(o->vs, c.factor * o->v, 1e-9);
  }
}

TEST_F(Intent, AContentOrganismWithAPausePatternCrawlsWhilePausing) {
  auto o = fed("tardigrade", 340, 240);  // moves 12 to 30 s, pauses 2 to 5 s
  step(0.04);
  EXPECT_LT(o->pz, -12 + 0.04 + 1e-9);
  EXPECT_GE(o->pzd, 2);
  EXPECT_NEAR(o->vs, 0.7 * o->v, 1e-9);
  o->pz = 0.5;
  o->pzd = 3;
  step(0.04);
  EXPECT_NEAR(o->vs, 0.7 * 0.12 * o->v, 1e-9);
  o->pz = 3;  // the pause ends: a new cycle is drawn
  step(0.04);
  EXPECT_LT(o->pz, 0);
}

TEST_F(Intent, DivisionStartsOnlyForWellFedProtistsAndRaisesTheCensusAtOnce) {
  S("paramecium").n = 2;  // cap 4
  auto a = put("paramecium", 200, 200);
  auto b = put("paramecium", 300, 200);
  auto c = put("paramecium", 400, 200);
  auto worm = put("nematode", 300, 300);    // an animal
  auto visitor = put("copepod", 400, 300);  // a visitor
  auto resting = put("coleps", 200, 300);   // resting after a meal
  auto edge = put("coleps", 35, 300);       // too close to the edge to breed
  for (auto* o : {&a, &b, &c, &worm, &visitor, &resting, &edge}) (*o)->e = 1.5;
  resting->cool = 1;
  S("coleps").n = 2;
  step(0.04);
  // The census held 3 paramecia; the first division raised it to the cap of 4.
  EXPECT_NEAR(a->split, 9, 1e-9);
  EXPECT_EQ(a->sdur, 9);
  EXPECT_EQ(a->e, 0.6);
  EXPECT_EQ(b->split, 0);
  EXPECT_EQ(c->split, 0);
  EXPECT_EQ(worm->split, 0);
  EXPECT_EQ(visitor->split, 0);
  EXPECT_EQ(resting->split, 0);
  EXPECT_EQ(edge->split, 0);
}

TEST_F(Intent, ADividingSporeFormerCountsAsAllItsSporesSoItsSpeciesStopsAtItsCap) {
  S("chlorella").n = 4;  // cap 6; four spores per division
  std::vector<std::shared_ptr<Obj>> cells;
  for (int i = 0; i < 3; ++i) {
    cells.push_back(put("chlorella", 200 + 100 * i, 240));
    cells.back()->e = 1.5;
  }
  step(0.04);
  // The census of 3 became 6 with the first division: the others are refused.
  EXPECT_GT(cells[0]->split, 0);
  EXPECT_EQ(cells[1]->split, 0);
  EXPECT_EQ(cells[2]->split, 0);
}

}  // namespace
}  // namespace velm::test
