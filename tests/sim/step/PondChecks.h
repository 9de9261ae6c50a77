// The health of a running pond, checked from outside: finite numbers, organisms inside the pond plus
// the margins they may use, populations near their caps, bounded lists, and links that never lead to an
// organism that left the world while still counting as present.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_set>

#include "sim/VelmSim.h"

namespace velm::test {

struct PondLimits {
  std::size_t debris = 6000, effects = 2000, rings = 600, bits = 700, env = 3000, ents = 4000;
  // Organisms per species the user dropped in so far; they may sit above the species' cap.
  std::array<double, SPECIES_COUNT> dropped{};
};

inline bool finite(double v) {
  return std::isfinite(v);
}

// Adds one failure per broken rule (at most a few per rule, so a broken pond does not flood the log).
inline void checkPond(const VelmSim& w, const PondLimits& lim, const std::string& when) {
  SCOPED_TRACE(when);
  std::unordered_set<const Obj*> present;
  for (const auto& o : w.ents) present.insert(o.get());
  for (const auto& o : w.air) present.insert(o.get());

  int bad = 0;
  auto fail = [&](const Obj& o, const char* what) {
    if (++bad <= 5) ADD_FAILURE() << what << ": " << o.type << " at " << o.x << ", " << o.y;
  };
  std::array<double, SPECIES_COUNT> live{};
  for (const auto& op : w.ents) {
    const Obj& o = *op;
    const Spec& S = o.spec();
    if (o.st == LifeState::dead || o.st == LifeState::gone) continue;  // waits for removal
    if (!finite(o.x) || !finite(o.y) || !finite(o.z) || !finite(o.a) || !finite(o.v) || !finite(o.e) ||
        !finite(o.r) || o.r <= 0)
      fail(o, "non-finite pose");
    if (!std::isnan(o.vs) && !finite(o.vs)) fail(o, "non-finite speed");
    if (o.z < -1.0001 || o.z > 1.0001) fail(o, "depth out of range");
    if (S.anch && (!finite(o.ax) || !finite(o.ay) || !finite(o.mx) || !finite(o.my))) fail(o, "anchor");
    for (const Pt& p : o.trl)
      if (!finite(p.x) || !finite(p.y)) {
        fail(o, "non-finite trail");
        break;
      }
    if (o.trl.size() > 200) fail(o, "trail longer than 200");

    // Margins: a free organism leaves at reach + 80 beyond an edge (plus what one push may add);
    // anchored ones drift in from 40 and off to 90 outside; edge species stand well beyond the edge.
    // Only live organisms keep to the pond: prey ride their hosts, the dying drift where the water goes.
    if (o.st == LifeState::live) {
      double m, px = o.x, py = o.y;
      if (S.edge) {
        m = (4 + S.len + 0.5) * o.r + 20;
        px = o.ax;
        py = o.ay;
      } else if (S.anch) {
        m = 160;
        px = o.ax;
        py = o.ay;
      } else {
        m = w.reachOf(o) + 80 + 100;
      }
      if (px < -m || px > w.W + m || py < -m || py > w.H + m) fail(o, "outside the pond");
    }
    if (o.st == LifeState::live && !o.leaving && !(o.drift > 0)) live[static_cast<std::size_t>(S.idx)] += 1;

    // Links: each one leads nowhere, into the world, or to a record marked as having left it.
    for (const std::weak_ptr<Obj>* l : {&o.host, &o.hold, &o.ml, &o.par, &o.kid, &o.hp}) {
      const auto t = l->lock();
      if (t && !present.count(t.get()) && t->st != LifeState::dead && t->st != LifeState::gone)
        fail(o, "link to an organism outside the world that still counts as present");
    }
  }
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
    const Spec& S = w.spec(static_cast<std::int64_t>(i));
    const double cap = (S.visitor ? 2.0 : w.capOf(S)) + 4 + lim.dropped[i];
    EXPECT_LE(live[i], cap) << S.key;
  }
  for (const auto& b : w.bits)
    if (!finite(b->x) || !finite(b->y) || !finite(b->vx) || !finite(b->vy)) {
      ADD_FAILURE() << "non-finite fragment";
      break;
    }
  for (const auto& p : w.deb)
    if (!finite(p.x) || !finite(p.y) || !finite(p.l)) {
      ADD_FAILURE() << "non-finite debris";
      break;
    }
  for (const auto& s : w.specks)
    if (!finite(s.x) || !finite(s.y)) {
      ADD_FAILURE() << "non-finite speck";
      break;
    }
  for (const auto& e : w.fx)
    if (!finite(e.x) || !finite(e.y) || !finite(e.t)) {
      ADD_FAILURE() << "non-finite effect";
      break;
    }
  for (const auto& s : w.spl)
    if (!finite(s.x) || !finite(s.y) || !finite(s.t) || !(s.k > 0)) {
      ADD_FAILURE() << "bad splash ring";
      break;
    }
  for (const auto& e : w.env)
    if (!finite(e->x) || !finite(e->y)) {
      ADD_FAILURE() << "non-finite scenery item " << name(e->kind);
      break;
    }
  EXPECT_LE(w.deb.size(), lim.debris);
  EXPECT_LE(w.fx.size(), lim.effects);
  EXPECT_LE(w.spl.size(), lim.rings);
  EXPECT_LE(w.bits.size(), lim.bits);
  EXPECT_LE(w.env.size(), lim.env);
  EXPECT_LE(w.ents.size(), lim.ents);
  EXPECT_TRUE(finite(w.tt));
}

}  // namespace velm::test
