// Anchoring and placement: feet of anchored organisms, free spots that keep them apart, edge placements,
// the settling of depths into the painter's layers and the size classes of species.
#include <algorithm>
#include <cmath>

#include "model/DepthLayers.h"
#include "model/Random.h"
#include "model/Species.h"
#include "sim/VelmSim.h"

namespace velm {

// Chooses where anchored and edge organisms stand, and answers depth and size questions for the
// rest of the simulation. placeAnchor tries random spots and scores them against the anchored
// neighbours, while edgeAnchor works out a point measured outwards from a border or corner; both
// hand the result to setAnchor, which writes it into the organism and draws a coordinate that is
// missing. zoneSettle returns a new depth without storing it. The size tests compare a species'
// length with the shorter side of the world or look up its entry in REAL_UM.
void VelmSim::setAnchor(Obj& o, std::optional<double> x, std::optional<double> y) {
  // A given coordinate that is not a finite number would leave the organism nowhere: ignored.
  if ((x && !std::isfinite(*x)) || (y && !std::isfinite(*y))) return;
  const double X = x ? *x : 70 + R() * (std::max(71.0, W - 70) - 70);
  const double Y = y ? *y : 70 + R() * (std::max(71.0, H - 70) - 70);
  o.ax = o.mx = o.x = X;
  o.ay = o.my = o.y = Y;
}

double VelmSim::foot(const Obj& o) const {
  const Spec& S = o.spec();
  // Without a reach of its own, a species gets its foot from its length: len 2 and radius 10 give
  // 10 * (0.8 + 1.2) = 20.
  return o.r * (S.reach > 0 ? S.reach : 0.4 * S.len + 1.2);
}

void VelmSim::placeAnchor(Obj& o, std::optional<double> x, std::optional<double> y, double spread) {
  if ((x && !std::isfinite(*x)) || (y && !std::isfinite(*y)) || !std::isfinite(spread)) return;
  // The live anchored neighbours, gathered once for all candidates.
  anchoredScratch_.clear();
  // The organism itself may already be in the list, as when it moves to a new spot, and must not
  // be repelled by its old place.
  for (const Ptr& q : ents)
    if (q.get() != &o && q->st == LifeState::live && q->spec().anch) anchoredScratch_.push_back(q.get());
  const double footO = foot(o);

  double best = -1, bx = 0, by = 0;
  for (int i = 0; i < 16; ++i) {
    double cx, cy;
    if (!x) {
      cx = 70 + R() * (std::max(W - 70, 71.0) - 70);
    } else {
      cx = *x - spread + 2 * spread * R();
      if (cx > W - 40) cx = W - 40;
      if (cx < 40) cx = 40;
    }
    if (!y) {
      cy = 70 + R() * (std::max(H - 70, 71.0) - 70);
    } else {
      cy = *y - spread + 2 * spread * R();
      if (cy > H - 40) cy = H - 40;
      if (cy < 40) cy = 40;
    }
    if (ents.empty()) {
      bx = cx;
      by = cy;
      break;
    }
    // A score of 1 means that two feet just touch at equal depth. Distance 60 with feet of 20 and
    // 30 gives 1.2, and a depth difference of 0.4 doubles it. The lowest score decides; without
    // neighbours 1e9 stands and the first candidate is taken.
    double score = 1e9;
    for (const Obj* q : anchoredScratch_) {
      const double s =
          std::hypot(q->ax - cx, q->ay - cy) / (footO + foot(*q)) * (1 + 2.5 * std::fabs(q->z - o.z));
      score = std::min(score, s);
    }
    if (score > best) {
      best = score;
      bx = cx;
      by = cy;
    }
    if (score >= 1.2) break;
  }
  setAnchor(o, bx, by);
}

// A valid side keeps the placement already stored in the organism, because the code below reads
// o.side, not the argument. Callers therefore pass o.side to change only the inset, and no side to
// draw a new spot.
void VelmSim::edgeAnchor(Obj& o, std::optional<std::int64_t> side, double inset) {
  if (!std::isfinite(inset)) return;
  const Spec& S = o.spec();
  // A stored side is always 0 to 7; anything else is treated as no side, and a new spot is drawn.
  if (!side || *side < 0 || *side > 7) {
    // Left, right and bottom come up 20% of the time each and every corner 10%; side 2, the top,
    // is not drawn here.
    static constexpr std::int64_t kSides[3] = {0, 1, 3};
    if (R() < 0.6)
      o.side = kSides[static_cast<int>(std::floor(3 * R()))];
    else
      o.side = 4 + static_cast<std::int64_t>(std::floor(4 * R()));
    o.ef = 0.25 + 0.5 * R();
    o.ein = 0.12 + 0.18 * R();
    o.eja = -0.3 + 0.6 * R();
  }
  const double r = o.r;
  // Distance of the anchor outside the border: radius 40, len 1, ein 0.2 and inset 0 give 50 - 8 =
  // 42.
  const double p = inset + (S.len + 0.25) * r - r * o.ein;
  double fx, fy;
  if (o.side <= 3) {
    static constexpr double kInward[4] = {0, PI, PI / 2, -PI / 2};
    o.a0 = kInward[o.side] + o.eja;
    const double D = o.side <= 1 ? W : H;
    o.trc = clamp((0.4 * D - (o.ein + 0.32) * r) / (3.1 * r), 0.2, 1);
    switch (o.side) {
      case 0:
        fx = -p, fy = H * o.ef;
        break;
      case 1:
        fx = W + p, fy = H * o.ef;
        break;
      case 2:
        fx = W * o.ef, fy = -p;
        break;
      default:
        fx = W * o.ef, fy = H + p;
        break;
    }
  } else {
    const bool left = o.side == 4 || o.side == 6, top = o.side == 4 || o.side == 5;
    const double cx = left ? 0 : W, cy = top ? 0 : H;
    o.a0 = std::atan2(top ? 1.0 : -1.0, left ? 1.0 : -1.0) + o.eja;
    o.trc = clamp((0.4 * std::min(W, H) - (o.ein + 0.32) * r) / (3.1 * r), 0.2, 1);
    fx = cx - std::cos(o.a0) * p;
    fy = cy - std::sin(o.a0) * p;
  }
  setAnchor(o, fx, fy);
}

double VelmSim::zoneSettle(double v, double dt) const {
  const double d = clamp(v - foc, -1, 1);  // a NaN clamps to 1
  const double u = layerCoord(d);
  // The nearest whole layer: u + 0.5 lies in [0.5, NL - 0.5], where truncation is the floor.
  const double k = static_cast<double>(static_cast<int>(u + 0.5));
  const double m = layerDepth(k);
  // Within 0.15 of a layer the depth is left alone. Further away it closes 35% of the gap per unit
  // of time, capped so that a long step lands on the layer instead of passing it.
  if (std::fabs(u - k) < 0.15) return v;
  return v + (foc + m - v) * std::min(0.35 * dt, 1.0);
}

bool VelmSim::giant(std::int64_t idx) const {
  if (idx < 0 || idx >= static_cast<std::int64_t>(SPECIES_COUNT)) return false;
  const Spec& S = *byIdx_[static_cast<std::size_t>(idx)];
  return !S.edge && W > 0 && H > 0 && S.L > std::min(W, H);
}

bool VelmSim::huge(std::int64_t idx) const {
  if (idx < 0 || idx >= static_cast<std::int64_t>(SPECIES_COUNT)) return false;
  const Spec& S = *byIdx_[static_cast<std::size_t>(idx)];
  // In a 680 x 480 world a length of 200 is huge (over 160) and one of 500 is giant (over 480),
  // never both.
  return !S.edge && !S.anch && W > 0 && H > 0 && S.L > std::min(W, H) / 3 && !giant(idx);
}

bool VelmSim::bigVis(std::int64_t idx) const {
  if (idx < 0 || idx >= static_cast<std::int64_t>(SPECIES_COUNT)) return false;
  if (huge(idx)) return true;
  const double* um = REAL_UM.at(idx);
  return um && *um >= 1000;
}

bool VelmSim::tiny(std::int64_t idx) const {
  const double* um = REAL_UM.at(idx);
  return um && *um <= 80;
}

bool VelmSim::giant(std::string_view key) const {
  return giant(static_cast<std::int64_t>(speciesIndex(key)));
}
bool VelmSim::huge(std::string_view key) const {
  return huge(static_cast<std::int64_t>(speciesIndex(key)));
}
bool VelmSim::bigVis(std::string_view key) const {
  return bigVis(static_cast<std::int64_t>(speciesIndex(key)));
}
bool VelmSim::tiny(std::string_view key) const {
  return tiny(static_cast<std::int64_t>(speciesIndex(key)));
}

}  // namespace velm
