// Properties every drawing routine keeps, checked over every key of the three dispatch tables and many
// seeded random states of its organism or scenery item: only finite vertices, all within a few body
// lengths of the item, balanced save/restore and erase, the same vertices when the same state is painted
// twice, and, for a routine that draws something visible in its posed default state, something visible in
// every live, focal state. A routine that draws nothing visible when posed (a routine still to be written,
// the stream, the shimmer whose glow lies below the visibility threshold) is held only to the first four.
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "PainterFixture.h"
#include "model/SpeciesOrder.h"
#include "painter/GuideCritter.h"
#include "sim/VelmSim.h"
#include "tests/support/SeedGuard.h"

namespace velm::test {
namespace {

using DrawingProperty = PainterTest;

enum class Kind { species, extra, scenery };

struct Key {
  std::string key;
  Kind kind;
  std::string base;  // the species an extra key is drawn from
};

std::vector<Key> allKeys() {
  std::vector<Key> keys;
  for (std::string_view k : SPECIES_ORDER) keys.push_back({std::string(k), Kind::species, std::string(k)});
  keys.push_back({"slipper", Kind::extra, "paramecium"});
  keys.push_back({"mitelegs", Kind::extra, "mite"});
  keys.push_back({"mitepalps", Kind::extra, "mite"});
  for (std::string_view k : {"grain", "leaf", "clump", "fiber", "pollen", "skin", "bubble", "airbub", "mass",
                             "mucus", "fizz", "stream", "shimmer", "shell"})
    keys.push_back({std::string(k), Kind::scenery, ""});
  return keys;
}

// The two sweeps over every key in many states are long (minutes under the sanitizers): they run in
// shards, each its own test, so the test runner spreads them over its jobs.
constexpr int kShards = 6;

class DrawingShard : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    const SeedGuard seeded(77);
    sim_ = std::make_unique<VelmSim>();
  }
  static void TearDownTestSuite() { sim_.reset(); }
  void SetUp() override { rngSeed = 11; }
  void TearDown() override { rngSeed = 0; }
  // Every kShards-th key of the list, from this shard's place on.
  std::vector<Key> keys() const {
    const std::vector<Key> all = allKeys();
    std::vector<Key> mine;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < all.size(); i += kShards)
      mine.push_back(all[i]);
    return mine;
  }
  static inline std::unique_ptr<VelmSim> sim_;
};

bool visibleVertex(const VelmVertex& v) {
  return v.a > 0.04f && v.r + v.g + v.b > 0.0f;
}

struct Output {
  std::int64_t n = 0;
  std::int64_t visible = 0;
  bool finite = true;
  double reach = 0;  // farthest vertex from the item's position
};

Output scan(const Canvas& c, double cx, double cy) {
  Output out;
  for (const auto& L : c.layers())
    for (const VelmVertex& v : L) {
      ++out.n;
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.r) || !std::isfinite(v.g) ||
          !std::isfinite(v.b) || !std::isfinite(v.a)) {
        out.finite = false;
        continue;
      }
      if (visibleVertex(v)) ++out.visible;
      out.reach = std::max(out.reach, std::hypot(v.x - cx, v.y - cy));
    }
  return out;
}

// The reference extent of an item: its body length (stalk and neck included) or, for a scenery item, its
// radius and the farthest point of its geometry.
double extent(const Obj& o) {
  if (o.d) {
    const Spec& S = *o.d;
    const double r = std::isfinite(o.r) ? std::fabs(o.r) : 0.0;
    const double nl = std::isfinite(o.nl) ? std::max(o.nl, 0.0) : 0.0;
    return 2 * r * std::max(S.bl, 1.0) + r * std::max(S.len + S.mo, 0.0) + nl;
  }
  double e = std::fabs(o.r);
  for (const Rows* rows : {&o.pts, &o.cp})
    for (const auto& p : *rows)
      if (p.size() >= 2) e = std::max(e, std::hypot(p[0], p[1]));
  return e;
}

