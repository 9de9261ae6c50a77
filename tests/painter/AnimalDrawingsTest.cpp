// The crustaceans, mites, insect larvae and the hydra: each drawing is deterministic on any thread,
// responds to the states it draws (stroke, catch, hold, brood, variant, bud, drift), ignores the meal
// fields when no catch is under way, and stays finite on odd input. A few counts of repeated organs are
// pinned where a miscount would be a real fault; they are read off the output as filled discs (each disc
// is fanned around its own centre) of one colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "canvas/Colour.h"
#include "painter/animals/MiteColours.h"
#include "tests/painter/PainterFixture.h"

namespace velm::test {
namespace {

const char* const kKeys[] = {"copepod",   "ostracod",  "nauplius", "daphnia", "mite",
                             "arrenurus", "chaoborus", "mosquito", "hydra"};

class AnimalDrawings : public PainterTest {
 protected:
  // A posed organism: at (300, 300), facing +x, fixed seed and phase, no catch.
  static Obj pose(std::string_view key) {
    Obj o = make(key, 300, 300);
    o.seed = 1.3;
    o.ph = 0.7;
    o.vr = false;
    o.boost = 0;
    o.gt = kNaN;
    o.trl.clear();
    if (o.spec().anch) {
      o.ax = 300;
      o.ay = 400;
      o.a = o.a0 = -PI / 2;
      o.c = 1;
      o.trc = 1;
      o.tl = 1;
    }
    return o;
  }
  static std::vector<VelmVertex> draw(const Obj& o, Painter& p) {
    drawOne(p, o);
    if (o.spec().anch) {
      p.ctx.resetFrame();
      p.ctx.layer = MID;
      p.ctx.pixelsPerUnit = 4;
      p.drawA(o);
    }
    return p.ctx.layers()[MID];
  }
  static std::vector<VelmVertex> draw(const Obj& o) {
    Painter p;
    p.blur = false;
    return draw(o, p);
  }
  // Draws one dispatch row of o in its body frame (as the preamble would, without its extras).
  static std::vector<VelmVertex> row(std::string_view key, const Obj& o, Painter& p) {
    p.ctx.resetFrame();
    p.ctx.layer = MID;
    p.ctx.pixelsPerUnit = 4;
    p.ctx.save();
    p.ctx.translate(o.x, o.y);
    p.cpass = true;
    p.dispatch("DRAW", key, o, 1);
    p.cpass = false;
    p.ctx.restore();
    return p.ctx.layers()[MID];
  }

