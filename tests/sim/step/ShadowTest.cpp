// Shadow passes: the automatic schedule and its choice of species, the course of a pass, giants that
// swim out of a pond grown too small, and the start position of anchored species.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/sim/SimFixture.h"

namespace velm::test {
namespace {

using Shadows = SimTest;

TEST_F(Shadows, NoGiantForTheViewMeansNoPassButTheTimerStillResets) {
  w.W = 4000;
  w.H = 3000;  // nothing in the catalogue is longer than 3000 units
  w.shadowsAuto = true;
  w.shd.next = 0.02;
  w.shadowUpdate(0.04);
  EXPECT_FALSE(w.shd.on);
  EXPECT_GE(w.shd.next, 120);
  EXPECT_LT(w.shd.next, 300);

  w.shadowsAuto = false;
  w.shd.next = 5;
  w.shadowUpdate(1);
  EXPECT_EQ(w.shd.next, 5);
}

TEST_F(Shadows, AutomaticPassesChooseOnlyVisibleNonEdgeGiants) {
  w.W = 900;
  w.H = 900;  // giants: chaoborus (1500), mosquito and the hidden planarian (1000); the hydra is an edge
              // species
  w.shadowsAuto = true;
  int chaoborus = 0, mosquito = 0;
  for (int i = 0; i < 200; ++i) {
    w.shd = ShadowPass{};
    w.shd.next = 0.01;
    w.shadowUpdate(0.04);
    ASSERT_TRUE(w.shd.on);
    const std::string& k = w.shd.e->type;
    ASSERT_TRUE(k == "chaoborus" || k == "mosquito") << k;
    (k == "chaoborus" ? chaoborus : mosquito)++;
  }
  EXPECT_GT(chaoborus, 50);
  EXPECT_GT(mosquito, 50);

  // The overlay may send any species, hidden or not; a key that is no species starts nothing.
  w.shadowStart("planarian");
  EXPECT_EQ(w.shd.e->type, "planarian");
  const auto e = w.shd.e;
  w.shadowStart("no such species");
  EXPECT_EQ(w.shd.e, e);
  w.shadowStart("mosquito");  // a second start replaces the first organism at once
  EXPECT_EQ(w.shd.e->type, "mosquito");
  EXPECT_EQ(w.shd.t, 0);
}

TEST_F(Shadows, PassCrossesTheWholeViewOnAWaveringCourseAndEnds) {
  w.shadowStart("chaoborus");
  ASSERT_TRUE(w.shd.on);
  const auto e = w.shd.e;
  EXPECT_EQ(e->z, -1);
  EXPECT_EQ(e->bt, 1);
  EXPECT_FALSE(e->inF);
  EXPECT_GE(w.shd.dur, 20);
  EXPECT_LT(w.shd.dur, 40);
  const double P = std::hypot(w.W, w.H) + 1.4 * e->spec().L;
  EXPECT_DOUBLE_EQ(w.shd.v, P / w.shd.dur);
  const double x0 = e->x, y0 = e->y;
  bool seen = false;
  double path = 0;
  while (w.shd.on) {
    const double px = e->x, py = e->y;
    w.shadowUpdate(0.04);
    if (!w.shd.on) break;
    EXPECT_LE(std::fabs(ang(e->a - w.shd.th)), 0.18 + 1e-12);
    EXPECT_NEAR(std::hypot(e->x - px, e->y - py), w.shd.v * 0.04, 1e-9);
    path += w.shd.v * 0.04;
    seen = seen || (e->x > 0 && e->x < w.W && e->y > 0 && e->y < w.H);
  }
  EXPECT_TRUE(seen);
  EXPECT_FALSE(w.shd.e);
  EXPECT_NEAR(path, P, w.shd.v * 0.05);
  // Out of view at both ends: half a path from the chosen centre in the middle 40 % of the view.
  EXPECT_GT(std::hypot(x0 - w.W / 2, y0 - w.H / 2), P / 2 - 0.2 * std::hypot(w.W, w.H));
  EXPECT_GT(std::hypot(e->x - w.W / 2, e->y - w.H / 2),
            std::hypot(w.W, w.H) / 2 - 0.2 * std::hypot(w.W, w.H));

  w.shd.on = true;  // a pass whose organism went missing ends at the next step
  w.shd.e = nullptr;
  w.shadowUpdate(0.04);
  EXPECT_FALSE(w.shd.on);
}

TEST_F(Shadows, AnchoredGiantStartsWhereThePassPutsItNotInsideThePond) {
  w.W = 400;
  w.H = 140;  // the stentor (150 long with its stalk) is a giant here
  ASSERT_TRUE(w.giant("stentor"));
  w.shadowStart("stentor");
  const auto e = w.shd.e;
  ASSERT_TRUE(e);
  const double P = std::hypot(w.W, w.H) + 1.4 * e->spec().L;
  // Half a path behind a centre in the middle 40 % of the view: outside the view.
  EXPECT_GT(std::hypot(e->x - w.W / 2, e->y - w.H / 2), P / 2 - 0.2 * std::hypot(w.W, w.H));
  EXPECT_EQ(e->ax, e->x);
  EXPECT_EQ(e->ay, e->y);
  const double dax = e->ax - e->x;
  for (int i = 0; i < 100; ++i) w.shadowUpdate(0.04);
  EXPECT_EQ(e->ax - e->x, dax);  // the foot travels with the body
  EXPECT_EQ(e->mx, e->x);
}

TEST_F(Shadows, FreeGiantsStillInThePondSwimOutAnchoredOnesStay) {
  w.W = 400;
  w.H = 140;
  auto big = put("chaoborus", 300, 70);
  auto small = put("paramecium", 300, 70);
  auto stalk = put("stentor", 300, 70);
  auto dying = put("chaoborus", 300, 70);
  dying->st = LifeState::dying;
  w.shadowUpdate(0.04);
  EXPECT_TRUE(big->leaving);
  EXPECT_FALSE(small->leaving);
  EXPECT_FALSE(stalk->leaving);
  EXPECT_FALSE(dying->leaving);
}

}  // namespace
}  // namespace velm::test