class Bench {
 public:
  explicit Bench(VelmSim& sim) : sim_(sim) {}

  // The item of a key in its posed default state: the field-guide pose of the species, or a scenery item
  // in the middle of its life at the focal depth.
  Obj posed(const Key& k) {
    const SeedGuard seeded(5);
    if (k.kind == Kind::scenery) {
      Obj o = *sim_.mkEnv(*parseSceneryKind(k.key), 0.0, 0.0);
      if (k.key == "shell") {
        o.r = sim_.find("diatom")->r;
        o.empty = 1;
      }
      if (k.key == "airbub") o.r = 60;
      o.t = 10;
      if (std::isfinite(o.life)) o.life = std::max(o.life, 40.0);
      o.z = 0;
      o.a = 0;
      return o;
    }
    GuideCritter g(sim_, k.base, {});
    g.pose(1, 0);
    return g.e;
  }

  // Paints o through the route the pond uses for its key, at the focal depth's weight; returns what the
  // canvas holds. Checks the routine left the canvas balanced.
  Output paint(Painter& p, const Key& k, const Obj& o) {
    p.ctx.resetFrame();
    p.ctx.layer = MID;
    p.ctx.pixelsPerUnit = 2;
    p.KW = 1;
    p.paintI = -1;
    p.foc = std::isfinite(o.z) ? o.z : 0.0;
    double cx = o.x, cy = o.y;
    switch (k.kind) {
      case Kind::species:
        if (o.d->anch) {
          cx = o.ax;
          cy = o.ay;
          p.drawA(o);
        } else {
          p.drawE(o);
        }
        break;
      case Kind::extra:
        p.ctx.save();
        p.ctx.translate(o.x, o.y);
        p.ctx.rotate(o.a);
        p.cpass = true;
        p.dispatch("DRAW", k.key, o, p.lf(o));
        p.cpass = false;
        p.ctx.restore();
        break;
      case Kind::scenery:
        p.drawEnv(o);
        break;
    }
    EXPECT_EQ(p.ctx.saveDepth(), 0) << k.key;
    EXPECT_FALSE(p.ctx.erase) << k.key;
    return scan(p.ctx, cx, cy);
  }

 private:
  VelmSim& sim_;
};

double U(std::mt19937_64& g, double a, double b) {
  return std::uniform_real_distribution<double>(a, b)(g);
}
bool coin(std::mt19937_64& g, double p) {
  return U(g, 0, 1) < p;
}

