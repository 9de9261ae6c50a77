// How a free organism moves: lunges and hops, the gaits (amoeboid flow, thrashing, shuttling, walking,
// rowing, filter feeding), contraction with its escape, and the serpentine body and trail of worms.
#include <algorithm>
#include <cmath>

#include "model/BodyShape.h"
#include "model/Random.h"
#include "sim/DistanceBound.h"
#include "sim/HeadingDir.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {

// The part after the decimal point, keeping the sign.
double frac(double v) {
  return v - std::trunc(v);
}

// A rowing stroke: a half sine over the first 35 % of the cycle.
double stroke(double u) {
  return u < 0.35 ? std::sin(PI * u / 0.35) : 0;
}

// How far the cell flows: the forward pods' growth over the last quarter second of phase.
double podFlow(const Obj& o) {
  const double sum = amoebaForwardGrowth(o, 0.25);
  return std::min(std::max(sum, 0.0), 1.2) * 2.4 + 0.2;
}

}  // namespace

double VelmSim::motionSpeed(const Ptr& op, double dt, double speed, bool chasing) {
  Obj& o = *op;
  const Spec& S = o.spec();

  // Lunges: an ambush hunter creeps at `idle` of its speed and darts at its prey.
  if (S.lunge > 0) {
    if (chasing) {
      o.lt -= dt;
      if (o.lt <= 0) {
        o.boost = 1;
        o.lt = S.idle > 0 ? 0.8 + 0.8 * R() : 1.5 + 1.5 * R();
      }
    }
    o.boost *= rates_.lunge;
    const double m = chasing ? 1 : (o.boost < 0.1 && S.idle > 0 ? S.idle : 1);
    speed *= m * (1 + o.boost * S.lunge);
  }

  if (S.vortex && !o.leaving) vortexPull(op, liveGrid_, dt);

  if (S.hop > 0) {
    o.lt -= dt;
    const double k = S.jump ? 9 : 4;
    if (o.lt <= 0) {
      o.boost = 1;
      if (S.jump) {
        o.lt = 0.8 + 1.8 * R();
        o.a += 5 * R() - 2.5;
      } else {
        o.lt = 0.6 + 0.7 * R();
      }
    }
    o.boost *= std::exp(-k * dt);
    if (S.sink && !o.inF) o.z = clamp(o.z + (0.55 * o.boost - 0.12) * dt, -1, 1);
    speed *= (S.jump ? 0.12 : 0.35) + S.hop * o.boost;
    if (S.jump) o.a += (1 - o.boost) * 1.2 * dt;
  }

  switch (S.gait) {
    case Gait::pods:
      speed *= podFlow(o);
      break;
    case Gait::thrash:
      speed *= 0.85 + 0.15 * std::sin(16 * o.ph);
      break;
    case Gait::shuttle:
      speed *= std::sin(0.6 * o.ph + o.seed);
      break;
    case Gait::walk:
      speed *= std::sin(3 * o.ph) > 0 ? 1.3 : 0.08;
      break;
    case Gait::row: {
      const double f = frac(1.6 * o.ph);
      speed *= 0.55 + 0.75 * std::max(stroke(f), stroke(frac(f + 0.5)));
      break;
    }
    case Gait::feeder: {
      const double u = R();  // drawn every step, whether or not the phase needs it
      if (std::isnan(o.fm)) o.fm = 3 + 3 * u;
      o.fm -= dt;
      if (o.fm <= 0) {
        o.feeding = !o.feeding;
        o.fm = o.feeding ? 4 + 3 * R() : 3 + 3 * R();
      }
      const double fe = nz(o.fe, 0);
      o.fe = fe + ((o.feeding ? 1 : 0) - fe) * std::min(3 * dt, 1.0);
      if (o.feeding) {
        speed = 0;
        bacteriaPull(op, liveGrid_, dt);
      } else {
        const double s = std::sin(2 * o.ph);
        speed *= s <= 0 ? -2 * s : 0;
      }
      break;
    }
    default:
      break;
  }

  // Contraction: a threatened cell snaps short, stays still, stretches out again and swims off.
  if (S.contract) {
    o.cr -= dt;
    if (o.cr <= 0 && threatCheck(o, liveGrid_)) {
      o.ct = 0.3;
      o.ctT = 1.5 + 1.5 * R();
      o.cr = 15 + 10 * R();
      o.esc = true;
    }
    if (o.ct < 1 && !std::isnan(o.ctT)) {
      o.ctT -= dt;
      if (o.ctT <= 0) o.ct = 1;
    }
    const double c = nz(o.c, 1), target = nz(o.ct, 1);
    const double rate = c > target ? 25 : 0.35;
    o.c = c + (target - c) * std::min(rate * dt, 1.0);
    if (o.c < 0.85) {
      speed = 0;
    } else if (o.ct == 1 && o.esc) {
      o.esc = false;
      o.eta = o.a + (0.6 + 0.8 * R()) * PI;
      o.etT = 3;
    }
    if (o.etT > 0) {
      o.etT -= dt;
      o.a += ang(o.eta - o.a) * std::min(1.2 * dt, 1.0);
      speed *= 0.5;
    }
  }
  return speed;
}

