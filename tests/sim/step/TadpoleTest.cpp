// The tadpole school: how a school is made, the three swimming styles, course and band keeping, the
// tail's vortices, when a tadpole leaves, and the water it pushes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/sim/SimFixture.h"

namespace velm::test {
namespace {

using Tadpoles = SimTest;

double wrapped(double a) {
  return std::atan2(std::sin(a), std::cos(a));
}

// One tadpole of `style` in the middle of the view, heading along `a0`, alone in the school.
Tadpole& lone(VelmSim& w, TadStyle style, double a0 = 0) {
  w.tad = TadState{};
  Tadpole p;
  p.style = style;
  p.x = w.W / 2;
  p.y = w.H / 2;
  p.a = p.a0 = a0;
  w.tad.list.push_back(p);
  w.tad.on = w.tad.body = true;
  return w.tad.list.back();
}

TEST_F(Tadpoles, SchoolHasTwoToFiveMembersOnOneCourse) {
  std::set<std::size_t> sizes;
  for (int i = 0; i < 300; ++i) {
    w.tadStart();
    const auto& l = w.tad.list;
    ASSERT_GE(l.size(), 2u);
    ASSERT_LE(l.size(), 5u);
    sizes.insert(l.size());
    EXPECT_TRUE(w.tad.on && w.tad.body);
    std::set<TadStyle> first;
    for (std::size_t j = 0; j < std::min<std::size_t>(3, l.size()); ++j) first.insert(l[j].style);
    EXPECT_EQ(first.size(), std::min<std::size_t>(3, l.size()));
    for (const Tadpole& p : l) {
      EXPECT_EQ(p.dir, l[0].dir);
      EXPECT_GE(p.sc, 0.85);
      EXPECT_LT(p.sc, 1.15);
      EXPECT_EQ(p.a, p.a0);
      // The course is within 45 degrees of the way in, each member's heading within 0.15 rad of it.
      EXPECT_LE(std::fabs(wrapped(p.a0 - (p.dir > 0 ? 0 : PI))), 0.785 + 0.15 + 1e-9);
      EXPECT_LE(std::fabs(wrapped(p.a0 - l[0].a0)), 0.3 + 1e-9);
      EXPECT_EQ(p.U, 0);
      EXPECT_FALSE(p.inV || p.gone);
    }
  }
  EXPECT_EQ(sizes.size(), 4u);
}

struct StrokeCase {
  TadStyle style;
  double burst0[2], burst1[2];  // burst length by stage (the darter and cruiser have stage 0 only)
  double glide0[2], glide1[2];  // glide after a burst of that stage
  double sink;                  // sinking speed in body lengths per second while gliding in stage 1
};

class Strokes : public SimTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(Strokes, FollowTheStyle) {
  const StrokeCase& c = GetParam();
  lone(w, c.style);
  const double dt = 0.01;
  int bursts = 0, glides = 0, stageFlips = 0;
  for (int i = 0; i < 2000; ++i) {
    Tadpole& q = w.tad.list[0];
    q.x = w.W / 2;  // keep it in the middle, away from the view and band rules
    q.y = w.H / 2;
    const bool fresh = q.burst <= 0 && q.glide <= 0;
    const bool burstRunning = q.burst > 0 || fresh;
    const std::int64_t stage = q.stage;
    const double dCourse = wrapped(q.a - q.a0);
    w.tadUpdate(dt);
    ASSERT_EQ(w.tad.list.size(), 1u);
    const Tadpole& r = w.tad.list[0];
    if (fresh) {
      const double B = r.burst + dt;
      const double* lim = stage == 0 ? c.burst0 : c.burst1;
      EXPECT_GE(B, lim[0] - 1e-9) << name(c.style);
      EXPECT_LT(B, lim[1] + 1e-9) << name(c.style);
      if (c.style == TadStyle::darter) {
        // A correction back to the course plus a random turn of up to 1.6 rad/s either way.
        EXPECT_LE(std::fabs(r.turn + 1.2 * dCourse), 1.6 + 1e-9);
      }
      ++bursts;
    }
    if (burstRunning && r.burst <= 0) {
      const double* lim = stage == 0 ? c.glide0 : c.glide1;
      EXPECT_GE(r.glide, lim[0] - 1e-9) << name(c.style);
      EXPECT_LE(r.glide, lim[1] + 1e-9) << name(c.style);
      stageFlips += r.stage != stage;
      ++glides;
    }
    if (!burstRunning) {
      // Gliding: only a stage-1 bobber sinks on top of its own motion.
      const double sink = r.y - w.H / 2 - r.U * std::sin(r.a) * dt;
      EXPECT_NEAR(sink, r.stage == 1 ? c.sink * 450 * r.sc * dt : 0, 1e-9) << name(c.style);
    }
  }
  EXPECT_GT(bursts, 4);
  EXPECT_GT(glides, 4);
  if (c.style == TadStyle::bobber) {
    EXPECT_EQ(stageFlips, glides);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tadpoles, Strokes,
    ::testing::Values(StrokeCase{TadStyle::darter, {0.25, 0.55}, {0, 0}, {0.3, 0.9}, {0, 0}, 0},
                      StrokeCase{TadStyle::bobber, {0.8, 1.2}, {0.4, 0.7}, {1.0, 1.8}, {0.3, 0.6}, 0.04},
                      StrokeCase{TadStyle::cruiser, {2, 3}, {0, 0}, {0, 0}, {0, 0}, 0}));

TEST_F(Tadpoles, CruiserNeverGlidesAndAllStylesKeepTheirCourse) {
  lone(w, TadStyle::cruiser);
  for (int i = 0; i < 1000; ++i) {
    w.tad.list[0].x = w.W / 2;
    w.tad.list[0].y = w.H / 2;
    w.tadUpdate(0.02);
    EXPECT_LE(w.tad.list[0].glide, 0);
  }
  EXPECT_GT(w.tad.list[0].amp, 0.7);  // the tail beats all the time

  for (TadStyle s : {TadStyle::darter, TadStyle::bobber, TadStyle::cruiser}) {
    lone(w, s, 0.3);
    for (int i = 0; i < 600; ++i) {
      w.tad.list[0].x = w.W / 2;
      w.tad.list[0].y = w.H / 2;
      w.tadUpdate(0.02);
      const Tadpole& p = w.tad.list[0];
      EXPECT_LE(std::fabs(wrapped(p.a - p.a0)), 0.8 + 1e-9) << name(s);
      EXPECT_LE(std::fabs(std::atan2(std::sin(p.a), std::fabs(std::cos(p.a)))), 0.87 + 1e-9) << name(s);
    }
  }
}

TEST_F(Tadpoles, HeadingFarOffTheCourseIsPulledBackToExactly08) {
  Tadpole& p = lone(w, TadStyle::darter);
  p.burst = 0.5;  // a burst without a turn, so only the course rule acts on the heading
  p.turn = 0;
  p.a = 1.0;
  w.tadUpdate(0.01);
  EXPECT_DOUBLE_EQ(w.tad.list[0].a, 0.8);

  // Near the top and heading up, a tadpole on a level course turns back toward it.
  Tadpole& q = lone(w, TadStyle::darter);
  q.burst = 0.5;
  q.turn = 0;
  q.a = -0.5;
  q.y = 0.05 * w.H;
  w.tadUpdate(0.04);
  EXPECT_NEAR(w.tad.list[0].a, -0.5 + 0.5 * 0.16, 1e-12);
}

TEST_F(Tadpoles, TailShedsAlternatingVorticesOnlyWhileBeatingStrongly) {
  lone(w, TadStyle::cruiser);
  std::vector<FishVortex> got;
  double lastT = -1, t = 0;
  for (int i = 0; i < 400; ++i) {
    w.tad.list[0].x = w.W / 2;
    w.tad.list[0].y = w.H / 2;
    const double amp = w.tad.list[0].amp;
    const std::size_t n = w.fish.vort.size();
    w.tadUpdate(0.01);
    t += 0.01;
    if (w.fish.vort.size() > n) {
      EXPECT_GT(w.tad.list[0].amp, 0.4);
      EXPECT_GE(amp, 0);
      if (lastT >= 0) {
        EXPECT_GE(t - lastT, 0.4 - 1e-9);
      }
      lastT = t;
      got.push_back(w.fish.vort.back());
    }
  }
  ASSERT_GE(got.size(), 3u);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(got[i].tad);
    if (i > 0) {
      EXPECT_LT(got[i].g * got[i - 1].g, 0);
    }
  }
  // The fish's machinery ages them: a tadpole vortex is gone at 6 s, keeping the school's wake on till then.
  w.tad.list.clear();
  w.tadUpdate(0.01);
  EXPECT_FALSE(w.tad.body);
  EXPECT_TRUE(w.tad.on);
  for (int i = 0; i < 160; ++i) {
    w.fishUpdate(0.04);
    w.tadUpdate(0.04);
  }
  EXPECT_TRUE(w.fish.vort.empty());
  EXPECT_FALSE(w.tad.on);
}

TEST_F(Tadpoles, LeavesOnceSeenAndOutsideOrAfterFortySeconds) {
  // Never reaching the view: removed at age 40.
  Tadpole& p = lone(w, TadStyle::darter);
  p.x = -5000;
  p.age = 39.99;
  w.tadUpdate(0.005);
  EXPECT_EQ(w.tad.list.size(), 1u);
  w.tadUpdate(0.01);
  EXPECT_TRUE(w.tad.list.empty());
  EXPECT_FALSE(w.tad.body);

  // Seen, then outside the margin box: removed in that very step.
  Tadpole& q = lone(w, TadStyle::darter);
  q.inV = true;
  q.x = w.W + 0.95 * TADPOLE_MESH_SCALE * q.sc + 40 + 1;
  w.tadUpdate(0.01);
  EXPECT_TRUE(w.tad.list.empty());
}

TEST_F(Tadpoles, PushIsZeroAtRestAndTheSchoolComesByItselfOnlyWithATimer) {
  lone(w, TadStyle::darter);
  w.tad.list[0].U = 0.99;
  for (double x = 0; x < w.W; x += 37) {
    const auto f = w.tadFlow(x, w.H / 2);
    EXPECT_EQ(f.u, 0);
    EXPECT_EQ(f.v, 0);
  }
  w.tad.list[0].U = 200;
  const auto f = w.tadFlow(w.W / 2 + 200, w.H / 2);
  EXPECT_GT(std::hypot(f.u, f.v), 0);
  // Inside a body disc the push is held at its edge value.
  const auto in = w.tadFlow(w.W / 2 + 1e-9, w.H / 2);
  EXPECT_TRUE(std::isfinite(in.u) && std::isfinite(in.v));

  w.tad = TadState{};
  w.tadEvery = 0;
  for (int i = 0; i < 3000; ++i) w.tadUpdate(0.04);
  EXPECT_FALSE(w.tad.body);
  w.tadStart();  // the command still sends one
  EXPECT_TRUE(w.tad.body);

  w.tad = TadState{};
  w.tadEvery = 240;
  w.tad.next = 0.01;
  w.fish.body = true;  // the sunfish is passing: try again in five seconds
  w.tadUpdate(0.04);
  EXPECT_FALSE(w.tad.body);
  EXPECT_EQ(w.tad.next, 5);
  w.fish.body = false;
  w.tad.next = 0.01;
  w.tadUpdate(0.04);
  EXPECT_TRUE(w.tad.body);
  EXPECT_GE(w.tad.next, 0.6 * 240);
}

}  // namespace
}  // namespace velm::test