  // Filled discs (or fanned polygons) of colour (R, G, B) at straight alpha a (a < 0: any alpha), as the
  // drawing's colour pass renders it: the fan centres, vertices shared by `fan` or more such triangles.
  // A disc has at least seven; the pieces a clip cuts off a triangle have fewer, and so does a limb
  // ribbon of two or three points (four or six). A small convex outline (up to five points) is fanned
  // from its first point instead, in two triangles fewer: that point starts them all in a row.
  static int discs(const std::vector<VelmVertex>& v, double R, double G, double B, double a = -1,
                   int fan = 7) {
    const Rgba c = rgbaPass(R, G, B, 1, true);
    std::map<std::pair<float, float>, int> uses;
    std::set<std::pair<float, float>> centres;
    std::pair<float, float> runStart{};
    std::size_t last = static_cast<std::size_t>(-8);
    int run = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      const VelmVertex& q = v[i];
      if (!(q.a > 0)) continue;
      if (a >= 0 && std::fabs(q.a - a) > 1e-4) continue;
      if (std::fabs(q.r / q.a - c.r) > 2e-3 || std::fabs(q.g / q.a - c.g) > 2e-3 ||
          std::fabs(q.b / q.a - c.b) > 2e-3)
        continue;
      for (std::size_t k = i; k < i + 3; ++k) ++uses[{v[k].x, v[k].y}];
      const std::pair<float, float> first{q.x, q.y};
      run = i == last + 3 && first == runStart ? run + 1 : 1;
      runStart = first;
      last = i;
      if (run >= std::max(1, fan - 2) && fan - 2 <= Triangulator::kFirstFanMost - 2) centres.insert(first);
    }
    for (const auto& [pt, k] : uses)
      if (k >= fan) centres.insert(pt);
    return static_cast<int>(centres.size());
  }
  static bool same(const std::vector<VelmVertex>& a, const std::vector<VelmVertex>& b) { return a == b; }
};

TEST_F(AnimalDrawings, DeterministicOnAnyThreadAndReadOnly) {
  for (const char* key : kKeys) {
    Obj o = pose(key);
    o.vr = true;
    o.boost = 0.4;
    o.gt = 0.3;
    o.gx = o.x + 2 * o.r;
    o.gy = o.y;
    o.gape = 0.4;
    o.ghold = 0.5;
    o.gin = 0.3;
    const Obj before = o;
    Painter p;
    p.blur = false;
    const auto a = draw(o, p), b = draw(o, p);
    std::vector<VelmVertex> c;
    std::thread([&] { c = draw(o); }).join();
    EXPECT_FALSE(a.empty()) << key;
    EXPECT_TRUE(same(a, b)) << key;
    EXPECT_TRUE(same(a, c)) << key;
    EXPECT_EQ(o.ph, before.ph);
    EXPECT_EQ(o.gt, before.gt);
    EXPECT_EQ(p.ctx.saveDepth(), 0) << key;
    EXPECT_FALSE(p.ctx.erase) << key;
  }
}

TEST_F(AnimalDrawings, MealFieldsAreIgnoredWithoutACatch) {
  // No catch under way: neither finite nor NaN meal fields change the picture (the phantom midge's prey
  // point and the mites' palps included).
  for (const char* key : kKeys) {
    for (const double gt : {kNaN, -0.5}) {
      Obj o = pose(key);
      o.gt = gt;
      const auto ref = draw(o);
      o.gx = kNaN;
      o.gy = 1e9;
      o.gr = kNaN;
      o.gape = 0.8;
      o.ghold = 0.8;
      o.gin = kNaN;
      o.gax = kNaN;
      o.gex = kNaN;
      o.gwd = kNaN;
      const auto v = draw(o);
      EXPECT_TRUE(same(ref, v)) << key << " gt " << gt;
    }
  }
}

TEST_F(AnimalDrawings, ACatchReachesForThePreyAndStaysFiniteOnBrokenPreyFields) {
  for (const char* key : {"copepod", "ostracod", "mite", "arrenurus", "chaoborus", "hydra"}) {
    Obj o = pose(key);
    const auto rest = draw(o);
    o.gt = 0.5;
    o.gx = o.x + 1.5 * o.r;
    o.gy = o.y + 0.2 * o.r;
    o.gr = 0.3 * o.r;
    o.gape = 0.5;
    o.ghold = 0.6;
    o.gex = 0.3 * o.r;
    o.gwd = 0.2 * o.r;
    if (o.spec().anch) {
      o.gx = o.ax + 0.3 * o.r;
      o.gy = o.ay - 3.2 * o.r;
    }
    const auto v = draw(o);
    EXPECT_FALSE(same(rest, v)) << key;
    // A prey without a place or size never reaches the vertices.
    o.gx = kNaN;
    o.gr = kNaN;
    o.z = kNaN;
    Painter p;
    p.blur = false;
    draw(o, p);
    EXPECT_TRUE(allFinite(p.ctx)) << key;
    // Limbs reach a few body lengths at most, however far the prey: a shrunken mite's palps stay home.
    o.z = 0;
    o.gx = o.x + 100;
    o.gy = o.y;
    o.gr = 5;
    o.r = 0;
    draw(o, p);
    const Box b = visibleBox(p.ctx);
    const double cx = o.spec().anch ? o.ax : o.x, cy = o.spec().anch ? o.ay : o.y;
    if (b.n > 0) {
      EXPECT_LT(std::max({b.x1 - cx, cx - b.x0, b.y1 - cy, cy - b.y0}), 20) << key;
    }
  }
}

TEST_F(AnimalDrawings, StrokeAndPhaseMoveTheLimbs) {
  for (const char* key : {"copepod", "nauplius", "daphnia"}) {
    Obj o = pose(key);
    const auto rest = draw(o);
    o.boost = 1;
    const auto stroke = draw(o);
    EXPECT_FALSE(same(rest, stroke)) << key;
  }
  // The daphnia rests with a NaN kick as with none.
  Obj d = pose("daphnia");
  const auto rest = draw(d);
  d.boost = kNaN;
  EXPECT_TRUE(same(rest, draw(d)));
  // The mite's legs row with the phase.
  Obj m = pose("mite");
  const auto a = draw(m);
  m.ph += 0.2;
  EXPECT_FALSE(same(a, draw(m)));
}

TEST_F(AnimalDrawings, CountsOfRepeatedOrgans) {
  auto countOf = [&](Obj o, double R, double G, double B, double k, int fan = 7) {
    Painter p;
    p.blur = false;
    const auto v = draw(o, p);
    const double f = p.lf(o) * Painter::lgain(o.spec().idx) * p.fade(o.z);
    return discs(v, R, G, B, k < 0 ? -1 : std::min(k * f, 1.0), fan);
  };
  Obj cop = pose("copepod");
  EXPECT_EQ(countOf(cop, 120, 95, 60, 0.45), 0);
  EXPECT_EQ(countOf(cop, 240, 95, 40, 0.45), 4);  // oil drops
  cop.vr = true;
  EXPECT_EQ(countOf(cop, 120, 95, 60, 0.45), 56);  // 28 eggs in each of two sacs

  Obj ost = pose("ostracod");
  EXPECT_EQ(countOf(ost, 230, 160, 80, 0.3), 0);
  ost.vr = true;
  EXPECT_EQ(countOf(ost, 230, 160, 80, 0.3), 5);

  // Ten limb ribbons on a nauplius: one per limb of the front pair, two per limb of the others.
  EXPECT_EQ(countOf(pose("nauplius"), 225, 235, 250, 0.42, 3), 10);

  Obj daph = pose("daphnia");
  EXPECT_EQ(countOf(daph, 180, 200, 120, 0.3), 4);  // eggs
  EXPECT_EQ(countOf(daph, 210, 225, 245, 0.22), 0);
  daph.vr = true;
  EXPECT_EQ(countOf(daph, 180, 200, 120, 0.3), 0);
  EXPECT_EQ(countOf(daph, 210, 225, 245, 0.22), 3);  // embryos

  // Mite legs: eight legs of six segments, each segment its own ribbon (of falling alpha); the body's
  // twelve shading ellipses share the leg colour.
  Obj mite = pose("mite");
  const Rgb L = mite::kRedLeg;
  EXPECT_EQ(countOf(mite, L.r, L.g, L.b, -1, 3), 48 + 12);
  EXPECT_EQ(countOf(mite, L.r, L.g, L.b, 0.8 * 0.85, 3), 8);
  EXPECT_EQ(countOf(pose("arrenurus"), 255, 250, 225, 0.4), 10);  // glandularia

  EXPECT_EQ(countOf(pose("mosquito"), 110, 190, 100, 0.45), 4);

  Obj hy = pose("hydra");
  EXPECT_EQ(countOf(hy, 170, 235, 190, 0.45), 9);  // foot disc cells
  EXPECT_EQ(countOf(hy, 150, 220, 160, 0.4), 22);  // cavity lining
  EXPECT_EQ(countOf(hy, 220, 255, 230, 0.55), 7);  // ring of the closed mouth
  EXPECT_EQ(countOf(hy, 200, 255, 215, -1), 8);    // tentacle tips (six bright, two faint)
  hy.gt = 0.2;
  hy.gx = hy.ax;
  hy.gy = hy.ay - 3 * hy.r;
  hy.gape = 0.2;
  EXPECT_EQ(countOf(hy, 220, 255, 230, -1), 0);  // the ring is gone once the mouth opens
}

TEST_F(AnimalDrawings, HeldOstracodWithdrawsEverything) {
  Obj o = pose("ostracod");
  Painter p;
  p.blur = false;
  const auto free = draw(o, p);
  o.held = true;
  const auto held = draw(o, p);
  EXPECT_LT(held.size(), free.size());
  // No limb ribbon while held (any vertex of the ribbon colour at a ribbon alpha), all of them while free.
  const double f = p.lf(o) * Painter::lgain(o.spec().idx);
  for (const double a : {0.6, 0.55, 0.5, 0.45}) {
    EXPECT_EQ(discs(held, 240, 225, 195, 0.75 * a * f, 1), 0) << a;
    EXPECT_GT(discs(free, 240, 225, 195, 0.75 * a * f, 1), 0) << a;
  }
  // Releasing brings everything back in the same frame.
  o.held = false;
  EXPECT_TRUE(same(free, draw(o, p)));
}

TEST_F(AnimalDrawings, ShieldMiteColoursComeFromItsSeed) {
  // Any seed picks a variant, negative and NaN ones included; legs and palps follow the body.
  for (const double seed : {0.1, 0.2, 0.3, -0.3, kNaN, 1e12}) {
    Obj o = pose("arrenurus");
    o.seed = seed;
    const int cv = mite::variant(o);
    ASSERT_GE(cv, 0);
    ASSERT_LT(cv, 3);
    Painter p;
    p.blur = false;
    const auto v = draw(o, p);
    EXPECT_TRUE(allFinite(p.ctx)) << seed;
    const Rgb L = mite::kShieldLeg[static_cast<std::size_t>(cv)];
    const double f = p.lf(o) * p.fade(o.z);                            // the shield mite has no alpha gain
    EXPECT_EQ(discs(v, L.r, L.g, L.b, 0.8 * 0.85 * f, 3), 8) << seed;  // first segments of the eight legs
  }
  EXPECT_EQ(mite::variant(pose("arrenurus")), 0);  // seed 1.3: floor(9.1) = 9
  // The red water mite stays red whatever its seed.
  for (const double seed : {0.2, 0.35}) {
    Obj o = pose("mite");
    o.seed = seed;
    EXPECT_EQ(discs(draw(o), mite::kRedLeg.r, mite::kRedLeg.g, mite::kRedLeg.b, -1, 3), 48 + 12);
  }
}

TEST_F(AnimalDrawings, PalpHooksDoNotDependOnTheStrokeLeftBefore) {
  for (const char* key : {"arrenurus", "mite"}) {
    Obj o = pose(key);
    Painter p;
    const auto a = row("mitepalps", o, p);
    p.ctx.strokeStyle = rgba(255, 0, 0, 1);
    p.ctx.lineWidth = 7;
    const auto b = [&] {
      p.ctx.resetFrame();
      p.ctx.layer = MID;
      p.ctx.strokeStyle = rgba(255, 0, 0, 1);
      p.ctx.save();
      p.ctx.translate(o.x, o.y);
      p.cpass = true;
      p.dispatch("DRAW", "mitepalps", o, 1);
      p.cpass = false;
      p.ctx.restore();
      return p.ctx.layers()[MID];
    }();
    EXPECT_TRUE(same(a, b)) << key;
    EXPECT_FALSE(row("mitelegs", o, p).empty()) << key;
  }
}

TEST_F(AnimalDrawings, HydraBudDriftAndSwallow) {
  Obj o = pose("hydra");
  Painter p;
  p.blur = false;
  const auto still = draw(o, p);
  o.drift = 1;
  const auto drifting = draw(o, p);
  EXPECT_EQ(discs(drifting, 240, 250, 255, -1) - discs(still, 240, 250, 255, -1),
            1);  // the float bubble's highlight
  // A bud: faint and short tentacles, no bubble even when drifting.
  auto parent = std::make_shared<Obj>(pose("hydra"));
  Obj bud = pose("hydra");
  bud.par = parent;
  bud.bud = 0.3;
  bud.tl = 0.1;
  bud.r = 0.5 * o.r;
  bud.drift = 1;
  Painter q;
  q.blur = false;
  const auto budV = draw(bud, q);
  EXPECT_TRUE(allFinite(q.ctx));
  EXPECT_EQ(discs(budV, 240, 250, 255, -1), 0);
  const Box adult = visibleBox(p.ctx), young = visibleBox(q.ctx);
  EXPECT_LT(young.h(), 0.7 * adult.h());
  // The gap of the parent's own bud, and the lump of a swallow, change the outline.
  o.drift = 0;
  o.kside = -1;
  o.kgap = 0.06;
  EXPECT_FALSE(same(still, draw(o, p)));
  o.kside = 0;
  o.gt = 1;
  o.gx = o.ax;
  o.gy = o.ay - 3 * o.r;
  o.gin = 0.5;
  EXPECT_TRUE(allFinite(p.ctx));
  EXPECT_FALSE(same(still, draw(o, p)));
}

TEST_F(AnimalDrawings, DyingDividingEatenAndBrokenStatesStayFinite) {
  for (const char* key : kKeys) {
    const Obj base = pose(key);
    std::vector<Obj> states(7, base);
    states[0].st = LifeState::dying;
    states[0].dt0 = 0.5 * states[0].dieT;
    states[1].split = 0.7;
    states[2].st = LifeState::dig;
    states[2].ins = 0.3;
    states[2].sqz = 0.3;
    states[3].held = true;
    states[3].plop = 0.5;
    states[4].r = 0;
    states[5].boost = kNaN;
    states[5].seed = kNaN;
    states[6].seed = -3.7;
    states[6].c = kNaN;
    states[6].a0 = kNaN;
    states[6].tl = 0;
    for (std::size_t i = 0; i < states.size(); ++i) {
      Painter p;
      p.blur = false;
      draw(states[i], p);
      EXPECT_TRUE(allFinite(p.ctx)) << key << " state " << i;
      const Box b = visibleBox(p.ctx);
      if (b.n > 0) {
        EXPECT_LT(b.w(), 14 * base.r) << key << " state " << i;
        EXPECT_LT(b.h(), 14 * base.r) << key << " state " << i;
      }
    }
    // Dying fades the drawing.
    Painter a, d;
    a.blur = d.blur = false;
    draw(base, a);
    draw(states[0], d);
    auto light = [](const Canvas& c) {
      double s = 0;
      for (const VelmVertex& v : c.layers()[MID]) s += v.a;
      return s;
    };
    EXPECT_LT(light(d.ctx), 0.8 * light(a.ctx)) << key;
  }
}

}  // namespace
}  // namespace velm::test
