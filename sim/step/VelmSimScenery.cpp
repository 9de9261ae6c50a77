// Scenery items: the factory that builds one item of a kind with its size, motion, lifetime and geometry,
// and the refill that keeps the common kinds in proportion to the pond's area and places the one large
// detritus mass.
#include <algorithm>
#include <array>
#include <cmath>

#include "model/Random.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {

// The amounts per kind in ENVN apply to a pond of this area, and envFill scales them by W * H over
// it: a pond of 1360 x 480 asks for twice as many items before rounding.
constexpr double kRefArea = 326400.0;  // 680 x 480

// Rows of the fine granule groups of the mass, walked with the index as the granule code. The larger
// inclusions (codes 10 to 14) and a last run of code 3 follow them.
constexpr std::array<int, 4> kFineGranules{200, 70, 30, 40};

// The lumpy outline, the strands, the granules and the patches of the detritus mass.
void massGeometry(Obj& o, int outline, int strands, int joints) {
  const double r = o.r, sd = o.seed;
  // One list holds two things: the outline points first, then the strand joints, so joint j of
  // strand s sits at outline + s * joints + j. Code that walks the list needs this order.
  o.cp.reserve(static_cast<std::size_t>(outline + strands * joints));
  for (int i = 0; i < outline; ++i) {
    const double th = TAU * i / outline;
    // Whole multiples of th make the outline close on itself. The four terms add at most 0.51 to
    // or take it from 0.72, so the radius stays between 0.21 r and 1.23 r and never collapses onto
    // the centre.
    const double rho = r * (0.72 + 0.22 * std::sin(2 * th + sd) + 0.12 * std::sin(3 * th - 1.7 * sd) +
                            0.07 * std::sin(5 * th + 2.3 * sd) + rnd(-0.1, 0.1));
    const double px = 1.15 * rho * std::cos(th), py = 0.85 * rho * std::sin(th);
    o.cp.push_back({px, py, px, py});  // current point, rest point
  }
  for (int s = 0; s < strands; ++s) {
    // Integer division spaces the roots evenly and stays below outline because s < strands. With
    // 24 outline points and 5 strands, strand 3 would start at point 14.
    const auto b = static_cast<std::size_t>(outline * s / strands);
    double qx = o.cp[b][0], qy = o.cp[b][1];
    const double phi0 = std::atan2(qy, qx) + rnd(-0.5, 0.5);
    const double L = rnd(9, 15);
    for (int j = 0; j < joints; ++j) {
      // Each joint strays from phi0, not from the joint before it, so a strand wobbles outwards
      // but cannot curl up.
      const double phi = phi0 + rnd(-0.25, 0.25);
      qx += L * std::cos(phi);
      qy += L * std::sin(phi);
      // Slots 2 and 3 hold an angle and a length here, where an outline row holds a rest point;
      // only the index tells the two kinds of row apart.
      o.cp.push_back({qx, qy, phi, L});  // joint, rest direction, segment length
    }
  }
  // 340 fine granules, 5 + 1 + 1 + 14 + 12 inclusions and 50 further fine ones make 423; keep the
  // sum in step with the loops below.
  o.pts.reserve(423);
  auto k24 = [outline] { return std::floor(outline * R()); };
  for (int code = 0; code < static_cast<int>(kFineGranules.size()); ++code) {
    for (int i = 0; i < kFineGranules[static_cast<std::size_t>(code)]; ++i) {
      const double k = k24();
      // An exponent below 1 crowds the granules towards the rim: a draw of 0.5 gives 0.76, times
      // 1.05 about 0.8 of the way out. The largest draws land slightly outside the outline.
      const double f = 1.05 * std::pow(R(), 0.4);
      const double dx = rnd(-4, 4), dy = rnd(-4, 4);
      const double s = code == 2 ? rnd(1.5, 4) : rnd(0.7, 2.6);
      const double w = rnd(0.2, 0.55);
      o.pts.push_back({k, f, dx, dy, s, w, static_cast<double>(code)});
    }
  }
  for (int i = 0; i < 5; ++i) {
    const double k = k24(), f = rnd(0.2, 0.8), s = rnd(5, 8), w = rnd(0, TAU);
    // The sixth slot depends on the code in the last one: here it spans a full turn, while the
    // fine granules draw 0.2 to 0.55 for it.
    o.pts.push_back({k, f, 0, 0, s, w, 10});
  }
  {
    const double k = k24(), f = rnd(0.3, 0.8), s = rnd(9, 13), w = rnd(0, TAU);
    o.pts.push_back({k, f, 0, 0, s, w, 11});
  }
  {
    const double k = k24(), f = rnd(0.3, 0.8), s = rnd(8, 11);
    o.pts.push_back({k, f, 0, 0, s, 0, 12});
  }
  for (int i = 0; i < 14; ++i) {
    const double k = k24(), f = rnd(0.1, 1.1), s = rnd(3, 6), w = rnd(0, TAU);
    o.pts.push_back({k, f, 0, 0, s, w, 13});
  }
  for (int i = 0; i < 12; ++i) {
    const double k = k24(), f = rnd(0.1, 1.1), s = rnd(2.5, 4.5), w = rnd(0, 10);
    o.pts.push_back({k, f, 0, 0, s, w, 14});
  }
  for (int i = 0; i < 50; ++i) {
    const double k = k24();
    const double f = 1.1 * std::pow(R(), 0.45);
    const double dx = rnd(-4, 4), dy = rnd(-4, 4);
    const double s = rnd(0.6, 1.8), w = rnd(0.25, 0.6);
    o.pts.push_back({k, f, dx, dy, s, w, 3});
  }
  for (int i = 0; i < 4; ++i) {
    const double k = k24(), f = rnd(0.2, 0.95), pr = r * rnd(0.18, 0.35);
    o.gf.push_back({k, f, pr});  // outline index, fraction towards it, patch radius
  }
}

}  // namespace

