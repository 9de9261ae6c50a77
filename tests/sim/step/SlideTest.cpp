// The stage slide: its start, its smooth movement of everything, the wrap of the specks, the culls and
// the return of edge species when it ends.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/sim/step/StepFixture.h"

namespace velm::test {
namespace {

class Slide : public StepTest {
 protected:
  // A slide that covers its whole distance D in the next step of 0.04 s, along `ang`, and then ends.
  void oneStepSlide(double D, double ang) {
    w.sl.on = true;
    w.sl.t = 0;
    w.sl.d = 0.04;
    w.sl.D = D;
    w.sl.ang = ang;
  }
};

TEST_F(Slide, StartsAfterItsRestMovingNothingThenMovesBySmoothstepOfTheDistance) {
  auto v = put("vorticella", 300, 240);
  Effect e;
  e.x = 100, e.y = 100, e.d = 100;
  w.fx.push_back(e);
  w.spl.push_back({200, 200, 0, {}, 1});
  w.sl.rest = 0.01;
  step(0.04);
  ASSERT_TRUE(w.sl.on);
  EXPECT_GE(w.sl.d, 20);
  EXPECT_LT(w.sl.d, 30);
  EXPECT_GE(w.sl.D, 480 * 0.07);
  EXPECT_LT(w.sl.D, 480 * 0.12);
  EXPECT_EQ(v->ax, 300);
  EXPECT_EQ(w.fx[0].x, 100);

  const double s = ease(0.04 / w.sl.d) * w.sl.D;
  const double dx = std::cos(w.sl.ang) * s, dy = std::sin(w.sl.ang) * s;
  step(0.04);
  EXPECT_NEAR(v->ax, 300 + dx, 1e-9);
  EXPECT_NEAR(v->ay, 240 + dy, 1e-9);
  EXPECT_NEAR(w.fx[0].x, 100 + dx, 1e-9);
  EXPECT_NEAR(w.spl[0].y, 200 + dy, 1e-9);
}

TEST_F(Slide, EndsAfterItsDurationWithTheWholeDistanceCovered) {
  w.sl.rest = 0.01;
  step(0.04);
  const double D = w.sl.D, d = w.sl.d;
  Effect e;
  e.x = 300, e.y = 240, e.d = 1000;
  w.fx.push_back(e);
  const double cx = std::cos(w.sl.ang) * D, cy = std::sin(w.sl.ang) * D;
  int steps = 0;
  while (w.sl.on && steps < 2000) {
    step(0.04);
    ++steps;
  }
  EXPECT_EQ(steps, static_cast<int>(std::ceil(d / 0.04 - 1e-9)));
  EXPECT_NEAR(w.fx[0].x, 300 + cx, 1e-6);
  EXPECT_NEAR(w.fx[0].y, 240 + cy, 1e-6);
  EXPECT_GE(w.sl.rest, 60);
  EXPECT_LT(w.sl.rest, 180);
}

TEST_F(Slide, SpecksWrapAroundTheView) {
  w.specks.push_back({2, 100, 1, 0});
  w.specks.push_back({w.W - 1, 100, 1, 0});
  oneStepSlide(3, PI);
  step(0.04);
  // The specks' own drift adds at most 1.5 units per second.
  EXPECT_NEAR(w.specks[0].x, w.W - 1, 0.061);
  EXPECT_NEAR(w.specks[1].x, w.W - 4, 0.061);
  oneStepSlide(3, 0);
  step(0.04);
  EXPECT_NEAR(w.specks[0].x, 2, 0.13);
}

TEST_F(Slide, AnchoredResidentsCarriedFarOutAreTakenOutAsGone) {
  auto out = put("vorticella", 100, 240);
  auto edge = put("vorticella", 100, 300);
  auto held = put("vorticella", 100, 360);
  auto free = fed("coleps", 300, 240);
  w.setAnchor(*out, -55, 240);   // slid to -61: culled
  w.setAnchor(*edge, -54, 300);  // slid to -60: stays
  w.setAnchor(*held, -55, 360);
  held->held = true;
  free->x = -60;  // a free organism is never culled by the slide
  // A prey being eaten by the culled one, and a young bud on it.
  auto prey = put("bacteria", 120, 240);
  w.eat(out, prey);
  ASSERT_EQ(prey->st, LifeState::dig);
  auto bud = put("vorticella", 200, 200);
  bud->par = out;
  bud->bud = 0.2;

  oneStepSlide(6, PI);
  step(0.04);
  EXPECT_EQ(out->st, LifeState::gone);
  for (const auto& o : w.ents) EXPECT_NE(o, out);
  EXPECT_NE(std::find(w.ents.begin(), w.ents.end(), edge), w.ents.end());
  EXPECT_NEAR(edge->ax, -60, 1e-9);
  EXPECT_NE(std::find(w.ents.begin(), w.ents.end(), held), w.ents.end());
  EXPECT_EQ(held->ax, -55);  // a held organism stays under the pointer
  EXPECT_NE(std::find(w.ents.begin(), w.ents.end(), free), w.ents.end());
  // Its prey bursts as for a lost host, and its young bud dies with it.
  EXPECT_EQ(prey->st, LifeState::dead);
  EXPECT_EQ(bud->st, LifeState::dying);
  EXPECT_FALSE(tb(bud->par));
}

TEST_F(Slide, SceneryAndDebrisCarriedOutAreDropped) {
  w.env.push_back(w.mkEnv(SceneryKind::grain, -80, 100));
  w.env.push_back(w.mkEnv(SceneryKind::grain, -95, 100));  // already beyond 90
  w.deb.emplace_back(-4, 100, 1.0);
  w.deb.emplace_back(-6, 100, 1.0);
  oneStepSlide(0.5, PI);
  step(0.04);
  ASSERT_GE(w.env.size(), 1u);
  EXPECT_NEAR(w.env[0]->x, -80.5, 0.1);
  for (const auto& e : w.env) EXPECT_GT(e->x, -90);
  ASSERT_GE(w.deb.size(), 1u);
  for (const auto& p : w.deb) EXPECT_GE(p.x, -5);
}

TEST_F(Slide, WhenItEndsEdgeSpeciesThatStayDriftBackToTheirEdges) {
  auto stay = put("hydra", 0, 0);
  auto drifting = put("hydra", 0, 0);
  auto away = put("hydra", 0, 0);
  for (auto* h : {&stay, &drifting, &away}) {
    w.edgeAnchor(**h, 0, 0);  // left edge, as placed by the factory
    (*h)->vst = VisitState::stay;
    (*h)->vt = 1000;
  }
  away->vst = VisitState::away;
  drifting->drift = 1;
  drifting->dtx = 123;
  drifting->dty = 45;
  const double homeX = stay->ax, homeY = stay->ay;
  oneStepSlide(30, 0);
  step(0.04);
  EXPECT_FALSE(w.sl.on);
  EXPECT_GT(stay->drift, 0);
  EXPECT_DOUBLE_EQ(stay->dtx, homeX);  // the same spot of the same edge
  EXPECT_DOUBLE_EQ(stay->dty, homeY);
  EXPECT_NEAR(stay->ax, homeX + 30, 0.5);  // starts from where the slide left it
  EXPECT_EQ(drifting->dtx, 123 + 30);      // its target slid with everything else, and stays its target
  EXPECT_EQ(drifting->dty, 45);
  EXPECT_EQ(away->drift, 0);
}

TEST_F(Slide, ATrailMovesWithItsBodyOnlyOnce) {
  auto o = fed("nematode", 300, 240);
  step(0.04, 25);
  ASSERT_GE(o->trl.size(), 2u);
  const Pt first = o->trl.front();
  oneStepSlide(5, 0);
  step(0.04);
  EXPECT_NEAR(o->trl.front().x, first.x + 5, 1e-9);
  EXPECT_NEAR(o->trl.front().y, first.y, 1e-9);
}

}  // namespace
}  // namespace velm::test
