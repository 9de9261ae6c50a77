// Division and regrowth: the common breeding gate, the completion of a cell division by its division
// mode, chain budding of a worm and transverse fission of a flatworm.
#include <algorithm>
#include <cmath>

#include "model/BehaviourTables.h"
#include "model/Random.h"
#include "sim/VelmSim.h"

namespace velm {

// Turns one organism into several while keeping its species under a cap. canBreed answers from
// species flags, the census and a 40-unit margin at the pond's sides; paratomy and fission ask it
// before a start, pay 0.3 energy and add the coming individual to the census at once, so later
// askers that share the census see the place taken. A progress value then grows with time until
// zooidSplit or tearInTwo appends the offspring to ents. finishSplit completes a cell's division
// in one step and asks no gate itself.
bool VelmSim::canBreed(const Obj& o, const Census& counts) const {
  const Spec& S = o.spec();
  if (huge(S.idx) || S.nobreed) return false;
  const double cap = S.visitor ? 2 : capOf(S);
  if (!(counts[S.idx] < cap)) return false;
  return o.x > 40 && o.x < W - 40 && o.y > 40 && o.y < H - 40;
}

void VelmSim::finishSplit(Obj& o) {
  const Spec& S = o.spec();
  const Div& row = DIV.atOr(S.idx, DIVD);
  const double C = std::cos(o.a), Sn = std::sin(o.a);
  const double sc = o.gl > 0 ? o.gl : 1;
  const double r = o.r;
  const double L = (row.h > 0 ? row.h : S.bl) * r * sc;
  // A cell still below its full radius hands on that target, not its present r; otherwise each
  // early division would lower the size its daughters grow back to.
  const double rg = o.rgt > 0 ? o.rgt : r;
  const bool frag = row.m == DivMode::frag;

  auto& list = placeScratch_;
  list.clear();
  switch (row.m) {
    case DivMode::trans:
    case DivMode::frag: {
      const double D = frag ? 0.45 : 0.28;
      const double off = 1.12 * (1 - D) * L;
      list.push_back({off, 0, 0, 1 - D});
      list.push_back({-off, 0, 0.6 * R() - 0.3, 1 - D});
      break;
    }
    case DivMode::long_: {
      const double w = row.w > 0 ? row.w : 0.6;
      const double s = 1.05 * r * w;
      const double c42 = std::cos(0.42), s42 = std::sin(0.42);
      // The daughters hinge at the rear end (-L, 0): a turn of 0.42 moves the centre to (L cos -
      // L, L sin), and 0.85 s square to the new heading keeps the bodies side by side.
      const double X = L * (c42 - 1) - 0.85 * s * s42;
      const double Y = L * s42 + 0.85 * s * c42;
      list.push_back({X, Y, 0.42, 0.85});
      list.push_back({X, -Y, -0.42, 0.85});
      break;
    }
    case DivMode::spores: {
      const std::int64_t N = row.n > 0 ? row.n : 4;
      for (std::int64_t i = 0; i < N; ++i) {
        const double th = 0.2 * o.ph + TAU * static_cast<double>(i) / static_cast<double>(N);
        list.push_back({1.44 * r * std::cos(th), 1.44 * r * std::sin(th), th, 0.5});
      }
      break;
    }
    case DivMode::test:
      list.push_back({0, 0, 0, 1});
      list.push_back({2.3 * L, 0, PI, 0.95});
      break;
    case DivMode::valve:
      list.push_back({0, -0.6 * r, 0, 1});
      list.push_back({0, 0.6 * r, 0, 1});
      break;
    default:  // desmid, vesicle, bud
      list.push_back({-1.1 * r, 0, 0, 1});
      list.push_back({1.1 * r, 0, 1.6 * R() - 0.8, 1});
      break;
  }

  // Entry 0 is the mother herself and has to come last: the daughters here still read her old
  // position and heading.
  for (std::size_t i = 1; i < list.size(); ++i) {
    const auto [dx, dy, turn, scale] = list[i];
    Ptr B = mkIdx(S.idx, o.x + C * dx - Sn * dy, o.y + Sn * dx + C * dy);
    B->a = o.a + turn;
    B->z = o.z;
    B->e = o.e;
    B->r = frag ? r : r * scale;
    B->rgt = rg;
    B->vr = o.vr;
    B->bt = 1;
    B->seed = o.seed + 1.7 * static_cast<double>(i);
    if (frag) B->gl = scale * sc;
    if (S.shell) {
      // Each shelled daughter is 6% smaller until the line gets too small and starts anew: with
      // S.r = 10, a mother of 8 gives 7.52, but one of 7.4 would give 6.956, below 7, so that
      // daughter gets 10.5.
      B->r = 0.94 * r < 0.7 * S.r ? 1.05 * S.r : 0.94 * r;
      B->rgt = 0;
    }
    ents.push_back(std::move(B));
  }
  const auto [dx, dy, turn, scale] = list[0];
  o.x += C * dx - Sn * dy;
  o.y += Sn * dx + C * dy;
  o.a += turn;
  if (frag) {
    o.gl = sc * scale;
  } else if (!S.shell) {
    o.r = r * scale;
    o.rgt = rg;
  }
  o.t = 0;
}

void VelmSim::paratomy(Obj& o, double dt, Census& counts) {
  o.rcool -= dt;
  const auto idx = o.spec().idx;
  if (o.zo != 0) {
    const double g = dt / 75 * clamp(0.4 * o.e + 0.6, 0.7, 1.2);
    o.zo = std::min(o.zo + g, 1.0);
    if (o.zo2 > 0) {
      o.zo2 = std::min(o.zo2 + g, 1.0);
    } else if (o.zo > 0.3 && o.zo < 0.5 && o.e > 0.85 && !eating(o) && canBreed(o, counts)) {
      // A second zooid may start only while the first is between 0.3 and 0.5; zooidSplit hands it
      // to the offspring as that one's own zo. The value 0.001 marks the start because 0 means
      // none.
      o.zo2 = 0.001;
      o.e -= 0.3;
      counts[idx] += 1;
    }
    if (o.zo >= 1 && !eating(o)) zooidSplit(o);
  } else if (o.e > 0.7 && o.rcool <= 0) {
    if (o.leaving || eating(o) || !canBreed(o, counts)) return;
    o.zo = 0.001;
    o.e -= 0.3;
    counts[idx] += 1;
  }
}

void VelmSim::zooidSplit(Obj& o) {
  const double Lz = 2.5 * o.r * (tb(o.str) ? o.str : 1);
  const double C = std::cos(o.a), S = std::sin(o.a);
  Ptr K = mkIdx(o.spec().idx, o.x - 1.128 * Lz * C, o.y - 1.128 * Lz * S);
  K->a = o.a + 0.8 * R() - 0.4;
  K->z = o.z;
  K->e = std::max(0.5 * o.e, 0.5);
  K->r = 0.68 * o.r;
  K->rgt = o.rgt != 0 ? o.rgt : o.r;
  K->vr = o.vr;
  K->bt = 1;
  K->seed = o.seed + 1.7;
  K->zo = o.zo2;
  K->rcool = 40;
  // Must precede the shrinking below, or the worm would take 0.72 of its size for its full size.
  if (o.rgt == 0) o.rgt = o.r;
  o.x += 0.272 * Lz * C;
  o.y += 0.272 * Lz * S;
  o.r = 0.72 * o.r;
  o.e = std::max(0.5 * o.e, 0.5);
  o.zo = 0;
  o.zo2 = 0;
  o.rcool = 40;
  ents.push_back(std::move(K));
}

void VelmSim::fission(Obj& o, double dt, Census& counts) {
  if (o.mh > 0) o.mh = std::max(o.mh - dt / 120, 0.0);
  if (o.mtl > 0) o.mtl = std::max(o.mtl - dt / 100, 0.0);
  if (o.mh > 0.35 || o.pf > 0) o.cool = std::max(o.cool, 0.5);
  if (o.pf != 0) {
    o.pf = std::min(o.pf + dt / 14, 1.0);
    if (o.pf >= 1) tearInTwo(o);
    return;
  }
  // eating comes before the cool test because it may raise cool when it finds a meal just ended.
  // tearInTwo sets t to -150, so a half waits 165 units here, longer than mh and mtl take to run
  // out.
  if (o.e > 1.2 && o.t > 15 && o.mh == 0 && o.mtl == 0 && !o.leaving && !eating(o) && o.cool <= 0 &&
      canBreed(o, counts)) {
    o.pf = 0.001;
    o.e -= 0.3;
    o.t = std::min(o.t, 25.0);
    counts[o.spec().idx] += 1;
  }
}

void VelmSim::tearInTwo(Obj& o) {
  const double Lf = 2.2 * o.r * (tb(o.str) ? o.str : 1);
  const double C = std::cos(o.a), S = std::sin(o.a);
  Ptr K = mkIdx(o.spec().idx, o.x - 0.7 * Lf * C, o.y - 0.7 * Lf * S);
  K->a = o.a + 0.6 * R() - 0.3;
  K->z = o.z;
  K->e = 0.4 * o.e;
  K->r = o.r;
  K->vr = o.vr;
  K->bt = 1;
  K->seed = o.seed + 1.7;
  K->mh = 1;
  K->t = -150;
  o.x += (0.5 * o.r + 0.3 * Lf) * C;
  o.y += (0.5 * o.r + 0.3 * Lf) * S;
  o.pf = 0;
  o.mtl = 1;
  o.e = 0.6 * o.e;
  o.t = -150;
  ents.push_back(std::move(K));
}

}  // namespace velm