// Builds the item but does not add it to env; the caller does that. A position is drawn only for a
// missing coordinate, so passing one also changes how many random numbers are used.
VelmSim::Ptr VelmSim::mkEnv(SceneryKind kind, std::optional<double> x, std::optional<double> y) {
  auto o = std::make_shared<Obj>();
  o->kind = kind;
  // A coordinate that is not a finite number counts as missing.
  o->x = x && std::isfinite(*x) ? *x : rnd(0, W);
  o->y = y && std::isfinite(*y) ? *y : rnd(0, H);
  o->a = rnd(0, TAU);
  o->va = rnd(-0.03, 0.03);
  o->z = zb(1.5);
  o->seed = rnd(0, 10);
  o->vr = R() < 0.5;
  o->ph = 0;
  // This radius remains for the kinds whose case sets none.
  o->r = 8;

  Obj& e = *o;
  switch (kind) {
    case SceneryKind::grain: {
      e.r = rnd(3, 9);
      e.va = 0;
      // Gives 7 to 10 corners: a draw of 0.6 makes floor(2.4) = 2, hence 9.
      const int n = 7 + static_cast<int>(std::floor(4 * R()));
      e.pts.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        const double th = TAU * i / n + rnd(-0.35, 0.35);
        const double rho = e.r * rnd(0.5, 1.15);
        e.pts.push_back({rho * std::cos(th), rho * std::sin(th)});
      }
      break;
    }
    case SceneryKind::leaf: {
      e.r = rnd(35, 60);
      e.life = rnd(200, 400);
      e.va = rnd(-0.01, 0.01);
      e.pts.reserve(11);
      for (int i = 0; i < 11; ++i) {
        // Corners are 0.57 rad apart and two neighbours close in by at most 0.3, so they keep
        // their order around the leaf.
        const double th = TAU * i / 11 + rnd(-0.15, 0.15);
        const double rho = e.r * rnd(0.55, 1);
        e.pts.push_back({1.2 * rho * std::cos(th), 0.8 * rho * std::sin(th)});  // an oval
      }
      e.cp.reserve(70);
      for (int i = 0; i < 70; ++i) {
        const double vx = rnd(-e.r, e.r);
        const double vy = rnd(-0.8 * e.r, 0.8 * e.r);
        e.cp.push_back({vx, vy});  // veins
      }
      break;
    }
    case SceneryKind::clump: {
      e.z = rnd(-0.95, -0.6);
      e.r = rnd(10, 26);
      e.life = rnd(120, 240);
      e.cp.reserve(12);
      for (int i = 0; i < 12; ++i) {
        const double th = TAU * i / 12 + rnd(-0.2, 0.2);
        const double rho = e.r * rnd(0.55, 1);
        e.cp.push_back({rho * std::cos(th), rho * std::sin(th)});
      }
      e.pts.reserve(44);
      for (int i = 0; i < 44; ++i) {
        // The cap keeps the index within the 12 corners even for a draw of exactly 1. The corners
        // must already be in cp, since each granule is placed on the line from the centre to one
        // of them.
        const auto k = static_cast<std::size_t>(std::min(std::floor(12 * R()), 11.0));
        const double f = 0.9 * std::pow(R(), 0.7);
        const double gx = e.cp[k][0] * f + rnd(-2, 2);
        const double gy = e.cp[k][1] * f + rnd(-2, 2);
        const double gr = rnd(0.5, 2.4);
        const double ga = rnd(0.12, 0.45);
        e.pts.push_back({gx, gy, gr, ga});  // granule position, radius and opacity
      }
      break;
    }
    case SceneryKind::fiber: {
      e.r = rnd(25, 60);
      e.life = rnd(150, 300);
      e.va = rnd(-0.008, 0.008);
      double phi = 0, yp = 0;
      e.pts.reserve(9);
      for (int i = 0; i < 9; ++i) {
        phi += rnd(-0.12, 0.12);
        // The slope is a running sum, so the fibre bends gradually. x advances by r / 4 per point,
        // from -r to r over nine points.
        yp += std::sin(phi) * e.r / 4;
        e.pts.push_back({-e.r + i * e.r / 4, yp});
      }
      break;
    }
    case SceneryKind::pollen:
      e.r = rnd(7, 10);
      e.life = rnd(240, 480);
      break;
    case SceneryKind::skin:
      e.r = rnd(14, 20);
      e.life = rnd(120, 200);
      break;
    case SceneryKind::bubble:
      e.r = rnd(4, 14);
      e.life = rnd(20, 50);
      e.a = 0;
      e.va = 0;
      e.vy = -rnd(2, 6);
      break;
    case SceneryKind::mass:
      // The shorter side limits the mass: with 480 the cap is 144, so most draws from 140 to 220
      // end there. The radius must be set before massGeometry, which scales by it.
      e.r = std::min(0.3 * std::min(W, H), rnd(140, 220));
      e.a = 0;
      // Copies the position as it is now, which is why envFill passes the mass its place instead
      // of moving it afterwards as it does with drifting items.
      e.ax = e.x;
      e.ay = e.y;
      massGeometry(e, MASS_N, MASS_S, MASS_J);
      break;
    case SceneryKind::mucus: {
      e.r = rnd(40, 80);
      e.life = rnd(150, 300);
      e.va = rnd(-0.005, 0.005);
      double yp = 0;
      e.pts.reserve(15);
      for (int i = 0; i < 15; ++i) {
        yp += rnd(-3, 3);
        const double xp = -e.r + 2 * e.r * i / 14;
        e.pts.push_back({xp, yp, xp, yp});  // current point, rest point
      }
      break;
    }
    case SceneryKind::stream:
      e.r = 3;
      e.life = rnd(25, 45);
      e.va = 0;
      e.emit = 0;
      break;
    case SceneryKind::fizz:
      e.r = rnd(1, 2.2);
      e.life = rnd(12, 22);
      e.a = 0;
      e.va = 0;
      e.vy = -rnd(6, 10);
      break;
    case SceneryKind::shimmer:
      e.r = rnd(140, 260);
      e.life = rnd(200, 400);
      e.z = -1;
      e.va = rnd(-0.004, 0.004);
      break;
    case SceneryKind::shell:
    case SceneryKind::airbub:
    case SceneryKind::none:
      break;  // the common values only; the maker sets the rest
  }
  return o;
}

