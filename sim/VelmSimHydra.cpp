// The hydra: the geometry of its column and tentacles, the tentacle catch, its buds, and the call that
// brings it into view.
#include <algorithm>
#include <cmath>

#include "model/BodyShape.h"
#include "model/Random.h"
#include "sim/MealMath.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {

// The 27 samples along a column, (i / 26)^1.5, denser near the foot.
struct ColumnSamples {
  // By sample: s is the share of the column's length above the foot, curl the share of the whole
  // bend reached there, and width the half-width as a multiple of the radius.
  std::array<double, 27> s{}, curl{}, width{};
  ColumnSamples() {
    for (int i = 0; i < 27; ++i) {
      const double v = std::pow(i / 26.0, 1.5);
      s[i] = v;
      curl[i] = std::pow(v, 1.6);
      // The last term flares the foot and fades quickly: the width is 0.12 + 0.17 = 0.29 at v = 0
      // and 0.12 + 0.2 = 0.32 at the top.
      width[i] = 0.12 + 0.2 * std::pow(v, 0.7) + 0.17 * std::exp(-(v / 0.07) * (v / 0.07));
    }
  }
};

const ColumnSamples& columnSamples() {
  static const ColumnSamples samples;
  return samples;
}

// Wraps the difference into -PI to PI so the column bends the short way: 3.1 against -3.1 gives
// about -0.08, not 6.2.
double curlOf(double a, double a0) {
  const double d = a - a0;
  return std::atan2(std::sin(d), std::cos(d));
}

}  // namespace

// Walks the column from the foot, adding one short straight piece per sample, and returns x, y,
// direction and half-width in the foot's frame, with the x axis along a0. It stops at the first
// sample at or past e: 0.33 ends at sample 13, whose s is about 0.354.
std::array<double, 4> VelmSim::hydraAt(double a, double b, double c, double e, double f, double g) {
  const ColumnSamples& cs = columnSamples();
  double x = 0, y = 0, prev = 0, dir = 0;
  int last = 0;
  for (int i = 0; i <= 26 && prev < e; ++i) {
    const double s = cs.s[i];
    const double wave = f != 0 ? f * s * std::sin(g - 3 * s) : 0;
    dir = cs.curl[i] * c + wave;
    x += (s - prev) * b * std::cos(dir);
    y += (s - prev) * b * std::sin(dir);
    prev = s;
    last = i;
  }
  return {x, y, dir, a * cs.width[last]};
}

VelmSim::Tentacles VelmSim::hydraTents(const Obj& o) const {
  const Spec& S = o.spec();
  const double Lc = (S.len * o.c + S.mo) * o.r;
  const auto top = hydraAt(o.r, Lc, curlOf(o.a, o.a0), 1, S.bendy, 0.6 * o.ph + o.seed);
  const double al = top[2], w = top[3];
  const double o2 = 0.05 * o.r * std::sin(0.8 * o.ph + 3);
  // A zero here counts as unset and becomes 1, which is why budFollow has to keep a bud's tl at
  // 0.02 or more.
  const double trc = o.trc == 0 ? 1 : o.trc, tl = o.tl == 0 ? 1 : o.tl;
  const double ca = std::cos(al), sa = std::sin(al);
  Tentacles out{};
  for (int A = 0; A < 8; ++A) {
    double lateral, start;
    if (A < 3) {
      lateral = -w + o2;
      start = al - (0.35 + 0.42 * (A % 3));
    } else if (A < 6) {
      lateral = w + o2;
      start = al + (0.35 + 0.42 * (A % 3));
    } else {
      lateral = o2;
      start = A == 6 ? al - 0.35 : al + 0.35;
    }
    Tentacle& t = out[static_cast<std::size_t>(A)];
    t[0] = {top[0] - lateral * sa + 0.08 * o.r * ca, top[1] + lateral * ca + 0.08 * o.r * sa};
    // The 18 segments add up to between 1.55 and 3.1 radii when trc and tl are 1.
    const double seg = trc * (0.75 + 0.25 * std::sin(2.1 * A + 0.23 * o.ph)) * 3.1 * o.r / 18 * tl;
    double th = start;
    for (int k = 0; k < 18; ++k) {
      // th carries over from segment to segment, so the small turns add up towards the tip.
      th +=
          0.07 * std::sin(0.37 * o.ph - 0.22 * k + 0.9 * A) + 0.1 * std::sin(0.9 * o.ph + 0.35 * k + 1.7 * A);
      t[k + 1] = {t[k].x + seg * std::cos(th), t[k].y + seg * std::sin(th)};
    }
  }
  return out;
}