// A random state of the posed item. `focal` keeps it alive, fully faded in and of a sane size, so that a
// drawing routine has no excuse to show nothing; otherwise anything goes that the simulation can make,
// plus the unset and zero values the fields may hold.
void randomise(Obj& o, const Key& k, std::mt19937_64& g, bool focal, const std::shared_ptr<Obj>& host) {
  const double r0 = o.r;
  o.seed = coin(g, 0.05) ? 9.9999999 : U(g, 0, 10);
  o.ph = coin(g, 0.05) ? U(g, 1e3, 1e5) : U(g, 0, 60);
  o.t = k.kind == Kind::scenery ? U(g, 2.5, 30) : U(g, 0, 300);
  o.vr = coin(g, 0.5);
  o.r = r0 * U(g, 0.6, 1.5);
  o.a = U(g, -PI, PI);
  o.z = focal ? U(g, -0.3, 0.3) : U(g, -1, 1);
  o.rollPh = U(g, 0, 100);
  o.tr = U(g, -1.2, 1.2);
  o.boost = coin(g, 0.3) ? U(g, 0, 2) : 0.0;
  o.held = coin(g, 0.1);
  o.sqz = U(g, -0.4, 0.4);
  if (k.kind == Kind::scenery) {
    if (std::isfinite(o.life)) o.life = o.t + U(g, 3.5, 200);
    if (!focal && coin(g, 0.2)) o.t = U(g, 0, 2);
    return;
  }
  const Spec& S = *o.d;
  const double L = o.r * std::max(S.bl, 1.0);
  // Meal fields of a predator.
  if (coin(g, 0.5)) {
    o.gt = U(g, 0, 6);
    o.gape = U(g, 0, 1);
    o.gr = coin(g, 0.2) ? (coin(g, 0.5) ? 0.0 : kNaN) : U(g, 1, 12);
    const double pa = U(g, -PI, PI), pd = U(g, 0, 2.5 * L + 10);
    o.gx = o.x + pd * std::cos(pa);
    o.gy = o.y + pd * std::sin(pa);
    o.gvac = U(g, 0, 1);
    o.vac = U(g, 0, 1);
    o.gulp = U(g, 0, 1);
  } else {
    o.gt = coin(g, 0.5) ? kNaN : -1.0;
    o.gape = U(g, 0, 1);  // must not show outside a catch
  }
  o.bulge = coin(g, 0.5) ? U(g, 0, 1.2) : 0.0;
  o.swl = U(g, 0, 1);
  o.gax = U(g, -PI, PI);
  o.gex = U(g, 0, L);
  o.gwd = U(g, 0, o.r);
  // Neck and proboscis.
  o.na = coin(g, 0.3) ? kNaN : o.a + U(g, -2, 2);
  o.nl = coin(g, 0.3) ? kNaN : U(g, 0, 3 * o.r);
  o.pc = coin(g, 0.4) ? -99.0 : U(g, -2, nz(o.nl, o.r) + 2);
  o.plen = coin(g, 0.2) ? 0.0 : U(g, 0.5, 6);
  o.pwid = coin(g, 0.2) ? kNaN : U(g, 0.5, 5);
  o.ring = U(g, 0, 1);
  o.fun = U(g, 0, 1);
  o.fb = U(g, 0, 0.6);
  o.lip = coin(g, 0.2) ? 0.0 : U(g, 2, 6);
  o.str = coin(g, 0.3) ? 0.0 : U(g, 0.8, 1.25);
  // Filaments, drained cells, contraction, flatworms.
  o.gl = coin(g, 0.2) ? (coin(g, 0.5) ? 0.0 : kNaN) : U(g, 0.3, 1);
  o.holes = std::floor(U(g, 0, 128));
  o.hcell = coin(g, 0.1) ? std::floor(U(g, -3, 40)) : std::floor(U(g, 0, 7));
  o.hprog = coin(g, 0.5) ? U(g, 0, 1) : 0.0;
  o.c = coin(g, 0.3) ? kNaN : U(g, 0.3, 1);
  o.pf = coin(g, 0.7) ? 0.0 : U(g, 0, 1);
  o.mh = coin(g, 0.7) ? 0.0 : U(g, 0, 1);
  o.gas = U(g, 0, 1);
  o.e = U(g, 0, 1);
  // A trail behind the head for the trail followers.
  o.trl.clear();
  if (coin(g, 0.7)) {
    double px = o.x + L * std::cos(o.a), py = o.y + L * std::sin(o.a), h = o.a + PI;
    for (int i = 0; i < 40; ++i) {
      h += U(g, -0.3, 0.3);
      px += 0.15 * L * std::cos(h);
      py += 0.15 * L * std::sin(h);
      o.trl.insert(o.trl.begin(), Pt{px, py});
    }
  }
  // Division.
  if (coin(g, 0.25)) {
    o.sdur = coin(g, 0.2) ? 0.0 : U(g, 0.5, 12);
    o.split = U(g, 0.01, orz(o.sdur, 1.4));
  } else {
    o.split = 0;
  }
  // Attached species.
  if (S.anch) {
    o.a0 = coin(g, 0.2) ? kNaN : U(g, -PI, PI);
    o.a = nz(o.a0, 0) + U(g, -0.5, 0.5);
    const double Ls = (S.len * nz(o.c, 1) + S.mo) * o.r;
    o.mx = o.ax + Ls * std::cos(o.a);
    o.my = o.ay + Ls * std::sin(o.a);
  }
  o.bites.clear();
  o.fade = kNaN;
  o.sc = kNaN;
  o.bt = 1;
  o.plop = 0;
  o.st = LifeState::live;
  o.host.reset();
  if (focal) {
    o.fade = coin(g, 0.5) ? kNaN : U(g, 0.6, 1);
    o.sc = coin(g, 0.5) ? kNaN : U(g, 0.6, 1);
    return;
  }
  o.bt = U(g, 0, 2);
  o.plop = coin(g, 0.1) ? U(g, 0, 1) : 0.0;
  if (coin(g, 0.1)) o.r = 0;
  if (coin(g, 0.3)) {
    o.fade = U(g, 0, 1);
    o.sc = U(g, 0.05, 1);
  }
  if (coin(g, 0.15)) {
    o.st = LifeState::dying;
    o.dieT = U(g, 0, 4);
    o.dt0 = U(g, 0, 5);
  } else if (coin(g, 0.2)) {
    o.st = LifeState::dig;
    o.host = host;
    o.ins = U(g, 0, 1);
    o.sqz = U(g, 0, 1);
    o.pin = U(g, 0, 1);
    static constexpr std::array<MealMode, 5> kModes = {MealMode::swallow, MealMode::engulf, MealMode::drain,
                                                       MealMode::grab, MealMode::suck};
    o.mode = kModes[static_cast<std::size_t>(U(g, 0, 4.999))];
    if (coin(g, 0.5)) o.bites.push_back({U(g, -o.r, o.r), U(g, -o.r, o.r), U(g, 0.2, 0.8) * o.r});
  }
}

