// One organism's step: the branches by state (held, being eaten, dying, anchored, free), and the free
// step's clocks, depth walk, edges and leaving, turning, bending, moving, energy and growth. What a free
// organism wants is decided in VelmSimIntent.cpp, how fast it moves in VelmSimGait.cpp.
#include <algorithm>
#include <cmath>

#include "model/FragmentTables.h"
#include "model/Random.h"
#include "sim/HeadingDir.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {

constexpr std::int64_t kArcella = speciesIndex("arcella");

}  // namespace

void VelmSim::stepOrganism(const Ptr& op, double dt) {
  Obj& o = *op;
  o.bt += dt;
  if (o.held) {
    held(o, dt, live_);
    return;
  }
  if (o.st == LifeState::dig) {
    digest(o, dt);
    return;
  }
  if (!std::isnan(o.gs) && tt - o.gs > 0.15) {
    o.gt = kNaN;
    o.gs = kNaN;
    o.gvac = 0;
  }
  if (o.st == LifeState::dying) {
    dyingStep(o, dt);
    return;
  }
  if (o.st != LifeState::live) return;
  if (o.spec().anch)
    anchoredStep(op, dt);
  else
    freeStep(op, dt);
}

void VelmSim::dyingStep(Obj& o, double dt) {
  o.dt0 += dt;
  o.ph += 0.2 * dt;
  o.x += (2 * R() - 1) * 6 * dt;
  o.y += (2 * R() - 1) * 6 * dt;
  if (!o.trash && R() < 2 * dt) spawnDebris(o, 1);
  if (o.dt0 >= o.dieT) {
    o.st = LifeState::dead;
    if (!o.trash) {
      spawnDebris(o, 5);
      if (o.spec().shell) shellOf(o);
    }
  }
}

void VelmSim::depthWalk(Obj& o, double dt) {
  const Spec& S = o.spec();
  const double k = S.prod ? 0.16 : 0.12;
  o.z = clamp(o.z + k * (2 * R() - 1) * rates_.sqrtDt - 0.03 * o.z * dt, -1, 1);
  if (Look::zones) o.z = zoneSettle(o.z, dt);
  if (S.idx == kArcella) {
    const double u = 0.011 * tt + 0.1 * o.seed;
    const double f = u - std::trunc(u);
    if (f < 0.18) {
      o.gas = std::sin(PI * f / 0.18);
      if (o.gas > 0) o.z = clamp(o.z + (0.85 * o.gas - o.z) * 0.6 * dt, -1, 1);
    } else {
      o.gas = 0;
    }
  }
  if (o.inF) o.z += (foc - o.z) * rates_.focus;
}

