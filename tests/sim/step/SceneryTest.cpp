// Scenery items: the factory's kinds and geometry, the refill's counts and drifts, and the scenery phase
// of the step (motion by kind, streams, pops, crumbling, the mass, mucus, the effect bubble, removal and
// the 2 s refill).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "tests/sim/SimFixture.h"

namespace velm::test {
namespace {

using Scenery = SimTest;

std::map<std::string, int> kinds(const VelmSim& w) {
  std::map<std::string, int> n;
  for (const auto& o : w.env) n[std::string(name(o->kind))]++;
  return n;
}

TEST_F(Scenery, InitialFillMatchesTheAreaAndPlacesOneMass) {
  w.env.clear();
  w.envFill(true);
  const std::map<std::string, int> want{{"grain", 20},  {"leaf", 1}, {"clump", 14}, {"fiber", 6},
                                        {"pollen", 7},  {"skin", 1}, {"bubble", 3}, {"mucus", 2},
                                        {"shimmer", 1}, {"mass", 1}};
  EXPECT_EQ(kinds(w), want);
  for (const auto& o : w.env) {
    if (o->kind == SceneryKind::mass) {
      EXPECT_EQ(o->t, 0);
      EXPECT_TRUE(o->x / w.W < 0.35 || o->x / w.W >= 0.65);
      EXPECT_GE(o->y / w.H, 0.3);
      EXPECT_LT(o->y / w.H, 0.7);
    } else if (o->kind == SceneryKind::grain) {
      EXPECT_EQ(o->t, 2);  // endless life starts at age 2
    } else {
      EXPECT_GE(o->t, 2);
      EXPECT_LE(o->t, o->life / 2);
    }
    if (o->kind == SceneryKind::clump) {
      EXPECT_LE(o->z, -0.6);
    }
  }
  // A second initial fill finds every kind at its target and the mass in place.
  const auto n = w.env.size();
  w.envFill(true);
  EXPECT_EQ(w.env.size(), n);

  w.W = 680 * 2;
  w.env.clear();
  w.envFill(true);
  EXPECT_EQ(kinds(w)["stream"], 1);
  EXPECT_EQ(kinds(w)["bubble"], 5);
}

TEST_F(Scenery, LaterFillsAddOneItemPerKindAtAgeZero) {
  w.env.clear();
  w.envFill(false);
  auto n = kinds(w);
  EXPECT_EQ(n["grain"], 1);
  EXPECT_EQ(n["leaf"], 1);
  EXPECT_EQ(n["stream"], 0);
  EXPECT_EQ(n["mass"], 0);  // only the initial fill places the mass
  EXPECT_EQ(w.env.size(), 9u);
  for (const auto& o : w.env) EXPECT_EQ(o->t, 0);
  w.envFill(false);
  n = kinds(w);
  EXPECT_EQ(n["grain"], 2);
  EXPECT_EQ(n["leaf"], 1);  // at its target already
}

TEST_F(Scenery, NewGrainsGatherAroundAClumpHalfOfTheTime) {
  w.W = w.H = 8000;  // a grain placed at random almost never lands near the one clump
  int near = 0;
  const int trials = 300;
  for (int i = 0; i < trials; ++i) {
    w.env = {w.mkEnv(SceneryKind::clump, 100, 100)};
    w.envFill(false);
    for (const auto& o : w.env) {
      if (o->kind != SceneryKind::grain) continue;
      near += std::fabs(o->x - 100) <= 70 && std::fabs(o->y - 100) <= 70;
    }
  }
  EXPECT_GT(near, 0.55 * trials - 45);
  EXPECT_LT(near, 0.55 * trials + 45);
}

TEST_F(Scenery, FactoryBuildsEachKindsGeometry) {
  auto grain = w.mkEnv(SceneryKind::grain, 10, 20);
  EXPECT_EQ(grain->x, 10);
  EXPECT_EQ(grain->y, 20);
  EXPECT_GE(grain->pts.size(), 7u);
  EXPECT_LE(grain->pts.size(), 10u);
  EXPECT_EQ(grain->va, 0);
  EXPECT_TRUE(std::isinf(grain->life));

  auto leaf = w.mkEnv(SceneryKind::leaf);
  EXPECT_EQ(leaf->pts.size(), 11u);
  EXPECT_EQ(leaf->cp.size(), 70u);
  for (const auto& p : leaf->pts) EXPECT_LE(std::hypot(p[0] / 1.2, p[1] / 0.8), leaf->r + 1e-9);

  auto clump = w.mkEnv(SceneryKind::clump);
  EXPECT_EQ(clump->cp.size(), 12u);
  EXPECT_EQ(clump->pts.size(), 44u);
  EXPECT_LE(clump->z, -0.6);
  EXPECT_EQ(clump->pts[0].size(), 4u);

  auto fiber = w.mkEnv(SceneryKind::fiber);
  ASSERT_EQ(fiber->pts.size(), 9u);
  EXPECT_DOUBLE_EQ(fiber->pts[0][0], -fiber->r);
  EXPECT_DOUBLE_EQ(fiber->pts[8][0], fiber->r);

  auto mucus = w.mkEnv(SceneryKind::mucus);
  ASSERT_EQ(mucus->pts.size(), 15u);
  for (const auto& p : mucus->pts) {
    EXPECT_EQ(p[0], p[2]);
    EXPECT_EQ(p[1], p[3]);
  }

  auto stream = w.mkEnv(SceneryKind::stream);
  EXPECT_EQ(stream->r, 3);
  EXPECT_EQ(stream->emit, 0);
  auto bubble = w.mkEnv(SceneryKind::bubble);
  EXPECT_LT(bubble->vy, -2 + 1e-12);
  EXPECT_EQ(bubble->a, 0);
  auto shimmer = w.mkEnv(SceneryKind::shimmer);
  EXPECT_EQ(shimmer->z, -1);

  for (SceneryKind k : {SceneryKind::shell, SceneryKind::airbub, SceneryKind::none}) {
    auto o = w.mkEnv(k);
    EXPECT_EQ(o->kind, k);
    EXPECT_EQ(o->r, 8);
    EXPECT_TRUE(std::isinf(o->life));
    EXPECT_TRUE(o->pts.empty() && o->cp.empty() && o->gf.empty());
    EXPECT_GE(o->seed, 0);
    EXPECT_LT(o->seed, 10);
  }
}

TEST_F(Scenery, MassHasOutlineStrandsGranulesAndPatches) {
  w.W = 300;
  w.H = 200;
  auto m = w.mkEnv(SceneryKind::mass, 150, 100);
  EXPECT_EQ(m->r, 60);  // capped at 0.3 of the smaller side
  EXPECT_EQ(m->ax, 150);
  EXPECT_EQ(m->ay, 100);
  ASSERT_EQ(m->cp.size(), 54u);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(m->cp[i][0], m->cp[i][2]);
    EXPECT_EQ(m->cp[i][1], m->cp[i][3]);
  }
  // Each strand starts one segment from its outline point, and every segment has its drawn length.
  for (int s = 0; s < 5; ++s) {
    const auto& base = m->cp[static_cast<std::size_t>(24 * s / 5)];
    double qx = base[0], qy = base[1];
    for (int j = 0; j < 6; ++j) {
      const auto& e = m->cp[static_cast<std::size_t>(24 + 6 * s + j)];
      EXPECT_NEAR(std::hypot(e[0] - qx, e[1] - qy), e[3], 1e-9);
      EXPECT_GE(e[3], 9);
      EXPECT_LT(e[3], 15);
      qx = e[0];
      qy = e[1];
    }
  }
  ASSERT_EQ(m->pts.size(), 423u);
  std::map<int, int> codes;
  for (const auto& g : m->pts) {
    ASSERT_EQ(g.size(), 7u);
    EXPECT_GE(g[0], 0);
    EXPECT_LE(g[0], 23);
    codes[static_cast<int>(g[6])]++;
  }
  EXPECT_EQ(codes, (std::map<int, int>{
                       {0, 200}, {1, 70}, {2, 30}, {3, 90}, {10, 5}, {11, 1}, {12, 1}, {13, 14}, {14, 12}}));
  ASSERT_EQ(m->gf.size(), 4u);
  EXPECT_EQ(m->gf[0].size(), 3u);
}

TEST_F(Scenery, PhaseMovesEachKindItsOwnWay) {
  w.env.clear();
  auto grain = w.mkEnv(SceneryKind::grain, 100, 100);
  auto shimmer = w.mkEnv(SceneryKind::shimmer, 300, 200);
  auto bubble = w.mkEnv(SceneryKind::bubble, 200, 300);
  auto leaf = w.mkEnv(SceneryKind::leaf, 400, 300);
  w.env = {grain, shimmer, bubble, leaf};
  const double by = bubble->y, lx = leaf->x;
  for (int i = 0; i < 100; ++i) w.sceneryPhase(0.04);
  EXPECT_EQ(grain->x, 100);  // only its depth wanders
  EXPECT_EQ(grain->y, 100);
  EXPECT_EQ(shimmer->z, -1);
  EXPECT_LT(bubble->y, by);  // rising
  EXPECT_NE(leaf->x, lx);    // a slow wander
  EXPECT_NEAR(grain->t, 4, 1e-9);
}

TEST_F(Scenery, StreamsEmitBubblesThatStartNextStepAndFallSilentBeforeTheirEnd) {
  w.env.clear();
  auto s = w.mkEnv(SceneryKind::stream, 300, 300);
  s->life = 30;
  w.env = {s};
  w.envSpawnT = -1e9;  // keep the refill out of the way
  w.sceneryPhase(0.04);
  ASSERT_EQ(w.env.size(), 2u);  // the first bubble on the first step
  const auto& fizz = w.env[1];
  EXPECT_EQ(fizz->kind, SceneryKind::fizz);
  EXPECT_EQ(fizz->t, 0);             // made this step: not aged or moved yet
  EXPECT_NEAR(fizz->z, s->z, 0.01);  // at the stream's place and depth before the stream moved on
  EXPECT_NEAR(fizz->y, s->y, 0.1);
  EXPECT_LE(std::fabs(fizz->x - s->x), 1.6);
  EXPECT_GE(s->emit, 0.25);

  s->t = 24.5;  // within its last 6 s
  s->emit = 0;
  const auto n = w.env.size();
  w.sceneryPhase(0.04);
  EXPECT_EQ(w.env.size(), n);
}

TEST_F(Scenery, SpentItemsLeaveBubblesPopAndDtZeroMovesNothing) {
  w.env.clear();
  w.envSpawnT = -1e9;
  auto bubble = w.mkEnv(SceneryKind::bubble, 100, 100);
  bubble->t = bubble->life - 0.01;
  auto fizz = w.mkEnv(SceneryKind::fizz, 200, 100);
  fizz->t = fizz->life - 0.01;
  auto pollen = w.mkEnv(SceneryKind::pollen, 300, 100);
  pollen->t = pollen->life;  // already spent
  auto risen = w.mkEnv(SceneryKind::skin, 300, -40.5);
  auto grain = w.mkEnv(SceneryKind::grain, 400, 100);
  w.env = {bubble, fizz, pollen, risen, grain};
  w.sceneryPhase(0);
  EXPECT_EQ(w.env.size(), 3u);  // the spent pollen and the risen skin go even at dt 0
  EXPECT_EQ(bubble->x, 100);
  EXPECT_EQ(bubble->y, 100);
  EXPECT_TRUE(w.fx.empty());
  EXPECT_TRUE(w.deb.empty());

  w.sceneryPhase(0.04);
  ASSERT_EQ(w.env.size(), 1u);
  EXPECT_EQ(w.env[0], grain);
  ASSERT_EQ(w.fx.size(), 1u);  // the bubble pops, the fizz ends quietly
  EXPECT_EQ(w.fx[0].d, 0.35);
  EXPECT_EQ(w.fx[0].r0, bubble->r);
  EXPECT_DOUBLE_EQ(w.fx[0].r1, 0.8 * bubble->r);
  EXPECT_FALSE(w.fx[0].splash);
}

TEST_F(Scenery, LeavesAndClumpsCrumbleIntoDebris) {
  w.env.clear();
  w.envSpawnT = -1e9;
  auto leaf = w.mkEnv(SceneryKind::leaf, 300, 200);
  leaf->life = 1e9;
  w.env = {leaf};
  for (int i = 0; i < 2500; ++i) w.sceneryPhase(0.04);  // 100 s: about 90 particles
  EXPECT_GT(w.deb.size(), 60u);
  EXPECT_LT(w.deb.size(), 120u);
  for (const Debris& d : w.deb) {
    EXPECT_EQ(d.l, 1);
    EXPECT_LE(std::hypot(d.x - leaf->x, d.y - leaf->y), 0.7 * leaf->r + 160);  // it wandered meanwhile
  }
}

TEST_F(Scenery, MassStaysNearHomeAndTearsOnlyWhenStretched) {
  auto m = w.mkEnv(SceneryKind::mass, 300, 200);
  m->x = 900;  // far from home: back within 0.25 r in one step
  VelmSim::List out;
  w.massStep(*m, 0.04, out);
  EXPECT_LE(std::hypot(m->x - m->ax, m->y - m->ay), 0.25 * m->r + 1e-9);

  // Barely disturbed: no clumps in a long while, debris at about 0.5 a second.
  const auto deb0 = w.deb.size();
  for (int i = 0; i < 2500; ++i) w.massStep(*m, 0.04, out);
  EXPECT_TRUE(out.empty());
  EXPECT_GT(w.deb.size() - deb0, 25u);
  EXPECT_LT(w.deb.size() - deb0, 80u);
  // Strands keep their segment lengths exactly, starting at their outline points.
  for (int st = 0; st < 5; ++st) {
    const auto& base = m->cp[static_cast<std::size_t>(24 * st / 5)];
    double qx = base[0], qy = base[1];
    for (int j = 0; j < 6; ++j) {
      const auto& e = m->cp[static_cast<std::size_t>(24 + 6 * st + j)];
      EXPECT_NEAR(std::hypot(e[0] - qx, e[1] - qy), e[3], 1e-9);
      qx = e[0];
      qy = e[1];
    }
  }

  // Pulled far out of shape: the outline tears off clumps, deep ones.
  for (int i = 0; i < 200 && out.empty(); ++i) {
    for (int k = 0; k < 24; ++k)
      m->cp[static_cast<std::size_t>(k)][0] = m->cp[static_cast<std::size_t>(k)][2] + 0.45 * m->r;
    w.massStep(*m, 0.04, out);
  }
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0]->kind, SceneryKind::clump);
  EXPECT_LE(out[0]->z, -0.6);
  for (int i = 0; i < 24; ++i) {
    const auto& p = m->cp[static_cast<std::size_t>(i)];
    EXPECT_LE(std::hypot(p[0] - p[2], p[1] - p[3]), 0.5 * m->r + 1e-9);
  }
}

