// Population: targets, the organism factory, seeding a new pond, following density and size changes, and
// trimming overfull species.
#include <algorithm>
#include <cmath>
#include <string>

#include "model/Fatal.h"
#include "model/Random.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {

// Keeps the number of organisms in line with the world's area and density. computeTargets has to
// run first, because the later steps read the targets n and the cleaned W and H; reset and
// applyDensity call it themselves, and resize ends in one of them. mkIdx builds an organism but
// leaves listing it to the caller. Removal takes several routes: kill starts a death in place, the
// leaving flag and driftOff send an organism away, and takeOut marks one that its caller then
// drops. regulate thins species gradually and at random.
constexpr double kRefArea = 326400.0;  // 680 x 480

// A size side the world can hold: NaN keeps `fallback`, everything else is clamped to [1, kMaxSide].
double saneSide(double v, double fallback) {
  // NaN would pass through max and min unchanged, because its comparisons are false; infinity is
  // clamped like other large values.
  if (std::isnan(v)) return fallback;
  return std::min(std::max(v, 1.0), VelmSim::kMaxSide);
}

}  // namespace

void VelmSim::sanitizeInputs() {
  // The renderer writes W, H and density directly; keep them where every count stays finite.
  W = saneSide(W, 680);
  H = saneSide(H, 480);
  density = std::isnan(density) ? 0.6 : std::min(std::max(density, 0.0), 1.0);
}

void VelmSim::computeTargets() {
  sanitizeInputs();
  const double a = W * H / kRefArea * density;
  for (const auto& s : byIdx_) {
    if (s->base > 0) {
      // A 680 x 480 world at density 0.5 gives a = 0.5, so base 8 becomes 4. The minimum of 1
      // below keeps such a species present even at density 0.
      const double n = std::round(s->base * a);
      if (!std::isfinite(n)) fatal("target count of \"" + s->key + "\" is not a number");
      s->n = std::max(1.0, n);
    } else {
      s->n = 0;
    }
  }
}

double VelmSim::sizeVar(const Spec& s) {
  if (s.edge) return 0.85 + 0.3 * R();
  const double r1 = R();
  const double r2 = R();
  // The sum of two draws favours the middle: sizes run from 0.7 to 1.3 before vsk is added, with
  // values near 1 the most frequent.
  return 1 + 0.3 * (r1 + r2 - 1) + s.vsk;
}

double VelmSim::capOf(const Spec& s) const {
  return std::max(CAP_X * s.n, s.n + CAP_ADD);
}

VelmSim::Ptr VelmSim::mk(std::string_view type, std::optional<double> x, std::optional<double> y) {
  const int i = speciesIndex(type);
  if (i < 0) fatal("species \"" + std::string(type) + "\" is not in the catalogue");
  return mkIdx(i, x, y);
}

VelmSim::Ptr VelmSim::mkIdx(std::int64_t idx, std::optional<double> x, std::optional<double> y) {
  const Spec& S = spec(idx);
  auto o = std::make_shared<Obj>();
  o->type = S.key;
  o->d = byIdx_[static_cast<std::size_t>(idx)];
  // A coordinate that is not a finite number counts as missing.
  o->x = x && std::isfinite(*x) ? *x : 30 + R() * (W - 60);
  o->y = y && std::isfinite(*y) ? *y : 30 + R() * (H - 60);
  o->a = TAU * R();
  o->v = S.spd * (0.7 + 0.4 * R());
  o->z = zb(2.2);
  o->ph = TAU * R();
  // Set before the placement below, which reads the radius and, for anchored species, the depth.
  o->r = S.r * sizeVar(S);
  o->e = 0.3 + 0.3 * R();
  o->lt = 1 + R();
  o->seed = 10 * R();
  o->vr = R() < 0.5;
  if (const LifeSpan* l = LIFE.at(idx)) o->life = l->min + (l->max - l->min) * R();
  // Both kinds are placed afresh here, so coordinates passed in last only for species that are
  // neither edge nor anchored.
  if (S.edge) {
    edgeAnchor(*o, std::nullopt, 0);
    o->c = 1;
    o->e = 1;
    o->inF = true;
  } else if (S.anch) {
    placeAnchor(*o, std::nullopt, std::nullopt, 0);
    o->a0 = TAU * R();
    o->c = 1;
    o->e = 1;
  }
  return o;
}

void VelmSim::kill(Obj* o) {
  if (!o || o->st != LifeState::live) return;
  o->st = LifeState::dying;
  o->dt0 = 0;
  o->dieT = o->r > 8 ? 7 : 3;
  o->split = 0;
}

