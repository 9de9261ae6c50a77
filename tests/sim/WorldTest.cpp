// The world's construction and its population control: catalogue, targets, reset, density, resize and
// regulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "model/Species.h"
#include "tests/sim/SimFixture.h"

namespace velm::test {
namespace {

using Catalogue = SimTest;

// A species' place in ORDER is also its idx and its bit position, and the diet masks depend on
// that agreement. Sixty species fit into a 64-bit mask, so a shift by idx stays in range.
TEST_F(Catalogue, HoldsSixtySpeciesInOrderWithTheirBits) {
  ASSERT_EQ(w.T.size(), 60u);
  ASSERT_EQ(w.ORDER.size(), 60u);
  for (std::size_t i = 0; i < w.ORDER.size(); ++i) {
    const Spec& s = *w.T.at(w.ORDER[i]);
    EXPECT_EQ(s.idx, static_cast<std::int64_t>(i));
    EXPECT_EQ(s.bit, std::uint64_t{1} << i);
    EXPECT_EQ(&w.spec(s.idx), &s);
    EXPECT_EQ(w.find(s.key), &s);
  }
  // "debris" may stand in a diet but is not a species, so a lookup must give null and callers must
  // be ready for it.
  EXPECT_EQ(w.find("debris"), nullptr);
  EXPECT_EQ(w.find(""), nullptr);
}

TEST_F(Catalogue, PredatorsAndPreyMasksFollowTheExtendedDiets) {
  const Spec& pb = *w.find("pbursaria");
  const std::set<std::string> expected = {"didinium",     "dileptus", "bursaria",
                                          "paradileptus", "amoeba",   "suctorian"};
  EXPECT_EQ(pb.preds, expected);
  std::uint64_t mask = 0;
  for (const auto& k : expected) mask |= w.find(k)->bit;
  EXPECT_EQ(pb.predM, mask);
  for (const auto& [key, s] : w.T) {
    // Every prey bit names a species whose predators include this one, and back.
    for (const auto& [k2, t] : w.T) {
      // Diets are kept twice, as a prey mask on the eater and as a set of predator keys on the
      // eaten. Checking all pairs catches an entry made on one side only.
      EXPECT_EQ((s->preyM & t->bit) != 0, t->preds.count(key) > 0) << key << " / " << k2;
    }
  }
  const Spec& bact = *w.find("bacteria");
  EXPECT_TRUE(bact.eatsDebris);
  EXPECT_EQ(bact.preyM, 0u);  // "debris" adds no bit
}

TEST_F(Catalogue, SizesAreNormalisedToRealLengths) {
  // The configured values before normalisation, in the same order as idx, serve as the baseline
  // for the scale factor sz.
  const auto configured = configuredSpecies();
  for (const auto& [key, um] : REAL_UM) {
    const Spec& s = *w.find(key);
    const Spec& c = *configured[static_cast<std::size_t>(s.idx)];
    // Edge species keep their configured radius and a factor of 1, so the length rule below does
    // not apply to them.
    if (s.edge) {
      EXPECT_EQ(s.r, c.r) << key;
      EXPECT_EQ(s.sz, 1.0) << key;
      continue;
    }
    // Ten micrometres make one unit, with a floor of 6: a length of 1000 µm gives 100 units, while
    // one of 20 µm would give 2 and is raised to 6.
    EXPECT_NEAR(s.L, std::max(6.0, um / 10), 1e-9 * s.L) << key;
    if (s.sz < 1) {
      EXPECT_EQ(s.spd, c.spd) << key;  // scaled down: speeds and ranges stay
      EXPECT_EQ(s.sense, c.sense) << key;
    } else {
      EXPECT_DOUBLE_EQ(s.spd, c.spd * s.sz) << key;
      EXPECT_DOUBLE_EQ(s.pull, c.pull * s.sz) << key;
    }
  }
  EXPECT_DOUBLE_EQ(w.find("bacteria")->L, 6.0);
  EXPECT_DOUBLE_EQ(w.find("chaoborus")->L, 1500.0);
  EXPECT_EQ(w.find("spirogyra")->sz, 1.0);  // no real size: configured size kept
}

TEST_F(Catalogue, SettingsFollowTheFeedingTable) {
  EXPECT_EQ(w.find("hydra")->meal, MealMode::grab);
  EXPECT_EQ(w.find("amoeba")->gait, Gait::pods);
  EXPECT_EQ(w.find("stentor")->meal, MealMode::suck);
  EXPECT_TRUE(w.find("zoothamnium")->bells);
  const Spec& dil = *w.find("dileptus");
  ASSERT_TRUE(dil.mouth);
  EXPECT_EQ(dil.mouth->along, 0.48);
  EXPECT_EQ(dil.mouth->vacuole, -1.25);  // the second number: where the food vacuole lies
  EXPECT_TRUE(dil.gfitSet());
  EXPECT_EQ(dil.gfit, 0.5);
  // gfitSet() tells a species with a value of its own from one without, so gfit should not be read
  // before asking.
  EXPECT_FALSE(w.find("didinium")->gfitSet());
  EXPECT_EQ(w.find("didinium")->latch, 7);
  EXPECT_EQ(w.find("copepod")->meal, MealMode::chew);
  EXPECT_EQ(w.find("euglena")->meal, MealMode::swallow);
}

// This is a plain TEST because the fixture would build a world of its own first. The scope seeds
// the source for this test, and setting 77 again before the second world must give the same angle.
TEST(CatalogueSeed, SlideAngleIsTheOneDrawOfConstruction) {
  SeedScope s(77);
  const std::uint64_t before = rngSeed;
  VelmSim a;
  EXPECT_EQ(drawsSince(before), 1u);
  rngSeed = 77;
  VelmSim b;
  EXPECT_EQ(a.sl.ang, b.sl.ang);
  EXPECT_GE(a.sl.ang, 0);
  EXPECT_LT(a.sl.ang, 6.28);
}

// ---- Targets ----

struct TargetCase {
  double W, H, density;
  const char* key;
  double n;
};

class Targets : public SimTest, public ::testing::WithParamInterface<TargetCase> {};

// Targets scale with the area relative to 680 x 480 and with the density. For bacteria the base is
// 70: at 1360 x 960, four times the area, and density 0.5 the target is 70 * 4 * 0.5 = 140.
TEST_P(Targets, FollowAreaAndDensity) {
  const TargetCase c = GetParam();
  w.W = c.W;
  w.H = c.H;
  w.density = c.density;
  w.applyDensity();
  EXPECT_EQ(w.find(c.key)->n, c.n);
  // NaN fails both comparisons, so these two lines also show that a NaN density was replaced and
  // not merely ignored in the targets.
  EXPECT_GE(w.density, 0);
  EXPECT_LE(w.density, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Targets,
    ::testing::Values(TargetCase{680, 480, 0.6, "micrasterias", 2},  // 1.8
                      TargetCase{680, 480, 0.6, "hydra", 1},         // 0.6, at least 1
                      TargetCase{680, 480, 0.6, "copepod", 0},       // a visitor, base 0
                      TargetCase{680, 480, 0.5, "pediastrum", 3},    // exactly 2.5: away from zero
                      TargetCase{680, 480, 0.0, "bacteria", 1},      // density 0 still keeps one
                      TargetCase{680, 480, 1.0, "bacteria", 70}, TargetCase{1360, 960, 0.5, "bacteria", 140},
                      TargetCase{680, 480, -3.0, "bacteria", 1},             // below 0: clamped to 0
                      TargetCase{680, 480, 7.0, "bacteria", 70},             // above 1: clamped to 1
                      TargetCase{680, 480, std::nan(""), "bacteria", 42}));  // NaN: the initial 0.6

// The cap is max(1.5 n, n + 2). For n = 2 that is max(3, 4) = 4 and for n = 10 it is max(15, 12) =
// 15; the two rules meet at n = 4. The +2 leaves room even for a species whose target is 0.
TEST_F(Targets, CapIsTheLargerOfOneAndAHalfAndPlusTwo) {
  Spec s("x", "x");
  s.n = 2;
  EXPECT_EQ(w.capOf(s), 4);
  s.n = 10;
  EXPECT_EQ(w.capOf(s), 15);
  s.n = 0;
  EXPECT_EQ(w.capOf(s), 2);
}

// ---- Reset ----

using Reset = SimTest;

TEST_F(Reset, SeedsExactlyTheTargetsAndDebris) {
  w.density = 0.6;
  w.reset();
  for (const std::string& key : w.ORDER) {
    const Spec& s = *w.find(key);
    // Species that are too large for the current pond are left out of the seeding even though
    // their target n may be above zero.
    const int expected = (w.giant(key) || w.huge(key)) ? 0 : static_cast<int>(s.n);
    EXPECT_EQ(count(key), expected) << key;
  }
  EXPECT_TRUE(w.huge("spirostomum"));  // 200 units long in a pond 480 high
  EXPECT_EQ(count("spirostomum"), 0);
  // Debris follows the density with a base of 50: 0.6 * 50 = 30. In the second round below, 0.05 *
  // 50 = 2.5 is rounded up to 3.
  EXPECT_EQ(w.deb.size(), 30u);
  EXPECT_EQ(w.specks.size(), 110u);
  EXPECT_EQ(w.snow.size(), 420u);
  EXPECT_EQ(w.tt, 0);

  w.density = 0.05;  // debris b = 2.5
  w.reset();
  EXPECT_EQ(w.deb.size(), 3u);
}

TEST_F(Reset, StartsOrganismsAtRandomAgesBelowSixTenthsOfTheirLifespan) {
  w.reset();
  int aged = 0;
  for (const auto& o : w.ents) {
    if (VelmSim::LIFE.find(o->type)) {
      EXPECT_LT(o->t, 0.6 * o->life);
      EXPECT_TRUE(std::isfinite(o->life));
      // Counts the organisms that start with some age, because the upper bound above would also
      // hold if all of them began at 0.
      aged += o->t > 0;
    } else {
      EXPECT_EQ(o->t, 0) << o->type;
      // A species without an entry in LIFE has no natural end. Its age starts at 0, as a share of
      // an infinite lifespan would make no sense.
      EXPECT_TRUE(std::isinf(o->life));
    }
  }
  EXPECT_GT(aged, 0);
}

TEST_F(Reset, RepeatsDrawForDrawUnderOneSeed) {
  rngSeed = 99;
  w.reset();
  // Plain values are copied out, since the second reset replaces the organisms. The comparison is
  // exact: one draw more, less or in another order would shift the values that follow.
  std::vector<std::array<double, 4>> first;
  for (const auto& o : w.ents) first.push_back({o->x, o->y, o->z, o->r});
  rngSeed = 99;
  w.reset();
  ASSERT_EQ(w.ents.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(w.ents[i]->x, first[i][0]);
    EXPECT_EQ(w.ents[i]->z, first[i][2]);
    EXPECT_EQ(w.ents[i]->r, first[i][3]);
  }
}

TEST_F(Reset, LeavesNoLiveReferenceToTheOldPond) {
  w.reset();
  // The shared pointer keeps the object alive past the reset, as any other holder would. Such a
  // holder can tell from the gone state that the organism is no longer in the pond.
  auto old = w.ents.front();
  // An organism that is still falling is kept in air, so reset has to clear that list as well as
  // ents.
  auto falling = w.dropIn("paramecium", 100, 100);
  w.reset();
  EXPECT_EQ(old->st, LifeState::gone);
  EXPECT_EQ(falling->st, LifeState::gone);
  EXPECT_TRUE(w.air.empty());
  w.binOut(old.get());  // binning a removed organism changes nothing
  EXPECT_EQ(old->st, LifeState::gone);
}

// ---- Density ----

using Density = SimTest;

// With a target of 10 the limit is 13: twelve are left alone, but fourteen are cut all the way
// back to 10, so 4 leave. The gap between limit and target keeps small fluctuations from
// triggering a cut.
TEST_F(Density, CutsOnlyAboveThirteenTenthsOfTheTarget) {
  w.density = 1.0 / 7;  // bacteria: 70 / 7 = 10
  for (int have : {12, 14}) {
    w.ents.clear();
    for (int i = 0; i < have; ++i) put("bacteria", 100 + i, 100);
    w.applyDensity();
    ASSERT_EQ(w.find("bacteria")->n, 10);
    int leaving = 0;
    // applyDensity also fills up the other species, so the count has to be limited to bacteria.
    for (const auto& o : w.ents) leaving += o->type == "bacteria" && o->leaving;
    EXPECT_EQ(leaving, have == 12 ? 0 : 4) << have;
  }
}

TEST_F(Density, FillsUpMobileSpeciesFromTheEdgeAndAnchoredOnesInThePond) {
  w.density = 0.6;
  w.applyDensity();
  for (const auto& o : w.ents) {
    const Spec& s = o->spec();
    // Edge species match neither branch, since they are anchored but have their feet outside the
    // pond.
    if (s.anch && !s.edge) {
      EXPECT_GE(o->ax, 40);
      EXPECT_LE(o->ax, w.W - 40);
    } else if (!s.anch) {
      const bool outside = o->x < 0 || o->x > w.W || o->y < 0 || o->y > w.H;
      EXPECT_TRUE(outside) << o->type;
      // Newcomers enter through the same state as edgeSpawn gives them, with bt at 1.
      EXPECT_EQ(o->bt, 1);
    }
  }
  EXPECT_EQ(count("paramecium"), static_cast<int>(w.find("paramecium")->n));
}

// Anchored organisms cannot swim out, so the surplus dies in place. Three exceed 1.3 times the
// target of 1, and two have to go.
TEST_F(Density, ThinsAnchoredSpeciesByKillingThem) {
  w.density = 1.0 / 6;  // vorticella: 6 / 6 = 1
  for (int i = 0; i < 3; ++i) put("vorticella", 200 + 60 * i, 200);
  w.applyDensity();
  int dying = 0;
  for (const auto& o : w.ents) dying += o->type == "vorticella" && o->st == LifeState::dying;
  EXPECT_EQ(dying, 2);
}

// ---- Resize ----

using Resize = SimTest;

TEST_F(Resize, KeepsThePictureCentred) {
  w.reset();
  auto o = put("paramecium", 300, 200);
  w.resize(680.5, 480.5);  // within half a unit: nothing happens
  EXPECT_EQ(w.W, 680);
  EXPECT_EQ(o->x, 300);
  w.resize(680.6, 480);
  EXPECT_EQ(w.W, 680.6);
  // Half of the growth goes to either side: (680.6 - 680) / 2 = 0.3.
  EXPECT_NEAR(o->x, 300.3, 1e-9);
  EXPECT_EQ(o->y, 200);
}

// The trail points and the last trail position are stored in pond coordinates. If they did not
// shift along with the head, the body would be stretched by the 10 units of the move.
TEST_F(Resize, AWormsPathMovesWithIt) {
  w.reset();
  auto o = put("nematode", 300, 200);
  o->trl = {{290, 200}, {295, 200}, {300, 200}};
  o->tlx = 300;
  o->tly = 200;
  w.resize(700, 500);  // shifts everything by (10, 10)
  ASSERT_EQ(o->trl.size(), 3u);
  EXPECT_NEAR(o->trl.front().x, 300, 1e-9);
  EXPECT_NEAR(o->trl.back().y, 210, 1e-9);
  EXPECT_NEAR(o->tlx, o->x, 1e-9);
  EXPECT_NEAR(o->tly, o->y, 1e-9);
}

struct BadSize {
  double w, h, expectW, expectH;
};

class ResizeInput : public SimTest, public ::testing::WithParamInterface<BadSize> {};

TEST_P(ResizeInput, IgnoresOrClampsSizesNoViewCanHave) {
  w.reset();
  const std::size_t before = w.ents.size();
  w.resize(GetParam().w, GetParam().h);
  EXPECT_EQ(w.W, GetParam().expectW);
  EXPECT_EQ(w.H, GetParam().expectH);
  // An unchanged width marks a size that was refused, and then the population must be untouched.
  // The clamped size really changes the pond, so there only finite positions are required.
  if (GetParam().expectW == 680) {
    EXPECT_EQ(w.ents.size(), before);
  }
  for (const auto& o : w.ents) {
    EXPECT_TRUE(std::isfinite(o->x));
    EXPECT_TRUE(std::isfinite(o->y));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ResizeInput,
                         ::testing::Values(BadSize{0, 0, 680, 480},  // a minimised window
                                           BadSize{0, 300, 680, 480}, BadSize{-50, 400, 680, 480},
                                           BadSize{std::nan(""), 400, 680, 480},
                                           BadSize{INFINITY, 400, 680, 480},
                                           BadSize{1e12, 500, VelmSim::kMaxSide, 500}));

TEST_F(Resize, ReseedsAnEmptyPond) {
  ASSERT_TRUE(w.ents.empty());
  w.resize(1280, 720);
  EXPECT_FALSE(w.ents.empty());
  // 326400 is the area of 680 x 480. The pond is 2.82 times as large, which gives 2.82 * 0.6 * 50
  // = 84.7, rounded up to 85 pieces.
  EXPECT_EQ(w.deb.size(), static_cast<std::size_t>(std::ceil(1280.0 * 720 / 326400 * 0.6 * 50)));
}

TEST_F(Resize, PrunesByReachAndAnchor) {
  w.reset();
  w.resize(700, 480);  // everything moves 10 right; the two below are placed after the shift
  // One unit past the 40-unit margin, but its body reaches back over the line, so it stays.
  auto mobile = put("paramecium", -41, 200);
  auto anchored = put("vorticella", 200, 200);
  // Only the foot is moved out, while x stays at 200: for an anchored organism the foot alone
  // decides, without any allowance for reach.
  anchored->ax = -41;
  auto held = put("paramecium", -500, 200);
  held->held = true;
  // One unit is more than the half unit that resize ignores, so pruning runs, while the unchanged
  // width leaves the x positions above as they were set.
  w.resize(700, 481);  // shifts by 0.5 down only
  EXPECT_NE(std::find(w.ents.begin(), w.ents.end(), mobile), w.ents.end());
  EXPECT_EQ(std::find(w.ents.begin(), w.ents.end(), anchored), w.ents.end());
  EXPECT_EQ(anchored->st, LifeState::gone);  // a removed organism reads as removed
  EXPECT_NE(std::find(w.ents.begin(), w.ents.end(), held), w.ents.end());  // never pruned from the hand
}

// ---- Regulation ----

class Regulate : public SimTest {
 protected:
  void fill(int n, double age) {
    for (int i = 0; i < n; ++i) {
      auto o = put("bacteria", 100 + 3 * i, 100);
      o->t = age;
    }
  }
  int leaving() const {
    int n = 0;
    for (const auto& o : w.ents) n += o->leaving;
    return n;
  }
  // Counts by species index, as regulate expects. The census is passed in separately, so a test
  // can also hand over numbers that differ from the pond.
  Census census() const {
    Census c;
    for (const auto& o : w.ents) c[o->spec().idx] += 1;
    return c;
  }
};

TEST_F(Regulate, AtTheCapRemovesAtMostOnePerCall) {
  w.density = 1.0 / 7;
  w.applyDensity();  // bacteria target 10, cap 15
  w.ents.clear();
  fill(15, 40);
  int calls = 0;
  for (std::uint64_t s = 1; s <= 400; ++s) {
    rngSeed = s;
    // Clearing the marks makes each round start from the same 15 candidates, so leaving()
    // afterwards shows what this one call did.
    for (auto& o : w.ents) o->leaving = false;
    w.regulate(w.ents, census());
    EXPECT_LE(leaving(), 1);
    calls += leaving();
  }
  EXPECT_GT(calls, 0);  // about 1.5 % of the calls
}

TEST_F(Regulate, LeavesHalfTheTargetPlusOneAloneWithoutDrawing) {
  w.density = 1.0 / 7;
  w.applyDensity();
  w.ents.clear();
  // With a target of 10 the lower limit is 0.5 * 10 + 1 = 6, and a count exactly on it is still
  // spared. The species with a count of zero must not draw either, or the total would not be 0.
  fill(6, 40);  // 0.5 n + 1
  const std::uint64_t before = rngSeed;
  w.regulate(w.ents, census());
  EXPECT_EQ(drawsSince(before), 0u);
  EXPECT_EQ(leaving(), 0);
}

TEST_F(Regulate, SparesTheYoungTheEatingAndTheDrifting) {
  w.density = 1.0 / 7;
  w.applyDensity();
  w.ents.clear();
  // An age of 10 protects all of them, although 40 is far beyond the cap of 15; the test at the
  // cap uses an age of 40 instead.
  fill(40, 10);  // far above the cap, but all too young
  for (std::uint64_t s = 1; s <= 50; ++s) {
    rngSeed = s;
    w.regulate(w.ents, census());
  }
  EXPECT_EQ(leaving(), 0);

  w.ents.clear();
  auto v = put("vorticella", 300, 300);
  v->t = 100;
  Census c;
  // The census claims 40 although a single organism is in the pond, which puts the species over
  // its cap without having to place the rest.
  c[v->spec().idx] = 40;
  // Removal is a matter of chance, so several seeds are tried, and the loop stops once the
  // organism has started to drift.
  for (std::uint64_t s = 1; s <= 50 && !(v->drift > 0); ++s) {
    rngSeed = s;
    w.regulate(w.ents, c);
  }
  EXPECT_GT(v->drift, 0);  // an anchored organism drifts off instead of swimming away
  EXPECT_EQ(v->doff, 1);
}

}  // namespace
}  // namespace velm::test
