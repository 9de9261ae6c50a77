// User handling: holding and moving an organism, splashing the water, dropping organisms in and taking
// one out. Everything here is input from a person, so every entry point checks what it is given: keys
// outside the catalogue, organisms that died or left meanwhile and points outside the pond are ignored
// or clamped, never trusted.
#include <algorithm>
#include <cmath>

#include "model/Random.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {

// A point on the user's side: a NaN coordinate becomes the middle of the pond, anything else is kept
// within [0, side].
double intoPond(double v, double side) {
  if (std::isnan(v)) return side / 2;
  return std::min(std::max(v, 0.0), side);
}

// A value from outside kept within [lo, hi]; one that is not a number takes `otherwise`.
double within(double v, double lo, double hi, double otherwise) {
  if (std::isnan(v)) return otherwise;
  return std::min(std::max(v, lo), hi);
}

// The strongest splash and the longest fall a drop-in may ask for.
constexpr double kMaxStrength = 10;
constexpr double kMaxFall = 10;

// A distance of exactly 0 counts as 1, so a point at the centre is not pushed anywhere.
double orOne(double d) {
  return d == 0 ? 1.0 : d;
}

}  // namespace

void VelmSim::held(Obj& o, double dt, const List& live) {
  if (o.st != LifeState::live) {
    o.held = false;  // it died or was eaten while held: let go of it
    return;
  }
  const Spec& S = o.spec();
  o.ph += 1.8 * dt;
  o.t += dt;
  o.z += (foc - o.z) * std::min(4 * dt, 1.0);
  o.trl.clear();
  if (o.split > 0) {
    o.split -= dt;
    if (o.split <= 0) {
      o.split = 0;
      finishSplit(o);
    }
  }
  const double hx = std::isnan(o.hx) ? (S.anch ? o.ax : o.x) : o.hx;
  const double hy = std::isnan(o.hy) ? (S.anch ? o.ay : o.y) : o.hy;
  const double HR = o.hR > 0 ? o.hR : 1.5 * o.r;

  for (const Ptr& qp : live) {
    Obj& q = *qp;
    if (&q == &o || tb(q.par)) continue;
    const Spec& Q = q.spec();
    if (Q.anch) {
      const double vx = q.mx - hx, vy = q.my - hy;
      if (std::hypot(vx, vy) < q.r + HR) q.fv += std::sin(std::atan2(vy, vx) - q.a) * dt * 6;
    } else {
      const double vx = q.x - hx, vy = q.y - hy;
      const double d = orOne(std::hypot(vx, vy));
      const double rho = q.r * std::max(0.9 * Q.bl, 1.0);
      const double k = clamp(20 / q.r, 0.5, 1.6);
      if (d < rho + HR) {
        const double push = std::min(k * 600 * dt, rho + HR - d);
        q.x += vx / d * push;
        q.y += vy / d * push;
      }
    }
  }
  for (Debris& p : deb) {
    const double vx = p.x - hx, vy = p.y - hy;
    const double d = orOne(std::hypot(vx, vy));
    if (d < HR + 1) {
      const double push = std::min(960 * dt, HR + 1 - d);
      p.x += vx / d * push;
      p.y += vy / d * push;
    }
  }
  for (const auto& b : bits) {
    if (b->h || b->g) continue;
    const double vx = b->x - hx, vy = b->y - hy;
    const double d = orOne(std::hypot(vx, vy));
    if (d < HR + 2) {
      const double push = std::min(960 * dt, HR + 2 - d);
      b->x += vx / d * push;
      b->y += vy / d * push;
    }
  }
}

void VelmSim::binOut(Obj* o) {
  if (!o || o->st != LifeState::live) return;
  o->held = false;
  o->st = LifeState::dying;
  o->trash = true;
  o->dt0 = 0;
  o->dieT = 0.6;
  o->split = 0;
}

VelmSim::Ptr VelmSim::dropIn(std::string_view type, double x, double y, double kn, double fall) {
  const auto idx = indexOf(type);
  if (!idx) return nullptr;
  const Spec& S = *byIdx_[static_cast<std::size_t>(*idx)];
  x = intoPond(x, W);
  y = intoPond(y, H);
  Ptr o;
  if (S.anch) {
    o = mkIdx(*idx);
    setAnchor(*o, x, y);
  } else {
    o = mkIdx(*idx, x, y);
  }
  // A drop so strong that it deafens, or a fall so long that it never lands, is kept in bounds.
  o->kn = within(kn, 0, kMaxStrength, 1.5);
  o->fall = within(fall, 0, kMaxFall, 0.04);
  o->bt = 1;
  o->plop = 1;
  o->inF = true;
  o->z = std::min(foc + 1, 1.0);
  air.push_back(o);
  return o;
}

void VelmSim::sprinkle(std::string_view type) {
  const auto idx = indexOf(type);
  if (!idx) return;
  const std::string_view key = SPECIES_ORDER[static_cast<std::size_t>(*idx)];
  const auto n = 5 + static_cast<int>(std::floor(6 * R()));
  double t = 0;
  for (int i = 0; i < n; ++i) {
    const double x = W * (1 + R()) / 3;
    const double y = H * (1 + R()) / 3;
    dropQ.push_back({key, *idx, t, x, y});
    t += 0.08 + 0.17 * R();
  }
}

void VelmSim::splashAt(double x, double y, double r0, const Ptr& src, double k) {
  // A ring lives 2.2 k seconds: a strength that is not a finite number would never let it go. A point
  // more than a pond's size away from the pond touches nothing there and is not drawn.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(k)) return;
  if (x < -W || x > 2 * W || y < -H || y > 2 * H) return;
  k = std::min(std::max(k, 0.0), kMaxStrength);
  // The drawn ring starts no larger than the pond.
  r0 = within(r0, 0, std::max(W, H), 0);
  if (onSound) onSound("plink", k);
  addRing(x, y, r0, src, k);
}

void VelmSim::addRing(double x, double y, double r0, const std::weak_ptr<Obj>& src, double k) {
  fx.push_back(Effect{false, x, y, 0, 0, 0, 2.6, r0, 0, true, false, k});
  spl.push_back(Splash{x, y, 0, src, k});
}

bool VelmSim::grab(const Ptr& o, double px, double py, double ringR) {
  if (!o || o->st != LifeState::live || !o->d) return false;
  px = intoPond(px, W);
  py = intoPond(py, H);
  const bool anch = o->spec().anch;
  o->held = true;
  o->inF = true;
  o->drift = 0;
  o->doff = 0;
  o->hR0 = std::isfinite(ringR) && ringR > 0 ? std::min(ringR, std::max(W, H)) : 1.5 * o->r;
  o->hdx = (anch ? o->ax : o->x) - px;
  o->hdy = (anch ? o->ay : o->y) - py;
  return true;
}

void VelmSim::holdMove(const Ptr& o, double px, double py) {
  if (!o || !o->held) return;
  if (o->st != LifeState::live) {
    o->held = false;
    return;
  }
  const double x = intoPond(px, W) + nz(o->hdx, 0);
  const double y = intoPond(py, H) + nz(o->hdy, 0);
  if (o->spec().anch) {
    setAnchor(*o, x, y);
  } else {
    o->x = x;
    o->y = y;
  }
  o->hx = x;
  o->hy = y;
  o->hR = o->hR0;
}

void VelmSim::release(const Ptr& o) {
  if (o) o->held = false;
}

}  // namespace velm
