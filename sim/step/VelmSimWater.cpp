// The pond's own water: the ambient current of three travelling waves, the eddies that now and then spin
// up in it, and the step that carries organisms, fragments, debris, scenery and specks with it.
#include <algorithm>
#include <cmath>

#include "model/Random.h"
#include "sim/Prefetch.h"
#include "sim/VelmSim.h"
#include "sim/step/WaveTrig.h"

namespace velm {

namespace {

// Debris and specks that leave one edge come back at the opposite one. A point still inside keeps its
// value; the extra turn keeps a point in the pond also when one step carries it further than a whole side
// (a pond only a few units wide).
double wrapInto(double v, double side) {
  if (v >= 0 && v < side) return v;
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
    const double c = k.A * waveCos(p);
    su += c * k.ky;
    sv += c * k.kx;
  }
  const double f = 1 + 0.3 * z;
  return {f * su, -f * sv};
}

VelmSim::SwirlTerm VelmSim::swirlTerm(const WaterEddy& e) {
  // Zero at birth and at death, strongest at mid-life.
  const double s = std::sin(PI * e.t / e.life);
  return {e.x, e.y, e.rc * e.rc, e.g * s * s / TAU};
}

VelmSim::WaterField VelmSim::waterField() const {
  WaterField f;
  f.bub = effectBubble();
  f.efx = slosh.on || f.bub;
  f.n = std::min(water.ed.size(), f.sw.size());
  for (std::size_t i = 0; i < f.n; ++i) f.sw[i] = swirlTerm(water.ed[i]);
  return f;
}

void VelmSim::addSwirl(const WaterField& f, double x, double y, Flow& out) const {
  auto add = [&](const SwirlTerm& e) {
    const double dx = x - e.x, dy = y - e.y;
    const double k = e.G / (dx * dx + dy * dy + e.rc2);
    out.u -= k * dy;
    out.v += k * dx;
  };
  for (std::size_t i = 0; i < f.n; ++i) add(f.sw[i]);
  for (std::size_t i = f.n; i < water.ed.size(); ++i) add(swirlTerm(water.ed[i]));
}

VelmSim::Flow VelmSim::waterAtWith(const WaterField& f, double x, double y, double z) const {
  Flow out = wave(x, y, z);
  if (f.efx) {
    const Flow e = efxFlowWith(f.bub, x, y, z);
    out.u += e.u;
    out.v += e.v;
  }
  addSwirl(f, x, y, out);
  return out;
}

VelmSim::Flow VelmSim::waterAt(double x, double y, double z) const {
  return waterAtWith(waterField(), x, y, z);
}

VelmSim::Flow VelmSim::sceneFlowWith(const WaterField& f, double x, double y, double z) const {
  const Flow w = waterAtWith(f, x, y, z);
  const FlowW v = visitorFlow(dipoles_.data(), dipoles_.size(), x, y, false);
  const double q = 0.7 * (1 - 0.3 * z);
  return {0.8 * w.u + q * v.u, 0.8 * w.v + q * v.v};
}

VelmSim::Flow VelmSim::sceneFlow(double x, double y, double z) const {
  const Flow w = waterAt(x, y, z);
  const FlowW v = fishFlow(x, y);
  const double q = 0.7 * (1 - 0.3 * z);
  return {0.8 * w.u + q * v.u, 0.8 * w.v + q * v.v};
}

void VelmSim::waterUpdate(double dt) {
  if (!water.on) return;
  efxUpdate(dt);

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

  WaterField f = waterField();

  for (std::size_t i = 0; i < ents.size(); ++i) {
    if (i + 6 < ents.size()) {
      const Obj& n = *ents[i + 6];
      prefetchFields(n.st, n.x, n.z, n.held, n.d);
    }
    Obj& o = *ents[i];
    if (o.st == LifeState::dig || o.st == LifeState::gone) continue;
    const Spec& S = o.spec();
    // Nothing moves an organism the user holds: it stays under the pointer.
    if (o.held) continue;
    if (S.anch) {
      // The effect flow across the body at the head bends the stalk; the anchor stays put.
      if (!f.efx) continue;
      const double L = std::max(o.r, std::hypot(o.mx - o.ax, o.my - o.ay));
      if (!(L > 0)) continue;
      const Flow e = efxFlowWith(f.bub, o.mx, o.my, o.z);
      o.fv += (std::cos(o.a) * e.v - std::sin(o.a) * e.u) / L * dt * 0.45;
      continue;
    }
    // A living organism rides 40 % of the current but all of an effect's flow; a dying one drifts fully.
    const double k = o.st == LifeState::dying ? 1 : 0.4;
    const Flow c = waterAtWith(f, o.x, o.y, o.z);
    o.x += k * c.u * dt;
    o.y += k * c.v * dt;
    if (f.efx) {
      const Flow e = efxFlowWith(f.bub, o.x, o.y, o.z);
      o.x += (1 - k) * e.u * dt;
      o.y += (1 - k) * e.v * dt;
    }
  }

  for (const auto& b : bits) {
    if (b->h) continue;
    const Flow c = waterAtWith(f, b->x, b->y, b->z);
    b->x += c.u * dt;
    b->y += c.v * dt;
  }

  // Debris rides the current at depth 0 and specks at the far depth, both with the effects and eddies.
  for (Debris& p : deb) {
    const Flow c = waterAtWith(f, p.x, p.y, 0);
    p.x = wrapInto(p.x + c.u * dt, W);
    p.y = wrapInto(p.y + c.v * dt, H);
  }

  for (const Ptr& p : env) {
    Obj& o = *p;
    const SceneryKind k = o.kind;
    if (k == SceneryKind::grain || k == SceneryKind::shimmer || k == SceneryKind::mass ||
        k == SceneryKind::airbub)
      continue;
    const double w =
        (k == SceneryKind::bubble || k == SceneryKind::fizz || k == SceneryKind::stream) ? 0.5 : 0.8;
    const Flow c = waterAtWith(f, o.x, o.y, o.z);
    o.x += w * c.u * dt;
    o.y += w * c.v * dt;
  }
  std::erase_if(env, [this](const Ptr& o) {
    return !(o->x > -150 && o->x < W + 150 && o->y > -150 && o->y < H + 150);
  });
  // The world holds the effect bubble, so it keeps flowing until efxUpdate lets it go, also when the
  // removal above took it out of env.

  for (Speck& s : specks) {
    const Flow c = waterAtWith(f, s.x, s.y, -1);
    s.x = wrapInto(s.x + c.u * dt, W);
    s.y = wrapInto(s.y + c.v * dt, H);
  }
}

}  // namespace velm
