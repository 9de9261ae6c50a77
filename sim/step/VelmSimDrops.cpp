// The small things of the step: debris drifting and decaying, the short effects, queued drop-ins
// released into the air, organisms landing in the water, and the splash rings that push things aside.
#include <algorithm>
#include <cmath>

#include "model/Random.h"
#include "sim/VelmSim.h"
#include "sim/step/Sway.h"

namespace velm {

namespace {

// The strongest ring the water makes; the overlay's splash is clamped to the same.
constexpr double kMaxRing = 10;

}  // namespace

void VelmSim::debrisDrift(double dt) {
  for (Debris& p : deb) p.l -= 0.02 * dt;
  swayAll(deb, {0.02, 0.3, 2, 0.2, 1.5}, tt, dt);
}

void VelmSim::effectsStep(double dt) {
  for (Effect& e : fx) {
    e.t += dt;
    if (e.crumb || e.spray) {
      e.x += e.vx * dt;
      e.y += e.vy * dt;
      e.vx *= 0.9;
      e.vy *= 0.9;
    }
  }
  // An effect without a finite duration would never leave; it goes at once.
  std::erase_if(fx, [](const Effect& e) { return !(e.t < e.d); });
}

void VelmSim::dropQueueStep(double dt) {
  // dropIn appends to air only, so the queue is stable while it is walked.
  for (DropEntry& q : dropQ) {
    q.t -= dt;
    if (!(q.t > 0)) dropIn(q.k, q.x, q.y, 0.5, 0.04);
  }
  std::erase_if(dropQ, [](const DropEntry& q) { return !(q.t > 0); });
}

void VelmSim::landingStep(double dt) {
  for (const Ptr& op : air) {
    Obj& o = *op;
    o.ph += dt;
    const double p = o.plop - dt / o.fall;
    o.plop = p > 0 ? p : 0;  // NaN (a zero fall time) lands too
    o.z = std::min(foc + 1 - (1 - o.plop) * (1 - o.plop), 1.0);
    if (o.plop > 0) continue;
    o.z = foc;
    ents.push_back(op);
    const bool anch = o.spec().anch;
    const double px = anch ? o.ax : o.x, py = anch ? o.ay : o.y;
    if (onSound) onSound("plink", o.kn);
    const double k = std::min(o.kn, kMaxRing);
    addRing(px, py, o.r, op, k);
    if (anch) {
      const double tx = o.ax + 140 * R() - 70;
      const double ty = o.ay + 140 * R() - 70;
      driftNear(o, tx, ty, 20);
    }
  }
  std::erase_if(air, [](const Ptr& o) { return !(o->plop > 0); });
}

void VelmSim::splashStep(double dt) {
  for (Splash& s : spl) {
    // A ring without strength would fade by 0 / 0; it is removed below without pushing.
    if (!(s.k > 0)) continue;
    s.t += dt;
    const double k = s.k, t = s.t;
    const double kk = 0.55 + 0.45 * k;
    const double Rr = 6 + 110 * kk * t;
    const double fade = std::max(1 - t / (2.2 * k), 0.0);
    const double A = 150 * k * fade * dt;
    const double B = 80 * k * fade * dt;
    const double lam = 26 * kk;
    if (!(A > 0) && !(B > 0)) continue;
    // The outward push of a point at offset (vx, vy) from the centre, as a factor on the offset.
    auto push = [&](double vx, double vy) {
      double d = std::hypot(vx, vy);
      if (d == 0) d = 1;
      const double e = d - Rr;
      if (!(std::fabs(e) < 60)) return 0.0;
      const double w = 1 - std::fabs(e) / 60;
      return (std::sin(TAU * e / lam) * B + A) * w / d;
    };
    for (Debris& p : deb) {
      const double f = push(p.x - s.x, p.y - s.y);
      p.x += (p.x - s.x) * f;
      p.y += (p.y - s.y) * f;
    }
    for (const auto& bp : bits) {
      Bit& b = *bp;
      if (b.h || b.g) continue;
      const double f = push(b.x - s.x, b.y - s.y);
      b.x += (b.x - s.x) * f;
      b.y += (b.y - s.y) * f;
    }
    const Obj* src = s.src.lock().get();
    for (const Ptr& op : live_) {
      Obj& o = *op;
      if (&o == src || tb(o.par)) continue;
      if (o.spec().anch) {
        const double vx = o.mx - s.x, vy = o.my - s.y;
        const double e = std::fabs(std::hypot(vx, vy) - Rr);
        if (e < 60) o.fv += std::sin(std::atan2(vy, vx) - o.a) * A * (1 - e / 60) * 0.04;
      } else {
        const double vx = o.x - s.x, vy = o.y - s.y;
        const double f = push(vx, vy) * clamp(20 / o.r, 0.4, 1.4);
        o.x += vx * f;
        o.y += vy * f;
      }
    }
  }
  std::erase_if(spl, [](const Splash& s) { return !(s.k > 0) || !(s.t < 2.2 * s.k); });
}

}  // namespace velm
