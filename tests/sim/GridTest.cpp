// The spatial grid, its walk and the neighbour searches built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "model/Random.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/AllocCounter.h"

namespace velm::test {
namespace {

TEST(CellKey, FollowsTheFloorOfTheCell) {
  EXPECT_EQ(CellIndex::key(-1, -1), 4999LL * 20000 + 4999);
  EXPECT_EQ(CellIndex::key(0, 0), 5000LL * 20000 + 5000);
  EXPECT_EQ(CellIndex::key(119.9, 120), 5000LL * 20000 + 5001);
  EXPECT_EQ(CellIndex::key(-120, 0), 4999LL * 20000 + 5000);
  // Far outside the pond the border cells take everything; no conversion overflows.
  EXPECT_EQ(CellIndex::key(1e300, -1e300), CellIndex::keyOf(CellIndex::kMaxCell, CellIndex::kMinCell));
  EXPECT_EQ(CellIndex::cellOf(INFINITY), CellIndex::kMaxCell);
}

// The cell floor skips the library where truncation is exact: it agrees with std::floor everywhere,
// up to the sign of a zero, which no cell index keeps.
TEST(CellKey, FloorAgreesWithTheLibraryFloor) {
  const double inf = HUGE_VAL;
  for (double q : {0.0,
                   -0.0,
                   0.5,
                   -0.5,
                   1.0,
                   -1.0,
                   std::nextafter(-1.0, 0.0),
                   std::nextafter(-1.0, -2.0),
                   std::nextafter(3.0, 0.0),
                   1e-300,
                   -1e-300,
                   -4.9e-324,
                   4.4e15 + 0.5,
                   -4.4e15 - 0.5,
                   4.5e15,
                   -4.5e15 - 1,
                   9007199254740993.0,
                   -1e300,
                   1e300,
                   -inf,
                   inf})
    EXPECT_EQ(CellIndex::floorOf(q), std::floor(q)) << q;
  EXPECT_TRUE(std::isnan(CellIndex::floorOf(NAN)));
  EXPECT_EQ(CellIndex::cellOf(-1e-300), -1);
  EXPECT_EQ(CellIndex::cellOf(-0.0), 0);
}

struct P {
  double x, y;
};

class Walk : public ::testing::Test {
 protected:
  std::vector<P> pts;
  CellIndex index;
  void build() {
    index.build(pts.size(), [this](std::size_t i) -> const P& { return pts[i]; });
  }
  std::vector<std::size_t> walk(double x, double y, double r) const {
    std::vector<std::size_t> seen;
    index.forEach(x, y, r, [&](std::size_t i) { seen.push_back(i); });
    return seen;
  }
};

TEST_F(Walk, RadiusZeroVisitsExactlyTheOwnCell) {
  pts = {{10, 10}, {130, 10}, {10, 130}, {50, 60}, {-5, 10}};
  build();
  EXPECT_EQ(walk(50, 50, 0), (std::vector<std::size_t>{0, 3}));
}

TEST_F(Walk, RunsColumnsThenRowsThenListOrder) {
  pts = {{130, 10}, {10, 130}, {20, 20}, {10, 10}, {-10, 300}};
  build();
  // Cells: (1,0): 0; (0,1): 1; (0,0): 2, 3; (-1,2): 4.
  EXPECT_EQ(walk(100, 100, 250), (std::vector<std::size_t>{4, 2, 3, 1, 0}));
}

TEST_F(Walk, SkipsPointsThatAreNotFinite) {
  pts = {{NAN, 10}, {10, INFINITY}, {10, 10}};
  build();
  EXPECT_EQ(index.size(), 1u);
  EXPECT_EQ(walk(0, 0, 1e9), (std::vector<std::size_t>{2}));
  EXPECT_TRUE(walk(NAN, 0, 10).empty());
  EXPECT_TRUE(walk(INFINITY, 0, 10).empty());
  EXPECT_TRUE(walk(0, 0, NAN).empty());
  EXPECT_TRUE(walk(0, 0, -1).empty());
}

// Every point whose cell lies in the covered index rectangle is visited exactly once, in walk order, for
// centres and radii of every size, and points far outside the pond too.
TEST_F(Walk, NeverMissesAndNeverRepeats) {
  SeedScope seed(5);
  for (int round = 0; round < 40; ++round) {
    pts.clear();
    const int n = 1 + static_cast<int>(R() * 300);
    for (int i = 0; i < n; ++i) {
      // Even rounds stay within a few cells (counting sort), odd ones scatter far out (comparison sort).
      const double u = round % 2 == 0 ? 0 : R();
      const double span = u < 0.7 ? 2000 : u < 0.9 ? 2e6 : 1e12;
      pts.push_back({(R() - 0.5) * span, (R() - 0.5) * span});
    }
    build();
    for (int q = 0; q < 30; ++q) {
      const double x = (R() - 0.5) * 3000, y = (R() - 0.5) * 3000;
      const double v = R();
      const double r = v < 0.2 ? 0 : v < 0.8 ? R() * 400 : v < 0.95 ? R() * 3e6 : INFINITY;
      const auto seen = walk(x, y, r);
      std::set<std::size_t> unique(seen.begin(), seen.end());
      ASSERT_EQ(unique.size(), seen.size()) << "a point was visited twice";
      const auto ix0 = CellIndex::cellOf(x - r), ix1 = CellIndex::cellOf(x + r);
      const auto iy0 = CellIndex::cellOf(y - r), iy1 = CellIndex::cellOf(y + r);
      std::set<std::size_t> expected;
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto cx = CellIndex::cellOf(pts[i].x), cy = CellIndex::cellOf(pts[i].y);
        if (cx >= ix0 && cx <= ix1 && cy >= iy0 && cy <= iy1) expected.insert(i);
        if (std::fabs(pts[i].x - x) <= r && std::fabs(pts[i].y - y) <= r) {
          ASSERT_TRUE(unique.count(i)) << "a point in range was missed";
        }
      }
      ASSERT_EQ(unique, expected);
      for (std::size_t j = 1; j < seen.size(); ++j) {
        const auto a = std::make_tuple(CellIndex::cellOf(pts[seen[j - 1]].x),
                                       CellIndex::cellOf(pts[seen[j - 1]].y), seen[j - 1]);
        const auto b =
            std::make_tuple(CellIndex::cellOf(pts[seen[j]].x), CellIndex::cellOf(pts[seen[j]].y), seen[j]);
        ASSERT_LT(a, b) << "walk order";
      }
    }
  }
}

TEST_F(Walk, RebuildingAWarmIndexAllocatesNothing) {
  for (int i = 0; i < 500; ++i) pts.push_back({i * 7.0, i * 3.0});
  build();
  std::size_t sum = 0;
  AllocationScope scope;
  build();
  index.forEach(500, 500, 300, [&](std::size_t i) { sum += i; });
  EXPECT_EQ(scope.count(), 0u);
  EXPECT_GT(sum, 0u);
}

// ---- Search bodies ----

class Search : public SimTest {
 protected:
  Grid g;
  void rebuild() {
    VelmSim::List live;
    for (const auto& o : w.ents)
      if (o->st == LifeState::live) live.push_back(o);
    w.grid(live, g);
  }
  // Radius in the species' unscaled size, so the size limit of a hunt is under the test's control.
  void size(const std::shared_ptr<Obj>& o, double unscaled) { o->r = unscaled * o->spec().sz; }
};

TEST_F(Search, HuntKeepsTheFirstOfEqualScoresInWalkOrder) {
  auto h = put("didinium", 600, 300);
  size(h, 13);
  h->a = 0;
  auto right = put("paramecium", 640, 300);
  auto left = put("paramecium", 560, 300);  // a lower horizontal cell: met first
  size(right, 10);
  size(left, 10);
  rebuild();
  auto hit = w.huntSearch(*h, g);
  EXPECT_EQ(*hit.o, left);
  EXPECT_DOUBLE_EQ(hit.d, 40);

  left->z = 0.36;                    // out of the depth window
  right->r = 30 * right->spec().sz;  // too big to catch
  rebuild();
  EXPECT_FALSE(w.huntSearch(*h, g).o);
}

TEST_F(Search, CurrentTargetOfASteeredHunterWinsBeyondTheRange) {
  auto h = put("dileptus", 0, 300);
  const double R = h->spec().sense;
  ASSERT_FALSE(h->spec().neck);
  ASSERT_TRUE(h->spec().ease);
  h->x = 120 * 8 + 1 - R;  // the range ends just inside a cell that reaches 119 units further
  h->a = 0;
  size(h, 8);
  auto p = put("euglena", h->x + 1.2 * R, 300);
  size(p, 6);
  rebuild();
  EXPECT_FALSE(w.huntSearch(*h, g).o);
  h->hp = p;
  auto hit = w.huntSearch(*h, g);
  EXPECT_EQ(*hit.o, p);
  EXPECT_NEAR(hit.d, 0.84 * R, 1e-9);
  h->a = PI;  // behind the head, beyond biting reach: not seen
  EXPECT_FALSE(w.huntSearch(*h, g).o);
}

// A steered hunter sees prey within 1.75 rad of its heading, seen from its head point, up to the edge
// of that cone: bearings a thousandth of a radian and a ten-millionth of a radian to either side of the
// edge, under headings of either sign, beyond a turn and too large for the quick cone test.
TEST_F(Search, SteeredHunterSeesTheViewConeToItsEdge) {
  auto h = put("dileptus", 1000, 1000);
  const Spec& S = h->spec();
  ASSERT_TRUE(S.ease && !S.neck && !S.passive);
  size(h, 8);
  auto p = put("euglena", 0, 0);
  size(p, 6);
  const double L = S.bl > 0 ? S.bl : 1, head = 0.6 * h->r * L;
  const double D = 0.5 * S.sense;  // from the head point
  const double bite = S.bite > 0 ? S.bite : 0.75;
  ASSERT_GT(D - head, 0.4 * p->r + bite * h->r) << "within biting reach the cone does not count";
  ASSERT_LT(D + head, S.sense);
  for (double a : {0.3, -0.0, -2.9, 40.0, 2.0e4}) {
    for (double edge : {1e-3, 1e-7}) {
      for (double side : {-1.0, 1.0}) {
        for (double off : {-edge, edge}) {
          const double theta = side * (1.75 + off);
          h->a = a;
          const double hx = h->x + head * std::cos(a), hy = h->y + head * std::sin(a);
          p->x = hx + D * std::cos(a + theta);
          p->y = hy + D * std::sin(a + theta);
          rebuild();
          EXPECT_EQ(w.huntSearch(*h, g).o != nullptr, off < 0) << "heading " << a << " bearing " << theta;
        }
      }
    }
  }
}

TEST_F(Search, FleeFindsTheDeepestIntruder) {
  auto o = put("paramecium", 400, 300);
  auto far = put("didinium", 400 + 60, 300);
  auto near = put("didinium", 400 - 30, 300);
  auto deep = put("didinium", 400, 300 + 200);
  deep->z = 0.6;  // another depth
  far->r = near->r = deep->r;
  rebuild();
  auto hit = w.fleeSearch(*o, g);
  EXPECT_EQ(*hit.o, near);
  EXPECT_LT(hit.d, 0);
  (void)far;
}

TEST_F(Search, CarrionIsTheNearestDyingWithinItsDepth) {
  auto o = put("coleps", 300, 300);
  auto a = put("paramecium", 400, 300);
  auto b = put("paramecium", 350, 300);
  auto c = put("paramecium", 320, 300);
  a->st = b->st = LifeState::dying;
  c->st = LifeState::dying;
  c->z = 0.5;
  VelmSim::List carrion{a, b, c};
  w.grid(carrion, g);
  auto hit = w.carrionSearch(*o, g);
  EXPECT_EQ(*hit.o, b);
  EXPECT_DOUBLE_EQ(hit.d, 50);
}

TEST_F(Search, VortexPullEatsOneButPullsEvery) {
  auto m = put("mosquito", 1000, 1000);
  w.W = w.H = 3000;
  m->a = 0;
  const double px = m->x + 1.3 * m->r;
  auto first = put("bacteria", px - 5, 1000);
  auto second = put("bacteria", px + 5, 1000);
  rebuild();
  w.vortexPull(m, g, 0.04);
  EXPECT_EQ(first->st, LifeState::dig);  // met first in the walk
  EXPECT_EQ(second->st, LifeState::live);
  EXPECT_LT(std::fabs(second->x - px), 5);  // pulled toward the mouth
  EXPECT_LT(std::fabs(first->x - px), 5);
  EXPECT_TRUE(w.eating(*m));
}

TEST_F(Search, BacteriaPullTakesOnlyBacteria) {
  auto b = put("bdelloid", 400, 300);
  b->a = 0;
  const double px = b->x + 1.3 * b->r;
  auto bact = put("bacteria", px + 3, 300);
  auto alga = put("chlorella", px - 3, 300);
  rebuild();
  w.bacteriaPull(b, g, 0.04);
  EXPECT_EQ(bact->st, LifeState::dig);
  EXPECT_EQ(alga->x, px - 3);
}

TEST_F(Search, ThreatCheckSeesPredatorsAndBigNeighbours) {
  auto s = put("spirostomum", 400, 300);
  auto other = put("paramecium", 430, 300);
  other->r = 5;
  rebuild();
  EXPECT_FALSE(w.threatCheck(*s, g));
  other->r = 20;
  EXPECT_TRUE(w.threatCheck(*s, g));
  other->z = 0.5;
  EXPECT_FALSE(w.threatCheck(*s, g));
}

TEST_F(Search, WarmGridAndSearchesAllocateNothing) {
  w.reset();
  VelmSim::List live(w.ents.begin(), w.ents.end());
  w.grid(live, g);
  std::size_t found = 0;
  AllocationScope scope;
  w.grid(live, g);
  for (const auto& o : live) {
    found += w.huntSearch(*o, g).o != nullptr;
    found += w.fleeSearch(*o, g).o != nullptr;
  }
  EXPECT_EQ(scope.count(), 0u);
  EXPECT_GT(found, 0u);
}

TEST_F(Search, HurtPreyIsOfferedAsCarrion) {
  auto p = put("paramecium", 400, 300);
  p->r = 10;
  p->st = LifeState::dig;
  p->mode = MealMode::drain;
  p->ins = 0;
  EXPECT_TRUE(w.hurt(*p));
  p->ins = 0.05;
  EXPECT_FALSE(w.hurt(*p));
  p->ins = 0;
  p->mode = MealMode::swallow;
  EXPECT_FALSE(w.hurt(*p));
  p->latch = 7;
  EXPECT_TRUE(w.hurt(*p));
  p->r = 5;
  EXPECT_FALSE(w.hurt(*p));
  p->r = 10;
  p->st = LifeState::live;
  EXPECT_FALSE(w.hurt(*p));
}

}  // namespace
}  // namespace velm::test
