// The water: the wave current and its lack of divergence, the eddies' swirl and lifecycle, what the
// current carries and with which weight, the wrap of debris and specks, and the removal of scenery that
// drifted far away.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "sim/step/WaveLanes.h"
#include "sim/step/WaveTrig.h"
#include "tests/sim/SimFixture.h"

namespace velm::test {
namespace {

using Water = SimTest;

TEST_F(Water, WaveCurrentIsTheSumOfThreeWavesWithoutDivergence) {
  w.tt = 0;
  for (double z : {-1.0, 0.0, 0.7}) {
    for (double x = -50; x < 800; x += 97) {
      for (double y = -50; y < 600; y += 89) {
        double u = 0, v = 0;
        for (const WaterWave& k : VelmSim::WATER_K) {
          const double c = k.A * std::cos(k.kx * x + k.ky * y + k.offset + k.depthRate * z);
          u += c * k.ky;
          v -= c * k.kx;
        }
        const auto f = w.waterAt(x, y, z);
        EXPECT_NEAR(f.u, (1 + 0.3 * z) * u, 1e-9);
        EXPECT_NEAR(f.v, (1 + 0.3 * z) * v, 1e-9);
        EXPECT_LE(std::hypot(f.u, f.v), 3 * 4 * 1.3 + 1e-9);  // each wave alone moves at most 4 units/s
        const double h = 1e-3;
        const double div = (w.waterAt(x + h, y, z).u - w.waterAt(x - h, y, z).u) / (2 * h) +
                           (w.waterAt(x, y + h, z).v - w.waterAt(x, y - h, z).v) / (2 * h);
        EXPECT_NEAR(div, 0, 1e-6);
      }
    }
  }
}

// The loops that carry thousands of particles sample the current four points at a time; each lane must be
// the single sample to the bit at every vector width, also where one lane leaves the polynomial's range
// (a clock of weeks) or holds no number.
TEST_F(Water, WaveLanesAreTheSingleSampleToTheBit) {
  struct Case {
    double tt;
    std::array<double, 4> x, y, z;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {0, {0, 1, -1, 3839.5}, {0, 2159.5, -700, 1e-300}, {0, -1, -0.6, 1}},
      {12345.678, {-150, 4000, 77.7, 1e4}, {33, -150, 2300, 5e3}, {-1, -1, 0, 0.35}},
      // After 17 days the fastest wave's phase passes the polynomial's limit, the other two not yet.
      {1.5e6, {10, 20, 30, 40}, {5, 6, 7, 8}, {0, 0, 0, 0}},
      // One lane far out, the others near: the group falls back, each lane must still match.
      {500, {1e9, 2, 3, 4}, {1, 2, 3, 4}, {0, 0, 0, 0}},
      {500, {nan, 2, 3, 4}, {1, 2, nan, 4}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    for (int width : {2, 4}) {
      WaveLanes l;
      for (int i = 0; i < 4; ++i) l.x[i] = c.x[i], l.y[i] = c.y[i], l.z[i] = c.z[i];
      waveLanesOf(width, VelmSim::WATER_K, c.tt, l);
      // No eddy and no effect: the water at a point is the ambient current alone.
      w.tt = c.tt;
      w.water.ed.clear();
      for (int i = 0; i < 4; ++i) {
        const auto one = w.waterAt(c.x[i], c.y[i], c.z[i]);
        SCOPED_TRACE(::testing::Message() << "tt " << c.tt << " lane " << i << " width " << width);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(l.u[i]), std::bit_cast<std::uint64_t>(one.u));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(l.v[i]), std::bit_cast<std::uint64_t>(one.v));
      }
    }
  }
}

TEST(WaveTrig, LanesAreTheSingleValueToTheBit) {
  const double nan = std::nan("");
  const double rows[][4] = {{0, -0.0, 0.785398163397448, -0.785398163397449},
                            {1.5707963267948966, 3.14159265358979, -4.71238898038469, 6.283185307179586},
                            {99999.9, -99999.9, 1e-310, 12345.678},
                            {100000, 2, 3, 4},  // one lane at the polynomial's limit
                            {nan, 1, 2, 3}};
  for (const auto& in : rows) {
    for (int width : {2, 4}) {
      double s[4], c[4];
      waveSinLanes(in, s, width);
      waveCosLanes(in, c, width);
      for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(::testing::Message() << in[i] << " width " << width);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(s[i]), std::bit_cast<std::uint64_t>(waveSin(in[i])));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(c[i]), std::bit_cast<std::uint64_t>(waveCos(in[i])));
      }
    }
  }
}

