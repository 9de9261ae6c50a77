// The scenery phase of the step: every item of env ages, turns and moves by its kind, the detritus mass
// and the mucus strands bend with the water, leaves and clumps crumble into debris, streams emit bubbles,
// spent items leave, and every 2 s the refill tops the common kinds up.
#include <algorithm>
#include <array>
#include <cmath>

#include "model/FragmentTables.h"
#include "model/Random.h"
#include "sim/Prefetch.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {

// How many items ahead the walk over the scenery asks for records.
constexpr std::size_t kAhead = 4;

// Rows of the mass geometry: 24 outline rows and then 5 strands of 6 joints in cp, four values each.
bool massRowsOk(const Obj& o, std::size_t outline, std::size_t joints) {
  if (o.cp.size() < outline + joints) return false;
  for (std::size_t i = 0; i < outline + joints; ++i)
    if (o.cp[i].size() < 4) return false;
  return true;
}

// Moves (x, y) onto the circle of radius lim around (cx, cy) when it lies further out.
void leash(double& x, double& y, double cx, double cy, double lim) {
  const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
  if (d > lim) {
    x = cx + dx * lim / d;
    y = cy + dy * lim / d;
  }
}

}  // namespace

void VelmSim::sceneryPhase(double dt) {
  envNew_.clear();
  for (std::size_t i = 0; i < env.size(); ++i) {
    // The records lie scattered over the heap: ask for the lines of the fields every item reads a few
    // items ahead.
    if (i + kAhead < env.size()) {
      const Obj& n = *env[i + kAhead];
      prefetchFields(n.x, n.t, n.life, n.seed, n.emit, n.va, n.vy);
    }
    Obj& o = *env[i];
    const SceneryKind k = o.kind;
    o.t += dt;
    o.a += o.va * dt;

    // A stream falls silent 6 s before its end.
    if (k == SceneryKind::stream && o.t < o.life - 6) {
      o.emit -= dt;
      if (o.emit <= 0) {
        o.emit = rnd(0.25, 0.6);
        const double fx = o.x + rnd(-1.5, 1.5);
        Ptr f = mkEnv(SceneryKind::fizz, fx, o.y);
        f->z = o.z;
        envNew_.push_back(std::move(f));
      }
    }

    switch (k) {
      case SceneryKind::airbub:
        bubbleStep(o, dt);
        break;
      case SceneryKind::bubble:
      case SceneryKind::fizz:
        o.y += o.vy * dt;
        o.x += std::sin(2 * o.t + o.seed) * 3 * dt;
        break;
      case SceneryKind::grain:
        break;
      default:
        // A slow wander.
        o.x += std::sin(0.015 * o.y + 0.2 * tt + o.seed) * 1.2 * dt;
        o.y += std::cos(0.015 * o.x + 0.17 * tt) * dt;
        break;
    }
    if (k == SceneryKind::mass) massStep(o, dt, envNew_);
    if (k == SceneryKind::mucus) mucusStep(o, dt);

    if (k == SceneryKind::leaf || k == SceneryKind::clump) {
      const double u = R();
      if (u < (k == SceneryKind::leaf ? 0.9 : 0.6) * dt) {
        const double phi = rnd(0, TAU);
        const double rho = 0.7 * o.r * std::sqrt(R());  // uniform over a disc of radius 0.7 r
        deb.emplace_back(o.x + rho * std::cos(phi), o.y + rho * std::sin(phi), 1.0);
      }
    }

    if (k != SceneryKind::shimmer && k != SceneryKind::airbub) {
      o.z = clamp(o.z + rnd(-1, 1) * 0.05 * dt, -1, 1);
      if (Look::zones && k != SceneryKind::clump) o.z = zoneSettle(o.z, dt);
    }
  }
  for (Ptr& n : envNew_) env.push_back(std::move(n));
  envNew_.clear();

  for (const Ptr& p : env) {
    const Obj& o = *p;
    if (o.t >= o.life && o.kind == SceneryKind::bubble) {
      Effect e;
      e.x = o.x;
      e.y = o.y;
      e.d = 0.35;
      e.r0 = o.r;
      e.r1 = 0.8 * o.r;
      e.k = 1;
      fx.push_back(e);  // the bubble pops
    }
  }
  std::erase_if(env, [](const Ptr& p) {
    const Obj& o = *p;
    if (!(o.life > o.t)) return true;  // spent
    const bool airbub = o.kind == SceneryKind::airbub;
    return airbub ? o.y <= -(2 * o.r + 20) : o.y <= -40;  // risen out of the water
  });

  envSpawnT += dt;
  if (envSpawnT > 2) {
    envSpawnT = 0;
    envFill(false);
  }
}