TEST_P(DrawingShard, EveryKeyDrawsFiniteBoundedRepeatableAndVisiblePictures) {
  Bench bench(*sim_);
  Painter p;
  const SeedGuard seeded(9);
  const std::shared_ptr<Obj> host = sim_->mk("didinium", 100, 100);
  host->r *= 3;
  std::vector<std::string> drawn, blank;
  for (const Key& k : keys()) {
    SCOPED_TRACE(k.key);
    const Obj base = bench.posed(k);
    const Output pose = bench.paint(p, k, base);
    ASSERT_TRUE(pose.finite);
    const bool draws = pose.visible > 0;
    (draws ? drawn : blank).push_back(k.key);
    std::mt19937_64 g(std::hash<std::string>{}(k.key));
    for (int i = 0; i < 160; ++i) {
      const bool focal = i % 2 == 0;
      Obj o = base;
      randomise(o, k, g, focal, host);
      const Output a = bench.paint(p, k, o);
      ASSERT_TRUE(a.finite) << "state " << i;
      const double R = 4 * extent(o) + 40;
      EXPECT_LE(a.reach, R) << "state " << i << ": a vertex " << a.reach << " units out, r " << o.r;
      if (focal && draws) {
        EXPECT_GT(a.visible, 0) << "state " << i << " draws nothing visible (split " << o.split << ", ph "
                                << o.ph << ", seed " << o.seed << ", r " << o.r << ", vertices " << a.n
                                << ")";
      }
      // The same state painted again gives the same vertices.
      const std::vector<VelmVertex> first = p.ctx.layers()[MID];
      bench.paint(p, k, o);
      const auto& again = p.ctx.layers()[MID];
      ASSERT_EQ(first.size(), again.size()) << "state " << i;
      for (std::size_t v = 0; v < first.size(); ++v)
        if (first[v].x != again[v].x || first[v].y != again[v].y || first[v].a != again[v].a) {
          ADD_FAILURE() << "state " << i << " vertex " << v << " differs on a second paint";
          break;
        }
    }
  }
  std::string list;
  for (const std::string& s : blank) list += " " + s;
  RecordProperty("blank", list);
  std::printf("[ property ] %zu keys draw a posed picture; nothing visible posed:%s\n", drawn.size(),
              list.c_str());
}

