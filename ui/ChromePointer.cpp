// The pointer on the pond: extents, rings, the hit test, the drag state machine, the ring's buttons and
// the labels of the names overlay.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

#include "ui/ChromeState.h"

namespace velm {

namespace {

bool isLive(const std::shared_ptr<Obj>& o) {
  return o && o->st == LifeState::live && o->d;
}

}  // namespace

// The point that moves with the organism: the anchor for anchored species, the centre for the
// others. Ring offsets and the grab offset are taken from it.
Pt ChromeState::base(const Obj& o) const {
  if (o.d && o.d->anch) return {o.ax, o.ay};
  return {o.x, o.y};
}

// Measured once per species on a posed guide critter, then served from ext_. Dividing by the
// critter's radius lets one record fit organisms of every size.
ChromeState::Extent4 ChromeState::extOf(const std::string& key) {
  if (const auto it = ext_.find(key); it != ext_.end()) return it->second;
  GuideCritter critter(sim_, key, {});
  critter.pose(1, 0);
  const Obj& e = critter.e;
  const bool anch = e.d && e.d->anch;
  const Pt b = base(e);
  const double L = anch ? std::hypot(e.mx - e.ax, e.my - e.ay) / e.r : 0;
  Extent4 rec{};
  if (const auto m = measurer_.measure(e, b.x, b.y)) {
    // Turns the measured centre back by the heading, giving parts along and across it. With a
    // heading of 90 degrees, r = 1 and a centre at (0, 2), the record holds (2, 0); ringOf turns
    // it forward again by the organism's own heading.
    const double s = std::sin(e.a), c = std::cos(e.a);
    rec = {(c * m->cx + s * m->cy) / e.r, (c * m->cy - s * m->cx) / e.r, m->R / e.r, L};
  } else {
    // Without a measurement the ring is centred on the base point and never under 1.4 radii: a bl
    // of 1 gives 1.4, a bl of 2 gives 2.3.
    rec = {0, 0, std::max(1.15 * (e.d ? e.d->bl : 1.0), 1.4), L};
  }
  ext_.emplace(key, rec);
  return rec;
}

ChromeState::Ring ChromeState::ringOf(const Obj& o) {
  const auto [u, v, R, L] = extOf(o.type);
  Ring g;
  if (o.d && o.d->anch) {
    g.x = (o.ax + o.mx) / 2;
    g.y = (o.ay + o.my) / 2;
    // Half the current stalk plus room for the body. With r = 10, a stalk of 40, R = 3 and L = 4
    // that is (20 + max(11, 10)) * 1.05 = 32.55.
    g.r = (0.5 * std::hypot(o.mx - o.ax, o.my - o.ay) + std::max(1.1 * o.r, o.r * (R - L / 2))) * 1.05;
  } else {
    const double a = o.a;
    g.x = o.x + o.r * (u * std::cos(a) - v * std::sin(a));
    g.y = o.y + o.r * (u * std::sin(a) + v * std::cos(a));
    g.r = R * o.r * 1.1 * (o.split > 0 ? 1.5 : 1.0);
  }
  // Five screen points in world units, so the margin looks the same at every zoom.
  g.r += 5 / size();
  return g;
}

// Leaves out the stalk's current stretch and the splitting factor that ringOf applies, so a held
// ring does not pulse with the body.
double ChromeState::fixR(const Obj& o) {
  return extOf(o.type)[2] * o.r * 1.1 + 5 / size();
}

Pt ChromeState::fixC(const Obj& o) {
  if (o.d && o.d->anch) {
    if (const auto m = measurer_.measure(o, o.ax, o.ay)) return {m->cx, m->cy};
  }
  const Ring g = ringOf(o);
  const Pt b = base(o);
  return {g.x - b.x, g.y - b.y};
}

// Uses an offset and radius fixed on the organism, so the ring follows the base point without
// wobbling as the body turns. A NaN hdx means no offset has been stored yet; it is then computed
// once and kept.
ChromeState::Ring ChromeState::heldRing(Obj& o) {
  if (std::isnan(o.hdx)) {
    const Pt c = fixC(o);
    o.hdx = c.x;
    o.hdy = c.y;
  }
  const double r = o.hR0 > 0 ? o.hR0 : fixR(o);
  const Pt b = base(o);
  return {b.x + o.hdx, b.y + o.hdy, r};
}

// The smallest ring touched wins, so a small organism over a large one can still be picked: of
// rings 40 and 9, the 9 is returned. The circle and size checks run before touches, which then
// tests only organisms that could still win.
std::shared_ptr<Obj> ChromeState::hitTest(ScreenPoint p) {
  if (sim_.ents.empty()) return nullptr;
  const double z = size();
  const double qx = p.x / z, qy = p.y / z, t = 6 / z;
  std::shared_ptr<Obj> best;
  double bestR = std::numeric_limits<double>::max();
  for (const auto& o : sim_.ents) {
    if (!isLive(o) || !o->par.expired() || !o->hold.expired() || !data_.entry(o->type)) continue;
    const Ring g = ringOf(*o);
    if (std::hypot(g.x - qx, g.y - qy) > t + g.r) continue;
    if (!(g.r < bestR)) continue;
    if (!measurer_.touches(*o, qx, qy, t)) continue;
    best = o;
    bestR = g.r;
  }
  return best;
}

// The first call of a press decides what the whole press does: close a panel, hold an organism or
// stir the water. Later calls only carry that on, until dragEnded clears the decision.
void ChromeState::dragChanged(ScreenPoint start, ScreenPoint at) {
  if (closedByTap_) return;
  const double z = size();
  const double now = clock_();
  if (!grabTried_) {
    grabTried_ = true;
    if (open) {
      if (*open != PondPanel::guide) {
        closedByTap_ = true;
        toggle(*open);
        return;
      }
    }
    // Tests where the press began, since the pointer may already have moved by the first call.
    const std::shared_ptr<Obj> h = hitTest(start);
    if (open == PondPanel::guide && !h) {
      closedByTap_ = true;
      toggle(PondPanel::guide);
      return;
    }
    if (h) {
      h->hR0 = fixR(*h);
      const Pt c = fixC(*h);
      h->hdx = c.x;
      h->hdy = c.y;
      h->held = true;
      h->inF = true;
      h->drift = 0;
      h->doff = 0;
      const Pt b = base(*h);
      // Keeps the organism from jumping to the pointer. At size 2, a base at 100 pressed at point
      // 240 (world 120) gives -20; dragging to 260 puts the base at 110.
      grabOff_ = {b.x - start.x / z, b.y - start.y / z};
      held_ = h;
      iconFor_ = h;
      const Ring g = heldRing(*h);
      h->hx = g.x;
      h->hy = g.y;
      h->hR = g.r;
      if (open == PondPanel::guide) show(h->type, h);
    } else {
      wet_ = true;
      wetMoved_ = false;
      wetT0_ = wetLast_ = now;
    }
  }
  if (wet_) {
    // Once past 8 points the press stays a stir, even if the pointer comes back.
    if (!wetMoved_ && std::hypot(at.x - start.x, at.y - start.y) > 8) wetMoved_ = true;
    if (wetMoved_) sim_.stirMove(at.x / z, at.y / z, now - wetLast_);
    wetLast_ = now;
    return;
  }
  const std::shared_ptr<Obj> h = held_.lock();
  if (!h) return;
  if (h->st != LifeState::live) {
    // Eaten or dying while held: let it go, the drag moves nothing more.
    h->held = false;
    held_.reset();
    return;
  }
  // Limits the pointer rather than the base, which can lie past the edge by the grab offset. The
  // inner max keeps the bounds in order, as std::clamp requires.
  const double x = std::clamp(at.x / z, 0.0, std::max(sim_.W, 0.0)) + grabOff_.x;
  const double y = std::clamp(at.y / z, 0.0, std::max(sim_.H, 0.0)) + grabOff_.y;
  if (h->d && h->d->anch) {
    sim_.setAnchor(*h, x, y);
  } else {
    h->x = x;
    h->y = y;
  }
  const Ring g = heldRing(*h);
  h->hx = g.x;
  h->hy = g.y;
  h->hR = g.r;
}

void ChromeState::dragEnded(ScreenPoint at) {
  // Cleared before the early returns, so that every way a press ends leaves the next one free to
  // decide afresh.
  grabTried_ = false;
  if (closedByTap_) {
    closedByTap_ = false;
    return;
  }
  if (wet_) {
    const double z = size();
    if (wetMoved_)
      sim_.stirEnd();
    else if (clock_() - wetT0_ < kTap)
      sim_.splashAt(at.x / z, at.y / z, 8, nullptr, 0.5);
    wet_ = false;
    wetMoved_ = false;
    return;
  }
  if (const std::shared_ptr<Obj> h = held_.lock()) {
    h->held = false;
    iconUntil_ = clock_() + kLinger;
  }
  held_.reset();
}

std::shared_ptr<Obj> ChromeState::ringTarget() const {
  const std::shared_ptr<Obj> o = iconFor_.lock();
  if (!isLive(o)) return nullptr;
  if (o->held || clock_() < iconUntil_) return o;
  return nullptr;
}

// Below 44 points the two bounds would cross, which std::clamp does not allow. In a view of 100, 5
// becomes 22 and 95 becomes 78; a view of 30 gives 15.
double ChromeState::inset22(double v, double extent) {
  if (extent < 44) return extent / 2;
  return std::clamp(v, 22.0, extent - 22);
}

std::optional<ChromeState::ButtonSpots> ChromeState::buttonSpots() {
  const std::shared_ptr<Obj> o = ringTarget();
  if (!o) return std::nullopt;
  if (o->held) {
    const Ring g = heldRing(*o);
    o->hx = g.x;
    o->hy = g.y;
    o->hR = g.r;
  }
  const Ring g = heldRing(*o);
  const double z = size();
  const double Rp = z * g.r + 23;
  // Half the angle between the buttons, chosen so that their centres are 42 points apart before
  // insetting. A ring of 19 points gives Rp = 42 and a half angle of 30 degrees, so they sit at
  // -75 and -15 degrees, to the upper right because y points down.
  const double half = std::asin(std::min(21 / Rp, 1.0));
  const auto at = [&](double th) {
    return ScreenPoint{inset22(z * g.x + Rp * std::cos(th), viewW),
                       inset22(z * g.y + Rp * std::sin(th), viewH)};
  };
  const double q = -std::numbers::pi / 4;
  return ButtonSpots{at(q - half), at(q + half)};
}

void ChromeState::openIcon() {
  const std::shared_ptr<Obj> o = iconFor_.lock();
  if (isLive(o)) show(o->type, o);
}

void ChromeState::binIcon() {
  const std::shared_ptr<Obj> o = iconFor_.lock();
  if (!isLive(o)) return;
  // The references are dropped before the organism is binned, so no drag or guide selection goes
  // on with it; the local pointer keeps it alive through the call.
  if (held_.lock() == o) held_.reset();
  if (picked_.lock() == o) picked_.reset();
  sim_.binOut(o.get());
  iconFor_.reset();
}

std::optional<ChromeState::LabelledRing> ChromeState::ring() {
  std::shared_ptr<Obj> o = ringTarget();
  if (!o && open == PondPanel::guide) {
    o = picked_.lock();
    if (!isLive(o)) o = nullptr;
  }
  if (!o) return std::nullopt;
  const Ring g = heldRing(*o);
  const GuideEntry* e = data_.entry(o->type);
  const double z = size();
  return LabelledRing{z * g.x, z * g.y, z * g.r, e ? e->name : o->d->label};
}

void ChromeState::nameSpots(std::vector<NameSpot>& out) const {
  out.clear();
  if (!names) return;
  // The ringed organism is left out here because ring() already supplies its name.
  std::shared_ptr<Obj> skip = ringTarget();
  if (!skip && open == PondPanel::guide) skip = picked_.lock();
  const double z = size();
  for (const auto& o : sim_.ents) {
    if (!isLive(o) || o == skip || o->type == "bacteria") continue;
    double x = o->x, y = o->y;
    if (o->d->anch) {
      x = (o->ax + o->mx) / 2;
      y = (o->ay + o->my) / 2;
    }
    out.push_back({x * z, (y - 1.3 * o->r - 8) * z, o->d->label});
  }
}

double ChromeState::ringClock() {
  // Seconds from the Unix epoch to 1 January 2001.
  constexpr double kRef = 978307200;
  // Wall time, unrelated to clock_, so it cannot be compared with iconUntil_ or the press times.
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() - kRef;
}

}  // namespace velm