void VelmSim::massStep(Obj& o, double dt, List& out) {
  constexpr auto N = static_cast<std::size_t>(MASS_N);
  constexpr auto S = static_cast<std::size_t>(MASS_S);
  constexpr auto J = static_cast<std::size_t>(MASS_J);
  if (!massRowsOk(o, N, S * J)) return;  // not a mass made by the factory
  const WaterField field = waterField();
  takeDipoles();

  std::array<Flow, N> v{};
  Flow m;
  for (std::size_t i = 0; i < N; ++i) {
    v[i] = sceneFlowWith(field, o.x + o.cp[i][0], o.y + o.cp[i][1], o.z);
    m.u += v[i].u;
    m.v += v[i].v;
  }
  m.u /= static_cast<double>(N);
  m.v /= static_cast<double>(N);

  // Drift with the mean flow on a leash to the home point.
  o.x += (0.05 * (o.ax - o.x) + 0.12 * m.u) * dt;
  o.y += (0.05 * (o.ay - o.y) + 0.12 * m.v) * dt;
  leash(o.x, o.y, o.ax, o.ay, 0.25 * o.r);

  // The outline relaxes to its rest shape and gives with the local flow; a strongly stretched outline
  // tears off clumps.
  const double k1 = std::min(0.5 * dt, 1.0);
  for (std::size_t i = 0; i < N; ++i) {
    std::vector<double>& p = o.cp[i];
    p[0] += (p[2] - p[0]) * k1 + (v[i].u - m.u) * dt;
    p[1] += (p[3] - p[1]) * k1 + (v[i].v - m.v) * dt;
    const double d = std::hypot(p[0] - p[2], p[1] - p[3]);
    leash(p[0], p[1], p[2], p[3], 0.5 * o.r);
    if (d > 0.3 * o.r) {
      const double u = R();
      if (u < 0.4 * dt) {
        Ptr c = mkEnv(SceneryKind::clump, o.x + p[0], o.y + p[1]);
        c->z = std::min(o.z, -0.6);
        out.push_back(std::move(c));
      }
    }
  }

  // Strands: each segment keeps its length, bends back toward its rest direction and sways with the
  // local flow's difference from the mean.
  const double k2 = std::min(1.5 * dt, 1.0);
  for (std::size_t s = 0; s < S; ++s) {
    const std::vector<double>& base = o.cp[N * s / S];
    double qx = base[0], qy = base[1];
    for (std::size_t j = 0; j < J; ++j) {
      std::vector<double>& e = o.cp[N + s * J + j];
      const Flow f = sceneFlowWith(field, o.x + e[0], o.y + e[1], o.z);
      const double L = e[3];
      const double nx = e[0] + (qx + L * std::cos(e[2]) - e[0]) * k2 + (f.u - m.u) * 1.4 * dt;
      const double ny = e[1] + (qy + L * std::sin(e[2]) - e[1]) * k2 + (f.v - m.v) * 1.4 * dt;
      const double wx = nx - qx, wy = ny - qy;
      const double l = orz(std::hypot(wx, wy), 1);
      e[0] = qx + wx * L / l;
      e[1] = qy + wy * L / l;
      qx = e[0];
      qy = e[1];
    }
  }

  const double u = R();
  if (u < 0.5 * dt) {
    const auto k = static_cast<std::size_t>(std::min(std::floor(static_cast<double>(N) * R()), N - 1.0));
    deb.emplace_back(o.x + 0.9 * o.cp[k][0], o.y + 0.9 * o.cp[k][1], 1.0);
  }
}

void VelmSim::mucusStep(Obj& o, double dt) {
  // The strand bends with the differences of the flow along it, not with the flow that carries it as a
  // whole, and relaxes back to its rest shape.
  const WaterField field = waterField();
  takeDipoles();
  const Flow g = sceneFlowWith(field, o.x, o.y, o.z);
  const double k = std::min(0.6 * dt, 1.0);
  const double cs = std::cos(o.a), sn = std::sin(o.a);
  for (std::vector<double>& p : o.pts) {
    if (p.size() < 4) continue;
    const double px = o.x + p[0] * cs - p[1] * sn, py = o.y + p[0] * sn + p[1] * cs;
    const Flow f = sceneFlowWith(field, px, py, o.z);
    const double dx = (f.u - g.u) * dt, dy = (f.v - g.v) * dt;
    const double lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
    const double rx = (p[2] - p[0]) * k, ry = (p[3] - p[1]) * k;
    p[0] += lx + rx;
    p[1] += ly + ry;
  }
}

void VelmSim::bubbleStep(Obj& o, double dt) {
  const double w = 2.2 * o.t + o.seed;
  o.ox = 1.1 * o.r * std::cos(w);
  o.x += o.ox * dt;
  o.y += o.vy * dt;
  o.a = 0.18 * std::sin(w);
  o.sqz = 0.09 * std::sin(4.4 * o.t);
  // The share of the whole rise from the start height to the removal height.
  const double g = clamp((o.ay - o.y) / (o.ay + 2 * o.r + 20), 0, 1);
  o.z = o.zo + (o.zo2 - o.zo) * g;
}

}  // namespace velm