void VelmSim::freeStep(const Ptr& op, double dt) {
  Obj& o = *op;
  const Spec& S = o.spec();

  // 1. Upkeep.
  if (!std::isnan(o.gulp)) o.gulp *= rates_.gulp;
  o.bulge *= rates_.bulge;
  o.swl *= rates_.swl;
  o.t += dt;
  o.ph += dt;
  o.cool -= dt;

  // 2. A neck hunter swallowing through its mouth keeps its body where the neck logic puts it.
  Intent in;
  if (S.neck) {
    const Ptr h = o.hold.lock();
    if (h && h->st == LifeState::dig && h->mouth && h->host.lock().get() == &o) {
      in.pose = true;
      in.px = o.x;
      in.py = o.y;
      in.pa = o.a;
    }
  }

  // 3. Depth, 4. rolling.
  depthWalk(o, dt);
  if (S.roll > 0) {
    o.rollPh += S.roll * dt;
    o.a += std::sin(o.rollPh) * 0.5 * dt;
  }

  // 5. A dividing cell creeps straight ahead at a fifth of its speed and does nothing else, unless the
  // water carried it out of sight (see step 7).
  const double m = reachOf(o) + 80;
  if (o.split > 0) {
    o.split -= dt;
    const HeadingDir h = headingDir(o);
    o.x += h.c * o.v * 0.2 * dt;
    o.y += h.s * o.v * 0.2 * dt;
    if (o.x < -m || o.x > W + m || o.y < -m || o.y > H + m) {
      o.leaving = true;
      o.st = LifeState::gone;
      return;
    }
    if (o.split <= 0) {
      o.split = 0;
      finishSplit(o);
    }
    return;
  }

  // 6. Intent.
  intentPhase(op, dt, in);

  // 7. Leaving and the edges of the world. Beyond the margin m an organism is out of sight: a leaving
  // one is gone, and so is one the water carried out there (the current, a slosh or the sunfish's
  // wake), since a slow swimmer would otherwise stay stranded outside for good, counted as present.
  if ((S.visitor || huge(S.idx)) && o.t > 45) o.leaving = true;
  if (o.x < -m || o.x > W + m || o.y < -m || o.y > H + m) {
    o.leaving = true;
    o.st = LifeState::gone;
    return;
  }
  if (o.leaving) {
    in.aim = true;
    in.to = std::atan2(o.y - H / 2, o.x - W / 2);
  } else if (o.x < 30 || o.x > W - 30 || o.y < 30 || o.y > H - 30) {
    in.aim = true;
    in.to = std::atan2(H / 2 - o.y, W / 2 - o.x);
  }

  // 8. Turning, 9. the trail's serpentine and body following. Both of the later steps that look back
  // at the heading before the turn want only its direction.
  const HeadingDir d0 = S.trail || S.bend > 0 ? headingDir(o) : HeadingDir{};
  turnStep(o, dt, in);
  if (S.trail) trailSteer(o, dt, d0);

  // 10. Species that bend turn about a point ahead of their centre.
  if (S.bend > 0) {
    const HeadingDir d1 = headingDir(o);
    const double P = S.trail ? o.r * S.bl * (1 + 0.12 * o.z) * (o.str > 0 ? o.str : 1) * (1 + 0.3 * o.bulge)
                             : o.r * S.bl * 0.6;
    const double bx = (d0.c - d1.c) * P, by = (d0.s - d1.s) * P;
    o.x += bx;
    o.y += by;
    if (S.trail) {
      o.omx += bx;
      o.omy += by;
    }
  }

  // 11. Speed.
  double speed = o.v * in.speedF * (in.fleeing ? 1.5 : 1);
  speed = motionSpeed(op, dt, speed, in.chasing);
  if (o.nib) {
    speed *= 0.15;
    o.x += (2 * R() - 1) * 10 * dt;
    o.y += (2 * R() - 1) * 10 * dt;
    o.nib = false;
  }
  if (o.pf > 0) speed *= 0.05;
  if (o.mh > 0) speed *= 1 - 0.6 * o.mh;
  if (o.leaving) speed = std::max(speed, o.v) * (S.visitor ? 2.5 : 1.4);
  if (o.busy > 0) {
    o.busy -= dt;
    speed *= 0.1;
  }
  if (o.back > 0) {
    o.back -= dt;
    speed = -0.8 * o.v;
  }

  // 12. Moving, then the trail.
  const HeadingDir h = headingDir(o);
  const double dx = h.c * speed * dt, dy = h.s * speed * dt;
  o.x += dx;
  o.y += dy;
  if (S.trail) {
    o.omx += dx;
    o.omy += dy;
  }
  o.vs = std::fabs(speed);
  if (in.pose) {
    o.x = in.px;
    o.y = in.py;
    o.a = in.pa;
    o.vs = 0;
  }
  if (S.trail) layTrail(o, dt);

  // 13. A "pods" walker's body turns slowly after its pseudopods.
  if (S.gait == Gait::pods) {
    const double b = nz(o.a0, o.a);
    o.a0 = b + clamp(ang(o.a - b), -0.12 * dt, 0.12 * dt);
  }

  // 14. Turn-rate memory for the drawn bend: 5 % of the old value is left after trs seconds.
  {
    const auto i = static_cast<std::size_t>(S.idx);
    const double k = i < SPECIES_COUNT && byIdx_[i].get() == &S ? rates_.turnMemory[i]
                     : S.trs > 0                                ? std::pow(0.05, dt / S.trs)
                                                                : 0;
    const double w = ang(o.a - nz(o.pa, o.a));
    o.tr = k * o.tr + (1 - k) * clamp(w / dt, -3, 3);
    o.pa = o.a;
  }

  // 15. Jitter.
  if (S.jitter) {
    o.x += (2 * R() - 1) * 8 * dt;
    o.y += (2 * R() - 1) * 8 * dt;
  }

  // 16. Energy.
  if (!S.prod) {
    o.e += dt * (S.photo - nz(S.hun, 0.008));
    if (o.e < 0) {
      o.e = 0;
      if (o.mh == 0 && o.mtl == 0) o.leaving = true;
    }
  } else {
    o.e += dt * nz(S.grow, 0.012);
  }

  // 17. Paratomy and fission, 18. growth, 19. division start.
  if (S.paratomy) paratomy(o, dt, counts_);
  if (S.fission) fission(o, dt, counts_);
  if (!S.shell) {
    if (o.rgt == 0) o.rgt = o.r;
    const double target = o.rgt * (1 + 0.15 * clamp(2 * (o.e - 0.9), 0, 1));
    if (o.r < target)
      o.r = std::min(target, o.r + 0.004 * o.rgt * dt * clamp(1.5 * o.e, 0, 1.5));
    else
      o.r = std::max(target, o.r - 0.002 * o.rgt * dt);
  }
  if (o.gl > 0 && o.gl < 1) o.gl = std::min(1.0, o.gl + 0.005 * dt);
  breedStep(o);
}

void VelmSim::turnStep(Obj& o, double dt, const Intent& in) {
  const Spec& S = o.spec();
  const double s = std::isnan(o.vs) ? S.spd : o.vs;
  const double u = 0.2 + 0.8 * s / std::max(S.spd, 1.0);
  const double ts = u < 1 ? std::max(u, 0.2) : 1;
  const double base = S.turn > 0 ? S.turn : 0.5;
  double rate = ts * base;
  bool smooth = S.ease;
  if (S.trail) {
    const double L = S.snake ? o.r * S.bl : 1.2 * o.r;
    if (L > 0) rate = std::min(s / L, rate);
    smooth = true;
  }
  if (!in.aim) {
    const double c = smooth ? 0.8 : 3;
    o.wa = clamp(o.wa + c * dt * (2 * R() - 1), -1, 1);
    if (smooth) {
      o.trv += (0.5 * o.wa * rate - o.trv) * rates_.smooth;
      o.a += o.trv * dt;
    } else {
      o.a += 0.5 * o.wa * rate * dt;
    }
    return;
  }
  const double d = ang(in.to - o.a);
  if (smooth) {
    o.trv += (clamp(1.5 * d, -rate, rate) - o.trv) * rates_.smooth;
    o.a += o.trv * dt;
  } else {
    o.a += clamp(d, -rate * dt, rate * dt);
  }
}

}  // namespace velm
