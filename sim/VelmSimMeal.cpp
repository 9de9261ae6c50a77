// Starting and ending a meal: `eat` decides the feeding mode and writes the meal's timing and shape into
// the prey; `eating` tells a predator whether its meal still runs, and ends it from its side.
#include <algorithm>
#include <cmath>

#include "model/BodyShape.h"
#include "sim/MealMath.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {

// Whether a weak link was ever pointed at a record, even one that has been released since.
bool wasSet(const std::weak_ptr<Obj>& w) {
  // owner_before compares control blocks, and a released link keeps its own, so it still differs
  // from an empty one; expired() would report both alike.
  const std::weak_ptr<Obj> empty;
  return w.owner_before(empty) || empty.owner_before(w);
}

}  // namespace

void VelmSim::stampFood(Obj& H, double x, double y, double r, double t) const {
  H.gx = x;
  H.gy = y;
  H.gt = t;
  H.gs = tt;
  H.gr = r;
}

bool VelmSim::mealEnd(Obj& prey, const Ptr& host, double t) {
  if (!(t >= prey.dur)) return false;
  prey.st = LifeState::dead;
  popPrey(prey, host, 1);
  return true;
}

void VelmSim::eat(const Ptr& predP, const Ptr& preyP) {
  if (!predP || !preyP || predP == preyP) return;
  Obj& pred = *predP;
  Obj& prey = *preyP;
  // Only a live organism can be caught; a predator that divides or already eats takes nothing.
  if (prey.st != LifeState::live || pred.split > 0 || eating(pred)) return;
  const Spec& S = pred.spec();
  const Spec& P = prey.spec();

  // ml here and host below must point at each other while the prey is in dig: eating checks all
  // three, and would otherwise count the meal as over.
  pred.ml = preyP;
  if (S.neck) pred.hold = preyP;
  prey.reel = S.neck;
  prey.st = LifeState::dig;
  prey.split = 0;
  prey.host = predP;
  prey.t = 0;
  prey.bites.clear();
  prey.bt2 = 0;
  prey.mode = S.meal;
  prey.mouth = false;

  const double len = P.bl >= 1 ? prey.r * P.bl : prey.r;
  const bool quickMode =
      prey.mode == MealMode::swallow || prey.mode == MealMode::chew || prey.mode == MealMode::grab;
  // Small prey are gulped whole in 0.9: r = 2 with bl = 1.5 gives a len of 3 and is quick, while
  // bl = 2.5 gives 5 and takes the predator's usual way. A neck rules it out, since neckMeal has
  // its own timetable.
  const bool quick = len < 4 && !S.neck && quickMode;
  if (quick) prey.mode = MealMode::swallow;
  prey.latch = !quick && S.latch > 0 ? S.latch : 0;

  // The first match wins, so grab, engulf and stick keep their own times even when S.latch or
  // S.pierce is set, and a latch outranks a pierce.
  if (quick) {
    prey.dur = 0.9, prey.sw = 0.05;
  } else if (prey.mode == MealMode::grab) {
    prey.dur = 30, prey.sw = 3;
  } else if (prey.mode == MealMode::engulf) {
    prey.dur = 20, prey.sw = 4;
  } else if (prey.mode == MealMode::stick) {
    prey.dur = 9, prey.sw = 1;
  } else if (S.latch > 0) {
    prey.dur = 6, prey.sw = 1.35;
  } else if (S.pierce) {
    prey.dur = 6, prey.sw = 1;
  } else if (prey.mode == MealMode::suck) {
    prey.dur = mealDuration(MealMode::suck), prey.sw = 0.3;
  } else if (prey.mode == MealMode::drain) {
    prey.dur = mealDuration(MealMode::drain), prey.sw = 1.2;
  } else if (prey.mode == MealMode::chew) {
    prey.dur = mealDuration(MealMode::chew), prey.sw = 0.4;
  } else {
    prey.dur = mealDuration(MealMode::swallow), prey.sw = 1;
  }

  prey.q = S.husk ? 0.05 : S.pierce ? 0.97 : prey.mode == MealMode::drain ? 0.85 : 0.35;
  pred.gulp = 1;
  if (quick)
    pred.busy = 0;
  else if (S.pierce)
    pred.busy = 6;
  else
    pred.busy = prey.mode == MealMode::engulf    ? 3.2
                : prey.mode == MealMode::chew    ? 2.6
                : prey.mode == MealMode::swallow ? 1.4
                                                 : 0;

  if (prey.mode == MealMode::swallow && !quick) {
    // Without a mouth or an anchor the bulge jumps at once, by 0.3 for prey of 3 in a predator of
    // 10. With a mouth, b0 keeps the bulge from before and mouthMeal or neckMeal raises it as the
    // prey goes in.
    if (!S.anch && !S.mouth) {
      pred.bulge = std::min(pred.bulge + prey.r / pred.r, 1.2);
    } else if (S.mouth) {
      prey.mouth = true;
      prey.b0 = pred.bulge;
      prey.sw = prey.latch;
      // K must outlast the phases timed in mouthMeal and neckMeal, or the meal ends before the
      // prey has arrived: they take 22.5 of 30 with a neck, 2.45 of 7, 10.7 of 20, and 6.2 of 11
      // otherwise.
      const double K = S.neck ? 30 : S.idx == asplanchnaIdx_ ? 7 : S.idx == didiniumIdx_ ? 20 : 11;
      prey.dur = prey.latch + K;
      prey.reel = false;
    }
  }

  const double bx = prey.mode == MealMode::grab ? pred.mx : pred.x;
  const double by = prey.mode == MealMode::grab ? pred.my : pred.y;
  prey.ox = prey.x - bx;
  prey.oy = prey.y - by;
  prey.d0 = std::hypot(prey.ox, prey.oy);
  prey.fade = 1;
  prey.sc = 1;
  // The energy is credited at the catch, not over the meal: prey of r = 5 gives 0.5.
  pred.e += 0.03 * prey.r + 0.35;

  if (S.bells) {
    const double Ls = (S.len * pred.c + S.mo) * pred.r;
    const double Yt = S.flex > 0 ? flexY(pred, Ls, Ls) : 0;
    double best = 1e9;
    for (const Pt& tip : zooTips(pred)) {
      double dx, dy;
      if (S.flex > 0) {
        // The slope over one unit gives the stalk's angle, so a side offset tip.y is laid square
        // to the bent stalk; taking off Ls and Yt makes the stalk's end the origin, which sits at
        // pred.x, pred.y.
        const double th = std::atan(flexY(pred, Ls, tip.x + 0.5) - flexY(pred, Ls, tip.x - 0.5));
        const double bxl = tip.x - tip.y * std::sin(th) - Ls;
        const double byl = flexY(pred, Ls, tip.x) + tip.y * std::cos(th) - Yt;
        dx = bxl * std::cos(pred.a0) - byl * std::sin(pred.a0);
        dy = bxl * std::sin(pred.a0) + byl * std::cos(pred.a0);
      } else {
        const double lx = tip.x - Ls, ly = tip.y;
        dx = lx * std::cos(pred.a) - ly * std::sin(pred.a);
        dy = lx * std::sin(pred.a) + ly * std::cos(pred.a);
      }
      const double d = std::hypot(pred.x + dx - prey.x, pred.y + dy - prey.y);
      if (d < best) {
        best = d;
        prey.tx0 = dx;
        prey.ty0 = dy;
      }
    }
  }

  pred.cool = !std::isnan(S.rest) ? S.rest : prey.mode == MealMode::chew ? 3 : 1.2;
}

