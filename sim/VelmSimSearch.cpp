// Neighbour searches over the step's grids. Each body applies its own distance and depth window to the
// organisms of the covered cells; the best-candidate searches keep the first of equal scores in walk
// order, because a candidate replaces the best only when its score is strictly smaller.
#include <algorithm>
#include <cmath>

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
  SearchHit best{nullptr, 1e9};
  const double sense = 0.8 * S.sense;
  live.near(o.x, o.y, sense + 50, [&](const Ptr& c) {
    const Spec& C = c->spec();
    if ((C.bit & S.predM) == 0 || std::fabs(c->z - o.z) > 0.5) return;
    const double d = std::hypot(c->x - o.x, c->y - o.y);
    const double reach = C.ambush > 0 ? C.ambush : sense + c->r;
    if (d < reach && d - reach < best.d) best = {c, d - reach};
  });
  return best;
}

VelmSim::SearchHit VelmSim::carrionSearch(const Obj& o, const Grid& carrion) const {
  SearchHit best{nullptr, 220};
  carrion.near(o.x, o.y, 220, [&](const Ptr& c) {
    if (std::fabs(c->z - o.z) > 0.4) return;
    const double d = std::hypot(c->x - o.x, c->y - o.y);
    if (d < best.d) best = {c, d};
  });
  return best;
}

VelmSim::SearchHit VelmSim::huntSearch(const Obj& o, const Grid& live) const {
  const Spec& S = o.spec();
  const double R = S.sense + (S.passive ? 20 : 0) + (S.neck ? 7 * o.r : 0);
  SearchHit best{nullptr, R};
  const double limit = (o.r / S.sz) * (S.cap > 0 ? S.cap : 1.3);
  const bool steered = S.ease && !S.neck && !S.passive;
  const double bite = S.bite > 0 ? S.bite : 0.75;
  const double L = S.bl > 0 ? S.bl : 1;
  const double hx = o.x + 0.6 * o.r * L * std::cos(o.a), hy = o.y + 0.6 * o.r * L * std::sin(o.a);
  const Obj* target = o.hp.lock().get();
  live.near(o.x, o.y, R, [&](const Ptr& c) {
    if (c.get() == &o || c->st != LifeState::live) return;
    const Spec& C = c->spec();
    if (C.anch || (C.bit & S.preyM) == 0) return;
    if (c->r / C.sz > limit || std::fabs(c->z - o.z) > 0.35) return;
    double d = std::hypot(c->x - o.x, c->y - o.y);
    if (steered) {
      if (d > 0.4 * c->r + bite * o.r && std::fabs(mm::wrap(std::atan2(c->y - hy, c->x - hx) - o.a)) > 1.75)
        return;
      if (c.get() == target) d *= 0.7;
    }
    if (d < best.d) best = {c, d};
  });
  return best;
}

void VelmSim::vortexPull(const Ptr& op, const Grid& live, double dt) {
  Obj& o = *op;
  const Spec& S = o.spec();
  const double px = o.x + 1.3 * o.r * std::cos(o.a), py = o.y + 1.3 * o.r * std::sin(o.a);
  live.near(px, py, 100, [&](const Ptr& c) {
    if (c->st != LifeState::live) return;
    const Spec& C = c->spec();
    if (C.anch || (C.bit & S.preyM) == 0 || std::fabs(c->z - o.z) > 0.6) return;
    const double dx = px - c->x, dy = py - c->y, d = std::hypot(dx, dy);
    if (!(d > 0 && d < 100)) return;
    const double step = 30 * dt * (1 - d / 100);
    c->x += dx / d * step;
    c->y += dy / d * step;
    if (d < 14 && !(o.cool > 0)) eat(op, c);
  });
}

void VelmSim::bacteriaPull(const Ptr& op, const Grid& live, double dt) {
  Obj& o = *op;
  const double px = o.x + 1.3 * o.r * std::cos(o.a), py = o.y + 1.3 * o.r * std::sin(o.a);
  live.near(px, py, 45, [&](const Ptr& c) {
    if (c->st != LifeState::live || c->spec().idx != bacteriaIdx_ || std::fabs(c->z - o.z) > 0.6) return;
    const double dx = px - c->x, dy = py - c->y, d = std::hypot(dx, dy);
    if (!(d > 0 && d < 45)) return;
    const double step = 18 * dt * (1 - d / 45);
    c->x += dx / d * step;
    c->y += dy / d * step;
    if (d < 7 && !(o.cool > 0)) eat(op, c);
  });
}

bool VelmSim::threatCheck(const Obj& o, const Grid& live) const {
  const Spec& S = o.spec();
  bool found = false;
  live.near(o.x, o.y, 70, [&](const Ptr& c) {
    if (c.get() == &o) return false;
    const bool threat = (c->spec().bit & S.predM) != 0 || c->r >= 20;
    if (threat && std::fabs(c->z - o.z) < 0.5 && std::hypot(c->x - o.x, c->y - o.y) < c->r + 20) found = true;
    return found;
  });
  return found;
}

}  // namespace velm