void VelmSim::takeOut(Ptr& o) {
  // An organism that leaves the world other than by dying is "gone", so a reference the overlay still
  // keeps reads as removed (and every handling operation ignores it).
  o->st = LifeState::gone;
  o->held = false;
}

void VelmSim::reset() {
  computeTargets();
  fx.clear();
  spl.clear();
  for (Ptr& o : air) takeOut(o);
  air.clear();
  dropQ.clear();
  bits.clear();
  env.clear();
  for (Ptr& o : ents) takeOut(o);
  ents.clear();
  deb.clear();
  tt = 0;
  bigQ = 0;

  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
    const auto idx = static_cast<std::int64_t>(i);
    if (giant(idx) || huge(idx)) continue;
    const auto n = static_cast<std::int64_t>(byIdx_[i]->n);
    for (std::int64_t k = 0; k < n; ++k) {
      Ptr o = mkIdx(idx);
      // Seeded organisms start at up to 60% of their lifespan, so that they do not all grow old
      // together.
      if (std::isfinite(o->life)) o->t = 0.6 * o->life * R();
      ents.push_back(std::move(o));
    }
  }

  const double b = W * H / kRefArea * density * 50;
  const auto nd = b > 0 ? static_cast<std::int64_t>(std::ceil(b)) : 0;
  for (std::int64_t k = 0; k < nd; ++k) {
    const double x = R() * W;
    const double y = R() * H;
    const double l = 0.4 + 0.6 * R();
    deb.emplace_back(x, y, l);
  }

  specksInit();
  envFill(true);
}

void VelmSim::countLive(Census& out) const {
  out.clear();
  for (const Ptr& o : ents)
    if (o->st == LifeState::live) out[o->spec().idx] += 1;
}

void VelmSim::applyDensity() {
  computeTargets();
  Census c;
  countLive(c);
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
    const auto idx = static_cast<std::int64_t>(i);
    const Spec& S = *byIdx_[i];
    if (S.visitor || giant(idx) || huge(idx)) continue;
    // Between n and 1.3 n nothing happens, so a small surplus causes no churn. With a target of
    // 10, a count of 7 adds 3, 13 stays and 14 asks for 4 removals.
    const double n = S.n, have = c[idx];
    if (n > have) {
      const auto add = static_cast<std::int64_t>(n - have);
      for (std::int64_t k = 0; k < add; ++k) {
        // edgeSpawnIdx adds its organism to ents itself; mkIdx does not, so the anchored one is
        // pushed here.
        if (S.anch)
          ents.push_back(mkIdx(idx));
        else
          edgeSpawnIdx(idx);
      }
    } else if (have > 1.3 * n) {
      pickScratch_.clear();
      for (const Ptr& o : ents)
        if (o->d.get() == &S && o->st == LifeState::live && !o->leaving) pickScratch_.push_back(o.get());
      const auto cut = static_cast<std::int64_t>(have - n);
      for (std::int64_t k = 0; k < cut && !pickScratch_.empty(); ++k) {
        const auto count = static_cast<std::int64_t>(pickScratch_.size());
        // The remainder keeps the index valid even if the product reaches count; erasing the pick
        // below stops an organism from being drawn twice.
        const auto pick = static_cast<std::int64_t>(std::floor(count * R())) % count;
        Obj* o = pickScratch_[static_cast<std::size_t>(pick)];
        pickScratch_.erase(pickScratch_.begin() + pick);
        if (S.anch)
          kill(o);
        else
          o->leaving = true;
      }
    }
  }
}

void VelmSim::shiftBody(Obj& o, double dx, double dy) {
  o.x += dx;
  o.y += dy;
  if (o.spec().anch) {
    o.ax += dx;
    o.ay += dy;
    o.mx += dx;
    o.my += dy;
    o.dtx += dx;
    o.dty += dy;
  }
  // A worm's laid path and its reference point move with it, or its body would bend back to where it
  // was, and the next trail update would carry the path a second time.
  for (Pt& p : o.trl) {
    p.x += dx;
    p.y += dy;
  }
  if (!std::isnan(o.tlx)) {
    o.tlx += dx;
    o.tly += dy;
  }
}

void VelmSim::shiftDebrisAndScenery(double dx, double dy) {
  for (Debris& p : deb) {
    p.x += dx;
    p.y += dy;
  }
  for (const Ptr& e : env) {
    e->x += dx;
    e->y += dy;
    if (e->kind == SceneryKind::mass) {
      e->ax += dx;
      e->ay += dy;
    }
  }
}