// Not a plain query: the first call after a meal has ended drops the link and starts the
// cool-down, so a caller that also reads cool should call this first.
bool VelmSim::eating(Obj& o) {
  if (const Ptr prey = o.ml.lock(); prey && prey->st == LifeState::dig && prey->host.lock().get() == &o)
    return true;
  // The cool-down starts only when a recorded meal ends; a predator that was not eating keeps its own.
  if (wasSet(o.ml)) {
    o.ml.reset();
    const double rest = o.spec().rest;
    o.cool = std::max(o.cool, std::isnan(rest) ? 1.2 : rest);
  }
  return false;
}

std::array<Pt, 6> VelmSim::zooTips(const Obj& o) const {
  const double r = o.r, c = o.c, seed = o.seed;
  const double Lc = 5.5 * r * c;
  // The 1.1 r in D and E does not depend on c, so the tips keep a distance from the branches even
  // when the body is contracted.
  const double A = 0.45 * Lc, L1 = 0.32 * Lc, D = 0.24 * Lc + 1.1 * r, E = 0.16 * Lc + 1.1 * r;
  const double s1 = 0.5 + 0.06 * std::sin(seed - 1);
  const Pt B1{A + L1 * std::cos(s1), -L1 * std::sin(s1)};
  const Pt M1{A + 0.5 * L1 * std::cos(s1), -0.5 * L1 * std::sin(s1)};
  const double s2 = 0.5 + 0.06 * std::sin(seed + 1);
  const Pt B2{A + L1 * std::cos(s2), L1 * std::sin(s2)};
  const Pt M2{A + 0.5 * L1 * std::cos(s2), 0.5 * L1 * std::sin(s2)};
  auto at = [](const Pt& p, double dist, double a) {
    return Pt{p.x + dist * std::cos(a), p.y + dist * std::sin(a)};
  };
  return {at(B1, D, -s1 - 0.38), at(B1, D, -s1 + 0.38), at(M1, E, 0.6 - s1),
          at(B2, D, s2 - 0.38),  at(B2, D, s2 + 0.38),  at(M2, E, s2 - 0.6)};
}

}  // namespace velm
