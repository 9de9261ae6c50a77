// The sunfish visitor: a fish far larger than the view glides past above the drop, pushing the water
// aside and shedding a trail of alternating vortices. The user's drag stirs the water the same way. The
// flow step of this file carries the pond's contents with the visitors' water.
#include <algorithm>
#include <cmath>

#include "model/BehaviourTables.h"
#include "model/Random.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {

constexpr double kFishScale = FISH_LENGTH / FISH_MESH_LENGTH;  // world units per mesh unit
constexpr double kStirR2 = 26.0 * 26.0;                        // core of the stir's dipole, squared
constexpr int kMaxStirVortices = 15;
// A single drag event stirs at most this many 30-unit stretches one by one; the rest of a longer jump
// leaves the same vortices behind (only the last few survive the cap) and is skipped in pairs, keeping
// the sign of the last one.
constexpr double kMaxStretches = 64;

}  // namespace

// The potential flow around a disc moving through the water, held at its edge value inside the disc.
void VelmSim::addDipole(const Dipole& d, double x, double y, double& u, double& v) {
  const double px = x - d.cx, py = y - d.cy;
  const double d2 = std::max(px * px + py * py, d.R2);
  const double id = 1 / std::sqrt(d2);
  const double nx = px * id, ny = py * id;
  const double en = d.ex * nx + d.ey * ny;
  const double k = d.k * id * id;
  u += k * (2 * en * nx - d.ex);
  v += k * (2 * en * ny - d.ey);
}

void VelmSim::fishStart(std::string_view pass) {
  FishState& f = fish;
  f.dir = R() < 0.5 ? 1 : -1;
  if (pass.empty()) {
    static constexpr std::string_view kPasses[3] = {"top", "middle", "belly"};
    pass = kPasses[std::min(static_cast<int>(std::floor(3 * R())), 2)];
  }
  f.on = f.body = true;
  f.t = 0;
  f.s = kFishScale;
  f.U = 600;
  f.ph = f.fin = f.shed = 0;
  f.sgn = 1;
  f.pass = std::string(pass);
  double base;
  if (pass == "top") {
    base = 0.62 * H + 0.24 * f.s;  // the back along the top of the view
    f.tilt = -0.35;
  } else if (pass == "belly") {
    base = 0.38 * H - 0.22 * f.s;  // the underside along the bottom
    f.tilt = 0.35;
  } else {
    base = H * (0.42 + 0.16 * R());
    f.tilt = -0.06;
  }
  const double enter = 0.52 * f.s + 30;  // the head starts just outside the edge
  f.x = f.dir > 0 ? -enter : W + enter;
  const double m = R() < 0.5 ? -1 : 1;
  const double amp = pass == "middle" ? 0.52 : 0.26;
  const double r1 = R();
  const double r2 = R();
  f.pit = amp * m * r1 * r2;
  // The straight path crosses the base height at the middle of the view.
  f.y = base - std::tan(f.pit) * std::fabs(W / 2 - f.x);
}

template <class Emit>
void VelmSim::visitorDipoles(Emit&& emit) const {
  const FishState& f = fish;
  if (f.body) {
    // The body as seven discs, a third as strong as a moving cylinder.
    const double cp = std::cos(f.pit), sp = std::sin(f.pit);
    const double ex = f.dir * cp, ey = sp;
    for (const FishDisc& d : FISH_DISC) {
      const double R = d.r * f.s;
      emit(Dipole{f.x + f.s * f.dir * (d.dx * cp + d.dy * sp), f.y + f.s * (d.dx * sp - d.dy * cp), R * R, ex,
                  ey, f.U * R * R / 3});
    }
  }
  if (f.stirOn && f.sU > 5) emit(Dipole{f.sx, f.sy, kStirR2, f.sux, f.suy, f.sU * kStirR2 / 3});
  if (tad.body) {
    for (const Tadpole& p : tad.list) {
      if (!(p.U >= 1)) continue;  // a tadpole at rest pushes nothing
      const double ex = std::cos(p.a), ey = std::sin(p.a);
      const double m = p.sc * TAD_MS;
      for (const TadDisc& d : TAD_DISC) {
        const double R = m * d.r;
        emit(Dipole{p.x + m * d.dx * ex, p.y + m * d.dx * ey, R * R, ex, ey, p.U * R * R / 1.6});
      }
    }
  }
}

void VelmSim::takeDipoles() {
  dipoles_.clear();
  visitorDipoles([this](const Dipole& d) { dipoles_.push_back(d); });
}