// Only adds, never removes. The initial call fills each kind up to its target; a later call adds
// at most one item per kind, so losses are made good gradually.
void VelmSim::envFill(bool initial) {
  std::array<std::int64_t, ENVN.size()> have{};
  bool mass = false;
  // These are plain pointers to objects that env owns, so the list is rebuilt on each call. Growth
  // of env during the call does not disturb them, because the objects themselves stay where they
  // are.
  envGather_.clear();
  for (const Ptr& o : env) {
    const SceneryKind sk = o->kind;
    for (std::size_t i = 0; i < ENVN.size(); ++i)
      if (sk == ENVN[i].first) ++have[i];
    mass = mass || sk == SceneryKind::mass;
    // Grains, clumps and fibres gather in drifts around the clumps and fibres already there.
    if (sk == SceneryKind::clump || sk == SceneryKind::fiber) envGather_.push_back(o.get());
  }

  const double area = W * H / kRefArea;
  for (std::size_t i = 0; i < ENVN.size(); ++i) {
    const auto [kind, per] = ENVN[i];
    const double tgt = std::round(area * per);
    // A target that is not finite or not positive becomes 0 before the cast, which would be
    // undefined for such a value as NaN.
    const std::int64_t target = std::isfinite(tgt) && tgt > 0 ? static_cast<std::int64_t>(tgt) : 0;
    std::int64_t c = have[i];
    if (c >= target) continue;
    const SceneryKind sk = kind;
    const bool drifts = sk == SceneryKind::grain || sk == SceneryKind::clump || sk == SceneryKind::fiber;
    do {
      Ptr o = mkEnv(kind);
      // Starting ages are spread so that the first items do not all expire together: a leaf with a
      // life of 300 starts somewhere from 2 to 150.
      if (initial) o->t = std::isfinite(o->life) ? rnd(2, o->life / 2) : 2;
      if (drifts && R() < 0.55 && !envGather_.empty()) {
        const auto m = static_cast<double>(envGather_.size());
        // The remainder wraps a draw of exactly 1 back to index 0 instead of running past the end.
        const auto k = static_cast<std::size_t>(std::fmod(std::floor(R() * m), m));
        const Obj& q = *envGather_[k];
        o->x = q.x + rnd(-70, 70);
        o->y = q.y + rnd(-70, 70);
        o->z = clamp(q.z + rnd(-0.25, 0.25), -1, 1);
        // A neighbouring fibre may float higher, so the clump is held to the upper depth limit
        // mkEnv gives its kind.
        if (sk == SceneryKind::clump) o->z = std::min(o->z, -0.6);
      }
      // The newcomer can attract later items of this same call. Its pointer has to be taken before
      // the move below empties o.
      if (sk == SceneryKind::clump || sk == SceneryKind::fiber) envGather_.push_back(o.get());
      env.push_back(std::move(o));
      ++c;
    } while (initial && c < target);
  }

  // The mass is placed only in the initial fill, with chance MASS_P, and a later refill does not
  // replace it.
  if (initial && !mass && R() < MASS_P) {
    // Left or right of the centre, in the middle band of heights.
    const double side = R();
    const double fx = side < 0.5 ? rnd(0.18, 0.35) : rnd(0.65, 0.82);
    const double fy = rnd(0.3, 0.7);
    env.push_back(mkEnv(SceneryKind::mass, W * fx, H * fy));
  }
}

}  // namespace velm
