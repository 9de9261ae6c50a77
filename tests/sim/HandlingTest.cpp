// User handling: the held organism shouldering neighbours aside, binning, dropping in, sprinkling,
// splashing, and the drag with every bad input a person can produce.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/sim/SimFixture.h"

namespace velm::test {
namespace {

// Calls the world's handling functions directly and checks the fields and lists they leave behind.
// The hold tests set `held` and the ring fields by hand and pass a fresh neighbour list to `held`,
// while the drag tests go through `grab`, `holdMove` and `release` in that order. Drops, sprinkles
// and splashes are read back from `w.air`, `w.dropQ` and `w.spl`. Refused input must leave these
// lists as they were and, where the seed is checked, draw no random numbers.
class Handling : public SimTest {
 protected:
  // Built anew on each call, so it reflects the current state and hold flags; leaving out held
  // organisms keeps the held one from being its own neighbour.
  VelmSim::List live() const {
    VelmSim::List out;
    for (const auto& o : w.ents)
      if (o->st == LifeState::live && !o->held) out.push_back(o);
    return out;
  }
};

TEST_F(Handling, HeldOrganismPushesSmallNeighboursOutOfItsRing) {
  auto h = put("paramecium", 300, 300);
  h->r = 10;
  h->held = true;
  h->hx = 300;
  h->hy = 300;
  h->hR = 30;
  auto n = put("chlamydomonas", 310, 300);
  n->r = 5;  // bl 1: reach 5, k = 1.6
  const double dt = 0.01;
  w.held(*h, dt, live());
  // One step of 0.01 moves the neighbour 9.6 units, from 310 to 319.6, still inside the ring.
  EXPECT_NEAR(n->x, 310 + 960 * dt, 1e-9);
  // The remaining 15.4 units to 335 = 300 + 30 + 5 must be covered within twenty more steps, and
  // the tight tolerance rules out overshooting.
  for (int i = 0; i < 20; ++i) w.held(*h, dt, live());
  EXPECT_NEAR(n->x, 335, 1e-9);  // stops at reach plus ring
  EXPECT_EQ(h->x, 300);          // the held organism itself does not move
}

TEST_F(Handling, UnsetHoldRingUsesOwnPositionAndOneAndAHalfRadii) {
  // `hx`, `hy` and `hR` stay unset here, so the push has to fall back on the organism's own
  // position and radius.
  auto h = put("paramecium", 300, 300);
  h->held = true;
  auto inside = put("chlamydomonas", 0, 300);
  auto outside = put("chlamydomonas", 0, 300);
  inside->r = outside->r = 3;         // bl 1: reach 3
  // The limit is 1.5 radii plus the reach of 3; this neighbour sits one unit short of it, the
  // other exactly on it.
  inside->x = 300 + 1.5 * h->r + 2;   // within reach plus ring
  outside->x = 300 + 1.5 * h->r + 3;  // exactly at reach plus ring: untouched
  const double x0 = inside->x, x1 = outside->x;
  w.held(*h, 0.01, live());
  EXPECT_GT(inside->x, x0);
  EXPECT_EQ(outside->x, x1);
}

TEST_F(Handling, AnchoredNeighbourFlexesWithoutMovingItsFoot) {
  auto h = put("paramecium", 300, 300);
  h->held = true;
  auto v = put("vorticella", 300, 250);
  // Foot at (300, 250) and mouth point at (300, 290), so only the mouth end is close to the held
  // organism, 10 units from its centre.
  v->mx = 300;
  v->my = 290;
  v->a = 0;
  w.held(*h, 0.1, live());
  EXPECT_NE(v->fv, 0);
  EXPECT_EQ(v->ax, 300);
  EXPECT_EQ(v->ay, 250);
}

TEST_F(Handling, PushesDebrisAndFreeFragmentsButNotCarriedOnes) {
  auto h = put("paramecium", 300, 300);
  h->held = true;
  auto carrier = put("amoeba", 500, 300);
  w.deb.emplace_back(302, 300, 1);
  w.bits.push_back(std::make_shared<Bit>(303, 300, 0, 1, Rgb{}, 0, 0));
  // Same spot as the free fragment, so having a host is the only thing that can keep it still.
  auto carried = std::make_shared<Bit>(303, 300, 0, 1, Rgb{}, 0, 0);
  carried->h = carrier;
  w.bits.push_back(carried);
  w.held(*h, 0.01, live());
  EXPECT_GT(w.deb[0].x, 302);
  EXPECT_GT(w.bits[0]->x, 303);
  EXPECT_EQ(carried->x, 303);
}

TEST_F(Handling, HeldDivisionFinishes) {
  auto h = put("paramecium", 300, 300);
  h->held = true;
  // Shorter than the step of 0.01, so a single call must run the division out, land on exactly
  // zero and add one organism.
  h->split = 0.005;
  const std::size_t before = w.ents.size();
  w.held(*h, 0.01, live());
  EXPECT_EQ(h->split, 0);
  EXPECT_EQ(w.ents.size(), before + 1);
}

TEST_F(Handling, OrganismThatDiedInTheHandIsLetGo) {
  auto h = put("paramecium", 300, 300);
  h->held = true;
  auto n = put("chlamydomonas", 302, 300);
  // The state changes while the hold flag is still set; the next call must clear the flag and push
  // nobody, even a neighbour 2 units away.
  h->st = LifeState::dying;
  w.held(*h, 0.01, live());
  EXPECT_FALSE(h->held);
  EXPECT_EQ(n->x, 302);
}

TEST_F(Handling, BinOutTakesOnlyLiveOrganisms) {
  auto o = put("paramecium", 300, 300);
  o->held = true;
  o->split = 3;
  w.binOut(o.get());
  EXPECT_EQ(o->st, LifeState::dying);
  EXPECT_TRUE(o->trash);
  EXPECT_FALSE(o->held);
  EXPECT_EQ(o->dieT, 0.6);
  EXPECT_EQ(o->split, 0);
  // Each state other than live must pass through unchanged, so binning cannot restart a death or
  // interrupt a meal.
  for (LifeState s : {LifeState::dig, LifeState::dying, LifeState::dead, LifeState::gone}) {
    auto q = put("paramecium", 100, 100);
    q->st = s;
    w.binOut(q.get());
    EXPECT_EQ(q->st, s);
    EXPECT_FALSE(q->trash);
  }
  // No assertion follows: the call only has to return on null.
  w.binOut(nullptr);
}

TEST_F(Handling, DropInPutsTheOrganismInTheAirAtTheDropPoint) {
  auto v = w.dropIn("vorticella", 100, 100);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->ax, 100);  // exactly, whatever spot the factory chose first
  EXPECT_EQ(v->ay, 100);
  auto p = w.dropIn("paramecium", 150, 120, 0.5, 0.04);
  EXPECT_EQ(p->x, 150);
  EXPECT_EQ(p->kn, 0.5);
  EXPECT_EQ(p->plop, 1);
  EXPECT_EQ(p->z, 1);
  EXPECT_TRUE(p->inF);
  // Both dropped organisms wait in `air`; neither has been entered in `ents` by the drop itself.
  EXPECT_EQ(w.air.size(), 2u);
  EXPECT_TRUE(w.ents.empty());
}

// One drop and where it should land; NAN in `expectX` marks a drop that must be refused.
struct BadDrop {
  const char* key;
  double x, y, expectX, expectY;
};

class DropInput : public Handling, public ::testing::WithParamInterface<BadDrop> {};

TEST_P(DropInput, IsClampedIntoThePondOrRefused) {
  const BadDrop c = GetParam();
  // Kept so that a refusal can be shown to consume no random draws, which would shift whatever the
  // same seed produces afterwards.
  const std::uint64_t before = rngSeed;
  auto o = w.dropIn(c.key, c.x, c.y);
  // NaN compares unequal to itself, so the marker has to be tested with `isnan`.
  if (std::isnan(c.expectX)) {
    EXPECT_FALSE(o);
    EXPECT_TRUE(w.air.empty());
    EXPECT_EQ(drawsSince(before), 0u);
    return;
  }
  ASSERT_TRUE(o);
  EXPECT_EQ(o->x, c.expectX);
  EXPECT_EQ(o->y, c.expectY);
}

// Keys are matched with their case. Coordinates out of range, infinities included, go to the
// nearest edge (-500 to 0, 1e9 to 480), whereas NaN has no nearest edge and lands at (340, 240).
INSTANTIATE_TEST_SUITE_P(Cases, DropInput,
                         ::testing::Values(BadDrop{"unicorn", 100, 100, NAN, NAN},
                                           BadDrop{"", 100, 100, NAN, NAN},
                                           BadDrop{"Paramecium", 100, 100, NAN, NAN},
                                           BadDrop{"paramecium", -500, 1e9, 0, 480},
                                           BadDrop{"paramecium", NAN, NAN, 340, 240},
                                           BadDrop{"paramecium", -INFINITY, INFINITY, 0, 480}));

TEST_F(Handling, SprinkleQueuesFiveToTenDropsInTheMiddleThird) {
  // Thirty seeds exercise the random count and places; the queue is emptied each time so the
  // bounds hold per sprinkle.
  for (std::uint64_t s = 1; s <= 30; ++s) {
    rngSeed = s;
    w.dropQ.clear();
    w.sprinkle("bacteria");
    ASSERT_GE(w.dropQ.size(), 5u);
    ASSERT_LE(w.dropQ.size(), 10u);
    EXPECT_EQ(w.dropQ.front().t, 0);
    // With ten drops at most, the last comes no later than nine gaps of 0.25, or 2.25, after the
    // first.
    EXPECT_LE(w.dropQ.back().t, 9 * 0.25);
    for (const DropEntry& e : w.dropQ) {
      EXPECT_EQ(e.k, "bacteria");
      EXPECT_EQ(e.idx, 0);
      EXPECT_GE(e.x, w.W / 3);
      EXPECT_LT(e.x, 2 * w.W / 3);
      EXPECT_GE(e.y, w.H / 3);
    }
  }
  w.dropQ.clear();
  const std::uint64_t before = rngSeed;
  w.sprinkle("not-a-species");
  EXPECT_TRUE(w.dropQ.empty());
  EXPECT_EQ(drawsSince(before), 0u);
}

TEST_F(Handling, TapSplashSoundsAndSpreadsARing) {
  std::vector<std::pair<std::string, double>> heard;
  // The name arrives as a view, so it is copied into a string that can outlive the call.
  w.onSound = [&](std::string_view n, double v) { heard.emplace_back(std::string(n), v); };
  auto src = put("paramecium", 10, 10);
  w.splashAt(100, 120, 8, src, 0.5);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, "plink");
  EXPECT_EQ(heard[0].second, 0.5);
  ASSERT_EQ(w.fx.size(), 1u);
  EXPECT_TRUE(w.fx[0].splash);
  EXPECT_EQ(w.fx[0].r0, 8);
  EXPECT_EQ(w.fx[0].d, 2.6);
  ASSERT_EQ(w.spl.size(), 1u);
  EXPECT_EQ(w.spl[0].src.lock(), src);
  EXPECT_EQ(w.spl[0].k, 0.5);