void VelmSim::hydraTouch(const Ptr& hp, const Grid& live) {
  Obj& h = *hp;
  const Spec& S = h.spec();
  const Tentacles tents = hydraTents(h);
  const double tlw = hydraTlw(h);
  const double Rs = 3.4 * h.r;
  const double c0 = std::cos(h.a0), s0 = std::sin(h.a0);
  Ptr caught;
  live.nearOf(h.mx, h.my, Rs, S.preyM, [&](const Grid::Slot& s) {
    const Obj& p = *s.o;
    if (p.st != LifeState::live || std::fabs(p.z - h.z) > 0.6) return false;
    const double dx = p.x - h.ax, dy = p.y - h.ay;
    // hydraTents works in the foot's frame, so the prey is turned into it once instead of turning
    // every tentacle point out.
    const double qx = c0 * dx + s0 * dy, qy = c0 * dy - s0 * dx;
    for (const Tentacle& t : tents) {
      for (int k = 1; k < 19; ++k) {
        const Pt& a = t[k - 1];
        const Pt& b = t[k];
        const double ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
        const double u = len2 > 0 ? mm::clamp01(((qx - a.x) * ex + (qy - a.y) * ey) / len2) : 0;
        const double d = std::hypot(qx - (a.x + u * ex), qy - (a.y + u * ey));
        // The contact range tapers along the tentacle, from about 1.97 tlw at the first segment to
        // 1.41 tlw at the last, plus 0.8 of the prey's radius.
        if (d < ((0.9 - 0.62 * k / 19.0) + 1.1) * tlw + 0.8 * p.r) {
          caught = live.ptr(s);
          return true;
        }
      }
    }
    return false;
  });
  if (caught) eat(hp, caught);
}

void VelmSim::detachBud(Obj& o, double dist) {
  driftNear(o, o.ax + dist * std::cos(o.a0), o.ay + dist * std::sin(o.a0), 30);
}

void VelmSim::budFollow(Obj& o, double dt) {
  const Ptr p = o.par.lock();
  if (!p || p->st != LifeState::live) {
    // The parent died or left: a young bud dies with it, an older one settles on its own.
    o.par.reset();
    if (!(o.bud > 0.5))
      kill(&o);
    else
      detachBud(o, 60);
    return;
  }
  const Spec& PS = p->spec();
  o.bud = std::min(o.bud + dt / 170, 1.0);
  const double Lp = (PS.len * p->c + PS.mo) * p->r;
  const auto q = hydraAt(p->r, Lp, curlOf(p->a, p->a0), 0.33, 0, 0);
  const double beta = q[2], wq = q[3];
  // From 0.82 on the bud eases outward, from 1 to 1.6 half-widths off the axis; at 0.91, where u
  // reaches 0.5, the parent's kgap closes.
  const double u = clamp((o.bud - 0.82) / 0.18, 0, 1);
  const double offset = (1 + 0.6 * u * u * (3 - 2 * u)) * wq;
  const double lx = q[0] - o.bside * offset * std::sin(beta);
  const double ly = q[1] + o.bside * offset * std::cos(beta);
  const double c0 = std::cos(p->a0), s0 = std::sin(p->a0);
  o.ax = p->ax + c0 * lx - s0 * ly;
  o.ay = p->ay + s0 * lx + c0 * ly;
  o.a0 = p->a0 + beta + o.bside * PI / 2;
  o.bend = -0.82 * o.bside;
  o.r = (0.2 * o.bud + 0.22) * p->r;
  p->kgap = u < 0.5 ? 0.45 * o.r / std::max(Lp, 1.0) : 0;
  p->kside = o.bside;
  o.tl = clamp(2 * (o.bud - 0.35), 0.02, 1);
  // A ripe bud cuts the links both ways; with par still set, the next budFollow would put it back
  // on the parent's side.
  if (o.bud >= 1) {
    o.par.reset();
    p->kid.reset();
    p->kgap = 0;
    o.tl = 1;
    detachBud(o, 80);
  }
}

VelmSim::Ptr VelmSim::hydraCall() {
  Ptr o;
  for (const Ptr& q : ents)
    if (q->spec().idx == hydraIdx_ && q->st == LifeState::live) {
      o = q;
      break;
    }
  if (!o) {
    o = mkIdx(hydraIdx_);
    o->vst = VisitState::away;
    edgeAnchor(*o, o->side, 4 * o->r);
    ents.push_back(o);
  }
  // A hydra already settled only has its stay topped up, to at least 90 to 180 units.
  if (o->vst == VisitState::stay && !(o->drift > 0)) {
    o->vt = std::max(o->vt, 90 + 90 * R());
    return o;
  }
  // A hydra on its way out (withdrawing to its away spot, or drifting off the pond) is called back like
  // an away one; a call must never be lost.
  const bool outward = o->drift > 0 && (o->doff != 0 || o->vst == VisitState::away);
  if (!(o->drift > 0) || outward) {
    if (outward) o->vst = VisitState::away;
    o->drift = 0;
    o->vt = 0;
    edgeVisit(*o, 0);
    // A first visit that began "away" is cut short, and one that began "stay" is already in view.
    if (o->vst == VisitState::away && !(o->drift > 0)) {
      o->vt = 0;
      edgeVisit(*o, 0);
    }
    if (!(o->drift > 0)) return o;
  }
  // Reached only while drift is above 0: either the hydra was already coming in or edgeVisit has
  // just set it moving.
  o->doff = 0;
  edgeAnchor(*o, o->side, 3.2 * o->r);
  o->dsp = 60;
  return o;
}

}  // namespace velm
