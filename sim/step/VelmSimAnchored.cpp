// Stalked and attached organisms: they sit on an anchor and move only their bodies. They sway, flex,
// snap their stalks short when touched, draw prey in with feeding currents, release swimmers or grow
// buds, and some move house now and then.
#include <algorithm>
#include <cmath>

#include "model/BodyShape.h"
#include "model/Random.h"
#include "sim/DistanceBound.h"
#include "sim/VelmSim.h"

namespace velm {

void VelmSim::anchoredStep(const Ptr& op, double dt) {
  Obj& o = *op;
  const Spec& S = o.spec();

  // 1. Upkeep; attached organisms never starve below 0.3. 2. Focus.
  if (!std::isnan(o.gulp)) o.gulp *= rates_.gulp;
  o.ph += dt * (S.phs != 0 ? S.phs : 1);
  o.cool -= dt;
  o.t += dt;
  o.rcool -= dt;
  o.e = std::max(0.3, o.e - 0.004 * dt);
  if (o.inF) o.z += (foc - o.z) * rates_.focus;

  // 3. A bud sits on its parent; one whose young life ended with its parent's stops here.
  if (tb(o.par)) {
    budFollow(o, dt);
    if (o.st != LifeState::live) return;
  }
  // 4. Edge visits, 5. drifting (which may carry it off the screen).
  if (S.edge) edgeVisit(o, dt);
  if (o.drift > 0) {
    driftStep(o, dt);
    if (o.st != LifeState::live) return;
  }

  // 6. Growth to full size, also while drifting.
  const bool attached = tb(o.par) || o.drift > 0;
  if (!tb(o.par) && o.rgt > o.r) o.r = std::min(o.rgt, o.r + 0.006 * o.rgt * dt);

  // 7. Flex spring, 8. bend relaxation, 9. direction.
  o.fv += (-6.3 * o.fl - 0.5 * o.fv) * dt;
  o.fl = clamp(o.fl + o.fv * dt, -1.1, 1.1);
  if (!tb(o.par) && o.bend != 0) o.bend *= rates_.bendRelax;
  o.a = o.a0 + o.bend + anchSway(o, o.ph) + o.fl;

  // 10. Extension: snaps short while a passing organism touches the head, relaxes back otherwise.
  bool touched = false;
  if (S.thrR > 0) {
    liveGrid_.nearOf(o.mx, o.my, S.thrR, kAllSpecies, [&](const Grid::Slot& s) {
      const Obj& q = *s.o;
      if (&q == &o || s.s->anch || q.r < S.thr) return false;
      const double dx = q.x - o.mx, dy = q.y - o.my;
      touched = dist::closer(dx, dy, S.thrR);
      return touched;
    });
  }
  double c = nz(o.c, 1);
  if (touched)
    c += (S.cmin - c) * std::min(S.snap * dt, 1.0);
  else
    c += (1 - c) * std::min(0.6 * dt, 1.0);
  if (attached && !S.edge) c = tb(o.par) ? 0.25 + 0.75 * o.bud : 0.5;
  o.c = c;
  const double L = (S.mo + S.len * c) * o.r;

  // 11. Head point.
  if (S.idx == hydraIdx_) {
    const Pt m = hydraMouth(o.r, L, ang(o.a - o.a0), S.bendy, 0.6 * o.ph + o.seed);
    o.mx = o.ax + m.x * std::cos(o.a0) - m.y * std::sin(o.a0);
    o.my = o.ay + m.x * std::sin(o.a0) + m.y * std::cos(o.a0);
  } else if (S.flex > 0) {
    const double Y = flexY(o, L, L);
    o.mx = o.ax + L * std::cos(o.a0) - Y * std::sin(o.a0);
    o.my = o.ay + L * std::sin(o.a0) + Y * std::cos(o.a0);
  } else {
    o.mx = o.ax + L * std::cos(o.a);
    o.my = o.ay + L * std::sin(o.a);
  }
  o.x = o.mx;
  o.y = o.my;

  // 12. Feeding.
  anchoredFeed(op, attached, dt);

  // 13. Bud bookkeeping.
  bool kidAttached = false;
  if (tb(o.kid)) {
    const Ptr k = o.kid.lock();
    kidAttached = k && k->st == LifeState::live && k->par.lock().get() == &o;
    if (!kidAttached) o.kid.reset();
  }
  if (!kidAttached) o.kgap = 0;

  // 14. Moving house.
  if (S.roams && !attached && !kidAttached && o.t > 60 && o.rcool <= 0 && !eating(o)) {
    if (R() < (o.e < 0.5 ? dt / 240 : dt / 600)) {
      o.rcool = 60;
      const double th = TAU * R();
      const double d = 120 + 130 * R();
      driftNear(o, o.ax + d * std::cos(th), o.ay + d * std::sin(th), 40);
    }
  }

  // 15. Reproduction.
  anchoredBreed(op, attached, kidAttached);
}

void VelmSim::anchoredFeed(const Ptr& op, bool attached, double dt) {
  Obj& o = *op;
  const Spec& S = o.spec();
  if (attached) return;
  if (S.edge) {
    if (o.vst != VisitState::away && !eating(o) && o.cool <= 0) hydraTouch(op, liveGrid_);
    return;
  }
  if (!(o.c > 0.85) || o.split > 0 || eating(o) || !(o.cool <= 0)) return;
  // The feeding current draws prey toward the mouth and swallows what comes close.
  const double mx = o.mx, my = o.my;
  liveGrid_.nearOf(mx, my, S.pull, S.preyM, [&](const Grid::Slot& s) {
    Obj& p = *s.o;
    if (p.st != LifeState::live || std::fabs(p.z - o.z) > 0.6) return;
    if (dist::beyond(p.x - mx, p.y - my, S.pull)) return;
    const double d = std::hypot(p.x - mx, p.y - my);
    if (!(d > 0 && d < S.pull)) return;
    const double step = S.pullS * dt * (1 - d / S.pull);
    p.x += (mx - p.x) / d * step;
    p.y += (my - p.y) / d * step;
    if (d < S.eatR && o.cool <= 0) eat(op, liveGrid_.ptr(s));
  });
}

void VelmSim::anchoredBreed(const Ptr& op, bool attached, bool kidAttached) {
  Obj& o = *op;
  const Spec& S = o.spec();
  if (attached || kidAttached) return;
  const bool ready = S.buds ? o.e > 1.2 : (!S.animal && !eating(o) && o.cool <= 0 && o.e > 1.3);
  if (!ready || !(o.rcool <= 0) || !canBreed(o, counts_)) return;
  o.rcool = S.buds ? 150 : 400;
  counts_[S.idx] += 1;
  Ptr k = mkIdx(S.idx);
  k->e = 0.5;
  k->z = o.z;
  k->rgt = k->r;
  if (!S.buds) {
    // A swimmer leaves from the parent's head and settles near the parent.
    o.e = 0.7;
    setAnchor(*k, o.mx, o.my);
    k->r = 0.5 * k->rgt;
    const double tx = o.ax + 180 * R() - 90;
    const double ty = o.ay + 180 * R() - 90;
    driftNear(*k, tx, ty, 30);
  } else {
    o.e -= 0.45;
    k->par = op;
    k->bud = 0.001;
    k->bside = R() < 0.5 ? -1 : 1;
    o.kid = k;
    budFollow(*k, 0);
  }
  ents.push_back(std::move(k));
}

}  // namespace velm
