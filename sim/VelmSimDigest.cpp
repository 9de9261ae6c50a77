// Digestion: one step of a meal, advanced from the prey's side. This file holds the frame (host check,
// clock, depth, reeling on a neck), the dispatch over the feeding modes and the meals carried outside
// the predator's body: the hydra's grab, the heliozoan's stick and the latch attack.
#include <algorithm>
#include <cmath>

#include "model/BodyShape.h"
#include "sim/MealMath.h"
#include "sim/VelmSim.h"

namespace velm {

using mm::smooth;
using mm::wrap;

// Advances a meal by one step from the prey's side. digest moves the prey's clock t and depth on,
// then hands over to one way of feeding: reeling on the neck, grab, stick, latch, mouth or body.
// The steps below place the prey relative to the host, set its look and stamp the food into the
// host. The struggle window lasts until t reaches sw, and the meal proper runs from there to dur.
// They share struggle and wiggle, whose strength in grab and stick fades once sw has passed.
void VelmSim::struggle(Obj& prey, double s, double dt) const {
  prey.ph += velm::struggle(prey) * dt * s;
  prey.a += wormTurn(prey, dt) * s;
}

void VelmSim::wiggle(Obj& prey, double amp) const {
  const double w = worm(prey);
  prey.x += w * std::sin(11 * prey.t) * amp;
  prey.y += w * std::cos(13 * prey.t) * amp;
}

void VelmSim::digest(Obj& prey, double dt) {
  if (prey.st != LifeState::dig) return;
  const Ptr host = prey.host.lock();
  // With the host gone the prey bursts with no predator and power 0, so all its fragments fly
  // free.
  if (!host || host->st != LifeState::live) {
    prey.st = LifeState::dead;
    popPrey(prey, nullptr, 0);
    return;
  }
  Obj& H = *host;
  const Spec& S = H.spec();
  prey.t += dt;
  prey.z += (H.z - prey.z) * std::min(4 * dt, 1.0);

  if (prey.reel && S.neck) {
    const double nl = nz(H.nl, H.r), na = nz(H.na, H.a);
    if (nl > 1.05 * H.r) {
      // Holding t below sw keeps the struggle window from running out before the neck has
      // shortened.
      prey.t = std::min(prey.t, 0.99 * prey.sw);
      struggle(prey, 1, dt);
      prey.x = H.x + 0.6 * H.r * std::cos(H.a) + nl * std::cos(na);
      prey.y = H.y + 0.6 * H.r * std::sin(H.a) + nl * std::sin(na);
      wiggle(prey, 0.15 * prey.r);
      prey.ox = prey.x - H.x;
      prey.oy = prey.y - H.y;
      prey.fade = 1;
      prey.sc = 1;
      return;
    }
    prey.reel = false;
  }

  // Grab and stick are tested first and so ignore latch; once t reaches latch, the meal goes on in
  // the mouth or the body.
  if (prey.mode == MealMode::grab)
    digestGrab(prey, host, dt);
  else if (prey.mode == MealMode::stick)
    digestStick(prey, host, dt);
  else if (prey.latch > 0 && prey.t < prey.latch)
    digestLatch(prey, H, dt);
  else if (prey.mouth)
    mouthSwallow(prey, host, dt);
  else
    digestBody(prey, host, dt);
}

void VelmSim::digestGrab(Obj& prey, const Ptr& host, double dt) {
  Obj& H = *host;
  const Spec& P = prey.spec();
  const double L = prey.r * std::max(P.bl, 1.0);
  const double t = prey.t, d = t - prey.sw;
  const double k = smooth(d / 8);
  const double v = mm::clamp01((d - 10) / std::max(prey.dur - prey.sw - 10, 0.1));
  // The sine makes four gulps: p still runs from 0 to 1 without going back, as its slope against v
  // stays between 0.4 and 1.6.
  const double p = v - 0.6 * std::sin(8 * PI * v) / (8 * PI);
  const double s = t < prey.sw ? 1 : 1 - k;
  if (s > 0) struggle(prey, s, dt);
  if (k > 0) {
    if (std::isnan(prey.flp)) prey.flp = mm::flipFor(H.a + PI - prey.a);
    prey.a += std::min(1.5 * dt * k, 1.0) * wrap(H.a + PI + prey.flp - prey.a);
  }
  // D is how far the prey's centre lies ahead of the mouth, negative inside: with k at 1, L 10 and
  // host radius 20, it goes from 10 at p = 0 to -14 at p = 1.
  const double D = k * (0.9 * L + 1) - p * (0.7 * H.r + 0.9 * L + 1);
  const double ca = std::cos(H.a), sa = std::sin(H.a);
  prey.x = H.mx + prey.ox * (1 - k) + D * ca;
  prey.y = H.my + prey.oy * (1 - k) + D * sa;
  wiggle(prey, s * prey.r * 0.12);

  const double nearEnd = std::max(D - 0.9 * L, 0.0);
  const double farEnd = std::max(D + (1 - 0.4 * p) * 0.9 * L, 0.0);
  H.gulp = std::max(nz(H.gulp, 0), (1 - p) * k);
  const double mid = k * (nearEnd + farEnd) / 2;
  const double gx = H.mx + (1 - k) * prey.ox + mid * ca;
  const double gy = H.my + (1 - k) * prey.oy + mid * sa;
  if (t <= 1.5 * dt)
    H.gax = prey.a;
  else
    H.gax += std::min(2.5 * dt, 1.0) * wrap(prey.a - H.gax);
  H.gex = (1 - k) * 0.9 * L * 0.8 + k * (farEnd - nearEnd) / 2;
  H.gwd = nz(prey.sc, 1) * prey.r * 0.7;

  prey.fade = 1 - p * p * p;
  prey.sc = 1 - 0.4 * p;
  prey.ins = smooth(4 * p);
  H.gape = (1 - smooth((p - 0.75) / 0.2)) * smooth((d - 6) / 3.5);
  H.gin = p;
  const double c = (1.8 * L + 1) / (0.7 * H.r + 0.9 * L + 1);
  H.grel = smooth((p - 0.75 * c) / (0.3 * c));
  stampFood(H, gx, gy, (1 - 0.4 * p) * prey.r * 0.55, t);
  mealEnd(prey, host, t);
}

void VelmSim::digestStick(Obj& prey, const Ptr& host, double dt) {
  Obj& H = *host;
  const Spec& P = prey.spec();
  const double t = prey.t, d = t - prey.sw;
  const double k = smooth(d / 3);
  const double p = mm::clamp01((d - 3) / std::max(prey.dur - prey.sw - 3, 0.1));
  const double s = t < prey.sw ? 1 : 1 - k;
  if (s > 0) struggle(prey, s, dt);
  const double beta = std::atan2(prey.oy, prey.ox);
  // This R is a distance and hides the random draw R() here. It goes from d0 to 0.62 of the host's
  // radius, then shrinks to 15 percent of that: 12.4 to 1.86 at radius 20.
  const double R = (1 - 0.85 * p) * (prey.d0 + k * (0.62 * H.r - prey.d0));
  if (t >= prey.sw) {
    if (std::isnan(prey.flp)) prey.flp = mm::flipFor(beta - prey.a);
    prey.a += std::min(1.2 * dt, 1.0) * wrap(beta + prey.flp - prey.a);
  }
  prey.x = H.x + R * std::cos(beta);
  prey.y = H.y + R * std::sin(beta);
  wiggle(prey, s * prey.r * 0.12);
  prey.fade = 1 - p * p;
  prey.sc = 1 - 0.4 * p;
  prey.ins = smooth(p / 0.2);
  stampFood(H, prey.x, prey.y, (1 - 0.4 * p) * prey.r * std::max(P.bl, 1.0), t);
  mealEnd(prey, host, t);
}

void VelmSim::digestLatch(Obj& prey, Obj& H, double dt) {
  const double t = prey.t;
  const double R = 1.2 * H.r;
  const double nearD = 0.75 * prey.r + R, farD = 1.4 * prey.r + nearD;
  const double u = mm::clamp01(t / 2.4) * 3;
  // Three lunges fill the first 2.4, each arriving at f = 0.6 and then dipping back by up to a
  // tenth; the cap of 2 makes the end give f = 1 rather than start a fourth.
  const double i = std::min(std::floor(u), 2.0);
  const double f = u - i;
  const double b = f < 0.6 ? smooth(f / 0.6) : 1 - 0.1 * std::sin(PI * (f - 0.6) / 0.4);
  const double dist = farD + (nearD - farD) * std::min((b + i) / 3, 1.0);
  struggle(prey, 1, dt);
  const double ha = H.a;
  if (t > 2.4) {
    H.a += std::sin(0.8 * t + prey.seed) * dt * 1.4;
    H.x += std::cos(prey.a) * dt * 5;
    H.y += std::sin(prey.a) * dt * 5;
    prey.a += std::min(1.5 * dt, 1.0) * wrap(H.a + PI / 2 - prey.a);
  }
  prey.x = H.x + dist * std::cos(ha);
  prey.y = H.y + dist * std::sin(ha);
  wiggle(prey, prey.r * 0.1);
  // The body step eases from these offsets, so keeping them current avoids a jump when the latch
  // ends.
  prey.ox = prey.x - H.x;
  prey.oy = prey.y - H.y;
  prey.fade = 1;
  prey.sc = 1;
  H.busy = std::max(H.busy, 0.3);
  stampFood(H, prey.x, prey.y, prey.r, t);
}

}  // namespace velm
