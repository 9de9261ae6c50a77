// What a free organism wants in this step: to flee, to feed on carrion or debris, to hunt (chasing,
// waiting or reaching out with a neck), or to search in its species' manner; and whether it starts to
// divide at the end of its step. The result is the step's Intent, which the motion consumes.
#include <algorithm>
#include <bit>
#include <cmath>

#include "model/BehaviourTables.h"
#include "model/Random.h"
#include "sim/DistanceBound.h"
#include "sim/HeadingDir.h"
#include "sim/Prefetch.h"
#include "sim/VelmSim.h"

namespace velm {

void VelmSim::intentPhase(const Ptr& op, double dt, Intent& in) {
  Obj& o = *op;
  const Spec& S = o.spec();
  const Mood* mood = MOODS.at(S.idx);
  o.pk -= dt;

  // Flee: in flight the search repeats every step, otherwise four times a second.
  if (!S.noflee && S.predM != 0 && (o.wy > 0 || o.pk <= 0)) {
    o.pk = 0.25;
    const SearchHit h = fleeSearch(o, liveGrid_);
    if (h.o) {
      const Obj& p = **h.o;
      in.fleeing = true;
      in.aim = true;
      in.to = std::atan2(o.y - p.y, o.x - p.x);
      o.fa = in.to;
      o.wy = mood ? mood->w : 0;
      o.pk = 0;
      if (S.backs && o.back <= 0 && std::hypot(p.x - o.x, p.y - o.y) < o.r + p.r + 20) o.back = 0.5;
    }
  }

  // Carrion: a scavenger that finds some takes no other food this step.
  bool carrion = false;
  if (S.carrion && !in.fleeing && o.e < 1.3) {
    const SearchHit h = carrionSearch(o, carrionGrid_);
    if (h.o) {
      Obj& c = **h.o;
      carrion = true;
      in.aim = true;
      in.to = std::atan2(c.y - o.y, c.x - o.x);
      if (0.7 * c.r + o.r > h.d && std::fabs(c.z - o.z) < 0.4) {
        o.e += 0.3 * dt;
        if (c.st == LifeState::dying) c.dt0 += 0.4 * dt;
        o.nib = true;
        if (R() < 3 * dt) spawnDebris(c, 1);
      }
    }
  }

  // The meal check runs every step: it also ends a finished meal.
  const bool busy = eating(o);
  if (!busy && !carrion && !in.fleeing && !S.eats.empty() && o.e < 1.2 && o.cool <= 0) {
    if (S.eatsDebris)
      debrisFeed(o, in);
    else
      hunt(op, dt, in);
  }
  if (S.neck) neckStep(o, dt, in);
  moodStep(o, dt, in);
}

void VelmSim::debrisFeed(Obj& o, Intent& in) {
  const Spec& S = o.spec();
  // Squared distances order the particles as the distances do.
  std::size_t best = deb.size();
  double bestD2 = S.sense * S.sense;
  // The walk of forEach, a cell at a time: the particles lie scattered over the list, so all of a
  // cell's are asked for before the first is read.
  debGrid_.forEachCell(o.x, o.y, S.sense, [&](std::size_t, std::uint32_t b, std::uint32_t e) {
    for (std::uint32_t j = b; j < e; ++j) {
      const std::size_t i = debGrid_.at(j);
      if (i < deb.size()) prefetchFields(deb[i].x, deb[i].l);
    }
    for (std::uint32_t j = b; j < e; ++j) {
      const std::size_t i = debGrid_.at(j);
      if (i >= deb.size()) continue;
      const Debris& p = deb[i];
      if (!(p.l > 0)) continue;
      const double dx = p.x - o.x, dy = p.y - o.y, d2 = dx * dx + dy * dy;
      if (d2 < bestD2) {
        bestD2 = d2;
        best = i;
      }
    }
    return false;
  });
  if (best < deb.size()) {
    Debris& p = deb[best];
    in.aim = true;
    in.to = std::atan2(p.y - o.y, p.x - o.x);
    if (bestD2 < 16) {
      p.l = 0;
      o.e += 0.4;
    }
    return;
  }

  // No debris in reach: head for the nearest clump of detritus it is not already inside. Clumps give
  // no energy. The clump list and its grid are taken once per step, on first use.
  if (!clumpsTaken_) {
    clumpsTaken_ = true;
    clumps_.clear();
    for (const Ptr& e : env)
      if (e->kind == SceneryKind::clump) clumps_.push_back(e.get());
    clumpGrid_.build(clumps_.size(), [this](std::size_t i) -> const Obj& { return *clumps_[i]; });
  }
  std::size_t pick = clumps_.size();
  double pickD = 200;
  clumpGrid_.forEach(o.x, o.y, 200, [&](std::size_t i) {
    const Obj* c = clumps_[i];
    // pickD never exceeds 200: a clump beyond it cannot be taken.
    if (dist::beyond(c->x - o.x, c->y - o.y, pickD)) return;
    const double d = std::hypot(c->x - o.x, c->y - o.y);
    if (!(d < 200) || !(d > 0.5 * c->r)) return;
    if (d < pickD || (d == pickD && i < pick)) {
      pickD = d;
      pick = i;
    }
  });
  if (pick < clumps_.size()) {
    in.aim = true;
    in.to = std::atan2(clumps_[pick]->y - o.y, clumps_[pick]->x - o.x);
  }
}

void VelmSim::hunt(const Ptr& op, double dt, Intent& in) {
  Obj& o = *op;
  const Spec& S = o.spec();
  // No search when none of its prey species has a live organism: nothing could be found.
  bool any = false;
  for (std::uint64_t m = S.preyM; m != 0 && !any; m &= m - 1)
    any = counts_[static_cast<std::int64_t>(std::countr_zero(m))] > 0;
  if (!any) return;
  const SearchHit h = huntSearch(o, liveGrid_);
  if (!h.o) return;
  const Ptr& pp = *h.o;
  const Obj& p = *pp;
  const double d = S.ease ? std::hypot(p.x - o.x, p.y - o.y) : h.d;
  const double dz = std::fabs(p.z - o.z);

  if (S.neck) {
    in.aim = true;
    in.to = std::atan2(p.y - o.y, p.x - o.x);
    o.nT = NeckTarget{std::atan2(p.y - o.y, p.x - o.x), std::min(d, 7 * o.r)};
    const double A = nz(o.na, o.a), N = nz(o.nl, o.r);
    const double body = 0.6 * o.r * (1 + 0.4 * o.bulge) * (1 + 0.12 * o.z);
    const HeadingDir h = headingDir(o);
    const double tx = o.x + h.c * body + std::cos(A) * N * (1 + 0.12 * o.z);
    const double ty = o.y + h.s * body + std::sin(A) * N * (1 + 0.12 * o.z);
    if (0.7 * p.r + 3 > std::hypot(tx - p.x, ty - p.y) && dz < 0.35) {
      eat(op, pp);
      o.nT.reset();
    }
    return;
  }
  if (S.passive) {
    if (0.3 * p.r + 1.6 * o.r > d && dz < 0.35) eat(op, pp);
    return;
  }

  // An active hunter steers at its prey, from its head point when it steers smoothly.
  in.aim = true;
  if (S.ease) {
    const double k = S.bl > 0 ? S.bl : 1;
    const HeadingDir h = headingDir(o);
    const double hx = o.x + 0.6 * o.r * k * h.c, hy = o.y + 0.6 * o.r * k * h.s;
    in.to = std::atan2(p.y - hy, p.x - hx);
  } else {
    in.to = std::atan2(p.y - o.y, p.x - o.x);
  }
  in.chasing = true;
  const double b = S.bite > 0 ? S.bite : 0.75;
  if (0.4 * p.r + o.r * b > d && dz < 0.35) {
    eat(op, pp);
    return;
  }
  const Mood* mood = MOODS.at(S.idx);
  if (mood && mood->g > 0) {
    o.hn = o.hp.lock() == pp ? o.hn + dt : 0;
    o.hp = pp;
    if (o.hn > mood->g) {
      o.cool = 3;
      o.hn = 0;
      o.hp.reset();
    }
  }
}

void VelmSim::neckStep(Obj& o, double dt, Intent& in) {
  const double A = nz(o.na, o.a), N = nz(o.nl, o.r);
  const Ptr hold = o.hold.lock();
  const bool valid = hold && hold->st == LifeState::dig && hold->host.lock().get() == &o;
  if (!valid) o.hold.reset();

  double toA, toL = N, shorten = 0;
  if (!valid) {
    if (o.nT) {
      toA = o.nT->a;
      toL = o.nT->l;
    } else {
      toA = o.a + 0.9 * std::sin(1.3 * o.ph);
      toL = o.r * (1.6 + std::sin(0.9 * o.ph));
    }
    shorten = 90;
  } else if (!hold->mouth) {
    // Reeling: the neck points from the front of the body at the prey and draws it in.
    const HeadingDir h = headingDir(o);
    const double fx = o.x + 0.6 * o.r * h.c, fy = o.y + 0.6 * o.r * h.s;
    toA = std::atan2(hold->y - fy, hold->x - fx);
    toL = 0.8 * o.r;
    shorten = 25;
  } else {
    Obj& q = *hold;
    const double prog = q.r > 0.6 * o.r ? clamp((q.t - q.sw - 5.5) / 15, 0, 1) : 0;
    if (std::isnan(q.nl0)) {
      // First step of the swallow: a prey longer than the neck pushes the body back once.
      q.nl0 = N;
      const double len = 2.2 * q.r * std::max(q.spec().bl, 1.0);
      if (len > N) {
        const HeadingDir h = headingDir(o);
        o.x -= h.c * (len - N);
        o.y -= h.s * (len - N);
        q.nl0 = len;
        o.nl = len;
      }
      if (in.pose) {
        in.px = o.x;
        in.py = o.y;
      }
    }
    if (in.pose) {
      // The body pivots about its mouth to line up with the neck.
      const double h = in.pa;
      const double h1 = h + clamp(ang(A - h), -0.9 * dt, 0.9 * dt);
      const double B = 0.6 * o.r * (1 + 0.4 * o.bulge) * (1 + 0.12 * o.z);
      in.px += B * (std::cos(h) - std::cos(h1));
      in.py += B * (std::sin(h) - std::sin(h1));
      in.pa = h1;
    }
    toA = A;
    o.nl = q.nl0 * (1 - 0.8 * prog * prog * (3 - 2 * prog)) + o.ncr;
  }
  o.na = A + clamp(ang(toA - A), -6 * dt, 6 * dt);
  if (shorten > 0) o.nl = N + clamp(toL - N, -shorten * dt, 140 * dt);
  o.nT.reset();
  in.speedF = 1;
}

void VelmSim::moodStep(Obj& o, double dt, Intent& in) {
  const Spec& S = o.spec();
  const Mood* mood = MOODS.at(S.idx);
  if (!mood) return;
  if (in.fleeing || in.aim) {
    in.speedF = 1;
    if (o.wy > 0) o.wy -= dt;
    return;
  }
  if (o.wy > 0) {
    const double old = o.wy;
    o.wy -= dt;
    if (old > 0.6 * mood->w) {
      in.aim = true;
      in.to = o.fa;
    }
    in.speedF = 1 + 0.3 * std::min(old / 3, 1.0);
    return;
  }
  if (o.cool > 0) {
    in.speedF = 0.55;
    return;
  }
  if (o.e < 1.2 && !S.eats.empty()) {
    switch (mood->s) {
      case Search::tumble:
        o.ft -= dt;
        if (o.ft <= 0) {
          o.ft = 1.5 + 2.5 * R();
          o.fh = o.a + (2 * R() - 1) * mood->ta;
        }
        in.aim = true;
        in.to = o.fh;
        in.speedF = 1.25;
        break;
      case Search::sweep:
        in.aim = true;
        in.to = o.a + 0.22 * std::sin(o.seed + 0.5 * o.ph) + 0.12 * std::sin(0.19 * o.ph + 3 * o.seed);
        in.speedF = 1.1;
        break;
      default:
        in.speedF = 0.3;
        break;
    }
    return;
  }
  in.speedF = mood->s == Search::wait ? 0.4 : 0.7;
  if (!mood->p) return;
  const auto& p = *mood->p;
  if (std::isnan(o.pz)) {
    o.pz = -(p[0] + R() * (p[1] - p[0]));
    o.pzd = p[2] + R() * (p[3] - p[2]);
  }
  o.pz += dt;
  if (o.pz > 0) {
    in.speedF *= 0.12;
    if (o.pz > o.pzd) {
      o.pz = -(p[0] + R() * (p[1] - p[0]));
      o.pzd = p[2] + R() * (p[3] - p[2]);
    }
  }
}

double VelmSim::brood(const Spec& s) {
  const Div& row = DIV.atOr(s.idx, DIVD);
  if (row.m != DivMode::spores) return 2;
  return row.n > 0 ? static_cast<double>(row.n) : 4;
}

void VelmSim::breedStep(Obj& o) {
  const Spec& S = o.spec();
  if (!(o.e > 1.4) || S.visitor || S.animal || eating(o) || !(o.cool <= 0) || !canBreed(o, counts_)) return;
  o.e = 0.6;
  const Div& row = DIV.atOr(S.idx, DIVD);
  o.split = row.t;
  o.sdur = row.t;
  // Later organisms of this step see the daughters to come (a spore-former's three, anyone else's one),
  // so that a crowded species stops breeding at its cap.
  counts_[S.idx] += brood(S) - 1;
}

}  // namespace velm
