// Construction of the world and of its species catalogue.
#include "sim/VelmSim.h"

#include <algorithm>
#include <string>
#include <utility>

#include "model/Fatal.h"
#include "model/Random.h"
#include "model/Species.h"

namespace velm {

namespace {

// Keys appended to the predators' diets after their configuration, row by row in this order.
struct DietExtension {
  // Must be a catalogue key: buildCatalogue resolves it through must(), which stops the program on
  // an unknown one.
  std::string_view pred;
  // These go into the diet without a lookup. A key that speciesIndex does not know would stay in
  // the diet set but add no bit to the prey mask.
  std::vector<std::string_view> keys;
};

// The table is built on the first call and handed out by reference. Its string views point at
// literals, so they stay valid for the whole run.
const std::vector<DietExtension>& dietExtensions() {
  static const std::vector<DietExtension> rows = {
      {"didinium", {"pbursaria"}},
      {"dileptus", {"pbursaria"}},
      {"bursaria", {"pbursaria", "chlorella"}},
      {"paradileptus", {"pbursaria"}},
      {"amoeba",
       {"pbursaria", "micrasterias", "blepharisma", "halteria", "navicula", "phacus", "lepocinclis",
        "peranema", "frontonia", "nassula", "vampyrella"}},
      {"ostracod", {"micrasterias", "navicula", "scenedesmus", "difflugia"}},
      {"hydra", {"nauplius", "aeolosoma"}},
      {"asplanchna", {"blepharisma", "halteria", "nauplius", "phacus", "lepocinclis"}},
      {"chaoborus", {"nauplius", "halteria", "copepod", "daphnia", "stenostomum", "dileptus"}},
      {"heliozoa", {"halteria", "phacus", "peranema", "lepocinclis"}},
      {"lacrymaria", {"halteria", "phacus", "peranema"}},
      {"planarian", {"aeolosoma", "stenostomum"}},
      {"arcella", {"navicula"}},
      {"rotifer", {"chlamydomonas", "phacus", "chlorella"}},
      {"daphnia", {"chlamydomonas", "scenedesmus", "chlorella"}},
      {"stentor", {"chlamydomonas", "chlorella"}},
      {"euplotes", {"chlamydomonas", "chlorella"}},
      {"paramecium", {"chlorella"}},
      {"vorticella", {"chlorella"}},
      {"frontonia", {"chlorella"}},
      {"difflugia", {"chlorella"}},
      {"tardigrade", {"anabaena", "difflugia"}},
      {"copepod", {"peranema", "frontonia", "nassula", "diatom", "navicula"}},
      {"suctorian", {"frontonia", "nassula", "dileptus", "pbursaria"}},
  };
  return rows;
}

// Feeding modes, mouths, rest times, gaits and flags stored over the configured values.
struct Setting {
  std::string_view key;
  // A plain function pointer is enough because the lambdas capture nothing. Each one assigns just
  // the fields it names, so the others keep their configured values.
  void (*apply)(Spec&);
};

// The rows run before the sizes are scaled, but none sets a field that the scaling multiplies, so
// a value such as the hydra's reach of 3.4 stays as written.
const std::vector<Setting>& speciesSettings() {
  // clang-format off
  static const std::vector<Setting> rows = {
      {"hydra", [](Spec& s) { s.meal = MealMode::grab; s.rest = 20; s.animal = true; s.reach = 3.4; }},
      {"amoeba", [](Spec& s) { s.meal = MealMode::engulf; s.rest = 5; s.bite = 1.25; s.gait = Gait::pods; }},
      {"suctorian", [](Spec& s) { s.meal = MealMode::drain; s.rest = 4; }},
      {"planarian", [](Spec& s) { s.meal = MealMode::drain; s.pierce = true; s.animal = true; s.fission = true; }},
      {"hatchling", [](Spec& s) { s.meal = MealMode::drain; s.pierce = true; s.animal = true; }},
      {"mite", [](Spec& s) { s.meal = MealMode::drain; s.pierce = true; s.husk = true; s.animal = true; }},
      {"tardigrade", [](Spec& s) { s.meal = MealMode::drain; s.pierce = true; s.animal = true; }},
      {"heliozoa", [](Spec& s) { s.meal = MealMode::stick; }},
      {"stentor", [](Spec& s) { s.meal = MealMode::suck; s.roams = true; }},
      {"vorticella", [](Spec& s) { s.meal = MealMode::suck; }},
      {"zoothamnium", [](Spec& s) { s.meal = MealMode::suck; s.bells = true; }},
      {"rotifer", [](Spec& s) { s.meal = MealMode::suck; s.animal = true; }},
      {"bdelloid", [](Spec& s) { s.meal = MealMode::suck; s.animal = true; s.gait = Gait::feeder; }},
      {"daphnia", [](Spec& s) { s.meal = MealMode::suck; s.animal = true; }},
      {"mosquito", [](Spec& s) { s.meal = MealMode::suck; s.rest = 0.4; s.animal = true; }},
      {"copepod", [](Spec& s) { s.meal = MealMode::chew; s.animal = true; }},
      {"ostracod", [](Spec& s) { s.meal = MealMode::chew; s.animal = true; }},
      {"blepharisma", [](Spec& s) { s.mouth = MouthPoint{-0.08, -0.35}; s.mouthY = -0.2; s.mouthDir = -0.4; s.gw = 0.55; }},
      {"chaoborus", [](Spec& s) { s.mouth = MouthPoint{2.02, 0.4}; s.gw = 0.3; s.animal = true; }},
      {"asplanchna", [](Spec& s) { s.mouth = MouthPoint{0.8, -0.15}; s.gw = 0.7; s.animal = true; }},
      {"didinium", [](Spec& s) { s.mouth = MouthPoint{1, -0.05}; s.gw = 0.75; s.latch = 7; s.rest = 6; }},
      {"lacrymaria", [](Spec& s) { s.mouth = MouthPoint{0, -0.35}; s.rest = 3; }},
      {"peranema", [](Spec& s) { s.mouth = MouthPoint{1, 0.1}; s.gw = 0.45; }},
      {"frontonia", [](Spec& s) { s.mouth = MouthPoint{0.45, -0.15}; s.mouthY = -0.25; s.mouthDir = -0.5; s.gw = 0.6; }},
      {"nassula", [](Spec& s) { s.mouth = MouthPoint{0.3, -0.2}; s.mouthY = -0.5; s.mouthDir = -1.2; s.gw = 0.45; s.rest = 4; }},
      {"dileptus", [](Spec& s) { s.mouth = MouthPoint{0.48, -1.25}; s.mouthY = 0.12; s.mouthDir = 0.25; s.gw = 0.55; s.rest = 4; s.gfit = 0.5; }},
      {"paradileptus", [](Spec& s) { s.mouth = MouthPoint{0.5, -0.35}; s.gw = 0.5; s.rest = 4; s.gfit = 0.6; }},
      {"bursaria", [](Spec& s) { s.mouth = MouthPoint{0.95, -0.5}; s.gw = 0.5; s.rest = 4; s.gfit = 0.5; }},
      {"pelomyxa", [](Spec& s) { s.mouth = MouthPoint{1.6, 0.2}; s.gw = 0.6; s.rest = 6; }},
      {"difflugia", [](Spec& s) { s.mouth = MouthPoint{1.05, 0.15}; s.gw = 0.55; s.rest = 4; }},
      {"stenostomum", [](Spec& s) { s.mouth = MouthPoint{2, 0.6}; s.gw = 0.5; s.rest = 4; s.animal = true; s.paratomy = true; }},
      {"vampyrella", [](Spec& s) { s.meal = MealMode::drain; s.pierce = true; s.rest = 8; s.cell = true; }},
      {"arrenurus", [](Spec& s) { s.meal = MealMode::drain; s.pierce = true; s.husk = true; s.animal = true; }},
      {"nematode", [](Spec& s) { s.animal = true; s.gait = Gait::thrash; }},
      {"gastrotrich", [](Spec& s) { s.animal = true; }},
      {"aeolosoma", [](Spec& s) { s.animal = true; }},
      {"nauplius", [](Spec& s) { s.animal = true; }},
      {"paramecium", [](Spec& s) { s.backs = true; }},
      {"pbursaria", [](Spec& s) { s.backs = true; }},
      {"halteria", [](Spec& s) { s.jump = true; }},
      {"bacteria", [](Spec& s) { s.jitter = true; }},
      {"diatom", [](Spec& s) { s.shell = true; }},
      {"navicula", [](Spec& s) { s.shell = true; s.gait = Gait::shuttle; }},
      {"euplotes", [](Spec& s) { s.gait = Gait::walk; }},
  };
  // clang-format on
  return rows;
}

// Body length: two radii times the elongation, plus the stalk of an anchored species.
double bodyLength(const Spec& s) {
  // An elongation below 1 counts as 1. With r = 10, bl = 0.8 and an anchored len of 3, the length
  // is 20 + 30 = 50. Both terms are proportional to r, which lets buildCatalogue reach a wanted
  // length by multiplying r alone.
  return 2.0 * s.r * std::max(s.bl, 1.0) + (s.anch ? s.len * s.r : 0.0);
}

}  // namespace

VelmSim::VelmSim() {
  // Every other field holds its initial value already; the slide's angle is the one draw of construction.
  sl.ang = 6.28 * R();
  buildCatalogue();
}

// Works in a fixed order: load and check the records, extend diets and settings, scale sizes, then
// derive lengths, diet sets, bits and masks. Each stage reads what the earlier ones stored, so a
// change to a diet or a radius belongs before the derivation loops.
void VelmSim::buildCatalogue() {
  std::vector<std::shared_ptr<Spec>> made = configuredSpecies();
  if (made.size() != SPECIES_COUNT) fatal("the species configuration does not hold sixty species");
  for (std::size_t i = 0; i < made.size(); ++i) {
    // Later code uses the result of speciesIndex directly as a slot of byIdx_, so each record must
    // sit at the position of its key. The size check above keeps this indexing in range.
    if (!made[i] || made[i]->key != SPECIES_ORDER[i]) fatal("species configuration out of catalogue order");
    byIdx_[i] = made[i];
  }
  auto must = [this](std::string_view key) -> Spec& {
    const int i = speciesIndex(key);
    if (i < 0) fatal("species \"" + std::string(key) + "\" is not in the catalogue");
    return *byIdx_[static_cast<std::size_t>(i)];
  };

  for (const DietExtension& row : dietExtensions()) {
    Spec& s = must(row.pred);
    // A key already in the configured diet may be appended again; eats keeps the duplicate, while
    // the prey set built later drops it.
    for (std::string_view k : row.keys) s.eats.emplace_back(k);
  }
  for (const Setting& row : speciesSettings()) row.apply(must(row.key));

  ORDER.assign(SPECIES_ORDER.begin(), SPECIES_ORDER.end());

  for (const auto& [key, um] : REAL_UM) {
    const int i = speciesIndex(key);
    // Size entries for keys outside the catalogue are skipped. A species without an entry keeps
    // its configured radius and ranges.
    if (i < 0) continue;
    Spec& s = *byIdx_[static_cast<std::size_t>(i)];
    if (s.edge) continue;
    // The factor is wanted length over present length, the wanted one being at least FLOOR units.
    // A body 40 units long that should measure 60 gets k = 1.5, and after r is multiplied its
    // bodyLength is 60.
    const double k = std::max(FLOOR, um / UM_PER_UNIT) / bodyLength(s);
    s.r *= k;
    s.sz = k;
    // Speed and ranges grow with the body but never shrink with it: k = 2 doubles them, k = 0.5
    // leaves them as configured.
    const double grow = std::max(k, 1.0);
    s.spd *= grow;
    s.sense *= grow;
    s.ambush *= grow;
    s.pull *= grow;
    s.eatR *= grow;
    s.thrR *= grow;
  }

  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
    Spec& s = *byIdx_[i];
    // Taken here because r is final only after the scaling loop.
    s.L = bodyLength(s);
    s.base = s.n;
    s.idx = static_cast<std::int64_t>(i);
    s.prey = std::set<std::string>(s.eats.begin(), s.eats.end());
    s.preds.clear();
    for (std::size_t j = 0; j < SPECIES_COUNT; ++j) {
      const Spec& other = *byIdx_[j];
      // Searches the eats list rather than the prey set, since the prey sets of species later in
      // this loop are not filled yet.
      if (std::find(other.eats.begin(), other.eats.end(), s.key) != other.eats.end())
        s.preds.insert(other.key);
    }
  }
  // The bits need a pass of their own: the masks below combine bits of species both earlier and
  // later in the catalogue.
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
    Spec& s = *byIdx_[i];
    // The range test keeps the shift defined, as shifting a 64-bit value by 64 or more is not.
    s.bit = s.idx >= 0 && s.idx < 64 ? std::uint64_t{1} << s.idx : 0;
  }
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) {
    Spec& s = *byIdx_[i];
    // Debris gets its own flag, so food particles can be tested for without a species bit.
    s.eatsDebris = s.prey.count("debris") > 0;
    s.preyM = 0;
    for (const std::string& k : s.prey) {
      const int j = speciesIndex(k);
      // A hunter of the species at indices 3 and 5 gets 8 + 32 = 40, so one AND with a species'
      // bit tells whether it is prey.
      if (j >= 0) s.preyM |= byIdx_[static_cast<std::size_t>(j)]->bit;
    }
    s.predM = 0;
    for (const std::string& k : s.preds) s.predM |= must(k).bit;
  }
  anchM_ = 0;
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i)
    if (byIdx_[i]->anch) anchM_ |= byIdx_[i]->bit;

  T.clear();
  // The map shares the records of byIdx_, so both views show the same species data.
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) T.emplace(byIdx_[i]->key, byIdx_[i]);
  bacteriaIdx_ = speciesIndex("bacteria");
  hydraIdx_ = speciesIndex("hydra");
  asplanchnaIdx_ = speciesIndex("asplanchna");
  didiniumIdx_ = speciesIndex("didinium");
}

const Spec* VelmSim::find(std::string_view key) const {
  const int i = speciesIndex(key);
  // The pointer is borrowed; the catalogue keeps ownership.
  return i < 0 ? nullptr : byIdx_[static_cast<std::size_t>(i)].get();
}

const Spec& VelmSim::spec(std::int64_t idx) const {
  // The count is cast to signed so that a negative index is compared as negative. Unlike find, a
  // bad argument here is fatal rather than reported to the caller.
  if (idx < 0 || idx >= static_cast<std::int64_t>(SPECIES_COUNT)) fatal("species index out of range");
  return *byIdx_[static_cast<std::size_t>(idx)];
}

std::optional<std::int64_t> VelmSim::indexOf(std::string_view key) const {
  const int i = speciesIndex(key);
  if (i < 0) return std::nullopt;
  return i;
}

}  // namespace velm
