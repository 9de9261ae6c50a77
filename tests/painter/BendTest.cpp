/*
 * Checks the bend functions the painter uses to displace a body sideways, in four modes: wave,
 * trail, wriggle and flex. Some are built through Painter::bendFn from an organism's fields,
 * others directly from numbers. The tests then call the result like a function of the position
 * along the body and compare values, ends, slopes and limits.
 */
#include "PainterFixture.h"
#include "model/BodyShape.h"

namespace velm::test {
namespace {

using PainterBend = PainterTest;

TEST_F(PainterBend, WaveIsZeroAtTheCentreAndStillInFrontOfANeck) {
  Painter p;
  Obj o = make("spirostomum");
  ASSERT_GT(o.spec().bend, 0);
  o.tr = 0.7;
  o.ph = 1.1;
  const BendFn b = p.bendFn(o, 1);
  EXPECT_EQ(b.mode, BendFn::Mode::wave);
  EXPECT_NEAR(b(0), 0, 1e-12);

  // The neck variant, built from the same parameters.
  const BendFn n = BendFn::wave(0.01, 2, 1.5, 0.3, 1, 20, true, 6);
  // From the neck joint at x = 6 forward the wave is exactly zero, and just behind it nearly zero,
  // so neck and body meet without a step.
  for (double x : {6.0, 7.0, 30.0}) EXPECT_EQ(n(x), 0);
  EXPECT_NEAR(n(6 - 1e-9), 0, 1e-6);
  EXPECT_NE(n(-10), 0);
}

TEST_F(PainterBend, TrailFollowsTheLaidPathWithBoundedSlopes) {
  Painter p;
  Obj o = make("nematode");
  ASSERT_TRUE(o.spec().trail);
  o.x = 200;
  o.y = 200;
  o.a = 0;
  o.ph = 0;
  const double Lb = o.r * o.spec().bl * orz(o.str, 1);

  o.trl.clear();  // no trail: only the head swing bends the body
  BendFn b = p.bendFn(o, 1);
  ASSERT_EQ(b.mode, BendFn::Mode::trail);
  // The 49 samples run from the head, J[0] at x = +Lb, to the tail, J[48] at x = -Lb.
  EXPECT_NEAR(b(-Lb), b.J[48], 1e-12);
  EXPECT_NEAR(b(Lb), b.J[0], 1e-12);
  EXPECT_NEAR(b(-10 * Lb), b.J[48], 1e-12);  // beyond the ends: the end values

  auto still = std::make_shared<Spec>(o.spec());  // a private species record without head swing
  still->hs = 0;
  o.d = still;
  for (int i = 40; i-- > 0;) o.trl.push_back({200 - Lb - 2.0 * i, 200});  // straight behind, oldest first
  b = p.bendFn(o, 1);
  for (double J : b.J) EXPECT_NEAR(J, 0, 1e-9);

  o.trl.clear();  // a path that turns hard: slopes stay within ±1.2
  // The path moves 3 units sideways for each unit back, a slope of 3, so the 1.2 limit has to act.
  for (int i = 60; i-- > 0;) o.trl.push_back({200 - Lb - 1.0 * i, 200 + 3.0 * i});
  b = p.bendFn(o, 1);
  const double h = b.p[1];
  for (int k = 1; k < 49; ++k) EXPECT_LE(std::fabs(b.J[k] - b.J[k - 1]) / h, 1.2 + 1e-9);
  // The first step at the head has a tighter limit: 0.3 of 1.2 is 0.36.
  EXPECT_LE(std::fabs(b.J[1] - b.J[0]) / h, 0.36 + 1e-9);
}

TEST_F(PainterBend, WriggleWeakensAsTheWormGoesInAndIgnoresScale) {
  Painter p;
  Obj o = make("nematode");
  o.st = LifeState::dig;
  o.t = 0.4;
  o.ins = 0;
  const BendFn free = p.bendFn(o, 1);
  ASSERT_EQ(free.mode, BendFn::Mode::wriggle);
  const BendFn scaled = p.bendFn(o, 3);
  o.ins = 1;
  const BendFn in = p.bendFn(o, 1);
  for (double x : {-8.0, -2.0, 3.0, 9.0}) {
    EXPECT_DOUBLE_EQ(free(x), scaled(x));
    EXPECT_NEAR(in(x), 0.3 * free(x), 1e-9);
  }
}

TEST_F(PainterBend, StalkBendMatchesTheSharedStalkShape) {
  Obj o = make("vorticella");
  o.a0 = 0.3;
  o.a = 0.6;
  o.ph = 2;
  const Spec& S = o.spec();
  const double L = 40;
  // Taking atan2 of sine and cosine wraps the difference into ±π; here it is simply 0.6 - 0.3 =
  // 0.3.
  const double lean = std::atan2(std::sin(o.a - o.a0), std::cos(o.a - o.a0));
  const BendFn b = BendFn::flex(L, std::sin(lean), S.flex, 0.5 * o.ph + o.seed);
  // The samples include points before the root and beyond the tip at 40.
  for (double s : {-1.0, 0.0, 5.0, 20.0, 40.0, 55.0}) EXPECT_NEAR(b(s), flexY(o, L, s), 1e-9) << s;
}

TEST(BendFnValue, NonFiniteInputsGiveFiniteOutputs) {
  const BendFn w = BendFn::wriggle(10, 1, 0.1, 0, 0.3);
  const BendFn v = BendFn::wave(0.1, 1, 1.5, 0, 1, 10, false, 0);
  for (double x : {kNaN, kInf, -kInf, 1e300}) {
    EXPECT_TRUE(std::isfinite(w(x)));
    EXPECT_TRUE(std::isfinite(v(x)));
  }
  EXPECT_FALSE(BendFn::wriggle(0, 1, 0.1, 0, 0));  // a body of no length does not bend
  EXPECT_FALSE(BendFn::wave(0, 1, 1, 0, 0, kNaN, false, 0));
}

}  // namespace
}  // namespace velm::test
