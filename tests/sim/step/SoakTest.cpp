// Reliability soak: a seeded pond at full density runs for five simulated minutes at the largest step,
// with every visitor and water effect forced on and a user who drops, holds, stirs, splashes and bins
// every few seconds. The pond's health is checked every simulated second.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/sim/SimFixture.h"
#include "tests/sim/step/PondChecks.h"

namespace velm::test {
namespace {

constexpr double kDt = 0.04;

// The user: one action every 1.5 to 4 s, from a generator of its own so that the pond's draws stay
// the pond's.
class User {
 public:
  explicit User(std::uint64_t seed) : g_(seed) {}

  void step(VelmSim& w, PondLimits& lim, double dt) {
    if (held_) {
      holdT_ -= dt;
      px_ += vx_ * dt;
      py_ += vy_ * dt;
      w.holdMove(held_, px_, py_);
      if (holdT_ <= 0) {
        w.release(held_);
        held_.reset();
      }
    }
    if (stirT_ > 0) {
      stirT_ -= dt;
      px_ += vx_ * dt;
      py_ += vy_ * dt;
      w.stirMove(px_, py_, dt);
      if (stirT_ <= 0) w.stirEnd();
    }
    wait_ -= dt;
    if (wait_ > 0) return;
    wait_ = u(1.5, 4);
    act(w, lim);
  }

 private:
  double u(double a, double b) { return std::uniform_real_distribution<double>(a, b)(g_); }
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(g_); }
  VelmSim::Ptr anyLive(const VelmSim& w) {
    if (w.ents.empty()) return nullptr;
    const auto& o = w.ents[pick(w.ents.size())];
    return o->st == LifeState::live ? o : nullptr;
  }

  void act(VelmSim& w, PondLimits& lim) {
    const std::string& key = w.ORDER[pick(w.ORDER.size())];
    const auto idx = static_cast<std::size_t>(w.find(key)->idx);
    switch (pick(7)) {
      case 0:
        w.sprinkle(key);
        lim.dropped[idx] += 10;
        break;
      case 1:
        w.dropIn(key, u(0, w.W), u(0, w.H));
        lim.dropped[idx] += 1;
        break;
      case 2:
        if (!held_) {
          if (auto o = anyLive(w); o && w.grab(o, o->x, o->y, 30)) {
            held_ = o;
            holdT_ = u(0.5, 3);
            px_ = o->spec().anch ? o->ax : o->x;
            py_ = o->spec().anch ? o->ay : o->y;
            vx_ = u(-200, 200);
            vy_ = u(-200, 200);
          }
        }
        break;
      case 3:
        if (stirT_ <= 0 && !held_) {
          stirT_ = u(0.3, 2);
          px_ = u(0, w.W);
          py_ = u(0, w.H);
          vx_ = u(-600, 600);
          vy_ = u(-600, 600);
        }
        break;
      case 4:
        w.splashAt(u(0, w.W), u(0, w.H), 10, nullptr, 0.5);
        break;
      case 5:
        if (auto o = anyLive(w)) w.binOut(o.get());
        break;
      default:
        w.hydraCall();
        lim.dropped[static_cast<std::size_t>(w.find("hydra")->idx)] += 1;
        break;
    }
  }

  std::mt19937_64 g_;
  double wait_ = 1;
  VelmSim::Ptr held_;
  double holdT_ = 0, stirT_ = 0, px_ = 0, py_ = 0, vx_ = 0, vy_ = 0;
};

TEST(Soak, FiveMinutesOfBusyPondStayHealthy) {
  SeedScope seed(987654321);
  VelmSim w;
  int plinks = 0, gloops = 0, others = 0;
  w.onSound = [&](std::string_view name, double volume) {
    EXPECT_TRUE(std::isfinite(volume));
    if (name == "plink")
      ++plinks;
    else if (name == "gloop")
      ++gloops;
    else
      ++others;
  };
  w.density = 1.0;
  w.W = 420;
  w.H = 320;
  w.reset();
  ASSERT_FALSE(w.ents.empty());
  w.fishEvery = 90;
  w.fish.next = 30;
  w.tadEvery = 120;
  w.tad.next = 40;
  w.efxAuto = true;
  w.efxNext = 5;
  w.shadowsAuto = true;
  w.shd.next = 4;
  w.fishStart("");
  w.tadStart();
  w.rainStart();
  w.sloshStart();
  w.bubbleStart();
  w.shadowStart("chaoborus");

  PondLimits lim;
  User user(42);
  struct {
    bool fish = false, tadpoles = false, slosh = false, shadow = false, bubble = false, rain = false;
  } seen;
  const int perSecond = static_cast<int>(std::lround(1 / kDt));
  for (int s = 1; s <= 300; ++s) {
    // The weather, on top of the automatic schedules: a sunfish every minute, tadpoles every 90 s, and
    // every 20 s a shower, a slosh, a bubble or a shadow.
    if (s % 60 == 0 && !w.fish.body) w.fishStart("");
    if (s % 90 == 0 && !w.tad.body) w.tadStart();
    if (s % 20 == 0) {
      switch ((s / 20) % 4) {
        case 0:
          w.rainStart();
          break;
        case 1:
          w.sloshStart();
          break;
        case 2:
          w.bubbleStart();
          break;
        default:
          w.shadowStart(w.ORDER[static_cast<std::size_t>(s) % w.ORDER.size()]);
          break;
      }
    }
    for (int i = 0; i < perSecond; ++i) {
      user.step(w, lim, kDt);
      w.update(kDt);
      seen.fish |= w.fish.body;
      seen.tadpoles |= w.tad.body;
      seen.slosh |= w.slosh.on;
      seen.shadow |= w.shd.on;
      seen.bubble |= tb(w.efxBub);
      seen.rain |= w.rainN > 0;
    }
    checkPond(w, lim, "after " + std::to_string(s) + " s");
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_NEAR(w.tt, 300, 1e-6);
  EXPECT_EQ(others, 0);
  EXPECT_GT(plinks, 0);
  EXPECT_TRUE(seen.fish);
  EXPECT_TRUE(seen.tadpoles);
  EXPECT_TRUE(seen.slosh);
  EXPECT_TRUE(seen.shadow);
  EXPECT_TRUE(seen.bubble);
  EXPECT_TRUE(seen.rain);
  EXPECT_GT(gloops, 0);
  EXPECT_FALSE(w.ents.empty());
}

}  // namespace
}  // namespace velm::test