void VelmSim::resize(double width, double height) {
  if (!std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1) return;
  width = std::min(width, kMaxSide);
  height = std::min(height, kMaxSide);
  sanitizeInputs();
  if (std::fabs(width - W) <= 0.5 && std::fabs(height - H) <= 0.5) return;
  const double oldW = W, oldH = H;
  W = width;
  H = height;
  if (ents.empty()) {
    reset();
    return;
  }
  // Half the growth on each axis keeps the content centred: going from 680 to 800 shifts
  // everything by 60.
  const double dx = (width - oldW) / 2, dy = (height - oldH) / 2;
  for (const Ptr& o : ents) shiftBody(*o, dx, dy);
  shiftDebrisAndScenery(dx, dy);
  // Written as a negated inside test, so that a position holding NaN is removed too; the debris
  // test below works alike.
  std::erase_if(
      env, [this](const Ptr& e) { return !(e->x > -60 && e->x < W + 60 && e->y > -60 && e->y < H + 60); });

  // The borders have moved, so edge organisms are placed again on their stored side, those away
  // still 4 radii further out.
  for (const Ptr& o : ents) {
    const Spec& S = o->spec();
    if (S.edge && o->st == LifeState::live && !(o->drift > 0))
      edgeAnchor(*o, o->side, o->vst == VisitState::away ? 4 * o->r : 0);
  }

  std::erase_if(ents, [this](Ptr& o) {
    const Spec& S = o->spec();
    if (o->st != LifeState::live || S.visitor || S.edge || o->held) return false;
    // An anchored organism is judged by its anchor. A free one must be outside by its whole reach
    // plus 40, so that it does not vanish while partly in view.
    const double m = S.anch ? 40 : 40 + reachOf(*o);
    const double px = S.anch ? o->ax : o->x, py = S.anch ? o->ay : o->y;
    const bool inside = px >= -m && px <= W + m && py >= -m && py <= H + m;
    if (!inside) takeOut(o);
    return !inside;
  });
  std::erase_if(deb, [this](const Debris& p) { return !(p.x >= 0 && p.x <= W && p.y >= 0 && p.y <= H); });

  specksInit();
  // Comes last, so that the census leaves out what was just removed.
  applyDensity();
}

void VelmSim::regulate(const List& live, const Census& counts) {
  // Leaving or drifting organisms per species, in one pass.
  std::array<double, SPECIES_COUNT> moving{};
  for (const Ptr& o : live)
    if (o->leaving || o->drift > 0) moving[static_cast<std::size_t>(o->spec().idx)] += 1;

  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
    const Spec& S = *byIdx_[i];
    const double n = S.n;
    if (n == 0 || S.visitor) continue;
    // Those already on their way out do not count, or each call would send more after them.
    const double c = counts[S.idx] - moving[i];
    const double cap = capOf(S);
    std::int64_t k = 0;
    if (c > cap) {
      // With 30 organisms against a cap of 20, a 12% chance per call picks ceil(1.5) = 2.
      if (R() < 0.12) k = static_cast<std::int64_t>(std::ceil(0.15 * (c - cap)));
    } else if (c > 0.5 * n + 1) {
      // Up to the cap the chance rises in a straight line to 0.015: n 10, cap 20 and c 10 give 5 *
      // 0.015 / 15 = 0.005. Since c is above 0.5 n + 1 and not above the cap, the divisor is
      // greater than 1.
      if (R() < (c - 0.5 * n) * 0.015 / (cap - 0.5 * n)) k = 1;
    }
    if (k <= 0) continue;

    pickScratch_.clear();
    for (const Ptr& o : live) {
      if (o->d.get() != &S || o->st != LifeState::live || o->leaving || o->drift > 0) continue;
      if (tb(o->par) || tb(o->kid) || o->zo != 0 || o->pf != 0 || !(o->t > 30)) continue;
      // A host whose prey is still in the dig state stays, so that the meal is not broken off.
      if (const Ptr prey = o->ml.lock(); prey && prey->st == LifeState::dig && prey->host.lock() == o)
        continue;
      pickScratch_.push_back(o.get());
    }
    for (std::int64_t j = 0; j < k && !pickScratch_.empty(); ++j) {
      const auto count = static_cast<std::int64_t>(pickScratch_.size());
      const auto pick = std::min(count - 1, static_cast<std::int64_t>(std::floor(count * R())));
      Obj* o = pickScratch_[static_cast<std::size_t>(pick)];
      pickScratch_.erase(pickScratch_.begin() + pick);
      if (S.anch)
        driftOff(*o);
      else
        o->leaving = true;
    }
  }
}

}  // namespace velm
