// Shadow passes: a species too long for the view cannot live in the pond, so now and then one passes
// underneath it as a soft, out-of-focus shadow on a slightly wavering straight course.
#include <array>
#include <cmath>

#include "model/Random.h"
#include "sim/VelmSim.h"

namespace velm {

void VelmSim::shadowStart(std::string_view key) {
  // The overlay passes the key of a field-guide entry; one that is not a species starts nothing.
  const Spec* S = find(key);
  if (!S) return;
  const double th = TAU * R();
  const double cx = W * (0.3 + 0.4 * R());
  const double cy = H * (0.3 + 0.4 * R());
  const double P = std::hypot(W, H) + 1.4 * S->L;
  const double sx = cx - std::cos(th) * P / 2, sy = cy - std::sin(th) * P / 2;
  Ptr e = mkIdx(S->idx, sx, sy);
  // The factory anchors an anchored or edge species on a spot of its own inside the pond; the shadow
  // starts half a path behind the centre whatever the species, anchor and head included.
  if (S->anch || S->edge) setAnchor(*e, sx, sy);
  e->a = th;
  e->z = -1;
  e->bt = 1;
  e->inF = false;
  const double next = shd.next;
  shd = ShadowPass{};
  shd.on = true;
  shd.e = std::move(e);
  shd.t = 0;
  shd.dur = 20 + 20 * R();
  shd.v = P / shd.dur;
  shd.th = th;
  shd.wob = TAU * R();
  shd.next = next;
}

void VelmSim::shadowUpdate(double dt) {
  // Giants still in the pond (after the view got smaller, say) swim out of it.
  std::array<bool, SPECIES_COUNT> leaves{};
  bool any = false;
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
    const auto idx = static_cast<std::int64_t>(i);
    leaves[i] = !spec(idx).anch && giant(idx);
    any = any || leaves[i];
  }
  if (any) {
    for (const Ptr& p : ents) {
      Obj& o = *p;
      if (o.st == LifeState::live && !o.leaving && leaves[static_cast<std::size_t>(o.spec().idx)])
        o.leaving = true;
    }
  }

  if (shd.on) {
    if (!shd.e) {
      shd.on = false;
    } else {
      shd.t += dt;
      if (shd.t > shd.dur) {
        shd.on = false;
        shd.e = nullptr;
      } else {
        Obj& e = *shd.e;
        const Spec& S = e.spec();
        const double a = shd.th + 0.18 * std::sin(0.21 * shd.t + shd.wob);
        e.a = a;
        e.tr = 0.5 * std::sin(0.33 * shd.t + shd.wob);
        const double dx = std::cos(a) * shd.v * dt, dy = std::sin(a) * shd.v * dt;
        e.x += dx;
        e.y += dy;
        if (S.anch || S.edge) {
          // Anchor and head travel with the body, so the whole organism passes.
          e.ax += dx;
          e.ay += dy;
          e.mx += dx;
          e.my += dy;
        }
        e.vs = S.spd > 0 ? S.spd : 5;
        e.ph += dt;
        e.t += dt;
        if (S.trail) layTrail(e, dt);
      }
    }
  }

  if (!shd.on && shadowsAuto) {
    shd.next -= dt;
    if (shd.next <= 0) {
      shd.next = 120 + 180 * R();
      std::array<std::int64_t, SPECIES_COUNT> cand{};
      std::array<double, SPECIES_COUNT> weight{};
      std::size_t n = 0;
      double sum = 0;
      for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
        const auto idx = static_cast<std::int64_t>(i);
        const Spec& S = spec(idx);
        if (!giant(idx) || S.hidden) continue;
        cand[n] = idx;
        weight[n] = S.vw > 0 ? S.vw : 0.5;
        sum += weight[n];
        ++n;
      }
      if (n > 0) {
        double f = R() * sum;
        std::size_t pick = n - 1;  // none reached 0 through rounding: the last one
        for (std::size_t i = 0; i < n; ++i) {
          f -= weight[i];
          if (f <= 0) {
            pick = i;
            break;
          }
        }
        shadowStart(spec(cand[pick]).key);
      }
    }
  }
}

}  // namespace velm
