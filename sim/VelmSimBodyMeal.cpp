// Digestion at the predator's body: engulfing, draining, chewing, sucking in and swallowing, and the
// piercing of a prey cell by cell. The prey's offset from the host eases toward a target that depends on
// the mode; its look (inside, opacity, scale) follows the meal's progress. Each mode has its own step,
// chosen by the table of digestBody; the steps share the struggle, the food item and the end.
#include <algorithm>
#include <array>
#include <cmath>

#include "model/BehaviourTables.h"
#include "model/BodyShape.h"
#include "model/Random.h"
#include "sim/MealMath.h"
#include "sim/VelmSim.h"

namespace velm {

using mm::wrap;

namespace {

// The pull of the prey's offset toward (tx, ty): what is left of the distance after the step is kb^dt.
void pull(Obj& prey, double tx, double ty, double kb, double dt) {
  const double f = std::pow(kb, dt);
  prey.ox = tx + (prey.ox - tx) * f;
  prey.oy = ty + (prey.oy - ty) * f;
}

// The prey at its offset from the predator.
void place(Obj& prey, const Obj& H) {
  prey.x = H.x + prey.ox;
  prey.y = H.y + prey.oy;
}

// The shrinking of a prey taken in whole: by k of its size over the meal, and to 0.55 once cut.
double shrunk(const Obj& prey, double k, double p) {
  return (1 - k * p) * (prey.cut ? 0.55 : 1);
}

}  // namespace

void VelmSim::digestBody(Obj& prey, const Ptr& host, double dt) {
  using Step = void (VelmSim::*)(Obj&, const Ptr&, const BodyMeal&);
  struct Row {
    MealMode mode;
    Step step;
  };
  // One row per meal mode, in the order of the enumeration. Grab and stick meals have steps of their
  // own (digestGrab, digestStick) and never come here; they keep the plain step.
  static constexpr std::array<Row, 8> kSteps = {{
      {MealMode::none, &VelmSim::bodyPlain},
      {MealMode::swallow, &VelmSim::bodySwallow},
      {MealMode::grab, &VelmSim::bodyPlain},
      {MealMode::engulf, &VelmSim::bodyEngulf},
      {MealMode::drain, &VelmSim::bodyDrain},
      {MealMode::stick, &VelmSim::bodyPlain},
      {MealMode::suck, &VelmSim::bodySuck},
      {MealMode::chew, &VelmSim::bodyChew},
  }};
  // (Each row names its step; a member pointer cannot be compared in a constant expression under the
  // undefined-behaviour sanitizer, so only the order is checked here.)
  static_assert(
      [] {
        for (std::size_t i = 0; i < kSteps.size(); ++i)
          if (static_cast<std::size_t>(kSteps[i].mode) != i) return false;
        return true;
      }(),
      "one step per meal mode, in enumeration order");

  Obj& H = *host;
  const double t = prey.t;
  const BodyMeal m{H,
                   H.spec(),
                   prey.spec(),
                   t,
                   prey.r,
                   t < prey.sw ? 0 : std::min((t - prey.sw) / std::max(prey.dur - prey.sw, 0.1), 1.0),
                   static_cast<double>(prey.bites.size()),
                   dt,
                   isPlant(prey)};
  const auto i = static_cast<std::size_t>(prey.mode);
  (this->*(i < kSteps.size() ? kSteps[i].step : &VelmSim::bodyPlain))(prey, host, m);
}

void VelmSim::bodyFood(const Obj& prey, const BodyMeal& m, double len) const {
  const double rs = std::isnan(prey.sc) ? m.r : m.r * prey.sc;
  stampFood(m.H, prey.x, prey.y, rs * len, m.t);
}

void VelmSim::bodyJerk(Obj& prey, const BodyMeal& m, double s) const {
  struggle(prey, s, m.dt);
  const double j = 2 * std::sin(11 * m.t + prey.seed) * m.r * m.dt * s;
  const double dir = std::atan2(prey.oy, prey.ox);
  prey.ox += j * std::cos(dir);
  prey.oy += j * std::sin(dir);
}

bool VelmSim::bodyStruggle(Obj& prey, const BodyMeal& m, double s) const {
  if (m.t < prey.sw) {
    // The struggle window: the prey fights and jitters (a plant only uses up the two draws).
    if (m.r >= 4 && !m.plant) bodyJerk(prey, m, 1);
    const double r1 = R();
    const double r2 = R();
    if (!m.plant) {
      prey.ox += (2 * r1 - 1) * 12 * m.dt;
      prey.oy += (2 * r2 - 1) * 12 * m.dt;
    }
    return false;
  }
  if (m.r >= 4 && !m.plant && s > 0) bodyJerk(prey, m, s);
  return true;
}

bool VelmSim::bodyPierce(Obj& prey, const Ptr& host, const BodyMeal& m) {
  if (!m.S.cell) return false;
  Obj& H = m.H;
  const double r = m.r, t = m.t;
  prey.fade = 1;
  prey.sc = 1;
  prey.sqz = 0;
  const double proj =
      ((H.x - prey.x) * std::cos(prey.a) + (H.y - prey.y) * std::sin(prey.a)) / (1 + 0.12 * prey.z);
  prey.hcell = clamp(std::floor((5 * r + proj) / (1.6 * r)), 0, 6);
  prey.hprog = mm::clamp01((t - prey.sw) / std::max(prey.dur - prey.sw, 0.1));
  H.swl = std::max(H.swl, prey.hprog);
  if (t >= prey.dur) {
    const auto had = static_cast<std::uint64_t>(clamp(nz(prey.holes, 0), 0, 127));
    const std::uint64_t holes = had | (std::uint64_t{1} << static_cast<int>(prey.hcell));
    prey.holes = static_cast<double>(holes);
    int pierced = 0;
    for (int b = 0; b < 7; ++b) pierced += static_cast<int>((holes >> b) & 1u);
    if (pierced < 5) {
      prey.st = LifeState::live;
      prey.host.reset();
      prey.ins = 0;
      prey.mode = MealMode::none;
      prey.hprog = 0;
    } else {
      prey.st = LifeState::dead;
      popPrey(prey, host, 0.3);
    }
  }
  return true;
}

void VelmSim::bodyEnd(Obj& prey, const Ptr& host, const BodyMeal& m, bool over, double k) {
  if (!over) return;
  prey.st = LifeState::dead;
  popPrey(prey, host, k);
  if (m.P.shell) shellOf(prey);
}

void VelmSim::bodySwallow(Obj& prey, const Ptr& host, const BodyMeal& m) {
  Obj& H = m.H;
  const Spec& S = m.S;
  const double r = m.r, p = m.p;
  if (prey.latch > 0) bodyFood(prey, m, m.foodLen());
  if (bodyStruggle(prey, m, 1 - 2.5 * p)) {
    const double ca = std::cos(H.a), sa = std::sin(H.a);
    if (p > 0.3 && !S.anch) prey.a = H.a + 0.6 * std::sin(prey.seed);
    // Toward the mouth: at the small mouth of a species that has one, else ahead of the body and then
    // into it.
    double tx = 0, ty = 0;
    const double kb = p <= 0.3 ? 0.15 : 0.3;
    const SmallMouth* sm = SMALLMOUTH.at(S.idx);
    if (S.anch) {
      tx = ty = 0;
    } else if (sm) {
      const double L = std::max(S.bl, 1.0);
      double ex = 0, ey = 0;
      if (p <= 0.3) {
        ex = sm->across == 0 ? r + 1.5 : 0;
        ey = sm->across == 0 ? 0 : (r + 1.5) * jsSign(sm->across);
      }
      const double lx = L * H.r * sm->along + ex, ly = H.r * sm->across + ey;
      tx = lx * ca - ly * sa;
      ty = lx * sa + ly * ca;
    } else {
      const double dist = p <= 0.3 ? H.r * std::max(0.9, 0.95 * S.bl) : 0.1 * H.r;
      tx = dist * ca;
      ty = dist * sa;
    }
    pull(prey, tx, ty, kb, m.dt);
  }
  place(prey, H);
  prey.ins = mm::clamp01((p - 0.18) / 0.15);
  const double u = mm::clamp01((p - 0.35) / 0.65);
  prey.fade = 1 - u * u;
  prey.sc = p < 0.3 ? 1 - p : 0.7 - 0.25 * u;
  prey.gut = p > 0.3 && !S.anch;
  if (bodyPierce(prey, host, m)) return;
  bodyEnd(prey, host, m, m.t >= prey.dur, 0.9);
}

void VelmSim::bodyEngulf(Obj& prey, const Ptr& host, const BodyMeal& m) {
  Obj& H = m.H;
  const Spec& P = m.P;
  const double t = m.t, r = m.r, p = m.p, dt = m.dt;
  bodyFood(prey, m, std::max(P.bl, 1.0));
  // The food cup turns toward the prey as it closes.
  if (t <= 1.5 * dt)
    H.gax = prey.a;
  else
    H.gax += std::min(1.2 * dt, 1.0) * wrap(2 * (prey.a - H.gax)) / 2;
  H.gex = H.gr;
  H.gwd = r * nz(prey.sc, 1) * HALFW.atOr(P.idx, HALFW_DEFAULT);
  if (bodyStruggle(prey, m, 1 - 1.6 * p)) {
    // The prey turns end on toward the centre, the nearer end first, and is drawn in.
    const double beta = std::atan2(-prey.oy, -prey.ox);
    if (std::isnan(prey.flp)) prey.flp = mm::flipFor(beta - prey.a);
    prey.a += std::min(0.8 * dt, 1.0) * wrap(beta + prey.flp - prey.a);
    pull(prey, 0, 0, t - prey.sw < 2.5 ? 1 : 0.75, dt);
  }
  place(prey, H);
  prey.ins = mm::clamp01((p - 0.09) / 0.08);
  // A prey too long for the cup is cut: four debris along it and a small ring.
  const double len = r * std::max(P.bl, 1.0);
  if (!prey.cut && t - prey.sw >= 2.5 && len > 0.9 * H.r) {
    prey.cut = true;
    const double ol = std::hypot(prey.ox, prey.oy);
    const double ex = ol > 0 ? prey.ox / ol : 0, ey = ol > 0 ? prey.oy / ol : 0;
    const double c = 0.6 * len;
    for (int i = 0; i < 4; ++i) {
      const double k = (0.5 + 0.25 * i) * c;
      deb.emplace_back(prey.x + k * ex, prey.y + k * ey, 1.0);
    }
    Effect ring;
    ring.x = prey.x + 0.4 * c * ex;
    ring.y = prey.y + 0.4 * c * ey;
    ring.d = 0.6;
    ring.r0 = 1;
    ring.r1 = 4;
    ring.k = 1;
    fx.push_back(ring);
  }
  prey.fade = 1 - p * p;
  prey.sc = shrunk(prey, 0.5, p);
  if (bodyPierce(prey, host, m)) return;
  bodyEnd(prey, host, m, t >= prey.dur, 0.9);
}

void VelmSim::bodyDrain(Obj& prey, const Ptr& host, const BodyMeal& m) {
  Obj& H = m.H;
  const Spec& S = m.S;
  const Spec& P = m.P;
  const double t = m.t, r = m.r, p = m.p, dt = m.dt;
  const bool husk = S.husk;  // a husk-leaving drinker holds its prey end on at its front
  bodyFood(prey, m, m.foodLen());
  if (bodyStruggle(prey, m, 1 - p)) {
    double tx = 0, ty = 0, kb = prey.q;
    if (husk) {
      const double base = std::fabs(wrap(prey.a - H.a)) <= PI / 2 ? H.a : H.a + PI;
      if (t > prey.sw)
        prey.a = base;
      else
        prey.a += std::min(3 * dt, 1.0) * wrap(base - prey.a);
      const double dist = 1.18 * H.r + 0.95 * r * std::max(P.bl, 1.1);
      tx = dist * std::cos(H.a);
      ty = dist * std::sin(H.a);
      kb = t > prey.sw ? 0 : prey.q;
    }
    pull(prey, tx, ty, kb, dt);
  }
  place(prey, H);
  prey.ins = 0;
  if (husk) {
    prey.sc = 1;
    prey.fade = 1 - 0.65 * p;
  } else {
    prey.fade = 1 - p;
    prey.sc = shrunk(prey, 0.65, p);
  }
  // Drips from the prey to the mouth.
  if (t >= prey.sw && r >= 4) {
    prey.sqz = husk ? 0 : 0.75 * p;
    if (R() < 5 * dt) {
      const double sx = S.anch ? H.mx : H.x + 0.8 * H.r * std::cos(H.a);
      const double sy = S.anch ? H.my : H.y + 0.8 * H.r * std::sin(H.a);
      Effect drip;
      drip.crumb = true;
      drip.x = prey.x;
      drip.y = prey.y;
      drip.vx = 5 * (sx - prey.x);
      drip.vy = 5 * (sy - prey.y);
      drip.d = rnd(0.4, 0.7);
      drip.k = 1;
      fx.push_back(drip);
    }
  }
  if (bodyPierce(prey, host, m)) return;
  // A drained husk is left to die.
  if (husk && t >= prey.dur) {
    prey.st = LifeState::dying;
    prey.dt0 = 0;
    prey.dieT = rnd(14, 22);
    prey.mode = MealMode::none;
    return;
  }
  bodyEnd(prey, host, m, t >= prey.dur, 0.3);
}

void VelmSim::bodyChew(Obj& prey, const Ptr& host, const BodyMeal& m) {
  Obj& H = m.H;
  const double t = m.t, r = m.r, n = m.n, dt = m.dt;
  bodyFood(prey, m, m.foodLen());
  if (bodyStruggle(prey, m, 1 - n / 5)) {
    // Held in front of the mouth and bitten every 0.45 s: crumbs and a speck of debris each bite.
    const double dist = 0.45 * r + 0.95 * H.r;
    pull(prey, dist * std::cos(H.a), dist * std::sin(H.a), 0.02, dt);
    prey.a += 2 * dt * std::sin(30 * t);
    prey.bt2 += dt;
    if (prey.bt2 > 0.45) {
      prey.bt2 = 0;
      const double at = std::atan2(H.y - prey.y, H.x - prey.x) - prey.a;
      const double bd = r * (1.15 - 0.32 * n);
      prey.bites.push_back({bd * std::cos(at), bd * std::sin(at), 0.6 * r});
      H.gulp = 1;
      for (int i = 0; i < 5; ++i) {
        Effect c;
        c.crumb = true;
        c.x = prey.x;
        c.y = prey.y;
        c.vx = rnd(-28, 28);
        c.vy = rnd(-28, 28);
        c.t = 0;
        c.d = rnd(0.5, 0.9);
        c.k = 1;
        fx.push_back(c);
      }
      const double jx = rnd(-3, 3);
      const double jy = rnd(-3, 3);
      deb.emplace_back(prey.x + jx, prey.y + jy, 0.8);
    }
  }
  place(prey, H);
  prey.ins = 0;
  prey.fade = mm::clamp01(1 - (prey.bt2 / 0.45 + n - 3.5) / 1.5);
  prey.sc = 1;
  if (bodyPierce(prey, host, m)) return;
  bodyEnd(prey, host, m, prey.fade <= 0.01, 0.5);
}

void VelmSim::bodySuck(Obj& prey, const Ptr& host, const BodyMeal& m) {
  const double p = m.p, dt = m.dt;
  if (prey.latch > 0) bodyFood(prey, m, m.foodLen());
  if (bodyStruggle(prey, m, 1 - 2.5 * p)) {
    // The prey spins and is drawn to the mouth's point, or circles where none is set.
    prey.a += 2 * dt;
    double tx = 0, ty = 0;
    if (!std::isnan(prey.tx0)) {
      tx = prey.tx0;
      ty = nz(prey.ty0, 0);
    } else {
      const double c = std::cos(7 * dt), s7 = std::sin(7 * dt);
      const double ox = prey.ox * c - prey.oy * s7, oy = prey.ox * s7 + prey.oy * c;
      prey.ox = ox;
      prey.oy = oy;
    }
    pull(prey, tx, ty, prey.q, dt);
  }
  place(prey, m.H);
  prey.ins = mm::clamp01(4 * (p - 0.35));
  prey.fade = 1 - p;
  prey.sc = shrunk(prey, 0.8, p);
  if (bodyPierce(prey, host, m)) return;
  bodyEnd(prey, host, m, m.t >= prey.dur, 0.9);
}

void VelmSim::bodyPlain(Obj& prey, const Ptr& host, const BodyMeal& m) {
  if (prey.latch > 0) bodyFood(prey, m, m.foodLen());
  if (bodyStruggle(prey, m, 0)) pull(prey, 0, 0, 1, m.dt);
  place(prey, m.H);
  prey.ins = 0;
  if (bodyPierce(prey, host, m)) return;
  bodyEnd(prey, host, m, m.t >= prey.dur, 0.9);
}

}  // namespace velm