  w.splashAt(NAN, 10, 8, nullptr, 1);   // nothing a ring could be centred on
  w.splashAt(10, 10, 8, nullptr, NAN);  // a ring that would never end
  EXPECT_EQ(w.spl.size(), 1u);
  w.onSound = nullptr;
  w.splashAt(10, 10, 8, nullptr, 1);  // without a hook nothing is reported
  // Still one: the two refused splashes were silent too, although the hook was set at the time.
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(Handling, DragMovesTheOrganismWithinThePond) {
  auto o = put("paramecium", 200, 200);
  // Grabbing at (190, 195) an organism that stands at (200, 200) fixes an offset of (10, 5) for
  // the whole drag.
  ASSERT_TRUE(w.grab(o, 190, 195, 40));
  EXPECT_TRUE(o->held);
  EXPECT_EQ(o->drift, 0);
  w.holdMove(o, 5000, -5000);  // the pointer is clamped into the pond, then the grab offset added
  // The pointer is clamped to (W, 0) before the offset is added, giving (W + 10, 5); the organism
  // itself may therefore stand past the edge.
  EXPECT_EQ(o->x, w.W + 10);
  EXPECT_EQ(o->y, 5);
  EXPECT_EQ(o->hx, o->x);
  EXPECT_EQ(o->hR, 40);
  w.holdMove(o, NAN, 100);
  EXPECT_TRUE(std::isfinite(o->x));
  w.release(o);
  EXPECT_FALSE(o->held);

  auto v = put("vorticella", 300, 300);
  // Grabbed exactly at its foot, so the offset is zero and foot and position both follow the
  // pointer.
  ASSERT_TRUE(w.grab(v, 300, 300, 30));
  w.holdMove(v, 320, 310);
  EXPECT_EQ(v->ax, 320);
  EXPECT_EQ(v->x, 320);
  EXPECT_EQ(v->ay, 310);
}

TEST_F(Handling, DragOfAnOrganismThatDiedMeanwhileIsRefused) {
  auto o = put("paramecium", 200, 200);
  o->st = LifeState::dead;
  EXPECT_FALSE(w.grab(o, 200, 200, 30));
  EXPECT_FALSE(o->held);
  EXPECT_FALSE(w.grab(nullptr, 0, 0, 30));

  auto q = put("paramecium", 200, 200);
  ASSERT_TRUE(w.grab(q, 200, 200, 30));
  // The state changes between two pointer moves, so `holdMove` has to check it again: it lets go
  // and leaves the position at 200.
  q->st = LifeState::dig;  // eaten while held
  w.holdMove(q, 300, 300);
  EXPECT_FALSE(q->held);
  EXPECT_EQ(q->x, 200);
  w.holdMove(nullptr, 1, 1);
}

}  // namespace
}  // namespace velm::test