TEST(WaveTrig, MatchesTheLibraryWithinAUnitInTheLastPlace) {
  // The current's phases grow with the clock; the fast path covers a week of simulated time.
  double worst = 0;
  for (double x = -1e5 + 0.37; x < 1e5; x += 1.618033) {
    worst = std::max(worst, std::fabs(waveCos(x) - std::cos(x)));
    worst = std::max(worst, std::fabs(waveSin(x) - std::sin(x)));
  }
  for (double x = -7; x < 7; x += 1e-4) {
    worst = std::max(worst, std::fabs(waveCos(x) - std::cos(x)));
    worst = std::max(worst, std::fabs(waveSin(x) - std::sin(x)));
  }
  EXPECT_LE(worst, 2.3e-16);
  // Beyond the fast range and for odd input the library answers.
  for (double x : {1e5, -3e7, 1e300, kInf, -kInf, kNaN}) {
    const double c = waveCos(x), s = waveSin(x);
    EXPECT_TRUE(c == std::cos(x) || (std::isnan(c) && std::isnan(std::cos(x)))) << x;
    EXPECT_TRUE(s == std::sin(x) || (std::isnan(s) && std::isnan(std::sin(x)))) << x;
  }
  EXPECT_EQ(waveCos(0), 1);
  EXPECT_EQ(waveSin(0), 0);
}

TEST_F(Water, EddySwirlsMostAtMidLifeAndNotAtItsCentre) {
  const auto still = [&](double x, double y) { return w.waterAt(x, y, 0); };
  const double px = 400, py = 240 + 130;
  const auto base = still(px, py);
  w.water.ed.push_back({400, 240, 130, 4 * PI * 130 * 15, 0, 14});
  auto swirl = [&](double t) {
    w.water.ed[0].t = t;
    const auto f = still(px, py);
    return std::hypot(f.u - base.u, f.v - base.v);
  };
  EXPECT_NEAR(swirl(0), 0, 1e-12);
  EXPECT_NEAR(swirl(14), 0, 1e-9);
  // Peak |g| s^2 / (4 pi rc) at distance rc at mid-life: 15 units per second here.
  EXPECT_NEAR(swirl(7), 15, 1e-9);
  EXPECT_GT(swirl(7), swirl(3));
  w.water.ed[0].t = 7;
  const auto c = still(400, 240);
  w.water.ed.clear();
  const auto c0 = still(400, 240);
  EXPECT_EQ(c.u, c0.u);
  EXPECT_EQ(c.v, c0.v);
}

TEST_F(Water, EddiesAreBornOnTheirTimerAndOnlyOneLivesAtATime) {
  double firstBirth = -1, t = 0;
  std::size_t most = 0;
  for (int i = 0; i < 6000; ++i) {  // 240 s
    w.waterUpdate(0.04);
    t += 0.04;
    if (!w.water.ed.empty() && firstBirth < 0) firstBirth = t;
    most = std::max(most, w.water.ed.size());
    for (const WaterEddy& e : w.water.ed) {
      EXPECT_LT(e.t, e.life);
      EXPECT_GE(e.rc, 110);
      EXPECT_LT(e.rc, 170);
    }
  }
  EXPECT_NEAR(firstBirth, 40, 0.041);
  EXPECT_EQ(most, 1u);
}

TEST_F(Water, CurrentCarriesDyingOrganismsFullyLiveOnesPartlyAndHeldOnesNot) {
  auto live = put("paramecium", 300, 200);
  auto dying = put("paramecium", 300, 200);
  dying->st = LifeState::dying;
  auto held = put("paramecium", 300, 200);
  held->held = true;
  auto eaten = put("paramecium", 300, 200);
  eaten->st = LifeState::dig;
  auto stalk = put("vorticella", 300, 200);
  const auto f = w.waterAt(300, 200, 0);
  w.water.next = 1e9;
  w.waterUpdate(0.04);
  EXPECT_NEAR(dying->x - 300, f.u * 0.04, 1e-12);
  EXPECT_NEAR(live->x - 300, 0.4 * f.u * 0.04, 1e-12);
  EXPECT_NEAR(live->y - 200, 0.4 * f.v * 0.04, 1e-12);
  EXPECT_EQ(held->x, 300);  // nothing moves what the user holds
  EXPECT_EQ(held->y, 200);
  EXPECT_EQ(eaten->x, 300);
  EXPECT_EQ(stalk->ax, 300);
  EXPECT_EQ(stalk->x, 300);
  EXPECT_EQ(stalk->fv, 0);  // without an effect the stalk is left alone

  // A slosh reaches both in full: they part only by the 0.6 of the current the live one misses.
  w.sloshStart();
  for (int i = 0; i < 20; ++i) w.efxUpdate(0.04);
  live->x = dying->x = 300;
  live->y = dying->y = 200;
  w.waterUpdate(0.04);
  const auto g = w.waterAt(300, 200, 0);  // slosh and current at the start point (the slosh is uniform)
  EXPECT_NEAR((dying->x - live->x) / 0.04, 0.6 * (g.u - w.efxFlow(300, 200, 0).u), 1e-9);
  EXPECT_NE(stalk->fv, 0);  // the effect flow bends the stalk
  EXPECT_EQ(stalk->ax, 300);
  EXPECT_EQ(held->x, 300);
}

