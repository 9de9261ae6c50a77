// Digestion at the predator's body: engulfing, draining, chewing, sucking in and swallowing, and the
// piercing of a prey cell by cell. The prey's offset from the host eases toward a target that depends on
// the mode; its look (inside, opacity, scale) follows the meal's progress.
#include <algorithm>
#include <cmath>

#include "model/BehaviourTables.h"
#include "model/BodyShape.h"
#include "model/Random.h"
#include "sim/MealMath.h"
#include "sim/VelmSim.h"

namespace velm {

using mm::clamp01;
using mm::wrap;

void VelmSim::digestBody(Obj& prey, const Ptr& host, double dt) {
  Obj& H = *host;
  const Spec& S = H.spec();
  const Spec& P = prey.spec();
  const MealMode mode = prey.mode;
  const double t = prey.t, r = prey.r;
  const double p = t < prey.sw ? 0 : std::min((t - prey.sw) / std::max(prey.dur - prey.sw, 0.1), 1.0);
  const double n = static_cast<double>(prey.bites.size());
  const bool plant = isPlant(prey);
  const bool huskDrain = mode == MealMode::drain && S.husk;

  // 1. The food item, from where the prey is at the start of the step.
  if (mode == MealMode::engulf || mode == MealMode::drain || mode == MealMode::chew || prey.latch > 0) {
    const double rs = std::isnan(prey.sc) ? r : r * prey.sc;
    const double m = mode == MealMode::engulf ? std::max(P.bl, 1.0) : S.husk ? std::max(P.bl, 1.1) : 1.0;
    stampFood(H, prey.x, prey.y, rs * m, t);
    if (mode == MealMode::engulf) {
      if (t <= 1.5 * dt)
        H.gax = prey.a;
      else
        H.gax += std::min(1.2 * dt, 1.0) * wrap(2 * (prey.a - H.gax)) / 2;
      H.gex = H.gr;
      H.gwd = r * nz(prey.sc, 1) * HALFW.atOr(P.idx, HALFW_DEFAULT);
    }
  }

  auto jerk = [&](double s) {
    struggle(prey, s, dt);
    const double j = 2 * std::sin(11 * t + prey.seed) * r * dt * s;
    const double dir = std::atan2(prey.oy, prey.ox);
    prey.ox += j * std::cos(dir);
    prey.oy += j * std::sin(dir);
  };

  if (t < prey.sw) {
    // 2. The struggle window: the prey fights and jitters (a plant only uses up the two draws).
    if (r >= 4 && !plant) jerk(1);
    const double r1 = R();
    const double r2 = R();
    if (!plant) {
      prey.ox += (2 * r1 - 1) * 12 * dt;
      prey.oy += (2 * r2 - 1) * 12 * dt;
    }
  } else {
    // 3. After the window.
    double s = 0;
    switch (mode) {
      case MealMode::chew:
        s = 1 - n / 5;
        break;
      case MealMode::drain:
        s = 1 - p;
        break;
      case MealMode::engulf:
        s = 1 - 1.6 * p;
        break;
      case MealMode::suck:
      case MealMode::swallow:
        s = 1 - 2.5 * p;
        break;
      default:
        break;
    }
    if (r >= 4 && !plant && s > 0) jerk(s);

    const double ca = std::cos(H.a), sa = std::sin(H.a);
    if (mode == MealMode::chew) {
      const double dist = 0.45 * r + 0.95 * H.r;
      const double Tx = dist * ca, Ty = dist * sa;
      const double f = std::pow(0.02, dt);
      prey.ox = Tx + (prey.ox - Tx) * f;
      prey.oy = Ty + (prey.oy - Ty) * f;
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
    } else {
      // Heading first, then the pull of the offset toward the mode's target.
      if (mode == MealMode::swallow && p > 0.3 && !S.anch) {
        prey.a = H.a + 0.6 * std::sin(prey.seed);
      } else if (mode == MealMode::engulf) {
        const double beta = std::atan2(-prey.oy, -prey.ox);
        if (std::isnan(prey.flp)) prey.flp = mm::flipFor(beta - prey.a);
        prey.a += std::min(0.8 * dt, 1.0) * wrap(beta + prey.flp - prey.a);
      } else if (mode == MealMode::suck) {
        prey.a += 2 * dt;
      } else if (huskDrain) {
        const double base = std::fabs(wrap(prey.a - H.a)) <= PI / 2 ? H.a : H.a + PI;
        if (t > prey.sw)
          prey.a = base;
        else
          prey.a += std::min(3 * dt, 1.0) * wrap(base - prey.a);
      }

      double tx = 0, ty = 0, kb = 1;
      if (mode == MealMode::swallow) {
        kb = p <= 0.3 ? 0.15 : 0.3;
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
      } else if (mode == MealMode::suck) {
        kb = prey.q;
        if (!std::isnan(prey.tx0)) {
          tx = prey.tx0;
          ty = nz(prey.ty0, 0);
        } else {
          const double c = std::cos(7 * dt), s7 = std::sin(7 * dt);
          const double ox = prey.ox * c - prey.oy * s7, oy = prey.ox * s7 + prey.oy * c;
          prey.ox = ox;
          prey.oy = oy;
        }
      } else if (mode == MealMode::drain) {
        if (S.husk) {
          const double dist = 1.18 * H.r + 0.95 * r * std::max(P.bl, 1.1);
          tx = dist * ca;
          ty = dist * sa;
          kb = t > prey.sw ? 0 : prey.q;
        } else {
          kb = prey.q;
        }
      } else if (mode == MealMode::engulf) {
        kb = t - prey.sw < 2.5 ? 1 : 0.75;
      }
      const double f = std::pow(kb, dt);
      prey.ox = tx + (prey.ox - tx) * f;
      prey.oy = ty + (prey.oy - ty) * f;
    }
  }

  // 4. Position.
  prey.x = H.x + prey.ox;
  prey.y = H.y + prey.oy;

  // 5. Look.
  if (mode == MealMode::swallow) {
    prey.ins = clamp01((p - 0.18) / 0.15);
    const double u = clamp01((p - 0.35) / 0.65);
    prey.fade = 1 - u * u;
    prey.sc = p < 0.3 ? 1 - p : 0.7 - 0.25 * u;
    prey.gut = p > 0.3 && !S.anch;
  } else {
    prey.ins = mode == MealMode::engulf ? clamp01((p - 0.09) / 0.08)
               : mode == MealMode::suck ? clamp01(4 * (p - 0.35))
                                        : 0;
  }
  if (mode == MealMode::chew) {
    prey.fade = clamp01(1 - (prey.bt2 / 0.45 + n - 3.5) / 1.5);
    prey.sc = 1;
  } else if (mode == MealMode::engulf || mode == MealMode::drain || mode == MealMode::suck) {
    const double len = r * std::max(P.bl, 1.0);
    if (mode == MealMode::engulf && !prey.cut && t - prey.sw >= 2.5 && len > 0.9 * H.r) {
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
    if (huskDrain) {
      prey.sc = 1;
      prey.fade = 1 - 0.65 * p;
    } else {
      prey.fade = mode == MealMode::engulf ? 1 - p * p : 1 - p;
      const double f = mode == MealMode::suck ? 0.8 : mode == MealMode::drain ? 0.65 : 0.5;
      prey.sc = (1 - f * p) * (prey.cut ? 0.55 : 1);
    }
  }

  // 6. Draining drips.
  if (mode == MealMode::drain && t >= prey.sw && r >= 4) {
    prey.sqz = S.husk ? 0 : 0.75 * p;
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

  // 7. Piercing cell by cell.
  if (S.cell) {
    prey.fade = 1;
    prey.sc = 1;
    prey.sqz = 0;
    const double proj =
        ((H.x - prey.x) * std::cos(prey.a) + (H.y - prey.y) * std::sin(prey.a)) / (1 + 0.12 * prey.z);
    prey.hcell = clamp(std::floor((5 * r + proj) / (1.6 * r)), 0, 6);
    prey.hprog = clamp01((t - prey.sw) / std::max(prey.dur - prey.sw, 0.1));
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
    return;
  }

  // 8. A drained husk is left to die.
  if (huskDrain && t >= prey.dur) {
    prey.st = LifeState::dying;
    prey.dt0 = 0;
    prey.dieT = rnd(14, 22);
    prey.mode = MealMode::none;
    return;
  }

  // 9. The end of the meal.
  const bool over = mode == MealMode::chew ? prey.fade <= 0.01 : t >= prey.dur;
  if (over) {
    prey.st = LifeState::dead;
    popPrey(prey, host, mode == MealMode::chew ? 0.5 : mode == MealMode::drain ? 0.3 : 0.9);
    if (P.shell) shellOf(prey);
  }
}

}  // namespace velm
