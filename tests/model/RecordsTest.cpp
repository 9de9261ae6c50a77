/*
 * Checks that new Spec and Obj records hold their defaults, by walking the field tables and then
 * testing by hand what those tables cannot express. Further tests cover the ownership of links
 * between organisms, the conversion of kinds to text and back, and the small particle records. The
 * expected defaults are kept apart from the records' own declarations, so changing a default means
 * changing both places.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/Debris.h"
#include "model/Effect.h"
#include "model/Obj.h"
#include "model/Spec.h"
#include "model/Splash.h"
#include "tests/model/RecordFields.h"

namespace velm {
namespace {

// Treats two NaNs as equal, which == does not; without this, each field that starts as NaN would
// fail its check.
bool same(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

TEST(SpecRecord, EmptyConfigurationKeepsEveryDefault) {
  // The callback changes nothing, so what remains is the defaults alone.
  const Spec s("k", "L", [](Spec&) {});
  for (const auto& f : test::kSpecNumbers)
    EXPECT_TRUE(same(s.*f.field, f.dflt)) << f.name << " = " << s.*f.field;
  for (const auto& f : test::kSpecFlags) EXPECT_FALSE(s.*f.field) << f.name;
  EXPECT_EQ(static_cast<double>(s.gfit), 0.9);
  EXPECT_FALSE(s.gfitSet());
  EXPECT_EQ(s.meal, MealMode::swallow);
  EXPECT_EQ(s.gait, Gait::none);
  EXPECT_FALSE(s.mouth);
  EXPECT_TRUE(s.eats.empty() && s.prey.empty() && s.preds.empty());
  EXPECT_EQ(s.idx, 0);
  // The three masks are joined with | so that a stray bit in any of them makes the result nonzero.
  EXPECT_EQ(s.bit | s.preyM | s.predM, 0u);
}

TEST(SpecRecord, KeyAndLabelAreStoredBeforeConfiguration) {
  std::string seen;
  // The callback copies what it sees during construction; were key and label stored afterwards,
  // seen would be just "/".
  const Spec s("paramecium", "Paramecium caudatum", [&](Spec& r) { seen = r.key + "/" + r.label; });
  EXPECT_EQ(seen, "paramecium/Paramecium caudatum");
}

TEST(SpecRecord, AssigningGfitMarksItEvenToItsDefault) {
  // The value stays 0.9, so only a mark made by the assignment itself can tell this from an
  // untouched default.
  Spec a("a", "A", [](Spec& s) { s.gfit = 0.9; });
  EXPECT_TRUE(a.gfitSet());
  Spec b("b", "B");
  b.gfit *= 1.0;  // changed in place
  EXPECT_TRUE(b.gfitSet());
  // Equality goes by key alone: the labels differ here and match in the next line.
  EXPECT_TRUE(Spec("x", "one") == Spec("x", "other"));
  EXPECT_FALSE(Spec("x", "X") == Spec("y", "X"));
}

TEST(ObjRecord, NewRecordHoldsEveryDefault) {
  const Obj o;
  for (const auto& f : test::kObjNumbers)
    EXPECT_TRUE(same(o.*f.field, f.dflt)) << f.name << " = " << o.*f.field;
  for (const auto& f : test::kObjFlags) EXPECT_FALSE(o.*f.field) << f.name;
  int nans = 0;
  for (const auto& f : test::kObjNumbers) nans += std::isnan(f.dflt);
  // Counts the table's own entries, so turning a NaN default into a number has to be deliberate.
  EXPECT_EQ(nans, 26);
  EXPECT_EQ(o.life, kInf);
  EXPECT_EQ(o.st, LifeState::live);
  EXPECT_EQ(name(o.st), "live");
  EXPECT_EQ(o.mode, MealMode::none);
  EXPECT_EQ(o.vst, VisitState::none);
  EXPECT_TRUE(o.type.empty() && o.kind == SceneryKind::none);
  EXPECT_FALSE(o.d);
  EXPECT_FALSE(o.nT);
  EXPECT_EQ(o.side, 0);
  EXPECT_TRUE(o.bites.empty() && o.trl.empty() && o.pts.empty() && o.cp.empty() && o.gf.empty());
  EXPECT_FALSE(tb(o.host) || tb(o.hold) || tb(o.ml) || tb(o.par) || tb(o.hp) || tb(o.kid));
}

TEST(ObjRecord, LinksToRemovedOrganismsReadAsEmpty) {
  auto hunter = std::make_shared<Obj>();
  auto prey = std::make_shared<Obj>();
  auto bud = std::make_shared<Obj>();
  hunter->hp = prey;
  hunter->kid = bud;
  prey->host = hunter;
  hunter->ml = prey;  // a meal in progress keeps neither side alive
  // watch owns nothing and so shows whether the hunter is really freed. hunter and prey point at
  // each other; with owning links that cycle would keep both alive after the resets.
  std::weak_ptr<Obj> watch = hunter;
  prey.reset();
  bud.reset();
  EXPECT_FALSE(tb(hunter->hp));
  EXPECT_FALSE(tb(hunter->kid));
  EXPECT_FALSE(tb(hunter->ml));
  hunter.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(ObjRecord, CopyIsIndependent) {
  Obj a;
  a.trl = {{1, 2}, {3, 4}};
  a.r = 12;
  Obj b = a;
  b.r = 6;
  b.trl.push_back({5, 6});
  EXPECT_EQ(a.r, 12);
  EXPECT_EQ(a.trl.size(), 2u);
}

TEST(ObjRecordDeathTest, SpeciesOfSceneryItemStopsNamingIt) {
  Obj o;
  // Only kind is set and d stays null, so spec() has no species to return and must end the process
  // with a message containing "grain".
  o.kind = SceneryKind::grain;
  EXPECT_DEATH(o.spec(), "grain");
}

TEST(ObjRecord, SceneryKindsRoundTripThroughTheirTexts) {
  for (std::size_t i = 0; i < SCENERY_KIND_COUNT; ++i) {
    const auto k = static_cast<SceneryKind>(i);
    // Two kinds sharing one text would fail here, since that text can parse back to only one of
    // them.
    ASSERT_EQ(parseSceneryKind(name(k)), k) << name(k);
  }
  EXPECT_EQ(name(SceneryKind::airbub), "airbub");  // the last kind keeps its text
  EXPECT_EQ(name(static_cast<SceneryKind>(SCENERY_KIND_COUNT)), "");
  EXPECT_FALSE(parseSceneryKind("Grain"));
  EXPECT_FALSE(parseSceneryKind("slosh"));  // an effect, not a scenery kind
}

TEST(ObjRecord, EffectKindsRoundTripAndRefuseOtherTexts) {
  for (std::size_t i = 0; i < EFFECT_KIND_COUNT; ++i) {
    const auto k = static_cast<EffectKind>(i);
    ASSERT_EQ(parseEffectKind(name(k)), k) << name(k);
  }
  EXPECT_EQ(name(EffectKind::rain), "rain");
  // Matching is exact: case and a trailing space count, and "airbub" names a scenery kind, not an
  // effect.
  for (std::string_view s : {"", "Rain", "bubble ", "airbub", "anything else"})
    EXPECT_FALSE(parseEffectKind(s)) << s;
}

TEST(Particles, DebrisColourClassFollowsPositionHash) {
  EXPECT_EQ(Debris(0, 0, 1).c, 0);
  EXPECT_EQ(Debris(0, 0, 1).l, 1);
  // The hash, recomputed: each class boundary is a strict less-than.
  auto classOf = [](double x, double y) {
    // Subtracting the floor keeps the fraction in [0, 1) even for a negative product; at (0, 0) it
    // is 0, which gives class 0.
    const double v = std::sin(12.9898 * x + 78.233 * y) * 43758.5453;
    const double h = v - std::floor(v);
    return h < 0.4 ? 0 : h < 0.65 ? 1 : h < 0.85 ? 2 : 3;
  };
  int seen[4] = {};
  for (int i = 0; i < 400; ++i) {
    const double x = i * 3.7 - 700, y = i * -1.3 + 55;
    const Debris d(x, y, 0.5);
    ASSERT_EQ(d.c, classOf(x, y)) << x << "," << y;
    ++seen[d.c];
  }
  // Each class must occur among the 400 points, otherwise the comparison above would prove little.
  for (int n : seen) EXPECT_GT(n, 0);
  // A NaN hash fails each less-than in turn and falls through to the last class.
  EXPECT_EQ(Debris(kNaN, 0, 1).c, 3);
}

TEST(Particles, EffectAndSplashDefaultStrengthIsOne) {
  const Effect e{false, 1, 2, 0, 0, 0, 2.6, 3, 0, true, false};
  EXPECT_EQ(e.k, 1);
  EXPECT_TRUE(e.splash);
  EXPECT_EQ(e.d, 2.6);
  auto src = std::make_shared<Obj>();
  // The trailing k is left out to get its default, and src is held weakly, so the splash does not
  // keep its source alive.
  Splash s{4, 5, 0, src};
  EXPECT_EQ(s.k, 1);
  EXPECT_FALSE(s.src.expired());
  src.reset();
  EXPECT_TRUE(s.src.expired());
}

}  // namespace
}  // namespace velm