TEST_F(Water, FreeFragmentsDriftAndCarriedOnesStay) {
  auto host = put("amoeba", 200, 200);
  auto freeBit = std::make_shared<Bit>(100, 100, 0, 2, Rgb{}, 0, 0);
  auto carried = std::make_shared<Bit>(100, 100, 0, 2, Rgb{}, 0, 0);
  carried->h = host;
  w.bits = {freeBit, carried};
  w.waterUpdate(0.04);
  EXPECT_NE(freeBit->x, 100);
  EXPECT_EQ(carried->x, 100);
  EXPECT_EQ(carried->y, 100);
}

TEST_F(Water, DebrisAndSpecksWrapAroundAndFarSceneryIsRemoved) {
  w.sloshStart();  // a strong uniform push for a while
  w.deb.emplace_back(w.W - 0.001, 0.001, 1);
  w.deb.emplace_back(0.001, w.H - 0.001, 1);
  w.specks.push_back({w.W - 0.001, 0.001, 1, 0});
  w.specks.push_back({0.001, w.H - 0.001, 1, 0});
  for (int i = 0; i < 400; ++i) {
    w.waterUpdate(0.04);
    for (const Debris& d : w.deb) {
      ASSERT_GE(d.x, 0);
      ASSERT_LT(d.x, w.W);
      ASSERT_GE(d.y, 0);
      ASSERT_LT(d.y, w.H);
    }
    for (const Speck& s : w.specks) {
      ASSERT_GE(s.x, 0);
      ASSERT_LT(s.x, w.W);
      ASSERT_GE(s.y, 0);
      ASSERT_LT(s.y, w.H);
    }
  }

  // Grains are not carried, so only the removal rule acts on them.
  w.slosh.on = false;
  w.env.clear();
  for (double x : {-150.0, -149.9, w.W + 149.9, w.W + 150})
    w.env.push_back(w.mkEnv(SceneryKind::grain, x, 100));
  w.env.push_back(w.mkEnv(SceneryKind::grain, 100, -150));
  w.env.push_back(w.mkEnv(SceneryKind::grain, 100, w.H + 149.9));
  w.waterUpdate(0.04);
  ASSERT_EQ(w.env.size(), 3u);
  EXPECT_EQ(w.env[0]->x, -149.9);
  EXPECT_EQ(w.env[1]->x, w.W + 149.9);
  EXPECT_EQ(w.env[2]->y, w.H + 149.9);

  // A pond a unit wide still keeps what it wraps inside.
  VelmSim tiny;
  tiny.W = 1;
  tiny.H = 1;
  tiny.deb.emplace_back(0.5, 0.5, 1);
  tiny.sloshStart();
  for (int i = 0; i < 200; ++i) {
    tiny.waterUpdate(0.04);
    ASSERT_GE(tiny.deb[0].x, 0);
    ASSERT_LE(tiny.deb[0].x, 1);
  }
}

TEST_F(Water, SceneryRidesTheCurrentByKind) {
  w.env.clear();
  for (SceneryKind k :
       {SceneryKind::grain, SceneryKind::shimmer, SceneryKind::mass, SceneryKind::airbub, SceneryKind::bubble,
        SceneryKind::fizz, SceneryKind::stream, SceneryKind::leaf, SceneryKind::shell}) {
    auto o = w.mkEnv(k, 300, 200);
    o->z = 0;
    w.env.push_back(o);
  }
  const auto f = w.waterAt(300, 200, 0);
  w.water.next = 1e9;
  w.waterUpdate(0.04);
  const double expect[] = {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.8, 0.8};
  for (std::size_t i = 0; i < w.env.size(); ++i)
    EXPECT_NEAR(w.env[i]->x - 300, expect[i] * f.u * 0.04, 1e-12) << name(w.env[i]->kind);
}

TEST_F(Water, StandingWaterChangesNothing) {
  w.water.on = false;
  w.rainStart();
  w.sloshStart();
  w.efxAuto = true;
  w.efxNext = 0.01;
  w.water.next = 0.01;
  auto o = put("paramecium", 300, 200);
  w.waterUpdate(0.04);
  EXPECT_TRUE(w.water.ed.empty());
  EXPECT_EQ(w.slosh.t, 0);
  EXPECT_GT(w.rainN, 0);
  EXPECT_TRUE(w.fx.empty());
  EXPECT_EQ(w.efxNext, 0.01);
  EXPECT_EQ(o->x, 300);
}

}  // namespace
}  // namespace velm::test
