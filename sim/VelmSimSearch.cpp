// Neighbour searches over the step's grids. Each body applies its own distance and depth window to the
// organisms of the covered cells; the best-candidate searches keep the first of equal scores in walk
// order, because a candidate replaces the best only when its score is strictly smaller.
#include <algorithm>
#include <cmath>

#include "sim/DistanceBound.h"
#include "sim/HeadingDir.h"
#include "sim/MealMath.h"
#include "sim/VelmSim.h"

namespace velm {

double VelmSim::reachOf(const Obj& o) const {
  return o.r * (std::max(o.spec().bl, 1.0) + 1) * 1.15;
}

bool VelmSim::hurt(const Obj& o) const {
  if (o.st != LifeState::dig) return false;
  const bool mode = o.mode == MealMode::drain || o.mode == MealMode::stick || o.mode == MealMode::grab;
  return (mode || o.latch > 0) && o.ins < 0.05 && o.r > 5;
}

VelmSim::SearchHit VelmSim::fleeSearch(const Obj& o, const Grid& live) const {
  const Spec& S = o.spec();
  const Grid::Slot* best = nullptr;
  double bestD = 1e9;
  const double sense = 0.8 * S.sense;
  live.nearOf(o.x, o.y, sense + 50, S.predM, [&](const Grid::Slot& s) {
    const Obj& c = *s.o;
    if (std::fabs(c.z - o.z) > 0.5) return;
    const double reach = s.s->ambush > 0 ? s.s->ambush : sense + c.r;
    const double dx = c.x - o.x, dy = c.y - o.y;
    if (dist::beyond(dx, dy, reach)) return;
    const double d = std::hypot(dx, dy);
    if (d < reach && d - reach < bestD) {
      best = &s;
      bestD = d - reach;
    }
  });
  if (!best) return {nullptr, bestD};
  return {&live.ptr(*best), bestD};
}

VelmSim::SearchHit VelmSim::carrionSearch(const Obj& o, const Grid& carrion) const {
  SearchHit best{nullptr, 220};
  carrion.near(o.x, o.y, 220, [&](const Ptr& c) {
    if (std::fabs(c->z - o.z) > 0.4) return;
    const double d = std::hypot(c->x - o.x, c->y - o.y);
    if (d < best.d) best = {&c, d};
  });
  return best;
}

namespace {

// cos(1.75 + 4.0e-6) and cos(1.75 - 6.2e-6), rounded outwards.
constexpr double kConeOut = -0.17825;
constexpr double kConeIn = -0.17824;

}  // namespace

VelmSim::SearchHit VelmSim::huntSearch(const Obj& o, const Grid& live) const {
  const Spec& S = o.spec();
  const double R = S.sense + (S.passive ? 20 : 0) + (S.neck ? 7 * o.r : 0);
  const Grid::Slot* best = nullptr;
  double bestD = R;
  const double limit = (o.r / S.sz) * (S.cap > 0 ? S.cap : 1.3);
  const bool steered = S.ease && !S.neck && !S.passive;
  const double bite = S.bite > 0 ? S.bite : 0.75;
  const double L = S.bl > 0 ? S.bl : 1;
  // The head point, from which a steered hunter looks for its prey.
  double hx = o.x, hy = o.y;
  HeadingDir h;
  if (steered) {
    h = peekHeadingDir(o);
    hx += 0.6 * o.r * L * h.c, hy += 0.6 * o.r * L * h.s;
  }
  // A steered hunter sees what lies within 1.75 rad of its heading, seen from the head point, as the
  // angle from atan2 tells. Compared with the cosine of the angle (a dot product with the heading's
  // direction), most candidates lie clearly inside or outside: the bounds below are 4e-6 and 6e-6 rad
  // outside and inside the edge, far more than the rounding of either way. Only those near the edge,
  // and all of a hunter whose heading is so large that its angles lose that precision, take atan2.
  const bool quickCone = std::fabs(o.a) < 1e4;
  auto outsideCone = [&](double vx, double vy) {
    if (quickCone) {
      const double vv = vx * vx + vy * vy;
      if (vv > 1e-200 && vv < 1e200) {
        const double cosine = vx * h.c + vy * h.s, len = std::sqrt(vv);
        if (cosine < kConeOut * len) return true;
        if (cosine > kConeIn * len) return false;
      }
    }
    return std::fabs(mm::wrap(std::atan2(vy, vx) - o.a)) > 1.75;
  };
  // Only a steered hunter favours its current target.
  const Obj* target = steered ? o.hp.lock().get() : nullptr;
  // Anchored organisms are never hunted: the walk leaves their species out without reading a record.
  live.nearOf(o.x, o.y, R, S.preyM & ~anchM_, [&](const Grid::Slot& s) {
    const Obj& c = *s.o;
    const Spec& C = *s.s;
    // The distance first: it rules out most candidates, from the line that holds the position.
    const double dx = c.x - o.x, dy = c.y - o.y;
    // Only the current target of a steered hunter may score below its distance.
    const bool favoured = steered && &c == target;
    if (dist::beyond(dx, dy, favoured ? bestD / 0.7 : bestD)) return;
    if (&c == &o || c.st != LifeState::live || C.anch) return;
    if (c.r / C.sz > limit || std::fabs(c.z - o.z) > 0.35) return;
    double d = std::hypot(dx, dy);
    if (steered) {
      if (d > 0.4 * c.r + bite * o.r && outsideCone(c.x - hx, c.y - hy)) return;
      if (favoured) d *= 0.7;
    }
    if (d < bestD) {
      best = &s;
      bestD = d;
    }
  });
  if (!best) return {nullptr, bestD};
  return {&live.ptr(*best), bestD};
}

void VelmSim::vortexPull(const Ptr& op, const Grid& live, double dt) {
  Obj& o = *op;
  const Spec& S = o.spec();
  const HeadingDir h = headingDir(o);
  const double px = o.x + 1.3 * o.r * h.c, py = o.y + 1.3 * o.r * h.s;
  live.nearOf(px, py, 100, S.preyM, [&](const Grid::Slot& s) {
    Obj& c = *s.o;
    if (c.st != LifeState::live || s.s->anch || std::fabs(c.z - o.z) > 0.6) return;
    const double dx = px - c.x, dy = py - c.y;
    if (dist::beyond(dx, dy, 100)) return;
    const double d = std::hypot(dx, dy);
    if (!(d > 0 && d < 100)) return;
    const double step = 30 * dt * (1 - d / 100);
    c.x += dx / d * step;
    c.y += dy / d * step;
    if (d < 14 && !(o.cool > 0)) eat(op, live.ptr(s));
  });
}

void VelmSim::bacteriaPull(const Ptr& op, const Grid& live, double dt) {
  Obj& o = *op;
  const HeadingDir h = headingDir(o);
  const double px = o.x + 1.3 * o.r * h.c, py = o.y + 1.3 * o.r * h.s;
  live.nearOf(px, py, 45, spec(bacteriaIdx_).bit, [&](const Grid::Slot& s) {
    Obj& c = *s.o;
    if (c.st != LifeState::live || s.s->idx != bacteriaIdx_ || std::fabs(c.z - o.z) > 0.6) return;
    const double dx = px - c.x, dy = py - c.y;
    if (dist::beyond(dx, dy, 45)) return;
    const double d = std::hypot(dx, dy);
    if (!(d > 0 && d < 45)) return;
    const double step = 18 * dt * (1 - d / 45);
    c.x += dx / d * step;
    c.y += dy / d * step;
    if (d < 7 && !(o.cool > 0)) eat(op, live.ptr(s));
  });
}

bool VelmSim::threatCheck(const Obj& o, const Grid& live) const {
  const Spec& S = o.spec();
  bool found = false;
  live.nearOf(o.x, o.y, 70, kAllSpecies, [&](const Grid::Slot& s) {
    const Obj& c = *s.o;
    if (&c == &o) return false;
    const bool threat = (s.bit & S.predM) != 0 || c.r >= 20;
    if (threat && std::fabs(c.z - o.z) < 0.5 && std::hypot(c.x - o.x, c.y - o.y) < c.r + 20) found = true;
    return found;
  });
  return found;
}

}  // namespace velm