// A stepped, seeded pond: every live organism of a species that draws a posed picture shows something
// when it is painted in focus, whatever state the simulation has brought it to.
TEST_F(DrawingProperty, EveryOrganismOfASeededPondShowsInFocus) {
  const SeedGuard seeded(31);
  VelmSim sim;
  sim.density = 1;
  sim.resize(1280, 720);
  for (int i = 0; i < 20 * 30; ++i) sim.update(1.0 / 30);
  Bench bench(*sim_);
  Painter p;
  std::set<std::string> drawing;
  for (const Key& k : allKeys())
    if (bench.paint(p, k, bench.posed(k)).visible > 0) drawing.insert(k.key);
  int checked = 0;
  for (const auto& e : sim.ents) {
    if (e->st != LifeState::live || !drawing.count(e->type) || nz(e->fade, 1) < 0.5 || e->bt < 0.5) continue;
    const Key k{e->type, Kind::species, e->type};
    const Output a = bench.paint(p, k, *e);
    EXPECT_TRUE(a.finite) << e->type;
    EXPECT_GT(a.visible, 0) << e->type << " at " << e->x << ", " << e->y;
    ++checked;
  }
  EXPECT_GT(checked, 50);
}

// Unset and broken numbers where the simulation keeps numbers: no crash, no unbalanced canvas. Vertices
// may be NaN here (a NaN size has no picture), but the routines must not loop, index out of range or
// throw.
TEST_P(DrawingShard, UnsetNumbersEverywhereDoNotBreakARoutine) {
  Bench bench(*sim_);
  Painter p;
  // Unset, zero, negative and far too large; the sizes stay finite, as the simulation keeps them.
  const double bad[] = {kNaN, 0.0, -1.0, 1e5, -1e5};
  for (const Key& k : keys()) {
    SCOPED_TRACE(k.key);
    const Obj base = bench.posed(k);
    for (double v : bad) {
      for (int field = 0; field < 12; ++field) {
        Obj o = base;
        double* f[] = {&o.r,  &o.ph,    &o.seed,  &o.gl,    &o.gape, &o.gr,
                       &o.nl, &o.hcell, &o.holes, &o.hprog, &o.c,    &o.sqz};
        *f[field] = v;
        o.gt = 1;  // a catch under way, so the meal fields are read
        bench.paint(p, k, o);
      }
    }
  }
}

// Scenery geometry shorter than a drawing needs draws what it can and never reads past an array.
INSTANTIATE_TEST_SUITE_P(Keys, DrawingShard, ::testing::Range(0, kShards));

TEST_F(DrawingProperty, ShortSceneryGeometryIsSafe) {
  Bench bench(*sim_);
  Painter p;
  for (const Key& k : allKeys()) {
    if (k.kind != Kind::scenery) continue;
    SCOPED_TRACE(k.key);
    const Obj base = bench.posed(k);
    for (int n : {0, 1, 2, 3, 5, 11}) {
      Obj o = base;
      for (Rows* rows : {&o.pts, &o.cp, &o.gf})
        if (rows->size() > static_cast<std::size_t>(n)) rows->resize(static_cast<std::size_t>(n));
      Output a = bench.paint(p, k, o);
      EXPECT_TRUE(a.finite) << n;
      Obj thin = base;  // rows of one number each
      for (Rows* rows : {&thin.pts, &thin.cp, &thin.gf})
        for (auto& row : *rows) row.resize(std::min<std::size_t>(row.size(), 1));
      a = bench.paint(p, k, thin);
      EXPECT_TRUE(a.finite) << n;
    }
  }
}

}  // namespace
}  // namespace velm::test
