// The pond's own water: the ambient current of three travelling waves, the eddies that now and then spin
// up in it, and the step that carries organisms, fragments, debris, scenery and specks with it.
#include <algorithm>
#include <cmath>

#include "model/Random.h"
#include "sim/VelmSim.h"
#include "sim/step/SceneryKind.h"

namespace velm {

namespace {

// Debris and specks that leave one edge come back at the opposite one. The extra turn keeps a point in
// the pond also when one step carries it further than a whole side (a pond only a few units wide).
double wrapInto(double v, double side) {
  double r = VelmSim::jsMod(v + side, side);
  if (r < 0) r += side;
  return r;
}

}  // namespace

double VelmSim::jsMod(double a, double b) {
  return std::fmod(a, b);
}

VelmSim::Flow VelmSim::wave(double x, double y, double z) const {
  // The velocity of the stream function (1 + 0.3 z) * sum A_i sin(p_i): free of divergence, so the
  // current neither gathers nor spreads what it carries.
  double su = 0, sv = 0;
  for (const WaterWave& k : WATER_K) {
    const double p = k.kx * x + k.ky * y + k.timeRate * tt + k.offset + k.depthRate * z;
    const double c = k.A * std::cos(p);
    su += c * k.ky;
    sv += c * k.kx;
  }
  const double f = 1 + 0.3 * z;
  return {f * su, -f * sv};
}

void VelmSim::addSwirl(double x, double y, Flow& f) const {
  for (const WaterEddy& e : water.ed) {
    const double s = std::sin(PI * e.t / e.life);
    const double dx = x - e.x, dy = y - e.y;
    const double k = e.g * s * s / (TAU * (dx * dx + dy * dy + e.rc * e.rc));
    f.u -= k * dy;
    f.v += k * dx;
  }
}

VelmSim::Flow VelmSim::waterAtWith(const Obj* bub, double x, double y, double z) const {
  Flow f = wave(x, y, z);
  if (slosh.on || bub) {
    const Flow e = efxFlowWith(bub, x, y, z);
    f.u += e.u;
    f.v += e.v;
  }
  addSwirl(x, y, f);
  return f;
}

VelmSim::Flow VelmSim::waterAt(double x, double y, double z) const {
  return waterAtWith(effectBubble(), x, y, z);
}

VelmSim::Flow VelmSim::sceneFlowWith(const Obj* bub, double x, double y, double z) const {
  const Flow w = waterAtWith(bub, x, y, z);
  const FlowW f = fishFlow(x, y);
  const double q = 0.7 * (1 - 0.3 * z);
  return {0.8 * w.u + q * f.u, 0.8 * w.v + q * f.v};
}

VelmSim::Flow VelmSim::sceneFlow(double x, double y, double z) const {
  return sceneFlowWith(effectBubble(), x, y, z);
}

void VelmSim::waterUpdate(double dt) {
  if (!water.on) return;
  efxUpdate(dt);
  const Obj* bub = effectBubble();
  bool efx = slosh.on || bub;

  // Eddy birth: at most one lives at a time, since a lifetime is shorter than the shortest interval.
  water.next -= dt;
  if (water.next <= 0) {
    WaterEddy e;
    water.next = 35 + 45 * R();
    e.rc = 110 + 60 * R();
    e.x = W * (0.15 + 0.7 * R());
    e.y = H * (0.15 + 0.7 * R());
    const double sign = R() < 0.5 ? -1 : 1;
    e.g = sign * 4 * PI * e.rc * (12 + 6 * R());
    e.life = 12 + 6 * R();
    water.ed.push_back(e);
  }
  for (WaterEddy& e : water.ed) {
    e.t += dt;
    const Flow f = wave(e.x, e.y, 0);
    e.x += f.u * dt;
    e.y += f.v * dt;
  }
  std::erase_if(water.ed, [](const WaterEddy& e) { return !(e.t < e.life); });

  for (const Ptr& p : ents) {
    Obj& o = *p;
    if (o.st == LifeState::dig || o.st == LifeState::gone) continue;
    const Spec& S = o.spec();
    // Nothing moves an organism the user holds: it stays under the pointer.
    if (o.held) continue;
    if (S.anch) {
      // The effect flow across the body at the head bends the stalk; the anchor stays put.
      if (!efx) continue;
      const double L = std::max(o.r, std::hypot(o.mx - o.ax, o.my - o.ay));
      if (!(L > 0)) continue;
      const Flow e = efxFlowWith(bub, o.mx, o.my, o.z);
      o.fv += (std::cos(o.a) * e.v - std::sin(o.a) * e.u) / L * dt * 0.45;
      continue;
    }
    // A living organism rides 40 % of the current but all of an effect's flow; a dying one drifts fully.
    const double k = o.st == LifeState::dying ? 1 : 0.4;
    const Flow f = waterAtWith(bub, o.x, o.y, o.z);
    o.x += k * f.u * dt;
    o.y += k * f.v * dt;
    if (efx) {
      const Flow e = efxFlowWith(bub, o.x, o.y, o.z);
      o.x += (1 - k) * e.u * dt;
      o.y += (1 - k) * e.v * dt;
    }
  }

  for (const auto& b : bits) {
    if (b->h) continue;
    const Flow f = waterAtWith(bub, b->x, b->y, b->z);
    b->x += f.u * dt;
    b->y += f.v * dt;
  }

  for (Debris& p : deb) {
    Flow f = wave(p.x, p.y, 0);
    if (efx) {
      const Flow e = efxFlowWith(bub, p.x, p.y, 0);
      f.u += e.u;
      f.v += e.v;
    }
    addSwirl(p.x, p.y, f);
    p.x = wrapInto(p.x + f.u * dt, W);
    p.y = wrapInto(p.y + f.v * dt, H);
  }

  for (const Ptr& p : env) {
    Obj& o = *p;
    const SceneryKind k = sceneryKind(o.kind);
    if (k == SceneryKind::grain || k == SceneryKind::shimmer || k == SceneryKind::mass ||
        k == SceneryKind::airbub)
      continue;
    const double w =
        (k == SceneryKind::bubble || k == SceneryKind::fizz || k == SceneryKind::stream) ? 0.5 : 0.8;
    const Flow f = waterAtWith(bub, o.x, o.y, o.z);
    o.x += w * f.u * dt;
    o.y += w * f.v * dt;
  }
  std::erase_if(env, [this](const Ptr& o) {
    return !(o->x > -150 && o->x < W + 150 && o->y > -150 && o->y < H + 150);
  });
  // The removal may have taken the effect bubble with it; look it up again before using it.
  bub = effectBubble();
  efx = slosh.on || bub;

  for (Speck& s : specks) {
    Flow f = wave(s.x, s.y, -1);
    if (efx) {
      const Flow e = efxFlowWith(bub, s.x, s.y, -1);
      f.u += e.u;
      f.v += e.v;
    }
    addSwirl(s.x, s.y, f);
    s.x = wrapInto(s.x + f.u * dt, W);
    s.y = wrapInto(s.y + f.v * dt, H);
  }
}

}  // namespace velm
