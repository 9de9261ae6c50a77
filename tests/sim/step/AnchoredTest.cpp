// Anchored organisms: touch contraction, attached states, the energy floor, the head point of straight
// and flexible stalks, the feeding current, buds, swimmers and moving house.
#include <gtest/gtest.h>

#include <cmath>

#include "model/BodyShape.h"
#include "tests/sim/step/StepFixture.h"

namespace velm::test {
namespace {

class Anchored : public StepTest {
 protected:
  // A live organism that only others can move: dividing, without speed of its own.
  std::shared_ptr<Obj> inert(std::string_view key, double x, double y) {
    auto o = put(key, x, y);
    o->v = 0;
    o->split = 1000;
    return o;
  }
};

TEST_F(Anchored, APassingOrganismAtLeastThrLargeSnapsTheStalkShort) {
  struct Case {
    const char* key;
    double r;
    bool snaps;
  };
  for (const Case c :
       {Case{"vorticella", 12, true}, Case{"vorticella", 5, false}, Case{"suctorian", 60, false}}) {
    SCOPED_TRACE(std::string(c.key) + " touched by r " + std::to_string(c.r));
    w.ents.clear();
    auto v = put(c.key, 300, 240);
    v->e = 1;  // no breeding
    auto q = inert("paramecium", 310, 240);
    q->r = c.r;
    step(0.04);
    const Spec& s = S(c.key);
    if (c.snaps)
      EXPECT_NEAR(v->c, 1 + (s.cmin - 1) * std::min(s.snap * 0.04, 1.0), 1e-9);
    else
      EXPECT_EQ(v->c, 1);
  }
}

TEST_F(Anchored, AttachedOrganismsKeepTheirExtensionAndDoNotFeed) {
  auto drifting = put("vorticella", 300, 240);
  drifting->drift = 1;
  drifting->dtx = 600;
  drifting->dty = 240;
  auto prey = inert("bacteria", 300, 240);
  prey->x = drifting->mx + 2;
  prey->y = drifting->my;
  step(0.04);
  EXPECT_EQ(drifting->c, 0.5);
  EXPECT_EQ(prey->st, LifeState::live);

  auto parent = put("vorticella", 200, 300);
  auto bud = put("vorticella", 200, 300);
  bud->par = parent;
  bud->bud = 0.4;
  parent->kid = bud;
  step(0.04);
  EXPECT_NEAR(bud->c, 0.25 + 0.75 * bud->bud, 1e-12);
}

TEST_F(Anchored, AttachedOrganismsNeverStarveBelowThreeTenths) {
  auto v = put("vorticella", 300, 240);
  v->e = 0.31;
  step(0.04, 100);
  EXPECT_EQ(v->e, 0.3);
}

TEST_F(Anchored, AStraightStalkPointsAlongTheHeadingAndAFlexibleOneBendsOffItsBase) {
  auto straight = put("suctorian", 200, 240);
  auto flexible = put("vorticella", 400, 240);
  step(0.04);
  {
    const Obj& o = *straight;
    EXPECT_NEAR(ang(std::atan2(o.my - o.ay, o.mx - o.ax) - o.a), 0, 1e-9);
    const double L = (S("suctorian").mo + S("suctorian").len * o.c) * o.r;
    EXPECT_NEAR(std::hypot(o.mx - o.ax, o.my - o.ay), L, 1e-9);
  }
  {
    const Obj& o = *flexible;
    const double L = (S("vorticella").mo + S("vorticella").len * o.c) * o.r;
    const double along = (o.mx - o.ax) * std::cos(o.a0) + (o.my - o.ay) * std::sin(o.a0);
    const double across = -(o.mx - o.ax) * std::sin(o.a0) + (o.my - o.ay) * std::cos(o.a0);
    EXPECT_NEAR(along, L, 1e-9);
    EXPECT_NEAR(across, flexY(o, L, L), 1e-9);
  }
  EXPECT_EQ(straight->x, straight->mx);
  EXPECT_EQ(flexible->y, flexible->my);
}

TEST_F(Anchored, TheFeedingCurrentDrawsPreyInAndSwallowsWhatComesClose) {
  auto v = put("vorticella", 300, 240);
  v->e = 1;
  step(0.04);  // settles its head point
  const double mx = v->mx, my = v->my;
  const Spec& s = S("vorticella");
  auto near = inert("bacteria", mx + 0.5 * s.pull, my);
  auto deep = inert("bacteria", mx, my + 0.5 * s.pull);
  deep->z = 0.9;  // too far in depth
  auto close = inert("bacteria", mx - 0.5 * s.eatR, my);
  const double nx = near->x, ny = near->y;
  step(0.04);
  EXPECT_EQ(close->st, LifeState::dig);
  // Drawn toward the head where it is now, by pullS (1 - d / pull) in a second.
  const double d = std::hypot(nx - v->mx, ny - v->my);
  EXPECT_NEAR(std::hypot(near->x - v->mx, near->y - v->my), d - s.pullS * 0.04 * (1 - d / s.pull), 1e-9);
  EXPECT_NEAR(deep->y, my + 0.5 * s.pull, 1e-9);
}

TEST_F(Anchored, ABuddingOrganismGrowsOneBudAtATime) {
  S("vorticella").buds = true;
  auto p = put("vorticella", 300, 240);
  p->e = 1.3;
  step(0.04);
  ASSERT_EQ(w.ents.size(), 2u);
  auto bud = w.ents[1];
  EXPECT_EQ(bud->par.lock(), p);
  EXPECT_EQ(p->kid.lock(), bud);
  EXPECT_NEAR(bud->bud, 0.001 + 0.04 / 170, 1e-12);  // placed at once and stepped in the same step
  EXPECT_TRUE(bud->bside == -1 || bud->bside == 1);
  EXPECT_NEAR(p->e, 1.3 - 0.45, 0.01);
  EXPECT_EQ(p->rcool, 150);

  p->rcool = 0;
  p->e = 2;
  step(0.04);
  EXPECT_EQ(w.ents.size(), 2u);  // not while its bud is on

  w.kill(bud.get());
  p->kgap = 0.5;
  step(0.04);
  EXPECT_NE(p->kid.lock(), bud);
  EXPECT_EQ(w.ents.size(), 3u);  // the dying bud, and a new one at once
  S("vorticella").buds = false;
}

TEST_F(Anchored, WithoutALiveAttachedBudTheGapIsClosed) {
  auto p = put("vorticella", 300, 240);
  p->e = 1;
  p->kgap = 0.5;
  step(0.04);
  EXPECT_EQ(p->kgap, 0);
}

TEST_F(Anchored, ASwimmerLeavesFromTheParentsHeadToSettleNearby) {
  auto p = put("vorticella", 300, 240);
  p->e = 1.4;
  step(0.04);
  ASSERT_EQ(w.ents.size(), 2u);
  const auto& k = w.ents[1];
  EXPECT_EQ(p->e, 0.7);
  EXPECT_EQ(p->rcool, 400);
  EXPECT_GT(k->drift, 0);
  EXPECT_NEAR(k->r, 0.5 * k->rgt, 0.006 * k->rgt * 0.04 + 1e-12);         // grows from half size
  EXPECT_LE(std::hypot(k->ax - p->mx, k->ay - p->my), 20 * 0.04 + 1e-9);  // starts at the head
  EXPECT_LE(std::fabs(k->dtx - p->ax), 90 + 30 + 1e-9);
  EXPECT_LE(std::fabs(k->dty - p->ay), 90 + 30 + 1e-9);
}

TEST_F(Anchored, ARoamerMovesHouseNowAndThenToASpotWellInside) {
  w.sl.rest = 1e9;  // no slide meanwhile
  auto o = put("stentor", 300, 240);
  o->t = 61;
  o->e = 0.4;  // hungry: moves every 240 s on average
  const double ax = o->ax, ay = o->ay;
  int steps = 0;
  while (!(o->drift > 0) && steps < 60000) {
    step(0.04);
    ++steps;
  }
  ASSERT_GT(o->drift, 0);
  EXPECT_NEAR(o->rcool, 60, 0.05);
  EXPECT_GE(o->dtx, 40);
  EXPECT_LE(o->dtx, w.W - 40);
  EXPECT_GE(o->dty, 40);
  EXPECT_LE(o->dty, w.H - 40);
  EXPECT_LE(std::hypot(o->dtx - ax, o->dty - ay), 250 + 60);
  EXPECT_GE(std::hypot(o->dtx - ax, o->dty - ay), 40);
}

}  // namespace
}  // namespace velm::test
