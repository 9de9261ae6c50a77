// The water effects: the slosh that rocks the whole drop, the big air bubble that rises through it, the
// rain shower, the scheduler that starts one of them now and then, and the flow they add to the water.
#include <algorithm>
#include <array>
#include <cmath>

#include "model/Random.h"
#include "sim/VelmSim.h"

namespace velm {

const Obj* VelmSim::effectBubble() const {
  return efxBub.get();
}

void VelmSim::bubbleLeft() {
  if (!efxBub || std::any_of(env.begin(), env.end(), [&](const Ptr& o) { return o == efxBub; })) return;
  efxBub.reset();
  if (onSound) onSound("gloop", 1);
}

void VelmSim::sloshStart() {
  const double th = TAU * R();
  slosh.D = 55 + 20 * R();
  slosh.ca = std::cos(th);
  slosh.sa = std::sin(th);
  slosh.on = true;
  slosh.t = slosh.d = slosh.v = 0;
}

void VelmSim::bubbleStart() {
  // A bubble that has risen out but not been reported yet leaves first, so that its gloop is heard.
  bubbleLeft();
  const double r = 26 + 14 * R();
  const double y = H + r + 10;
  const double x = W * (0.2 + 0.6 * R());
  Ptr o = mkEnv(SceneryKind::airbub, x, y);
  o->r = r;
  o->t = 2;
  o->life = 1e9;  // it ends by rising out, not by age
  o->a = 0;
  o->va = 0;
  o->vy = -(55 + 20 * R());
  o->ox = 0;
  o->sqz = 0;
  o->ay = y;
  o->zo = -0.9 + 0.3 * R();
  o->zo2 = 0.6 + 0.3 * R();
  o->z = o->zo;
  efxBub = o;
  env.push_back(std::move(o));
}

void VelmSim::rainStart() {
  rainN = 10 + static_cast<std::int64_t>(std::floor(3 * R()));
  rainNext = 0;
}

void VelmSim::efxStart(EffectKind kind) {
  switch (kind) {
    case EffectKind::slosh:
      sloshStart();
      break;
    case EffectKind::bubble:
      bubbleStart();
      break;
    case EffectKind::rain:
      rainStart();
      break;
  }
}

double VelmSim::sloshD(double t) const {
  return slosh.D * std::sin(1.05 * t) * std::exp(-t / 3.5) * (1 - std::exp(-t / 0.6));
}

double VelmSim::sloshF(double z) const {
  return z < 1 ? 0.65 + 0.35 * std::max(z, -1.0) : 1;
}

void VelmSim::efxUpdate(double dt) {
  // The bubble has risen out and the scenery step removed it: it leaves with a gloop.
  bubbleLeft();

  if (rainN > 0) {
    rainNext -= dt;
    if (rainNext <= 0) {
      rainN -= 1;
      rainNext = 0.6 + R();
      const double x = W * (0.1 + 0.8 * R());
      const double y = H * (0.1 + 0.8 * R());
      const double k = 0.6 + 0.3 * R();
      if (onSound) onSound("plink", k);
      Effect e;
      e.x = x;
      e.y = y;
      e.d = 2.6;
      e.r0 = 8;
      e.r1 = 0;
      e.splash = true;
      e.k = k;
      fx.push_back(e);
      Splash s;
      s.x = x;
      s.y = y;
      s.k = k;
      spl.push_back(s);
    }
  }

  if (efxAuto && !slosh.on && !effectBubble() && rainN <= 0) {
    efxNext -= dt;
    if (efxNext <= 0) {
      if (fish.on || tad.on) {
        efxNext = 4;  // a visitor is on: look again in four seconds
      } else {
        efxNext = 90 + 90 * R();
        static constexpr std::array<EffectKind, EFFECT_KIND_COUNT> kKinds{
            EffectKind::slosh, EffectKind::bubble, EffectKind::rain};
        std::array<EffectKind, EFFECT_KIND_COUNT> cand{};
        std::size_t n = 0;
        for (EffectKind k : kKinds)
          if (k != efxLast) cand[n++] = k;
        const auto pick = std::min(static_cast<std::size_t>(std::floor(static_cast<double>(n) * R())), n - 1);
        efxLast = cand[pick];
        efxStart(cand[pick]);
      }
    }
  }

  if (slosh.on) {
    slosh.t += dt;
    const double d = sloshD(slosh.t);
    slosh.v = dt > 0 ? (d - slosh.d) / dt : 0;
    slosh.d = d;
    if (slosh.t > 16) {
      slosh.on = false;
      slosh.v = 0;
    }
  }
}

VelmSim::Flow VelmSim::efxFlowWith(const Obj* b, double x, double y, double z) const {
  Flow f;
  if (slosh.on) {
    // The whole drop moves together; only depth changes the strength.
    const double k = sloshF(z) * slosh.v;
    f.u += k * slosh.ca;
    f.v += k * slosh.sa;
  }
  if (b) {
    const double px = x - b->x, py = y - b->y, R = b->r;
    const double p2 = px * px + py * py;
    if (p2 < 64 * R * R) {
      const double dzr = (z - b->z) / 0.6;
      const double wz = std::exp(-dzr * dzr);
      if (wz > 0.02) {
        // The water flowing around a moving cylinder, flattened inside it.
        const double Vx = b->ox, Vy = b->vy;
        const double d2 = std::max(p2, R * R);
        const double id = 1 / std::sqrt(d2);
        const double nx = px * id, ny = py * id;
        const double nV = nx * Vx + ny * Vy;
        const double c = R * R * wz / d2;
        f.u += c * (2 * nV * nx - Vx);
        f.v += c * (2 * nV * ny - Vy);
        // The wake: water behind the bubble is dragged along at up to half its speed.
        const double sp = std::hypot(Vx, Vy);
        if (sp > 0) {
          const double along = -(px * Vx + py * Vy) / sp;
          const double lateral = std::fabs(px * Vy - py * Vx) / sp;
          if (along > 0) {
            const double g =
                0.5 * wz * std::exp(-along / (5 * R)) * std::exp(-lateral * lateral / (1.44 * R * R));
            f.u += g * Vx;
            f.v += g * Vy;
          }
        }
      }
    }
  }
  return f;
}

VelmSim::Flow VelmSim::efxFlow(double x, double y, double z) const {
  return efxFlowWith(effectBubble(), x, y, z);
}

}  // namespace velm