VelmSim::FlowW VelmSim::vortexFlow(double u, double v, double x, double y, bool rotation) const {
  double w = 0;
  for (const FishVortex& q : fish.vort) {
    const double px = x - q.x, py = y - q.y;
    const double r2 = px * px + py * py, c2 = q.rc * q.rc;
    const double k = q.g / (TAU * (r2 + c2));
    u -= k * py;
    v += k * px;
    // Beyond about seven core radii the rotation is below 1e-21 of its peak: not worth an exponential.
    if (rotation) {
      const double e = r2 / c2;
      if (e < 50) w += q.g / (PI * c2) * std::exp(-e);
    }
  }
  u *= 0.55;
  v *= 0.55;
  w *= 0.55;
  const double sp = std::sqrt(u * u + v * v);
  if (sp > 520) {
    u *= 520 / sp;
    v *= 520 / sp;
  }
  return {u, v, w};
}

VelmSim::FlowW VelmSim::visitorFlow(const Dipole* d, std::size_t n, double x, double y, bool rotation) const {
  double u = 0, v = 0;
  for (std::size_t i = 0; i < n; ++i) addDipole(d[i], x, y, u, v);
  return vortexFlow(u, v, x, y, rotation);
}

VelmSim::FlowW VelmSim::fishFlow(double x, double y) const {
  double u = 0, v = 0;
  visitorDipoles([&](const Dipole& d) { addDipole(d, x, y, u, v); });
  return vortexFlow(u, v, x, y, true);
}

void VelmSim::fishUpdate(double dt) {
  FishState& f = fish;
  if (fishEvery > 0 && !f.on) {
    f.next -= dt;
    if (f.next <= 0) {
      f.next = fishEvery * (0.6 + 0.8 * R());
      fishStart("");
    }
  }
  if (!f.on && !tad.on) return;

  const double cp = std::cos(f.pit), sp = std::sin(f.pit);
  const double ex = f.dir * cp, ey = sp;
  f.t += dt;
  f.x += f.U * ex * dt;
  f.y += f.U * ey * dt;
  f.ph += TAU * 2.2 * dt;
  f.fin += TAU * 1.3 * dt;
  f.shed -= dt;

  if (f.body && f.shed <= 0) {
    // Behind the body's middle, alternately to either side.
    f.shed = 5.0 / 22.0;
    f.sgn = -f.sgn;
    FishVortex q;
    q.x = f.x - 0.6 * f.s * ex + f.sgn * 0.06 * f.s * (-f.dir * sp);
    q.y = f.y - 0.6 * f.s * ey + f.sgn * 0.06 * f.s * cp;
    q.g = f.sgn * TAU * 70 * 380;
    q.rc = 70;
    f.vort.push_back(q);
  }

  const double decay = std::exp(-dt / 5);
  for (FishVortex& q : f.vort) {
    q.t += dt;
    q.g *= decay;
    q.rc += 9 * dt;
    if (!q.st && !q.tad) {
      q.x += f.U * ex * 0.04 * dt;
      q.y += f.U * ey * 0.04 * dt;
    }
  }
  std::erase_if(f.vort, [](const FishVortex& q) { return q.tad ? !(q.t < 6) : !(q.t < 15); });

  if (f.body) {
    const double m = 0.66 * f.s;
    const bool out =
        (f.dir > 0 && f.x - m > W + 40) || (f.dir <= 0 && f.x + m < -40) || f.y + m < -40 || f.y - m > H + 40;
    if (out) f.body = false;
  }
  if (!f.body && f.vort.empty() && !f.stirOn) f.on = false;

  fishFlowStep(dt);
}

