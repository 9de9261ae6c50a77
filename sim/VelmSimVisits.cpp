// Visiting, drifting and edge species: anchored organisms drift in, out and to new spots; edge organisms
// alternate between staying in view and withdrawing; mobile newcomers swim in from outside an edge.
#include <algorithm>
#include <cmath>
#include <string>

#include "model/Fatal.h"
#include "model/Random.h"
#include "sim/VelmSim.h"

namespace velm {

// Moves anchored and edge organisms between places by one shared method: the placement functions
// work out the destination, which is copied from ax and ay to dtx and dty, and the anchor is then
// put at the start. With drift set, driftStep closes the gap bit by bit, and doff decides whether
// the organism settles or ends as gone. edgeVisit uses this to alternate between staying and being
// away, while edgeSpawnIdx starts new organisms outside a border and lists them itself.
void VelmSim::driftIn(Obj& o) {
  const Spec& S = o.spec();
  if (S.edge) {
    o.dtx = o.ax;
    o.dty = o.ay;
    edgeAnchor(o, o.side, 2.5 * o.r);
  } else {
    const int s = static_cast<int>(std::floor(4 * R()));
    double px, py;
    switch (s) {
      case 0:
        px = 70, py = 70 + R() * (H - 140);
        break;
      case 1:
        px = W - 70, py = 70 + R() * (H - 140);
        break;
      case 2:
        px = 70 + R() * (W - 140), py = 70;
        break;
      default:
        px = 70 + R() * (W - 140), py = H - 70;
        break;
    }
    placeAnchor(o, px, py, 20);
    o.dtx = o.ax;
    o.dty = o.ay;
    switch (s) {
      case 0:
        setAnchor(o, -40.0, o.dty);
        break;
      case 1:
        setAnchor(o, W + 40, o.dty);
        break;
      case 2:
        setAnchor(o, o.dtx, -40.0);
        break;
      default:
        setAnchor(o, o.dtx, H + 40);
        break;
    }
  }
  o.drift = 1;
  o.doff = 0;
}

void VelmSim::driftOff(Obj& o) {
  const Spec& S = o.spec();
  if (S.edge) {
    o.dtx = o.ax - std::cos(o.a0) * 2.5 * o.r;
    o.dty = o.ay - std::sin(o.a0) * 2.5 * o.r;
  } else {
    const double dl = o.ax, dr = W - o.ax, du = o.ay, dd = H - o.ay;
    // The nearest border is the way out, and two equal distances give a diagonal. The target lies
    // 90 outside, beyond the 70 at which driftStep ends the organism, so it is gone before it
    // would arrive.
    const double m = std::min(std::min(dl, dr), std::min(du, dd));
    o.dtx = dl == m ? -90 : dr == m ? W + 90 : o.ax;
    o.dty = du == m ? -90 : dd == m ? H + 90 : o.ay;
  }
  o.drift = 1;
  o.doff = 1;
}

void VelmSim::driftNear(Obj& o, double x, double y, double spread) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(spread)) return;
  // placeAnchor overwrites the anchor, so the old one is kept here and put back once the
  // destination is saved.
  const double fx = o.ax, fy = o.ay;
  double tx = x > W - 70 ? W - 70 : x;
  if (tx < 70) tx = 70;
  double ty = y > H - 70 ? H - 70 : y;
  if (ty < 70) ty = 70;
  placeAnchor(o, tx, ty, spread);
  o.dtx = o.ax;
  o.dty = o.ay;
  setAnchor(o, fx, fy);
  o.drift = 1;
  o.doff = 0;
}

void VelmSim::driftStep(Obj& o, double dt) {
  const Spec& S = o.spec();
  const double dx = o.dtx - o.ax, dy = o.dty - o.ay;
  const double dist = std::hypot(dx, dy);
  // With dsp 30 the speed is 30 at distance 100, 18 at distance 20 and the minimum of 6 at
  // distance 5; the next line stops the last step from overshooting.
  double step = o.dsp > 0 ? std::max(std::min(0.9 * dist, o.dsp), 6.0) * dt : (o.doff > 0 ? 16 : 10) * dt;
  step = std::min(step, dist);
  if (dist > 0.01) {
    o.ax += dx / dist * step;
    o.ay += dy / dist * step;
  }
  if (!S.edge) o.a0 += 0.3 * dt * (o.bside != 0 ? o.bside : 1);
  if (o.doff > 0) {
    const bool out = S.edge ? dist < 0.5 : (o.ax < -70 || o.ax > W + 70 || o.ay < -70 || o.ay > H + 70);
    if (out) o.st = LifeState::gone;
  } else if (dist < 0.5) {
    o.drift = 0;
    o.dsp = 0;
  }
}

void VelmSim::edgeVisit(Obj& o, double dt) {
  if (o.vst == VisitState::none) {
    o.vst = R() < 0.85 ? VisitState::stay : VisitState::away;
    const double u = R();
    o.vt = o.vst == VisitState::stay ? 120 + 480 * u : 20 + 70 * u;
    if (o.vst == VisitState::away && !(o.drift > 0)) edgeAnchor(o, o.side, 4 * o.r);
  }
  // The timer stands still during a drift or a meal, so neither is interrupted by the next change.
  if (o.drift > 0 || eating(o)) return;
  o.vt -= dt;
  if (o.vt > 0) return;
  if (o.vst == VisitState::stay) {
    o.vt = 60 + 60 * R();
    const double fx = o.ax, fy = o.ay;
    edgeAnchor(o, o.side, 4 * o.r);
    o.dtx = o.ax;
    o.dty = o.ay;
    setAnchor(o, fx, fy);
    o.vst = VisitState::away;
  } else {
    o.vt = 360 + 360 * R();
    // This call draws a new spot and yields the destination. The second one, given the side just
    // drawn, keeps that spot and starts 4 radii further out, so the order matters.
    edgeAnchor(o, std::nullopt, 0);
    o.dtx = o.ax;
    o.dty = o.ay;
    edgeAnchor(o, o.side, 4 * o.r);
    o.vst = VisitState::stay;
  }
  o.drift = 1;
  o.doff = 0;
}

VelmSim::Ptr VelmSim::edgeSpawn(std::string_view type) {
  const int i = speciesIndex(type);
  if (i < 0) fatal("species \"" + std::string(type) + "\" is not in the catalogue");
  return edgeSpawnIdx(i);
}

VelmSim::Ptr VelmSim::edgeSpawnIdx(std::int64_t idx) {
  spec(idx);  // stops the program for an index outside the catalogue
  const int s = static_cast<int>(std::floor(4 * R()));
  double sx, sy;
  switch (s) {
    case 0:
      sx = -15, sy = R() * H;
      break;
    case 1:
      sx = W + 15, sy = R() * H;
      break;
    case 2:
      sx = R() * W, sy = -15;
      break;
    default:
      sx = R() * W, sy = H + 15;
      break;
  }
  // reachOf needs the radius, which is known only once the organism is built, so it is created
  // near the border and then moved out by its reach.
  Ptr o = mkIdx(idx, sx, sy);
  const double reach = reachOf(*o);
  switch (s) {
    case 0:
      o->x -= reach;
      break;
    case 1:
      o->x += reach;
      break;
    case 2:
      o->y -= reach;
      break;
    default:
      o->y += reach;
      break;
  }
  // Heads for the centre of the world, give or take 0.5 rad.
  o->a = std::atan2(H / 2 - sy, W / 2 - sx) + (R() - 0.5);
  o->bt = 1;
  ents.push_back(o);
  return o;
}

}  // namespace velm
