// The per-frame step: the fixed order of its phases, the snapshot every organism of a step sees (live
// list, grids, census), the removal of finished things and the population tick.
#include <algorithm>
#include <cmath>

#include "model/Random.h"
#include "sim/Prefetch.h"
#include "sim/VelmSim.h"
#include "sim/step/Sway.h"

namespace velm {

namespace {

// The most time one call advances. A longer frame (a stalled machine, a clock jump) is not caught up.
constexpr double kMaxFrame = 1.0;
// The population tick's period, seconds.
constexpr double kTick = 1.5;
// How many records ahead a light pass over the organisms asks for, and how many the organism walk,
// which reads most of each record, asks for whole.
constexpr std::size_t kAhead = 6;
constexpr std::size_t kRecordAhead = 2;

// Drops every reference of a step's list, front to back as clear() would, asking for the reference
// counts of the records ahead; the list keeps its capacity.
void releaseAll(VelmSim::List& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i + kAhead < list.size()) prefetchCounts(*list[i + kAhead]);
    list[i].reset();
  }
  list.clear();
}

}  // namespace

void VelmSim::update(double dt) {
  // A step that is not a positive finite number of seconds moves nothing: NaN, infinities, negative
  // and zero steps all leave the world as it was.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  dt = std::min(dt, kMaxFrame);
  const double n = std::ceil(dt / kMaxSubStep);
  const double h = dt / n;
  for (int i = 0; i < static_cast<int>(n); ++i) stepOnce(h);
}

void VelmSim::stepOnce(double dt) {
  rates_.sqrtDt = std::sqrt(dt);
  rates_.gulp = std::exp(-5 * dt);
  rates_.bulge = std::exp(-0.5 * dt);
  rates_.swl = std::exp(-0.012 * dt);
  rates_.focus = std::min(4 * dt, 1.0);
  rates_.smooth = std::min(2 * dt, 1.0);
  rates_.bendRelax = std::exp(-0.4 * dt);
  rates_.lunge = std::exp(-3 * dt);
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
    const Spec& S = *byIdx_[i];
    rates_.turnMemory[i] = S.trs > 0 ? std::pow(0.05, dt / S.trs) : 0;
  }

  // The order is part of the behaviour: each phase reads what the earlier ones wrote.
  tt += dt;
  slideStep(dt);
  // Visitors and water push things before the snapshot is taken.
  tadUpdate(dt);
  fishUpdate(dt);
  shadowUpdate(dt);
  waterUpdate(dt);
  // One snapshot (live list, grids, census) for every organism of the step.
  takeSnapshot();
  debrisDrift(dt);
  effectsStep(dt);
  dropQueueStep(dt);
  landingStep(dt);
  splashStep(dt);
  bitsUpdate(dt);
  sceneryPhase(dt);
  snowUpdate(dt);
  speckDrift(dt);
  organismLoop(dt);
  // Nothing leaves the lists before every organism has had its turn.
  removeFinished();
  debrisRain(dt);
  populationTick(dt);

  // Let go of this step's references, so that a removed organism is released now and every link to it
  // reads as empty; the containers keep their capacity for the next step.
  liveGrid_.clear();
  carrionGrid_.clear();
  releaseAll(live_);
  releaseAll(carrion_);
  clumps_.clear();
  clumpsTaken_ = false;
}

void VelmSim::takeSnapshot() {
  live_.clear();
  carrion_.clear();
  counts_.clear();
  for (std::size_t i = 0; i < ents.size(); ++i) {
    if (i + kAhead < ents.size()) {
      const Obj& n = *ents[i + kAhead];
      prefetchFields(n.st, n.held, n.mode, n.ins, n.latch, n.split, n.zo, n.zo2, n.pf);
      prefetchCounts(n);  // a live one's reference is copied into the live list
    }
    const Ptr& o = ents[i];
    if (o->st == LifeState::live && !o->held) {
      live_.push_back(o);
      // The census, while the record is at hand: an organism that will soon be several already
      // counts as all of them.
      double n = o->split > 0 ? brood(o->spec()) : 1;
      if (o->zo > 0) n += 1;
      if (o->zo2 > 0) n += 1;
      if (o->pf > 0) n += 1;
      counts_[o->spec().idx] += n;
    }
    if (o->st == LifeState::dying || hurt(*o)) carrion_.push_back(o);
  }
  liveGrid_.borrow(live_);
  carrionGrid_.borrow(carrion_);
  debGrid_.build(deb.size(), [this](std::size_t i) -> const Debris& { return deb[i]; });
  areaFD_ = areaF() * density;
}

