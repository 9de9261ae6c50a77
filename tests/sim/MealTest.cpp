// Meals: how `eat` starts one in each feeding mode, every mode run from the catch to its end through
// `digest`, the mouth and neck passages, and the bursting of prey into fragments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model/BehaviourTables.h"
#include "model/FragmentTables.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/AllocCounter.h"

namespace velm::test {
namespace {

// Plays meals out step by step. `eat` writes the plan of a meal into the prey and links prey and
// predator through `host` and `ml`; repeated `digest` calls on the prey then carry it on, and
// `eating` is where the predator finds out that it is over and takes its rest. Start tests look at
// the fields right after `eat`, run tests step until the prey leaves the `dig` state, and burst
// tests call `popPrey` directly and follow the fragments in `w.bits`.
class Meal : public SimTest {
 protected:
  // Runs the meal of `prey` with a fixed step until it is no longer being eaten; returns the meal time.
  double run(Obj& prey, double dt = 0.02, double limit = 60) {
    // This local clock only enforces the limit, so a meal that never ends fails the caller's state
    // check instead of hanging; the result is the prey's own meal time.
    double t = 0;
    while (prey.st == LifeState::dig && t < limit) {
      w.digest(prey, dt);
      t += dt;
      EXPECT_TRUE(std::isfinite(prey.x) && std::isfinite(prey.y)) << "at t = " << t;
    }
    return prey.t;
  }
  std::size_t inside(const std::shared_ptr<Obj>& host) const {
    std::size_t n = 0;
    // The comparison adds 0 or 1, counting the fragments whose host is this organism.
    for (const auto& b : w.bits) n += b->h == host;
    return n;
  }
};

// ---- Starting a meal ----

TEST_F(Meal, DividingPredatorTakesNothing) {
  auto pred = put("amoeba", 300, 300);
  auto prey = put("paramecium", 330, 300);
  // A division in progress must block the meal completely: no state change, no link and exactly
  // the same `e`.
  pred->split = 2;
  const double e = pred->e;
  w.eat(pred, prey);
  EXPECT_EQ(prey->st, LifeState::live);
  EXPECT_TRUE(pred->ml.expired());
  EXPECT_EQ(pred->e, e);
  w.eat(pred, pred);  // nor does anything eat itself
  EXPECT_EQ(pred->st, LifeState::live);
}

TEST_F(Meal, OnlyLivePreyIsTaken) {
  auto pred = put("amoeba", 300, 300);
  for (LifeState s : {LifeState::dig, LifeState::dying, LifeState::dead}) {
    auto prey = put("paramecium", 330, 300);
    prey->st = s;
    w.eat(pred, prey);
    EXPECT_EQ(prey->st, s);
    // A refused prey must not be recorded as a meal either, or the predator would count as
    // occupied.
    EXPECT_FALSE(w.eating(*pred));
  }
}

TEST_F(Meal, SmallPreyIsSwallowedQuicklyExceptOnANeck) {
  auto cop = put("copepod", 300, 300);
  auto prey = put("euglena", 310, 300);
  // At this size the copepod skips its usual chewing for the 0.9 swallow, so `busy` stays 0
  // instead of 2.6.
  prey->r = 3;  // bl 1.2: 3.6 long
  w.eat(cop, prey);
  EXPECT_EQ(prey->mode, MealMode::swallow);
  EXPECT_EQ(prey->dur, 0.9);
  EXPECT_EQ(prey->sw, 0.05);
  EXPECT_EQ(cop->busy, 0);
  EXPECT_EQ(cop->cool, 1.2);

  auto lac = put("lacrymaria", 100, 100);
  auto p2 = put("euglena", 110, 100);
  // Same prey size as above, yet the meal goes through the mouth and is planned for 30.
  p2->r = 3;
  w.eat(lac, p2);
  EXPECT_NE(p2->dur, 0.9);
  EXPECT_TRUE(p2->mouth);
  EXPECT_EQ(p2->dur, 30);
}

// The values `eat` should write for one pairing. `dur` counts from the catch, and `sw` is the
// moment from which later tests measure progress, as (t - sw) / (dur - sw).
struct StartCase {
  const char* pred;
  const char* prey;
  MealMode mode;
  double dur, sw, latch, busy;
};

class MealStart : public Meal, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MealStart, WritesTheMealIntoThePrey) {
  const StartCase c = GetParam();
  auto pred = put(c.pred, 300, 300);
  auto prey = put(c.prey, 330, 300);
  // Raises tiny prey such as bacteria out of the quick swallow, which would replace the planned
  // times of the mode with 0.9.
  prey->r = std::max(prey->r, 6.0);
  const double e = pred->e;
  w.eat(pred, prey);
  EXPECT_EQ(prey->st, LifeState::dig);
  EXPECT_EQ(prey->host.lock(), pred);
  EXPECT_EQ(pred->ml.lock(), prey);
  EXPECT_EQ(prey->mode, c.mode);
  EXPECT_DOUBLE_EQ(prey->dur, c.dur);
  EXPECT_DOUBLE_EQ(prey->sw, c.sw);
  EXPECT_DOUBLE_EQ(prey->latch, c.latch);
  EXPECT_DOUBLE_EQ(pred->busy, c.busy);
  EXPECT_EQ(pred->gulp, 1);
  // The gain grows with the prey's radius: at 6 it is 0.03 * 6 + 0.35 = 0.53. It is credited at
  // the catch, not at the end of the meal.
  EXPECT_DOUBLE_EQ(pred->e, e + 0.03 * prey->r + 0.35);
  EXPECT_EQ(prey->fade, 1);
  EXPECT_TRUE(w.eating(*pred));
}

// One row or more per feeding mode. For the didinium, the latch of 7 is part of the 27, leaving 20
// for the mouth passage; where `sw` is 0, progress counts from the catch.
INSTANTIATE_TEST_SUITE_P(
    Modes, MealStart,
    ::testing::Values(StartCase{"hydra", "rotifer", MealMode::grab, 30, 3, 0, 0},
                      StartCase{"amoeba", "paramecium", MealMode::engulf, 20, 4, 0, 3.2},  // never DUR's 7
                      StartCase{"heliozoa", "euglena", MealMode::stick, 9, 1, 0, 0},
                      StartCase{"didinium", "paramecium", MealMode::swallow, 27, 7, 7,
                                1.4},                                              // latch, then mouth
                      StartCase{"mite", "nauplius", MealMode::drain, 6, 1, 0, 6},  // piercer
                      StartCase{"suctorian", "paramecium", MealMode::drain, 4.5, 1.2, 0, 0},
                      StartCase{"vorticella", "bacteria", MealMode::suck, 2.2, 0.3, 0, 0},
                      StartCase{"copepod", "paramecium", MealMode::chew, 10, 0.4, 0, 2.6},
                      StartCase{"arcella", "diatom", MealMode::swallow, 4.5, 1, 0, 1.4},
                      StartCase{"peranema", "euglena", MealMode::swallow, 11, 0, 0, 1.4},
                      StartCase{"asplanchna", "rotifer", MealMode::swallow, 7, 0, 0, 1.4}));

TEST_F(Meal, ChewingRestsThreeSecondsAndAtLeastOneAndAFifthAfterwards) {
  auto cop = put("copepod", 300, 300);
  auto prey = put("paramecium", 320, 300);
  w.eat(cop, prey);
  EXPECT_EQ(cop->cool, 3);
  // Cleared so that the value seen next can only come from `eating` noticing the end of the meal.
  cop->cool = 0;
  prey->st = LifeState::dead;  // the meal ended from the prey's side
  EXPECT_FALSE(w.eating(*cop));
  EXPECT_EQ(cop->cool, 1.2);
  // Dropping the link makes the rest a one-time effect: the second call finds no meal and must not
  // renew the cool-down.
  EXPECT_TRUE(cop->ml.expired());
  cop->cool = 0;
  EXPECT_FALSE(w.eating(*cop));  // no meal recorded: the cool-down stays as it is
  EXPECT_EQ(cop->cool, 0);
}

TEST_F(Meal, EatingEndsWhenThePreyWasReleasedFromTheWorld) {
  auto pred = put("amoeba", 300, 300);
  // Made with `mk` and not entered in `ents`, so this pointer is the sole owner and resetting it
  // destroys the prey.
  auto prey = w.mk("paramecium", 320, 300);
  w.eat(pred, prey);
  prey.reset();  // the prey record is gone entirely
  // `expired()` is true both for a link never set and for one whose prey is gone, yet only the
  // second may start the rest; `eating` has to tell them apart.
  EXPECT_FALSE(w.eating(*pred));
  EXPECT_EQ(pred->cool, 5);  // amoeba rest
}

TEST_F(Meal, SwallowingWithoutAMouthSaturatesTheBulge) {
  auto arc = put("arcella", 300, 300);
  arc->r = 10;
  // No `digest` runs between the swallows, so the bulge has no step in which to shrink and six of
  // them must hit the cap.
  for (int i = 0; i < 6; ++i) {
    auto prey = put("diatom", 310, 300);
    prey->r = 7;  // long enough not to be swallowed quickly
    w.eat(arc, prey);
    EXPECT_LE(arc->bulge, 1.2);
    // Ends this meal before the next one begins.
    prey->st = LifeState::dead;
  }
  // Exact equality, because the value is cut off at the cap and does not merely approach it.
  EXPECT_EQ(arc->bulge, 1.2);
}

TEST_F(Meal, BellColonyAssignsThePreyToItsNearestZooid) {
  auto z = put("zoothamnium", 300, 300);
  z->a = z->a0 = 0.3;
  auto prey = put("bacteria", 0, 0);
  const auto tips = w.zooTips(*z);
  ASSERT_EQ(tips.size(), 6u);
  // Places the prey 30 above the colony's position and 5 to the side, since y grows downwards.
  prey->x = z->x + 5;
  prey->y = z->y - 30;
  w.eat(z, prey);
  // Both target coordinates must have been written as finite numbers before their distance from
  // zero can be bounded by 20 colony radii.
  ASSERT_TRUE(std::isfinite(prey->tx0));
  ASSERT_TRUE(std::isfinite(prey->ty0));
  EXPECT_LT(std::hypot(prey->tx0, prey->ty0), 20 * z->r);
}

// ---- A meal in every mode, from the catch to its end ----

struct RunCase {
  const char* pred;
  const char* prey;
  double endT;  // NaN: ends before its planned duration
  LifeState end;
  // Whether the meal must leave new fragments; when false, the fragment count has to stay exactly
  // the same.
  bool burst;
  // Rows that give only five values get 0 here and keep the species' own radius.
  double preyR = 0;  // when set, the prey's radius (large enough for a full meal)
};

class MealRun : public Meal, public ::testing::WithParamInterface<RunCase> {};

TEST_P(MealRun, RunsToItsEnd) {
  const RunCase c = GetParam();
  auto pred = put(c.pred, 400, 300);
  // The gap of 8 is added to the predator's radius, so large and small predators start equally far
  // from the prey's centre.
  auto prey = put(c.prey, 400 + pred->r + 8, 300);
  if (c.preyR > 0) prey->r = c.preyR;
  prey->a = 0.4;
  const double e0 = pred->e;
  w.eat(pred, prey);
  ASSERT_EQ(prey->st, LifeState::dig);
  EXPECT_GT(pred->e, e0);
  // Counted after the catch, so only fragments made by `digest` show up in the difference.
  const std::size_t bits0 = w.bits.size();
  const double dt = 0.02;
  const double t = run(*prey, dt);
  EXPECT_EQ(prey->st, c.end) << c.pred;
  // The end is noticed on the first step at or past the planned time: for 30 with steps of 0.02,
  // between 30 and 30.02, with 1e-9 for rounding.
  if (!std::isnan(c.endT)) {
    EXPECT_GE(t, c.endT - 1e-9);
    EXPECT_LT(t, c.endT + dt + 1e-9);
  } else {
    EXPECT_LT(t, prey->dur);
  }
  if (c.burst) {
    EXPECT_GT(w.bits.size(), bits0);
  } else {
    EXPECT_EQ(w.bits.size(), bits0);
  }
  // The predator learns of the end of its meal and rests.
  EXPECT_FALSE(w.eating(*pred));
  // NaN in the species table means that no rest is given, and then the general minimum of 1.2
  // applies.
  EXPECT_GE(pred->cool, std::isnan(pred->spec().rest) ? 1.2 : pred->spec().rest);
  EXPECT_TRUE(pred->ml.expired());
}

// Two rows end without fragments: the nauplius is left dying and the spirogyra goes on living. The
// radius of 6 gives small prey the full meal, while the paramecium row without it shows the quick
// 0.9 swallow.
INSTANTIATE_TEST_SUITE_P(
    Modes, MealRun,
    ::testing::Values(RunCase{"hydra", "rotifer", 30, LifeState::dead, true},          // grab
                      RunCase{"heliozoa", "euglena", 9, LifeState::dead, true},        // stick
                      RunCase{"didinium", "paramecium", 27, LifeState::dead, true},    // latch, then mouth
                      RunCase{"amoeba", "paramecium", 20, LifeState::dead, true},      // engulf
                      RunCase{"suctorian", "paramecium", 4.5, LifeState::dead, true},  // drain
                      RunCase{"tardigrade", "volvox", 6, LifeState::dead, true},       // piercing drain
                      RunCase{"mite", "nauplius", 6, LifeState::dying, false},         // husk left to die
                      RunCase{"vampyrella", "spirogyra", 6, LifeState::live, false},   // one cell pierced
                      RunCase{"copepod", "paramecium", NAN, LifeState::dead, true},    // chewed in five bites
                      RunCase{"vorticella", "bacteria", 2.2, LifeState::dead, true, 6},   // suck
                      RunCase{"zoothamnium", "bacteria", 2.2, LifeState::dead, true, 6},  // bell colony
                      RunCase{"arcella", "diatom", 4.5, LifeState::dead, true, 6},        // swallow
                      RunCase{"euplotes", "chlamydomonas", 4.5, LifeState::dead, true,
                              6},                                                        // small side mouth
                      RunCase{"paramecium", "bacteria", 0.9, LifeState::dead, true},     // quick swallow
                      RunCase{"peranema", "euglena", 11, LifeState::dead, true},         // mouth
                      RunCase{"asplanchna", "rotifer", 7, LifeState::dead, true},        // fast mouth
                      RunCase{"lacrymaria", "paramecium", 30, LifeState::dead, true}));  // neck

TEST_F(Meal, ChewedPreyEndsAfterItsFifthBite) {
  auto cop = put("copepod", 400, 300);
  auto prey = put("paramecium", 420, 300);
  w.eat(cop, prey);
  run(*prey);
  EXPECT_EQ(prey->bites.size(), 5u);
  EXPECT_EQ(prey->st, LifeState::dead);
  // Lower bounds, because effects and debris from other causes may be added during the same run.
  EXPECT_GE(w.fx.size(), 25u);  // five crumbs per bite
  EXPECT_GE(w.deb.size(), 5u);
}

TEST_F(Meal, ShelledPreyLeavesItsShell) {
  auto arc = put("arcella", 400, 300);
  auto prey = put("diatom", 410, 300);
  w.eat(arc, prey);
  run(*prey);
  ASSERT_EQ(w.env.size(), 1u);
  // What remains is scenery, marked empty and with the prey's radius; the test's own pointer keeps
  // the prey readable after its death.
  EXPECT_EQ(w.env[0]->kind, SceneryKind::shell);
  EXPECT_EQ(w.env[0]->empty, 1);
  EXPECT_EQ(w.env[0]->r, prey->r);
}

TEST_F(Meal, PreyOfALostHostBurstsWhereItIs) {
  auto pred = put("amoeba", 400, 300);
  auto prey = put("paramecium", 420, 300);
  w.eat(pred, prey);
  // One step first, so the host is lost in the middle of a meal under way.
  w.digest(*prey, 0.02);
  w.kill(pred.get());
  const double x = prey->x;
  w.digest(*prey, 0.02);
  EXPECT_EQ(prey->st, LifeState::dead);
  // With no host to follow, the prey must not move at all in the step that ends it.
  EXPECT_EQ(prey->x, x);
  EXPECT_GT(w.bits.size(), 0u);
  for (const auto& b : w.bits) EXPECT_FALSE(b->h);

  // The same when the host has left the world altogether.
  auto p2 = put("amoeba", 100, 100);
  auto q2 = put("paramecium", 120, 100);
  w.eat(p2, q2);
  // Both owners, the list and the local pointer, have to let go before the prey's link to its host
  // expires; the prey must cope with a missing host just as with a dying one.
  w.ents.erase(std::find(w.ents.begin(), w.ents.end(), p2));
  p2.reset();
  w.digest(*q2, 0.02);
  EXPECT_EQ(q2->st, LifeState::dead);
}

TEST_F(Meal, PiercedCellsCountOnceEachAndTheFifthKills) {
  // Each call builds the same pair in the same places, with the spirogyra 10 units to the right
  // and lying along x, so that the same cell is pierced each time. Only the holes already present
  // differ.
  auto setup = [&](double holes) {
    w.ents.clear();
    auto v = put("vampyrella", 400, 300);
    auto s = put("spirogyra", 400 + 2 * 5, 300);
    s->r = 5;
    s->a = 0;
    s->holes = holes;
    w.eat(v, s);
    run(*s);
    return s;
  };
  auto first = setup(0);
  ASSERT_EQ(first->st, LifeState::live);  // escaped with one hole
  EXPECT_TRUE(first->host.expired());
  EXPECT_EQ(first->mode, MealMode::none);
  const auto cell = static_cast<int>(first->hcell);
  // `holes` is a bit mask kept in a double, one bit per cell: piercing cell 3 alone gives 8.
  EXPECT_EQ(first->holes, static_cast<double>(1 << cell));

  int others = 0, threeOthers = 0, fourOthers = 0;
  // Collects masks of three and of four cells other than the pierced one. With cell 3 pierced,
  // bits 0, 1 and 2 give 7, bit 3 is skipped, and bit 4 makes the second mask 23.
  for (int b = 0; b < 7 && others < 4; ++b) {
    if (b == cell) continue;
    if (others < 3) threeOthers |= 1 << b;
    fourOthers |= 1 << b;
    ++others;
  }
  // For cell 3 the mask is 8 | 7 = 15; setting bit 3 again changes nothing, so the count stays at
  // four and the alga lives.
  auto again = setup((1 << cell) | threeOthers);  // the same cell again: still four
  EXPECT_EQ(again->st, LifeState::live);
  // Here the pierced cell is a new one: 23 | 8 = 31 has five bits set, which is fatal.
  auto fifth = setup(fourOthers);
  EXPECT_EQ(fifth->st, LifeState::dead);
}

TEST_F(Meal, SideMouthKeepsThePreyWaitingBesideItThenTakesItIn) {
  auto eu = put("euplotes", 400, 300);
  eu->a = 0;
  auto prey = put("chlamydomonas", 430, 300);  // a plant: no struggle disturbs the offset
  prey->r = 5;
  w.eat(eu, prey);
  ASSERT_EQ(prey->mode, MealMode::swallow);
  ASSERT_NE(prey->dur, 0.9);
  const SmallMouth* sm = SMALLMOUTH.find("euplotes");
  ASSERT_TRUE(sm);
  const double L = std::max(eu->spec().bl, 1.0);
  // The waiting point lies level with the mouth along the body but short of it across, by the
  // prey's radius plus 1.5, or 6.5 for a radius of 5.
  const double wx = L * eu->r * sm->along, wy = eu->r * sm->across - (prey->r + 1.5);
  // Set one step early, so that the following step of 0.01 lands on progress 0.2, still in the
  // waiting phase.
  prey->t = prey->sw + 0.2 * (prey->dur - prey->sw) - 0.01;  // progress 0.2
  // Starting exactly on the waiting point means that a prey properly kept there does not move.
  prey->ox = wx;
  prey->oy = wy;
  w.digest(*prey, 0.01);
  EXPECT_NEAR(prey->ox, wx, 1e-9);
  EXPECT_NEAR(prey->oy, wy, 1e-9);
  // At half progress the target is the mouth itself, so the distance to it has to shrink within
  // one step.
  prey->t = prey->sw + 0.5 * (prey->dur - prey->sw);
  const double mx = L * eu->r * sm->along, my = eu->r * sm->across;
  const double before = std::hypot(prey->ox - mx, prey->oy - my);
  w.digest(*prey, 0.1);
  EXPECT_LT(std::hypot(prey->ox - mx, prey->oy - my), before);
}

TEST_F(Meal, MouthMealPassesItsPhasesOnTime) {
  auto per = put("peranema", 400, 300);
  per->a = 0;
  auto prey = put("euglena", 440, 300);
  w.eat(per, prey);
  const double dt = 0.01;
  bool touched = false, in = false, vacuole = false;
  while (prey->st == LifeState::dig) {
    w.digest(*prey, dt);
    const double e = prey->t - prey->sw;
    // Assigned anew on each step of the window, so the last step before 1.4 decides; the two flags
    // below stay set once they have been true.
    if (e >= 1.3 && e < 1.4) touched = per->gape > 0.9 && per->ghold == 1;
    if (e >= 4.8 && e < 6) in = in || (per->ghold == 0 && prey->gut);
    if (e >= 6.3 && e < 10) vacuole = vacuole || per->gvac > 0;
    EXPECT_LE(per->bulge, 1.2);
  }
  EXPECT_TRUE(touched);
  EXPECT_TRUE(in);
  EXPECT_TRUE(vacuole);
  // Steps of 0.01 overshoot the planned 11 by up to one step, hence the allowance of one and a
  // half.
  EXPECT_NEAR(prey->t, 11, 1.5 * dt);
}

TEST_F(Meal, NeckMealTravelsDownTheNeckIntoTheBody) {
  auto lac = put("lacrymaria", 400, 300);
  lac->a = 0;
  auto prey = put("euglena", 440, 300);
  w.eat(lac, prey);
  const double dt = 0.02;
  // Starts as NaN, so if `pin` never passes 0.5 both comparisons at the end fail instead of
  // passing on a default.
  double pinAt = NAN, ringMax = 0;
  while (prey->st == LifeState::dig) {
    w.digest(*prey, dt);
    const double e = prey->t - prey->sw;
    // Sampled only while the prey is on its way down the neck, between 5.5 and 20.5 after `sw`.
    if (e > 5.5 && e < 20.5) ringMax = std::max(ringMax, lac->ring);
    if (std::isnan(pinAt) && prey->pin > 0.5) pinAt = e;
    EXPECT_GE(lac->lip, 2);
    // The neck meal is allowed a bulge of up to 2, above the 1.2 that limits the other swallowing
    // tests.
    EXPECT_LE(lac->bulge, 2);
  }
  EXPECT_GT(ringMax, 0.9);
  EXPECT_GT(pinAt, 20.5);
  EXPECT_LT(pinAt, 22.5);
}

TEST_F(Meal, LatchStrikesThriceThenIsDraggedAbout) {
  auto d = put("didinium", 400, 300);
  d->a = 0;
  auto prey = put("paramecium", 440, 300);
  w.eat(d, prey);
  ASSERT_EQ(prey->latch, 7);
  const double dt = 0.02;
  // Looking one step ahead keeps the last step of this loop short of 2.4, so none of the checks
  // falls into the dragging phase.
  while (prey->t + dt < 2.4) {
    w.digest(*prey, dt);
    // Exact equality: the host may not drift even slightly while it strikes.
    EXPECT_EQ(d->x, 400);  // striking: the host stays put
    EXPECT_GE(d->busy, 0.3);
  }
  while (prey->t < 3) w.digest(*prey, dt);
  EXPECT_NE(d->x, 400);  // after three strokes the prey drags it along
}

TEST_F(Meal, PreyTooLongForTheGulletIsSqueezedInside) {
  auto dil = put("dileptus", 400, 300);
  // The squeeze needs a species with a gullet limit, so the test stops here if the table no longer
  // sets one.
  ASSERT_TRUE(dil->spec().gfitSet());
  auto prey = put("pbursaria", 440, 300);
  // Twice the predator's radius, to make the prey clearly too large to pass unchanged.
  prey->r = 2 * dil->r;
  w.eat(dil, prey);
  ASSERT_TRUE(prey->mouth);
  double minSc = 1;
  while (prey->st == LifeState::dig) {
    w.digest(*prey, 0.02);
    const double e = prey->t - prey->sw;
    // Only the window from 4.7 to 6 is sampled, so a shrink before or after it would not count.
    if (e > 4.7 && e < 6) minSc = std::min(minSc, prey->sc);
  }
  EXPECT_LT(minSc, 0.9);
}

TEST_F(Meal, GrabCarriesSwallowsAndBurstsOnSchedule) {
  auto h = put("hydra", 400, 300);
  auto prey = put("rotifer", 420, 300);
  w.eat(h, prey);
  const double dt = 0.02;
  // Stays NaN if the mouth never opens, and the closeness check below then fails.
  double gapeOpen = NAN;
  while (prey->st == LifeState::dig) {
    w.digest(*prey, dt);
    if (std::isnan(gapeOpen) && h->gape > 0) gapeOpen = prey->t;
  }
  // The hydra's window ends at 3, and 3 + 6 = 9.
  EXPECT_NEAR(gapeOpen, 9, 2 * dt);  // the mouth opens 6 s after the window
  EXPECT_NEAR(prey->t, 30, 1.5 * dt);
  EXPECT_GT(inside(h), 0u);  // the hydra keeps what it swallowed
}

TEST_F(Meal, NoMealKeepsItsOrganismsAlive) {
  std::weak_ptr<Obj> wp, wq;
  {
    // Neither organism enters the world's list, so these locals are the only owners. If `host` and
    // `ml` owned each other, the pair would form a cycle and outlive the block.
    auto pred = w.mk("amoeba", 300, 300);
    auto prey = w.mk("paramecium", 320, 300);
    w.eat(pred, prey);
    w.digest(*prey, 0.02);
    wp = pred;
    wq = prey;
  }  // the meal is cut off with both still in it
  EXPECT_TRUE(wp.expired());
  EXPECT_TRUE(wq.expired());

  {
    auto pred = w.mk("didinium", 300, 300);
    auto prey = w.mk("paramecium", 320, 300);
    w.eat(pred, prey);
    w.digest(*prey, 0.02);
    wq = prey;
    // The predator still holds its link at this point; it must neither keep the prey alive nor
    // report a running meal.
    prey.reset();  // the prey leaves first: its predator's link reads as empty
    EXPECT_TRUE(wq.expired());
    EXPECT_FALSE(w.eating(*pred));
  }
}

TEST_F(Meal, StepsOfARunningMealAllocateNothing) {
  for (auto [pk, qk] : {std::pair{"amoeba", "paramecium"},
                        {"peranema", "euglena"},
                        {"lacrymaria", "euglena"},
                        {"hydra", "rotifer"},
                        {"heliozoa", "euglena"},
                        {"suctorian", "paramecium"}}) {
    auto pred = put(pk, 400, 300);
    auto prey = put(qk, 420, 300);
    w.eat(pred, prey);
    // Room for effects is made beforehand, since a growing vector would otherwise allocate inside
    // the measured scope.
    w.fx.reserve(1000);
    // One step outside the scope lets anything set up once per meal happen before counting starts.
    w.digest(*prey, 0.02);
    AllocationScope scope;
    // A hundred steps of 0.02 bring the meal to about 2.02, well before the shortest one listed
    // here ends, the suctorian's at 4.5.
    for (int i = 0; i < 100 && prey->st == LifeState::dig; ++i) w.digest(*prey, 0.02);
    w.bitsUpdate(0.02);
    EXPECT_EQ(scope.count(), 0u) << pk;
    // Confirms that the meal was still running, so the zero above covers all hundred steps.
    EXPECT_EQ(prey->st, LifeState::dig) << pk;
  }
}

// ---- Bursting ----

using Burst = Meal;

TEST_F(Burst, BacteriumRidesInsideWithAFoodVacuoleThatGrows) {
  auto v = put("vorticella", 400, 300);
  auto b1 = put("bacteria", 405, 300);
  w.popPrey(*b1, v, 1);
  ASSERT_EQ(w.bits.size(), 2u);  // the bolus and one fragment
  // The vacuole is added before the fragment, and the fragment refers to it through `g` while both
  // belong to the same host.
  const auto bolus = w.bits[0];
  EXPECT_EQ(bolus->k, 3);
  EXPECT_EQ(bolus->s, 1.6);
  EXPECT_EQ(bolus->c, FOODC);
  EXPECT_TRUE(bolus->f);
  EXPECT_EQ(w.bits[1]->h, v);
  EXPECT_EQ(w.bits[1]->g, bolus);
  auto b2 = put("bacteria", 405, 300);
  w.popPrey(*b2, v, 1);
  EXPECT_EQ(w.bits.size(), 3u);  // no second bolus
  // The second bacterium adds one fragment and enlarges the existing vacuole by 0.25, from 1.6 to
  // 1.85.
  EXPECT_DOUBLE_EQ(bolus->s, 1.85);
}

TEST_F(Burst, WhereFragmentsGoDependsOnThePredator) {
  auto mite = put("mite", 400, 300);    // keeps nothing inside
  auto rot = put("rotifer", 100, 100);  // has a gut: no vacuole
  auto p1 = put("paramecium", 400, 300);
  p1->r = 10;
  w.popPrey(*p1, mite, 1);
  for (const auto& b : w.bits) EXPECT_FALSE(b->h);
  w.bits.clear();
  // The same prey record is burst again with another predator, so the differences come from the
  // predator alone.
  w.popPrey(*p1, rot, 1);
  for (const auto& b : w.bits) {
    EXPECT_EQ(b->h, rot);
    EXPECT_FALSE(b->g);
    EXPECT_NE(b->k, 3);
    // With a gut, each fragment gets a `d` from 8 up to but not including 13.
    EXPECT_GE(b->d, 8);
    EXPECT_LT(b->d, 13);
  }
  w.bits.clear();
  w.popPrey(*p1, nullptr, 0);
  for (const auto& b : w.bits) EXPECT_FALSE(b->h);
}

TEST_F(Burst, FragmentCountFollowsTheRadius) {
  // The count rises far more slowly than the radius: five times the radius, from 5 to 25, gives 9
  // fragments instead of 5. No predator is passed, so no vacuole adds to the count.
  for (auto [r, n] : {std::pair{25.0, 9u}, {5.0, 5u}, {1.0, 3u}}) {
    w.bits.clear();
    auto p = put("paramecium", 400, 300);
    p->r = r;
    w.popPrey(*p, nullptr, 0);
    EXPECT_EQ(w.bits.size(), n) << r;
  }
}

TEST_F(Burst, OldestFragmentsGiveWayAtSixHundred) {
  // The x position doubles as a serial number, showing later which fragments were dropped.
  for (int i = 0; i < 600; ++i) w.bits.push_back(std::make_shared<Bit>(i, 0, 0, 1, Rgb{}, 0, 0));
  // Holding a pointer keeps the dropped fragment alive, so its address cannot be reused and the
  // comparison at the end means something.
  const auto oldest = w.bits[0];
  auto p = put("paramecium", 400, 300);
  p->r = 5;
  w.popPrey(*p, nullptr, 0);
  EXPECT_EQ(w.bits.size(), 600u);
  // A radius of 5 adds five fragments; 605 is five too many, so numbers 0 to 4 go and number 5
  // comes first.
  EXPECT_EQ(w.bits[0]->x, 5);
  EXPECT_NE(w.bits[0], oldest);
}

TEST_F(Burst, FragmentsLeaveADyingHostAndVanishWithinSixSeconds) {
  auto amoeba = put("amoeba", 400, 300);
  auto p = put("paramecium", 400, 300);
  w.popPrey(*p, amoeba, 1);
  ASSERT_GT(inside(amoeba), 0u);
  // A host that merely moves must keep its fragments; only its death sets them free.
  amoeba->x += 10;
  w.bitsUpdate(0.02);
  for (const auto& b : w.bits) EXPECT_EQ(b->h, amoeba);
  w.kill(amoeba.get());
  w.bitsUpdate(0.02);
  EXPECT_EQ(inside(amoeba), 0u);
  // On release `d` is cut to at most 6 beyond the fragment's present `t`, however long it would
  // have lasted inside.
  for (const auto& b : w.bits) EXPECT_LE(b->d, b->t + 6);
  // 310 steps of 0.02 make 6.2, just over the 6 allowed.
  for (int i = 0; i < 310 && !w.bits.empty(); ++i) w.bitsUpdate(0.02);
  EXPECT_TRUE(w.bits.empty());
}

TEST_F(Burst, DebrisAroundAnOrganism) {
  auto p = put("paramecium", 400, 300);
  w.spawnDebris(*p, 5);
  ASSERT_EQ(w.deb.size(), 5u);
  for (const Debris& d : w.deb) {
    // Horizontally, the debris stays within 0.6 radii of the organism's centre.
    EXPECT_LE(std::fabs(d.x - 400), 0.6 * p->r);
    EXPECT_EQ(d.l, 1);
  }
}

}  // namespace
}  // namespace velm::test