void VelmSim::trailSteer(Obj& o, double dt, const HeadingDir& d0) {
  const Spec& S = o.spec();
  // Serpentine: the head weaves once per 1.6 body lengths travelled.
  const double s = nz(o.vs, 0);
  const double span = 1.6 * o.r * S.bl;
  if (span > 0) {
    const double old = o.sph;
    o.sph += TAU * dt * s / span;
    o.a += (std::sin(o.sph) - std::sin(old)) * S.sl;
  }

  // Body following: the head cannot turn further than 0.6 rad from the line of its body.
  const std::size_t n = o.trl.size();
  if (n < 3) return;
  const double Lb = orz(o.str, 1) * o.r * S.bl * (1 + 0.12 * o.z) * (1 + 0.3 * o.bulge);
  const double hx = o.x + Lb * d0.c, hy = o.y + Lb * d0.s;
  const Pt* q = &o.trl[0];
  const double reach = 0.8 * Lb;
  for (std::size_t i = n - 1; i >= 1; --i) {
    if (dist::atLeast(o.trl[i].x - hx, o.trl[i].y - hy, reach)) {
      q = &o.trl[i];
      break;
    }
  }
  if (!(std::hypot(hx - q->x, hy - q->y) > 0.4 * Lb)) return;
  const double axis = std::atan2(hy - q->y, hx - q->x);
  const double d = ang(o.a - axis);
  if (!(std::fabs(d) > 0.6)) return;
  const double c = clamp(d, -0.6, 0.6);
  if (!S.snake) {
    o.a = axis + c;
    o.trv = 0;
  } else {
    o.a -= (d - c) * std::min(5 * dt, 1.0);
    o.trv *= std::exp(-6 * dt);
  }
}

void VelmSim::layTrail(Obj& o, double dt) {
  const Spec& S = o.spec();
  // A push from outside (current, wake, splash) carries the whole body.
  if (!std::isnan(o.tlx)) {
    const double dx = o.x - o.tlx - o.omx, dy = o.y - o.tly - o.omy;
    if (std::fabs(dx) + std::fabs(dy) > 1e-9) {
      for (Pt& p : o.trl) {
        p.x += dx;
        p.y += dy;
      }
    }
  }
  const double L = orz(o.str, 1) * o.r * S.bl * (1 + 0.12 * o.z) * (1 + 0.3 * o.bulge);
  const HeadingDir h = headingDir(o);
  const Pt head{o.x + L * h.c, o.y + L * h.s};
  o.tlx = o.x;
  o.tly = o.y;
  o.omx = 0;
  o.omy = 0;
  const double gap = o.trl.empty() ? kInf : std::hypot(head.x - o.trl.back().x, head.y - o.trl.back().y);
  if (!(gap <= 30)) {
    o.trl.clear();
    o.trl.push_back(head);
  } else if (gap > 1.5) {
    o.trl.push_back(head);
    if (o.trl.size() > 200) o.trl.erase(o.trl.begin());
  }
  const double u = S.spd >= 1 ? o.vs / S.spd : o.vs;
  const double target = u < 1.4 ? 0.92 + 0.14 * std::max(u, 0.0) : 1.116;
  const double st = orz(o.str, 1);
  o.str = st + (target - st) * std::min(1.2 * dt, 1.0);
}

}  // namespace velm