void VelmSim::fishFlowStep(double dt) {
  takeDipoles();
  const Dipole* d = dipoles_.data();
  const std::size_t n = dipoles_.size();
  for (const Ptr& p : ents) {
    Obj& o = *p;
    if (o.st == LifeState::dig || o.held) continue;
    const Spec& S = o.spec();
    const FlowW f = visitorFlow(d, n, o.x, o.y, !S.anch);
    const double sp = std::sqrt(f.u * f.u + f.v * f.v);
    if (S.anch) {
      // A disturbed polyp or stalk contracts, and the flow across it bends the stalk.
      const bool hydra = S.idx == hydraIdx_;
      if (sp > 110 && !std::isnan(o.c)) o.c = std::min(o.c, hydra ? 0.75 : 0.25);
      const double L = std::max(o.r, std::hypot(o.mx - o.ax, o.my - o.ay));
      if (L > 0) o.fv += (std::cos(o.a) * f.v - std::sin(o.a) * f.u) / L * dt * (hydra ? 1.4 : 0.6);
      continue;
    }
    const double q = 1 - 0.3 * o.z;
    o.x += f.u * dt * q;
    o.y += f.v * dt * q;
    o.a += 0.5 * f.w * dt * q;
    if (sp > 90) {
      // A strong rush of water startles an organism that knows how to flee into fleeing along it.
      const Mood* m = MOODS.at(S.idx);
      if (m && m->w > 0) {
        o.wy = std::max(o.wy, m->w);
        o.fa = std::atan2(f.v, f.u);
      }
    }
  }
  for (Debris& p : deb) {
    const FlowW f = visitorFlow(d, n, p.x, p.y, false);
    p.x += f.u * dt;
    p.y += f.v * dt;
  }
  for (Effect& e : fx) {
    const FlowW f = visitorFlow(d, n, e.x, e.y, false);
    e.x += f.u * dt;
    e.y += f.v * dt;
  }
  for (const Ptr& p : env) {
    Obj& o = *p;
    if (o.kind == SceneryKind::mass) continue;
    const FlowW f = visitorFlow(d, n, o.x, o.y, true);
    const double q = 0.7 * (1 - 0.3 * o.z);
    o.x += f.u * dt * q;
    o.y += f.v * dt * q;
    o.a += 0.3 * f.w * dt;
  }
  // Specks wrap around the edges as the current wraps them.
  for (Speck& s : specks) {
    const FlowW f = visitorFlow(d, n, s.x, s.y, false);
    const double x = s.x + 1.3 * f.u * dt, y = s.y + 1.3 * f.v * dt;
    if (!(x >= 0 && x < W)) {
      const double m = jsMod(x + W, W);
      s.x = m < 0 ? m + W : m;
    } else {
      s.x = x;
    }
    if (!(y >= 0 && y < H)) {
      const double m = jsMod(y + H, H);
      s.y = m < 0 ? m + H : m;
    } else {
      s.y = y;
    }
  }
}

void VelmSim::stirMove(double x, double y, double dt) {
  FishState& f = fish;
  // A pointer position that is not a number says nothing about where the water moves.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (!f.stirOn) {
    f.stirOn = true;
    f.sx = x;
    f.sy = y;
    f.sU = f.sgap = 0;
    f.on = true;
    return;
  }
  const double D = std::hypot(x - f.sx, y - f.sy);
  if (!(D >= 0.01) || !std::isfinite(D)) return;
  f.sux = (x - f.sx) / D;
  f.suy = (y - f.sy) / D;
  f.sx = x;
  f.sy = y;
  const double step = std::isfinite(dt) && dt > 0.008 ? dt : 0.008;
  f.sU += (std::min(D / step, 900.0) - f.sU) * 0.5;
  f.sgap += D;
  const double stretches = std::floor(f.sgap / 30);
  if (stretches > kMaxStretches) f.sgap -= 30 * 2 * std::floor((stretches - kMaxStretches) / 2);
  for (int i = 0; f.sgap >= 30 && i <= kMaxStretches + 1; ++i) {
    f.sgap -= 30;
    stirVortex(x, y);
  }
  if (f.sgap >= 30) f.sgap = std::fmod(f.sgap, 30);  // only reachable through rounding of a huge jump
  f.on = true;
}

void VelmSim::stirVortex(double x, double y) {
  FishState& f = fish;
  const double o = std::min(0.5 * f.sU, 380.0);
  if (o < 15) return;  // too slow a drag sheds nothing for this stretch
  f.ssgn = -f.ssgn;
  FishVortex q;
  q.x = x - 20 * f.sux + 12 * f.ssgn * -f.suy;
  q.y = y - 20 * f.suy + 12 * f.ssgn * f.sux;
  q.g = f.ssgn * TAU * 40 * o;
  q.rc = 40;
  q.st = true;
  f.vort.push_back(q);
  int n = 0;
  for (const FishVortex& v : f.vort) n += v.st;
  if (n >= kMaxStirVortices) {
    auto first = std::find_if(f.vort.begin(), f.vort.end(), [](const FishVortex& v) { return v.st; });
    f.vort.erase(first);
  }
}

void VelmSim::stirEnd() {
  fish.stirOn = false;
  fish.sU = 0;
}

}  // namespace velm
