// The pond's own water: the ambient current of three travelling waves, the eddies that now and then spin
// up in it, and the step that carries organisms, fragments, debris, scenery and specks with it.
#include <algorithm>
#include <cmath>

#include "model/Random.h"
#include "sim/Prefetch.h"
#include "sim/VelmSim.h"
#include "sim/step/WaveQueue.h"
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
  return waterWithWave(f, x, y, z, wave(x, y, z));
}

VelmSim::Flow VelmSim::waterWithWave(const WaterField& f, double x, double y, double z, Flow w) const {
  Flow out = w;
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

  const WaterField f = waterField();

  // Every loop below queues the points at which it samples the water and moves each element when its
  // sample is answered, in list order.
  auto carryOrganism = [&](std::size_t i, double x, double y, double z, double u, double v) {
    Obj& o = *ents[i];
    // A living organism rides 40 % of the current but all of an effect's flow; a dying one drifts fully.
    const double k = o.st == LifeState::dying ? 1 : 0.4;
    const Flow c = waterWithWave(f, x, y, z, {u, v});
    o.x += k * c.u * dt;
    o.y += k * c.v * dt;
    if (f.efx) {
      const Flow e = efxFlowWith(f.bub, o.x, o.y, o.z);
      o.x += (1 - k) * e.u * dt;
      o.y += (1 - k) * e.v * dt;
    }
  };
  WaveQueue organisms(WATER_K, tt, carryOrganism);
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
    organisms.add(i, o.x, o.y, o.z);
  }
  organisms.finish();

  auto carryBit = [&](std::size_t i, double x, double y, double z, double u, double v) {
    const Flow c = waterWithWave(f, x, y, z, {u, v});
    bits[i]->x += c.u * dt;
    bits[i]->y += c.v * dt;
  };
  WaveQueue fragments(WATER_K, tt, carryBit);
  for (std::size_t i = 0; i < bits.size(); ++i)
    if (!bits[i]->h) fragments.add(i, bits[i]->x, bits[i]->y, bits[i]->z);
  fragments.finish();

  // Debris rides the current at depth 0 and specks at the far depth, both with the effects and eddies.
  auto carryDebris = [&](std::size_t i, double x, double y, double z, double u, double v) {
    const Flow c = waterWithWave(f, x, y, z, {u, v});
    deb[i].x = wrapInto(x + c.u * dt, W);
    deb[i].y = wrapInto(y + c.v * dt, H);
  };
  WaveQueue debris(WATER_K, tt, carryDebris);
  for (std::size_t i = 0; i < deb.size(); ++i) debris.add(i, deb[i].x, deb[i].y, 0);
  debris.finish();

  // The effect bubble is itself scenery: what is answered after it feels it where it went.
  auto carryScenery = [&](std::size_t i, double x, double y, double z, double u, double v) {
    Obj& o = *env[i];
    const SceneryKind k = o.kind;
    const double w =
        (k == SceneryKind::bubble || k == SceneryKind::fizz || k == SceneryKind::stream) ? 0.5 : 0.8;
    const Flow c = waterWithWave(f, x, y, z, {u, v});
    o.x += w * c.u * dt;
    o.y += w * c.v * dt;
  };
  WaveQueue scenery(WATER_K, tt, carryScenery);
  for (std::size_t i = 0; i < env.size(); ++i) {
    const Obj& o = *env[i];
    const SceneryKind k = o.kind;
    if (k == SceneryKind::grain || k == SceneryKind::shimmer || k == SceneryKind::mass ||
        k == SceneryKind::airbub)
      continue;
    scenery.add(i, o.x, o.y, o.z);
  }
  scenery.finish();
  std::erase_if(env, [this](const Ptr& o) {
    return !(o->x > -150 && o->x < W + 150 && o->y > -150 && o->y < H + 150);
  });
  // The world holds the effect bubble, so it keeps flowing until efxUpdate lets it go, also when the
  // removal above took it out of env.

  auto carrySpeck = [&](std::size_t i, double x, double y, double z, double u, double v) {
    const Flow c = waterWithWave(f, x, y, z, {u, v});
    specks[i].x = wrapInto(x + c.u * dt, W);
    specks[i].y = wrapInto(y + c.v * dt, H);
  };
  WaveQueue drifting(WATER_K, tt, carrySpeck);
  for (std::size_t i = 0; i < specks.size(); ++i) drifting.add(i, specks[i].x, specks[i].y, -1);
  drifting.finish();
}

}  // namespace velm
