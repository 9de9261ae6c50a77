// Swallowing through a mouth: the prey is brought to the predator's mouth, gulped through it along the
// gullet and carried to a food vacuole; a predator with an extensible neck swallows at its head and the
// prey travels down the whole neck. The phase follows from the meal time alone.
#include <algorithm>
#include <cmath>

#include "model/BehaviourTables.h"
#include "model/BodyShape.h"
#include "sim/HeadingDir.h"
#include "sim/MealMath.h"
#include "sim/VelmSim.h"

namespace velm {

using mm::smooth;
using mm::sqrt0;
using mm::wrap;

namespace {

// The passage D and gulp level of three gulps over the normalised time w in [0, 3).
void gulps(double w, double L1, double& D, double& level) {
  const double i = std::min(std::floor(w), 2.0);
  const double f = w - i;
  if (f < 0.5) {
    const double a = smooth(2 * f);
    D = (i + a) * L1 / 3;
    level = a;
  } else {
    const double h = smooth(2 * (f - 0.5));
    // The prey slips back by up to a tenth of a gulp and recovers: with L1 = 9, D is 3 at w = 0.5,
    // 2.7 at the deepest slip and 3 again at w = 1.
    D = (i + 1) * L1 / 3 - 0.1 * (L1 / 3) * std::sin(PI * h);
    level = 1 - h;
  }
}

}  // namespace

// Gives the point and direction at share u of the neck, 0 at the body and 1 at the head, on a
// quadratic Bezier curve set up in the body's frame.
VelmSim::NeckPoint VelmSim::neckPt(const Obj& o, double u) const {
  const double d = wrap(nz(o.na, o.a) - o.a);
  const double nl = nz(o.nl, o.r);
  const double B = 0.6 * o.r * (1 + 0.4 * o.bulge);
  const double p0x = B, p0y = 0;
  // The middle control point lies half a neck out at half the turn, which spreads the bend along
  // the neck instead of folding it at the base.
  const double p1x = B + 0.5 * nl * std::cos(d / 2), p1y = 0.5 * nl * std::sin(d / 2);
  const double p2x = B + nl * std::cos(d), p2y = nl * std::sin(d);
  const double v = 1 - u;
  const double m = 1 + 0.12 * o.z;
  const double lx = (v * v * p0x + 2 * u * v * p1x + u * u * p2x) * m;
  const double ly = (v * v * p0y + 2 * u * v * p1y + u * u * p2y) * m;
  const double tx = 2 * v * (p1x - p0x) + 2 * u * (p2x - p1x);
  const double ty = 2 * v * (p1y - p0y) + 2 * u * (p2y - p1y);
  const HeadingDir h = peekHeadingDir(o);
  const double c = h.c, s = h.s;
  return {o.x + lx * c - ly * s, o.y + lx * s + ly * c, o.a + std::atan2(ty, tx)};
}

void VelmSim::mouthSwallow(Obj& prey, const Ptr& pred, double dt) {
  if (!pred) return;
  if (pred->spec().neck)
    neckMeal(prey, pred, dt);
  else
    mouthMeal(prey, pred, dt);
}

// Position and shape follow from e, the time since the latch ended, in four phases: approach until
// T1, passage until T1 + T2, 1.5 units of carrying, then digestion until dur. In the default case
// these end at 1.4, 4.7, 6.2 and 11. Turning and the struggle build on the step before, through
// dt.
void VelmSim::mouthMeal(Obj& prey, const Ptr& host, double dt) {
  Obj& H = *host;
  const Spec& S = H.spec();
  const Spec& P = prey.spec();
  const MouthPoint mp = S.mouth.value_or(MouthPoint{});
  const double zs = 1 + 0.12 * H.z;
  const double sb = (1 + 0.3 * H.bulge) * zs;
  const double pbl = std::max(P.bl, 1.0), sbl = std::max(S.bl, 1.0);
  const double fit = S.gfitSet() ? std::min(1.0, sb * sbl * S.gfit * H.r / (pbl * prey.r)) : 1.0;
  const double Lh = fit * pbl * prey.r * zs;
  // The centre travels from Lh + 0.5 outside the mouth to Lh + 0.5 inside, so the whole length
  // passes with half a unit to spare at each end.
  const double L1 = 2 * Lh + 1;
  const double c = zs * prey.r * HALFW.atOr(P.idx, HALFW_DEFAULT);
  const bool asplanchna = S.idx == asplanchnaIdx_;
  const double T1 = asplanchna ? 0.6 : S.idx == didiniumIdx_ ? 2.2 : 1.4;
  const double T2 = asplanchna ? 0.35 : S.idx == didiniumIdx_ ? 7 : 3.3;
  const double t = prey.t, e = t - prey.sw;

  const double ca = std::cos(H.a), sa = std::sin(H.a);
  const double Mx = H.x + (mp.along * ca - S.mouthY * sa) * H.r * sb;
  const double My = H.y + (mp.along * sa + S.mouthY * ca) * H.r * sb;
  const double g = H.a + S.mouthDir;
  const double gx = std::cos(g), gy = std::sin(g);
  // NaN means not yet chosen; it is picked once so that the prey does not swing round in mid-meal.
  if (std::isnan(prey.flp)) prey.flp = mm::flipFor(g + PI - prey.a);

  double x, y, D = 0, level = 0, gape, ghold;
  const bool approach = e < T1;
  if (approach) {
    const double k = smooth(e / T1);
    // ox and oy are rewritten at the end of each step, so the blend starts from the prey's last
    // place, carried along with the host, not from where it was caught.
    const double qx = H.x + prey.ox, qy = H.y + prey.oy;
    x = qx + k * (Mx + (Lh + 0.5) * gx - qx);
    y = qy + k * (My + (Lh + 0.5) * gy - qy);
    if (1 - k > 0) {
      prey.ph += velm::struggle(prey) * dt * (1 - k);
      const double w = worm(prey), amp = prey.r * 0.1 * (1 - k);
      x += w * std::sin(11 * t) * amp;
      y += w * std::cos(13 * t) * amp;
    }
    const double rate = asplanchna ? 8 : 3;
    prey.a += std::min(rate * dt, 1.0) * wrap(g + PI + prey.flp - prey.a);
    gape = smooth((e - 0.4 * T1) / (0.6 * T1));
    ghold = 1;
  } else if (e < T1 + T2) {
    const double v = (e - T1) / T2;
    if (asplanchna) {
      D = smooth(v) * L1;
    } else {
      gulps(3 * v, L1, D, level);
    }
    x = Mx + ((Lh + 0.5) - D) * gx;
    y = My + ((Lh + 0.5) - D) * gy;
    prey.a += std::min(8 * dt, 1.0) * wrap(g + PI + prey.flp - prey.a);
    gape = 1;
    ghold = 1 - smooth(D / L1);
  } else {
    const double k = smooth((e - T1 - T2) / 1.5);
    // Exactly where the passage leaves the prey at D = L1, so there is no jump between the phases.
    const double sx = Mx - (Lh + 0.5) * gx, sy = My - (Lh + 0.5) * gy;
    const double vx = H.x + mp.vacuole * H.r * sb * ca, vy = H.y + mp.vacuole * H.r * sb * sa;
    x = sx + k * (vx - sx);
    y = sy + k * (vy - sy);
    const double base = std::fabs(wrap(H.a - prey.a)) > PI / 2 ? H.a + PI : H.a;
    prey.a += std::min(2 * dt, 1.0) * wrap(base - prey.a);
    gape = 1 - k;
    ghold = 0;
    D = L1;
  }

  // Digestion from 0 to 1; in the default case it spans 11 - 6.2 = 4.8, so e = 8.6 gives 0.5. The
  // floor of 0.1 keeps a short dur from dividing by zero or less.
  const double p = mm::clamp01((e - T1 - T2 - 1.5) / std::max(prey.dur - prey.sw - T1 - T2 - 1.5, 0.1));
  if (p > 0) {
    x += p * H.r * 0.05 * std::sin(0.9 * t + prey.seed);
    y += p * H.r * 0.05 * std::cos(0.7 * t + prey.seed);
    if (S.bl < 1.5) prey.a += 0.3 * dt * p;
  }

  prey.x = x;
  prey.y = y;
  prey.ox = x - H.x;
  prey.oy = y - H.y;
  prey.sqz = smooth(D / L1);
  prey.ins = smooth(D / (0.4 * L1));
  const double A = (sb * S.gfit * H.r * sbl) / ((1 + 0.25 * prey.sqz) * prey.r * pbl);
  const double G = (S.gw * H.r * sb) / ((1 - 0.4 * prey.ins) * prey.r);
  // A fits the prey's length and G its width to the predator; the tighter limit takes hold
  // gradually as ins rises, so the prey shrinks while it enters and not before.
  const double m = std::min({1.0, A, G});
  prey.sc = std::min(1 - (1 - m) * prey.ins, 1.0) - 0.3 * p;
  prey.fade = 1 - p * p;
  prey.gut = D >= L1;

  H.bulge = std::max(H.bulge, std::min(prey.b0 + 0.9 * prey.sqz * prey.r / H.r, 1.2));
  if (p < 1) H.busy = std::max(H.busy, 0.3);
  if (level > 0) H.gulp = std::max(nz(H.gulp, 0), 0.6 * level);
  H.gape = gape;
  H.ghold = ghold;
  H.gvac = ghold == 0 ? (0.3 + 0.7 * prey.fade) * (1 - gape) : 0;
  double w = 1.05 * c;
  if (!approach) {
    const double q = (Lh + 0.5) - D;
    // Width of an ellipse cut at the mouth: full when the centre passes (q = 0), and at least 0.3
    // of that towards the ends.
    w = 1.05 * c * std::max(0.3, Lh > 0 ? sqrt0(1 - (q / Lh) * (q / Lh)) : 0.0);
  }
  stampFood(H, x, y, w / 1.1 * std::min(nz(prey.sc, 1), 1.0), t);
  mealEnd(prey, host, t);
}

// Runs on fixed times after the latch: at the head by 1.4, three gulps by 4.7, mouth closed by
// 5.5, down the neck by 20.5, into the body by 22.5, then digestion. eat allows 30, which leaves
// 7.5 for that.
void VelmSim::neckMeal(Obj& prey, const Ptr& host, double dt) {
  Obj& H = *host;
  const Spec& S = H.spec();
  const Spec& P = prey.spec();
  const MouthPoint mp = S.mouth.value_or(MouthPoint{});
  const double nl = nz(H.nl, H.r);
  const NeckPoint head = neckPt(H, 1);
  const double Lp = 1.0625 * std::max(P.bl, 1.0) * prey.r;
  const double L1 = 2 * Lp + 1;
  const double zf = 1 + 0.12 * H.z;
  if (std::isnan(prey.flp)) prey.flp = mm::flipFor(head.dir + PI - prey.a);
  // pc is how far the prey's centre is past the lips: up to 0 it lies straight ahead of the head,
  // above 0 it follows the neck and stops at the base.
  auto placeAt = [&](double pc) -> NeckPoint {
    if (pc <= 0)
      return {head.x + (-pc * zf) * std::cos(head.dir), head.y + (-pc * zf) * std::sin(head.dir), head.dir};
    return neckPt(H, mm::clamp01(1 - pc / std::max(nl, 1.0)));
  };
  auto turn = [&](double rate, double dir) {
    prey.a += std::min(rate * dt, 1.0) * wrap(dir + PI + prey.flp - prey.a);
  };

  const double t = prey.t, e = t - prey.sw;
  double x, y, pc, D = 0, gape = 0, vac = 0, ring = 0, ncr = 0, fun = 0, fb = 0, pin = 0;
  if (e < 1.4) {
    pc = -0.5 - Lp;
    const NeckPoint pt = placeAt(pc);
    const double k = smooth(e / 1.4);
    const double qx = H.x + prey.ox, qy = H.y + prey.oy;
    x = qx + k * (pt.x - qx);
    y = qy + k * (pt.y - qy);
    turn(3, pt.dir);
    gape = smooth((e - 0.5) / 0.9);
  } else if (e < 4.7) {
    double level;
    gulps((e - 1.4) / 1.1, L1, D, level);
    pc = -0.5 - Lp + D;
    const NeckPoint pt = placeAt(pc);
    x = pt.x;
    y = pt.y;
    turn(8, pt.dir);
    gape = 1;
    ncr = (L1 / 3) * level;
  } else if (e < 5.5) {
    pc = Lp + 0.5;
    D = L1;
    const NeckPoint pt = placeAt(pc);
    x = pt.x;
    y = pt.y;
    turn(8, pt.dir);
    gape = 1 - smooth((e - 4.7) / 0.8);
    vac = smooth((e - 4.7) / 0.8);
  } else if (e < 20.5) {
    const double v = mm::clamp01((e - 5.5) / 15);
    // On a neck too short for the prey, f falls back to s, so the prey waits instead of moving
    // back up.
    const double s = Lp + 0.5, f = std::max(s, nl - 0.3 * Lp);
    // Six waves of squeezing over 15 units: the speed swings between 0.3 and 1.7 of the mean and
    // stays positive, so the prey keeps going down.
    pc = s + (f - s) * (v - 0.7 * std::sin(12 * PI * v) / (12 * PI));
    D = L1;
    const NeckPoint pt = placeAt(pc);
    x = pt.x;
    y = pt.y;
    turn(8, pt.dir);
    ring = 0.5 - 0.5 * std::cos(12 * PI * v);
    vac = 1;
  } else {
    const double w = smooth((e - 20.5) / 2);
    const NeckPoint base = neckPt(H, 0);
    const double reach = mp.vacuole * H.r * (1 + 0.4 * H.bulge) * zf;
    const double vx = H.x + reach * std::cos(H.a), vy = H.y + reach * std::sin(H.a);
    x = base.x + w * (vx - base.x);
    y = base.y + w * (vy - base.y);
    pc = nl + w * Lp;
    D = L1;
    turn(3, H.a);
    pin = smooth((w - 0.25) / 0.75);
    fun = std::sin(std::min(1.15 * w, 1.0) * PI);
    fb = 0.6 * std::sin(std::min(1.1 * w, 1.0) * PI);
    vac = 1;
  }

  const double p = mm::clamp01((e - 22.5) / std::max(prey.dur - prey.sw - 22.5, 0.1));
  if (p > 0) {
    x += p * H.r * 0.05 * std::sin(0.9 * t + prey.seed);
    y += p * H.r * 0.05 * std::cos(0.7 * t + prey.seed);
  }
  prey.x = x;
  prey.y = y;
  prey.ox = x - H.x;
  prey.oy = y - H.y;
  prey.sc = e < 1.4 ? 1 - 0.15 * smooth(e / 1.4) : 0.85 - 0.3 * p;
  prey.sqz = smooth(D / L1);
  prey.ins = smooth(D / (0.4 * L1));
  prey.fade = 1 - p * p;
  prey.pin = pin;
  prey.gut = pin > 0.5;

  // While the body lies across the lips they open to its elliptical cross-section there; 2 is the
  // least value.
  H.lip = std::fabs(pc) < Lp ? std::max(2.0, 1 + 0.51 * prey.r * sqrt0(1 - (pc / Lp) * (pc / Lp))) : 2;
  H.bulge = std::max(H.bulge, std::min(prey.b0 + 1.2 * pin * prey.r / H.r, 2.0));
  if (e < 22.5) H.busy = std::max(H.busy, 0.3);
  H.gape = gape;
  H.pc = pc;
  H.plen = Lp;
  H.pwid = 0.51 * prey.r;
  H.ring = ring;
  H.fun = fun;
  H.fb = fb;
  H.vac = vac;
  H.ncr = ncr;
  stampFood(H, x, y, 0.55 * prey.r, t);
  mealEnd(prey, host, t);
}

}  // namespace velm
