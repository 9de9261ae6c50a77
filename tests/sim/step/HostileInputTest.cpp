// The world's entry points as hostile input: every call that takes a position, a size or a time from
// outside is given NaN, infinities and extreme values, and the pond stepped after each call must keep
// every position finite. Nothing that a caller passes may poison the world's state.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/sim/SimFixture.h"

namespace velm::test {
namespace {

// Each row of a call table is run with each value in kBad, which makes 26 rows times 5 values, or
// 130 separate ponds. A row's function gets a running pond and one bad value, borrows an organism
// through any() where it needs one, and makes its call. The pond is then stepped on, and
// poisoned() searches its lists for a number that is no longer finite. No state passes from one
// pair to the next, so a failure points to a single call and value.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The last two are finite, so a plain finiteness check lets them through, yet squaring 1e300
// overflows a double to infinity.
const double kBad[] = {kNaN, kInf, -kInf, 1e300, -1e300};

// The first live organism of `key` in the pond, made and added when there is none.
std::shared_ptr<Obj> any(VelmSim& w, std::string_view key) {
  for (const auto& o : w.ents)
    if (o->type == key && o->st == LifeState::live) return o;
  auto o = w.mk(key);
  // The pond must hold the organism too, or neither the later steps nor poisoned() would reach it.
  w.ents.push_back(o);
  return o;
}

struct Call {
  const char* name;
  std::function<void(VelmSim&, double)> f;
};

// The table is built on the first call and then shared; its functions capture nothing, so reusing
// them across ponds carries nothing over.
const std::vector<Call>& calls() {
  static const std::vector<Call> c = {
      {"setAnchor x", [](VelmSim& w, double v) { w.setAnchor(*any(w, "vorticella"), v, 100); }},
      {"setAnchor y", [](VelmSim& w, double v) { w.setAnchor(*any(w, "vorticella"), 100, v); }},
      {"placeAnchor x", [](VelmSim& w, double v) { w.placeAnchor(*any(w, "stentor"), v, 100, 20); }},
      {"placeAnchor spread", [](VelmSim& w, double v) { w.placeAnchor(*any(w, "stentor"), 100, 100, v); }},
      {"edgeAnchor inset", [](VelmSim& w, double v) { w.edgeAnchor(*any(w, "oscillatoria"), 1, v); }},
      {"driftNear x", [](VelmSim& w, double v) { w.driftNear(*any(w, "suctorian"), v, 100, 20); }},
      {"driftNear spread", [](VelmSim& w, double v) { w.driftNear(*any(w, "suctorian"), 100, 100, v); }},
      {"mk x", [](VelmSim& w, double v) { w.ents.push_back(w.mk("paramecium", v, 100)); }},
      {"mk y anchored", [](VelmSim& w, double v) { w.ents.push_back(w.mk("vorticella", 100, v)); }},
      {"mkEnv x", [](VelmSim& w, double v) { w.env.push_back(w.mkEnv(SceneryKind::leaf, v, 100)); }},
      {"dropIn x", [](VelmSim& w, double v) { w.dropIn("euglena", v, 100); }},
      {"dropIn y anchored", [](VelmSim& w, double v) { w.dropIn("vorticella", 100, v); }},
      {"dropIn strength", [](VelmSim& w, double v) { w.dropIn("euglena", 100, 100, v, 0.04); }},
      {"dropIn fall", [](VelmSim& w, double v) { w.dropIn("euglena", 100, 100, 1.5, v); }},
      {"splashAt x", [](VelmSim& w, double v) { w.splashAt(v, 100, 30); }},
      {"splashAt y", [](VelmSim& w, double v) { w.splashAt(100, v, 30); }},
      {"splashAt r0", [](VelmSim& w, double v) { w.splashAt(100, 100, v); }},
      {"splashAt k", [](VelmSim& w, double v) { w.splashAt(100, 100, 30, nullptr, v); }},
      {"grab point",
       [](VelmSim& w, double v) {
         auto o = any(w, "paramecium");
         w.grab(o, v, v, 30);
         // Stepping before the release lets the pond work with the bad point while the organism is
         // still held; the test's own steps come only after it is let go.
         w.update(1.0 / 30);
         w.release(o);
       }},
      {"grab ring",
       [](VelmSim& w, double v) {
         auto o = any(w, "paramecium");
         w.grab(o, 100, 100, v);
         w.update(1.0 / 30);
         w.release(o);
       }},
      {"holdMove",
       [](VelmSim& w, double v) {
         auto o = any(w, "vorticella");
         // The grab uses the organism's own anchor, so only the two moves below carry the bad
         // value, first in x and then in y.
         w.grab(o, o->ax, o->ay, 30);
         w.holdMove(o, v, 100);
         w.holdMove(o, 100, v);
         w.update(1.0 / 30);
         w.release(o);
       }},
      {"stirMove x",
       [](VelmSim& w, double v) {
         w.stirMove(100, 100, 0.03);
         w.stirMove(v, 100, 0.03);
         // An ordinary point after the bad one gives a bad position remembered from the previous
         // move a chance to show.
         w.stirMove(200, 150, 0.03);
         w.stirEnd();
       }},
      {"stirMove dt",
       [](VelmSim& w, double v) {
         w.stirMove(100, 100, 0.03);
         w.stirMove(300, 200, v);
         w.stirEnd();
       }},
      {"resize width", [](VelmSim& w, double v) { w.resize(v, 360); }},
      {"resize height", [](VelmSim& w, double v) { w.resize(640, v); }},
      {"update", [](VelmSim& w, double v) { w.update(v); }},
  };
  return c;
}

// The name of the first thing whose position is not finite, or an empty text.
std::string poisoned(const VelmSim& w) {
  // True when either number is NaN or infinite; a huge finite one such as 1e300 passes.
  auto bad = [](double a, double b) { return !std::isfinite(a) || !std::isfinite(b); };
  for (const auto& o : w.ents) {
    if (bad(o->x, o->y) || bad(o->z, o->r)) return "organism " + o->type;
    // Anchor fields are checked only for species that have an anchor.
    if (o->spec().anch && (bad(o->ax, o->ay) || bad(o->mx, o->my))) return "anchor of " + o->type;
  }
  for (const auto& o : w.air)
    if (bad(o->x, o->y)) return "dropping " + o->type;
  for (const auto& p : w.deb)
    if (bad(p.x, p.y)) return "debris";
  for (const auto& b : w.bits)
    if (bad(b->x, b->y)) return "bit";
  for (const auto& s : w.specks)
    if (bad(s.x, s.y)) return "speck";
  for (const auto& e : w.env)
    if (bad(e->x, e->y)) return "scenery " + std::string(name(e->kind));
  for (const auto& f : w.snow)
    if (bad(f.x, f.y)) return "snow";
  for (const auto& e : w.fx)
    if (bad(e.x, e.y) || !std::isfinite(e.r0)) return "effect";
  for (const auto& s : w.spl)
    if (bad(s.x, s.y) || !std::isfinite(s.k)) return "splash ring";
  if (bad(w.W, w.H)) return "pond size";
  return {};
}

TEST(HostileInput, NoEntryPointPoisonsTheWorld) {
  for (const Call& c : calls()) {
    for (const double v : kBad) {
      // Seeding comes before the pond is constructed, so every pair starts from the same random
      // sequence.
      SeedScope seed(31);
      VelmSim w;
      w.density = 0.5;
      w.resize(640, 360);
      w.update(1.0 / 30);
      c.f(w, v);
      // Sixty steps of 1/30 s give 2 s of pond time for a bad value to spread into positions.
      for (int i = 0; i < 60; ++i) w.update(1.0 / 30);
      EXPECT_EQ(poisoned(w), "") << c.name << " with " << v;
      // An emptied pond would leave poisoned() no organisms to check, so some must remain.
      EXPECT_GT(w.ents.size(), 0u) << c.name << " with " << v;
    }
  }
}

}  // namespace
}  // namespace velm::test