TEST_F(Scenery, MucusRelaxesToItsRestShapeInUniformWater) {
  auto o = w.mkEnv(SceneryKind::mucus, 300, 200);
  for (auto& p : o->pts) p[1] += 10;
  for (int i = 0; i < 500; ++i) w.mucusStep(*o, 0.04);
  // The current varies slowly along the strand, so it settles close to its rest shape.
  for (const auto& p : o->pts) EXPECT_NEAR(p[1], p[3], 5.0);
}

TEST_F(Scenery, EffectBubbleRisesDeeperToNearerAndLeavesAboveTheTop) {
  w.env.clear();
  w.envSpawnT = -1e9;
  w.bubbleStart();
  const auto b = w.efxBub;
  ASSERT_TRUE(b);
  const double zo = b->zo, zo2 = b->zo2;
  double z = b->z;
  int steps = 0;
  while (!w.env.empty() && steps < 2000) {
    w.sceneryPhase(0.04);
    ++steps;
    if (!w.env.empty()) {
      EXPECT_GE(b->z, z - 1e-12);  // toward near water as it rises
      z = b->z;
      EXPECT_GT(b->y, -(2 * b->r + 20));
    }
  }
  EXPECT_TRUE(w.env.empty());
  EXPECT_LE(b->y, -(2 * b->r + 20));
  EXPECT_NEAR(b->z, zo2, 1e-9);
  EXPECT_LT(zo, zo2);
}

TEST_F(Scenery, RefillRunsOnTheFirstStepAfterTwoSeconds) {
  w.env.clear();
  w.envSpawnT = 1.5;
  w.sceneryPhase(0.5);  // exactly 2: not yet
  EXPECT_TRUE(w.env.empty());
  w.sceneryPhase(0.04);
  EXPECT_EQ(w.envSpawnT, 0);
  EXPECT_EQ(w.env.size(), 9u);
}

}  // namespace
}  // namespace velm::test