void VelmSim::speckDrift(double dt) {
  swayAll(specks, {0.01, 0.2, 1.5, 0.15, 1.2}, tt, dt);
}

void VelmSim::organismLoop(double dt) {
  // The length is read again before every organism, so daughters, buds and newcomers appended during
  // the walk are stepped in this same step. Each organism can add only a few, and only while its
  // species is below its cap, so the walk ends; the bound below only guards against a runaway.
  const std::size_t bound = 4 * ents.size() + 4096;
  for (std::size_t i = 0; i < ents.size() && i < bound; ++i) {
    // The records lie scattered over the heap and each step reads most of one: fetch the one after
    // next while this one is stepped (one step of lead is too short for the whole record to arrive).
    if (i + kRecordAhead < ents.size()) {
      prefetchRecord(*ents[i + kRecordAhead]);
      prefetchCounts(*ents[i + kRecordAhead]);
    }
    const Ptr o = ents[i];  // a copy: appending may move the list
    stepOrganism(o, dt);
  }
}

void VelmSim::removeFinished() {
  std::erase_if(ents, [](const Ptr& o) {
    return o->st != LifeState::live && o->st != LifeState::dig && o->st != LifeState::dying;
  });
  std::erase_if(deb, [](const Debris& p) { return !(p.l > 0); });
}

void VelmSim::debrisRain(double dt) {
  if (!(R() < 3 * dt * areaFD_)) return;
  const double x = W * R();
  const double y = H * R();
  deb.emplace_back(x, y, 1.0);
}

void VelmSim::populationTick(double dt) {
  spawnT += dt;
  if (!(spawnT > kTick)) return;
  spawnT = 0;
  refill();
  regulate(live_, counts_);
  visitorArrivals();
}

void VelmSim::refill() {
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
    const auto idx = static_cast<std::int64_t>(i);
    const Spec& S = spec(idx);
    if (S.n == 0 || S.visitor || giant(idx) || huge(idx)) continue;
    const double c = counts_[idx];
    if (S.anch) {
      if (std::ceil(S.n / 2) > c) {
        Ptr o = mkIdx(idx);
        driftIn(*o);
        o->c = 0.1;
        ents.push_back(std::move(o));
      }
    } else if (S.n / 2 > c) {
      edgeSpawnIdx(idx);
    }
  }
}

void VelmSim::visitorArrivals() {
  bool hugeHere = false, bigHere = false;
  double present = 0;
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
    const auto idx = static_cast<std::int64_t>(i);
    const double c = counts_[idx];
    const bool isHuge = huge(idx);
    if (isHuge && c > 0) hugeHere = true;
    if (!(spec(idx).visitor || isHuge)) continue;
    present += c;
    if (c > 0 && bigVis(idx)) bigHere = true;
  }
  if (!bigHere && bigQ > 0) bigQ -= kTick;
  if (!(present < 2 && tt > 5)) return;
  if (!(R() < 0.15)) return;

  // The pool, in catalogue order, with its weights.
  std::array<std::int64_t, SPECIES_COUNT> pool{};
  std::size_t n = 0;
  double sum = 0;
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
    const auto idx = static_cast<std::int64_t>(i);
    const Spec& S = spec(idx);
    const bool isHuge = huge(idx);
    if (!(S.visitor || isHuge)) continue;
    if (counts_[idx] != 0 || giant(idx) || S.hidden || (hugeHere && isHuge)) continue;
    if (bigVis(idx) && (bigHere || bigQ > 0)) continue;
    pool[n++] = idx;
    sum += S.vw > 0 ? S.vw : 1;
  }
  const double u = R();
  double left = u * sum;
  for (std::size_t j = 0; j < n; ++j) {
    const Spec& S = spec(pool[j]);
    left -= S.vw > 0 ? S.vw : 1;
    if (left <= 0) {
      edgeSpawnIdx(pool[j]);
      if (bigVis(pool[j])) bigQ = 60 + 90 * R();
      return;
    }
  }
}

}  // namespace velm
