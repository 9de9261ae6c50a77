// The stage slide: now and then the whole pond glides a little across the view, as if the glass were
// nudged under the lens. Everything that lives in world coordinates moves by the same amount, specks
// wrap around, things carried far outside are dropped, and edge species drift back to their edges.
#include <algorithm>
#include <cmath>

#include "model/Random.h"
#include "sim/VelmSim.h"

namespace velm {

void VelmSim::slideStep(double dt) {
  if (!sl.on) {
    sl.rest -= dt;
    if (sl.rest <= 0) {
      sl.on = true;
      sl.t = 0;
      sl.d = 20 + 10 * R();
      sl.D = std::min(W, H) * (0.07 + 0.05 * R());
      sl.ang = sl.ang + 2.4 * R() - 1.2;
    }
    return;
  }

  // Smoothstep progress: the steps add up to exactly D, slow at both ends.
  const double t0 = sl.t;
  sl.t += dt;
  const double step = (ease(sl.t / sl.d) - ease(t0 / sl.d)) * sl.D;
  const double dx = std::cos(sl.ang) * step, dy = std::sin(sl.ang) * step;

  for (const Ptr& op : ents)
    if (!op->held) shiftBody(*op, dx, dy);  // a held organism stays under the user's pointer
  shiftDebrisAndScenery(dx, dy);
  for (Effect& e : fx) {
    e.x += dx;
    e.y += dy;
  }
  for (Splash& s : spl) {
    s.x += dx;
    s.y += dy;
  }
  for (const Ptr& op : air) {
    Obj& o = *op;
    o.x += dx;
    o.y += dy;
    if (o.spec().anch) {
      o.ax = o.mx = o.x;
      o.ay = o.my = o.y;
    }
  }
  for (Speck& s : specks) {
    s.x = std::fmod(s.x + dx + W, W);
    s.y = std::fmod(s.y + dy + H, H);
  }

  // Anchored residents carried far out are taken out of the world ("gone", not dying), so that prey
  // they were eating bursts as for a lost host and buds on them let go.
  std::erase_if(ents, [this](Ptr& op) {
    Obj& o = *op;
    if (o.st != LifeState::live || o.held) return false;
    const Spec& S = o.spec();
    if (!S.anch || S.edge) return false;
    const bool out = o.ax < -60 || o.ax > W + 60 || o.ay < -60 || o.ay > H + 60;
    if (out) takeOut(op);
    return out;
  });
  std::erase_if(env,
                [this](const Ptr& e) { return e->x < -90 || e->x > W + 90 || e->y < -90 || e->y > H + 90; });
  std::erase_if(deb, [this](const Debris& p) { return p.x < -5 || p.x > W + 5 || p.y < -5 || p.y > H + 5; });

  if (sl.t < sl.d) return;
  sl.on = false;
  sl.rest = 60 + 120 * R();
  for (const Ptr& op : ents) {
    Obj& o = *op;
    if (o.st != LifeState::live || o.drift > 0 || o.vst == VisitState::away || !o.spec().edge) continue;
    const double px = o.ax, py = o.ay;
    edgeAnchor(o, o.side, 0);
    o.dtx = o.ax;
    o.dty = o.ay;
    setAnchor(o, px, py);
    o.drift = 1;
    o.doff = 0;
  }
}

}  // namespace velm
