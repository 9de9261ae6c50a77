/*
 * Builds the starting Spec records for all sixty species, one row of settings each. Each row
 * passes a key, a label and a small lambda through make, which constructs the Spec on the heap; a
 * field that the lambda leaves out keeps the value Spec itself gives it. Diets are lists of
 * species keys held as plain strings, so a row may name a species built further down: suctorian,
 * at index 34, eats didinium, at index 39. The rows must stand in the order of SPECIES_ORDER,
 * because a species' position there is its index and its bit in the relation masks.
 */
#include "model/Species.h"

namespace velm {

namespace {

// Configure is deduced separately for each row, since every lambda has its own type, and that
// spares the table from spelling those types out. The callable must accept a Spec&, as it sets
// fields on the record under construction. The anonymous namespace keeps this very general name
// local to this source file, so it cannot clash with another make elsewhere in velm.
template <class Configure>
std::shared_ptr<Spec> make(const char* key, const char* label, Configure&& configure) {
  // The forward hands a temporary lambda on as an rvalue, so it is not copied on its way to Spec's
  // constructor. make_shared puts the record and its reference count in one allocation.
  return std::make_shared<Spec>(key, label, std::forward<Configure>(configure));
}

}  // namespace

// Row order matters and the compiler does not check it here: bacteria must come out at 0 and
// mosquito at 59, as in SPECIES_ORDER. A new species needs its row and its key at the same
// position, and SPECIES_COUNT raised; the 64-bit masks leave room for four more. Diet keys are
// unchecked too, so a misspelt one still compiles, and "debris" is the one entry that is not a
// catalogue key. Rows with visitor set vw and leave n alone, while the others set n. Rows with
// anch set len, sway and eatR instead of spd and turn. Each call builds sixty fresh records, so
// pointers from two calls never match.
std::vector<std::shared_ptr<Spec>> configuredSpecies() {
  // clang-format off
  return {
      make("bacteria", "Bacteria", [](Spec& s) { s.n = 70.0; s.r = 2.5; s.spd = 14.0; s.turn = 4.0; s.sense = 60.0; s.eats = {"debris"}; s.noflee = true; s.photo = 0.014; s.hun = 0.01; }),
      make("oscillatoria", "Oscillatoria", [](Spec& s) { s.bend = 0.3; s.bl = 9.0; s.n = 6.0; s.r = 2.5; s.spd = 3.0; s.turn = 0.2; s.prod = true; s.noflee = true; }),
      make("spirogyra", "Spirogyra", [](Spec& s) { s.bend = 0.4; s.bl = 5.0; s.n = 4.0; s.r = 5.0; s.spd = 2.0; s.turn = 0.15; s.prod = true; s.noflee = true; }),
      make("diatom", "Bacillariophyceae", [](Spec& s) { s.n = 10.0; s.r = 12.0; s.spd = 3.0; s.turn = 0.3; s.prod = true; s.noflee = true; }),
      make("closterium", "Closterium", [](Spec& s) { s.n = 6.0; s.r = 10.0; s.spd = 3.0; s.turn = 0.25; s.prod = true; s.noflee = true; }),
      make("pediastrum", "Pediastrum duplex", [](Spec& s) { s.n = 5.0; s.r = 12.0; s.spd = 2.0; s.turn = 0.3; s.prod = true; s.noflee = true; }),
      make("micrasterias", "Micrasterias", [](Spec& s) { s.n = 3.0; s.r = 17.0; s.spd = 1.5; s.turn = 0.2; s.prod = true; s.noflee = true; }),
      make("volvox", "Volvox", [](Spec& s) { s.n = 5.0; s.r = 20.0; s.spd = 6.0; s.turn = 0.4; s.prod = true; s.noflee = true; }),
      make("navicula", "Navicula", [](Spec& s) { s.n = 5.0; s.r = 9.0; s.spd = 6.0; s.turn = 0.15; s.prod = true; s.noflee = true; }),
      make("chlamydomonas", "Chlamydomonas", [](Spec& s) { s.roll = 3.0; s.n = 9.0; s.r = 4.0; s.spd = 24.0; s.turn = 3.0; s.prod = true; s.noflee = true; }),
      make("chlorella", "Chlorella", [](Spec& s) { s.n = 22.0; s.r = 2.4; s.spd = 0.8; s.turn = 0.2; s.prod = true; s.noflee = true; }),
      make("scenedesmus", "Scenedesmus", [](Spec& s) { s.n = 5.0; s.r = 7.0; s.spd = 1.5; s.turn = 0.2; s.prod = true; s.noflee = true; }),
      make("anabaena", "Anabaena", [](Spec& s) { s.bend = 0.35; s.bl = 8.0; s.n = 4.0; s.r = 3.0; s.spd = 2.0; s.turn = 0.15; s.prod = true; s.noflee = true; }),
      make("euglena", "Euglena", [](Spec& s) { s.roll = 2.5; s.bend = 0.6; s.bl = 1.2; s.wav = 0.08; s.wk = 1.0; s.wf = 4.0; s.n = 10.0; s.r = 9.0; s.spd = 22.0; s.turn = 2.2; s.sense = 90.0; s.eats.clear(); s.photo = 0.012; }),
      make("phacus", "Phacus", [](Spec& s) { s.roll = 2.0; s.n = 4.0; s.r = 9.0; s.spd = 14.0; s.turn = 1.5; s.sense = 0.0; s.eats.clear(); s.photo = 0.012; }),
      make("lepocinclis", "Lepocinclis", [](Spec& s) { s.roll = 2.5; s.n = 3.0; s.r = 10.0; s.spd = 12.0; s.turn = 1.2; s.sense = 0.0; s.eats.clear(); s.photo = 0.012; }),
      make("peranema", "Peranema", [](Spec& s) { s.glide = true; s.n = 3.0; s.r = 11.0; s.spd = 9.0; s.turn = 1.4; s.sense = 70.0; s.eats = {"bacteria", "euglena", "chlamydomonas", "phacus"}; }),
      make("nematode", "Nematoda", [](Spec& s) { s.ease = true; s.bend = 0.6; s.bl = 4.5; s.n = 5.0; s.r = 3.0; s.spd = 5.5; s.turn = 1.2; s.trail = true; s.hs = 0.03; s.sl = 0.0; s.sense = 60.0; s.eats = {"bacteria"}; s.hun = 0.006; }),
      make("coleps", "Coleps", [](Spec& s) { s.roll = 3.5; s.n = 8.0; s.r = 6.0; s.spd = 20.0; s.turn = 3.0; s.sense = 60.0; s.eats = {"bacteria"}; s.carrion = true; }),
      make("halteria", "Halteria", [](Spec& s) { s.n = 8.0; s.r = 4.0; s.spd = 6.0; s.turn = 3.0; s.sense = 40.0; s.eats = {"bacteria"}; s.hop = 22.0; }),
      make("gastrotrich", "Chaetonotus", [](Spec& s) { s.ease = true; s.bend = 0.7; s.bl = 2.2; s.wav = 0.05; s.wk = 1.5; s.wf = 4.0; s.n = 4.0; s.r = 6.0; s.spd = 16.0; s.turn = 2.0; s.sense = 60.0; s.eats = {"bacteria"}; }),
      make("euplotes", "Euplotes", [](Spec& s) { s.glide = true; s.n = 6.0; s.r = 9.0; s.spd = 22.0; s.turn = 2.0; s.sense = 60.0; s.eats = {"bacteria"}; }),
      make("spirostomum", "Spirostomum ambiguum", [](Spec& s) { s.ease = true; s.bend = 0.8; s.bl = 6.0; s.wav = 0.05; s.wk = 1.5; s.wf = 3.0; s.n = 3.0; s.r = 4.0; s.spd = 12.0; s.turn = 0.9; s.sense = 60.0; s.eats = {"bacteria"}; s.hun = 0.004; s.contract = true; s.trs = 4.0; }),
      make("aeolosoma", "Aeolosoma", [](Spec& s) { s.ease = true; s.snake = true; s.sl = 0.18; s.bend = 0.7; s.bl = 5.0; s.hs = 0.04; s.trail = true; s.glide = true; s.n = 2.0; s.r = 5.0; s.spd = 7.0; s.turn = 0.8; s.sense = 60.0; s.eats = {"bacteria"}; s.hun = 0.004; }),
      make("paramecium", "Paramecium caudatum", [](Spec& s) { s.vsk = 0.12; s.roll = 3.0; s.bend = 0.35; s.bl = 1.3; s.n = 8.0; s.r = 14.0; s.spd = 30.0; s.turn = 2.0; s.sense = 110.0; s.eats = {"bacteria"}; }),
      make("pbursaria", "Paramecium bursaria", [](Spec& s) { s.vsk = 0.12; s.roll = 3.0; s.bend = 0.3; s.bl = 1.15; s.n = 3.0; s.r = 12.0; s.spd = 24.0; s.turn = 2.0; s.sense = 90.0; s.eats = {"bacteria"}; s.photo = 0.008; }),
      make("blepharisma", "Blepharisma", [](Spec& s) { s.roll = 1.2; s.bend = 0.35; s.bl = 1.4; s.n = 3.0; s.r = 17.0; s.spd = 16.0; s.turn = 1.6; s.sense = 100.0; s.eats = {"bacteria", "euglena", "halteria"}; s.cap = 0.8; }),
      make("frontonia", "Frontonia leucas", [](Spec& s) { s.roll = 2.0; s.bend = 0.3; s.bl = 1.3; s.n = 2.0; s.r = 16.0; s.spd = 18.0; s.turn = 1.6; s.sense = 90.0; s.eats = {"diatom", "navicula", "closterium", "oscillatoria", "anabaena", "euglena", "phacus"}; }),
      make("nassula", "Nassula", [](Spec& s) { s.roll = 2.5; s.n = 2.0; s.r = 13.0; s.spd = 14.0; s.turn = 1.4; s.sense = 80.0; s.eats = {"oscillatoria", "anabaena"}; }),
      make("bdelloid", "Philodina", [](Spec& s) { s.glide = true; s.bend = 0.7; s.bl = 1.1; s.wav = 0.05; s.wk = 1.0; s.wf = 2.0; s.n = 2.0; s.r = 14.0; s.spd = 14.0; s.turn = 1.2; s.sense = 60.0; s.eats = {"bacteria"}; }),
      make("arcella", "Arcella", [](Spec& s) { s.glide = true; s.n = 3.0; s.r = 11.0; s.spd = 3.0; s.turn = 0.5; s.sense = 50.0; s.eats = {"bacteria", "diatom", "closterium", "pediastrum"}; s.noflee = true; }),
      make("difflugia", "Difflugia", [](Spec& s) { s.glide = true; s.n = 2.0; s.r = 13.0; s.spd = 2.5; s.turn = 0.4; s.sense = 60.0; s.eats = {"bacteria", "diatom", "navicula", "closterium", "chlamydomonas", "scenedesmus"}; s.noflee = true; }),
      make("vorticella", "Vorticella", [](Spec& s) { s.flex = 0.07; s.n = 6.0; s.r = 8.0; s.sense = 50.0; s.eats = {"bacteria"}; s.noflee = true; s.anch = true; s.len = 4.0; s.mo = 1.2; s.sway = 0.35; s.swayF = 1.1; s.thr = 10.0; s.thrR = 45.0; s.cmin = 0.15; s.snap = 14.0; s.pull = 60.0; s.pullS = 16.0; s.eatR = 8.0; }),
      make("zoothamnium", "Zoothamnium", [](Spec& s) { s.flex = 0.05; s.n = 1.0; s.r = 7.0; s.sense = 50.0; s.eats = {"bacteria"}; s.noflee = true; s.anch = true; s.len = 5.5; s.mo = 1.0; s.sway = 0.25; s.swayF = 0.6; s.thr = 10.0; s.thrR = 70.0; s.cmin = 0.2; s.snap = 16.0; s.pull = 80.0; s.pullS = 18.0; s.eatR = 28.0; }),
      make("suctorian", "Tokophrya", [](Spec& s) { s.n = 3.0; s.r = 12.0; s.sense = 30.0; s.eats = {"paramecium", "euglena", "coleps", "euplotes", "didinium"}; s.noflee = true; s.anch = true; s.len = 1.8; s.sway = 0.04; s.swayF = 0.5; s.thr = 999.0; s.pull = 28.0; s.pullS = 2.0; s.eatR = 26.0; s.ambush = 30.0; }),
      make("stentor", "Stentor coeruleus", [](Spec& s) { s.flex = 0.1; s.n = 3.0; s.r = 16.0; s.sense = 90.0; s.eats = {"bacteria", "euglena"}; s.noflee = true; s.anch = true; s.len = 4.0; s.sway = 0.25; s.swayF = 0.7; s.thr = 15.0; s.thrR = 60.0; s.cmin = 0.35; s.snap = 8.0; s.pull = 90.0; s.pullS = 22.0; s.eatR = 9.0; s.ambush = 30.0; }),
      make("heliozoa", "Actinosphaerium", [](Spec& s) { s.n = 3.0; s.r = 10.0; s.spd = 2.0; s.turn = 0.3; s.sense = 16.0; s.hun = 0.0025; s.eats = {"euglena", "paramecium", "coleps", "euplotes"}; s.passive = true; s.cap = 1.6; s.noflee = true; s.ambush = 28.0; }),
      make("lacrymaria", "Lacrymaria olor", [](Spec& s) { s.roll = 2.0; s.bend = 0.5; s.bl = 1.3; s.wav = 0.06; s.wk = 1.0; s.wf = 3.0; s.n = 2.0; s.r = 9.0; s.spd = 8.0; s.turn = 1.0; s.sense = 70.0; s.eats = {"euglena", "paramecium", "coleps", "euplotes", "gastrotrich"}; s.neck = true; s.cap = 1.8; s.ambush = 25.0; }),
      make("dileptus", "Dileptus", [](Spec& s) { s.ease = true; s.bend = 0.6; s.bl = 3.0; s.wav = 0.04; s.wk = 1.0; s.wf = 2.0; s.n = 2.0; s.r = 8.0; s.spd = 14.0; s.turn = 1.2; s.sense = 100.0; s.eats = {"euglena", "coleps", "halteria", "peranema"}; s.cap = 2.0; }),
      make("didinium", "Didinium nasutum", [](Spec& s) { s.vsk = 0.12; s.roll = 3.0; s.n = 3.0; s.r = 13.0; s.spd = 26.0; s.turn = 2.6; s.sense = 160.0; s.eats = {"paramecium"}; s.lunge = 2.2; s.hun = 0.006; }),
      make("paradileptus", "Paradileptus elephantinus", [](Spec& s) { s.roll = 1.5; s.n = 1.0; s.r = 20.0; s.spd = 12.0; s.turn = 1.0; s.sense = 110.0; s.eats = {"paramecium", "euglena", "coleps", "halteria", "rotifer", "blepharisma", "phacus"}; }),
      make("vampyrella", "Vampyrella", [](Spec& s) { s.glide = true; s.n = 3.0; s.r = 8.0; s.spd = 6.0; s.turn = 0.8; s.sense = 280.0; s.hun = 0.002; s.eats = {"spirogyra"}; s.noflee = true; }),
      make("amoeba", "Amoeba proteus", [](Spec& s) { s.glide = true; s.n = 2.0; s.r = 30.0; s.spd = 6.0; s.turn = 0.45; s.sense = 140.0; s.eats = {"euglena", "paramecium", "diatom", "volvox", "didinium", "heliozoa", "nematode", "closterium", "pediastrum", "coleps", "euplotes", "gastrotrich"}; s.ambush = 44.0; }),
      make("pelomyxa", "Pelomyxa palustris", [](Spec& s) { s.glide = true; s.bl = 1.6; s.n = 1.0; s.r = 34.0; s.spd = 4.0; s.turn = 0.3; s.sense = 120.0; s.eats = {"bacteria", "diatom", "navicula", "closterium", "oscillatoria", "anabaena", "chlamydomonas", "euglena", "phacus"}; s.noflee = true; }),
      make("bursaria", "Bursaria truncatella", [](Spec& s) { s.nobreed = true; s.roll = 1.0; s.n = 1.0; s.r = 34.0; s.spd = 18.0; s.turn = 0.8; s.sense = 130.0; s.eats = {"paramecium", "euglena", "coleps", "halteria", "euplotes", "chlamydomonas", "phacus", "peranema"}; }),
      make("rotifer", "Brachionus", [](Spec& s) { s.bend = 0.4; s.bl = 1.6; s.wav = 0.03; s.wk = 1.0; s.wf = 2.0; s.n = 2.0; s.r = 22.0; s.spd = 12.0; s.turn = 1.2; s.sense = 120.0; s.eats = {"bacteria", "euglena", "diatom", "pediastrum"}; }),
      make("stenostomum", "Stenostomum", [](Spec& s) { s.ease = true; s.snake = true; s.sl = 0.1; s.bend = 0.6; s.bl = 2.5; s.hs = 0.04; s.trail = true; s.glide = true; s.n = 2.0; s.r = 10.0; s.spd = 10.0; s.turn = 1.0; s.sense = 90.0; s.eats = {"paramecium", "euglena", "coleps", "halteria", "chlamydomonas", "rotifer", "phacus"}; }),
      make("nauplius", "Cyclops nauplius", [](Spec& s) { s.n = 3.0; s.r = 9.0; s.spd = 8.0; s.turn = 1.5; s.sense = 70.0; s.eats = {"bacteria"}; s.hop = 3.2; }),
      make("hydra", "Hydra", [](Spec& s) { s.n = 1.0; s.r = 150.0; s.sense = 75.0; s.eats = {"rotifer", "nematode", "bdelloid", "copepod", "daphnia", "asplanchna"}; s.edge = true; s.hun = 0.002; s.phs = 0.4; s.bendy = 0.28; s.noflee = true; s.anch = true; s.len = 2.2; s.sway = 0.12; s.swayF = 0.4; s.thr = 999.0; s.pull = 75.0; s.pullS = 30.0; s.eatR = 52.0; s.ambush = 45.0; }),
      make("tardigrade", "Tardigrada", [](Spec& s) { s.glide = true; s.bl = 1.25; s.r = 26.0; s.spd = 4.0; s.turn = 0.4; s.sense = 100.0; s.eats = {"volvox", "diatom", "spirogyra"}; s.noflee = true; s.visitor = true; s.vw = 1.0; }),
      make("copepod", "Cyclops", [](Spec& s) { s.r = 18.0; s.spd = 10.0; s.turn = 1.6; s.sense = 120.0; s.eats = {"euglena", "paramecium", "euplotes", "gastrotrich"}; s.visitor = true; s.vw = 1.0; s.hop = 3.5; }),
      make("daphnia", "Daphnia", [](Spec& s) { s.sink = true; s.r = 24.0; s.spd = 8.0; s.turn = 1.0; s.sense = 50.0; s.eats = {"bacteria", "diatom", "pediastrum", "closterium"}; s.visitor = true; s.vw = 1.5; s.hop = 3.0; }),
      make("ostracod", "Ostracoda", [](Spec& s) { s.r = 16.0; s.spd = 18.0; s.turn = 1.8; s.sense = 90.0; s.eats = {"spirogyra", "oscillatoria", "closterium", "pediastrum", "diatom", "volvox"}; s.visitor = true; s.vw = 0.2; }),
      make("mite", "Hydrachnidia", [](Spec& s) { s.r = 18.0; s.spd = 40.0; s.turn = 3.0; s.sense = 140.0; s.eats = {"nauplius", "copepod", "ostracod", "daphnia", "chaoborus", "mosquito"}; s.cap = 1.7; s.visitor = true; s.vw = 1.0; s.gait = Gait::row; }),
      make("planarian", "Girardia tigrina (adult)", [](Spec& s) { s.ease = true; s.hidden = true; s.bend = 0.8; s.bl = 2.2; s.hs = 0.05; s.trail = true; s.glide = true; s.r = 38.0; s.spd = 9.0; s.turn = 0.6; s.sense = 120.0; s.eats = {"nematode", "rotifer", "bdelloid", "gastrotrich", "euplotes", "coleps"}; s.carrion = true; s.noflee = true; s.visitor = true; s.vw = 0.5; }),
      make("hatchling", "Girardia tigrina", [](Spec& s) { s.ease = true; s.bend = 0.8; s.bl = 2.2; s.hs = 0.05; s.trail = true; s.glide = true; s.r = 38.0; s.spd = 9.0; s.turn = 0.6; s.sense = 120.0; s.eats = {"rotifer", "bdelloid", "gastrotrich", "euplotes", "coleps", "nematode"}; s.carrion = true; s.noflee = true; s.visitor = true; s.vw = 0.8; s.juv = 1.0; }),
      make("arrenurus", "Arrenurus", [](Spec& s) { s.shield = 1.0; s.r = 15.0; s.spd = 30.0; s.turn = 2.5; s.sense = 120.0; s.eats = {"ostracod", "daphnia", "nauplius", "copepod"}; s.cap = 1.7; s.visitor = true; s.vw = 0.6; s.gait = Gait::row; }),
      make("chaoborus", "Chaoborus", [](Spec& s) { s.ease = true; s.bend = 0.9; s.bl = 1.6; s.wav = 0.04; s.wk = 1.2; s.wf = 1.5; s.r = 16.0; s.spd = 5.0; s.turn = 1.0; s.sense = 110.0; s.eats = {"rotifer", "bdelloid", "paramecium", "didinium", "nematode", "euplotes", "coleps", "gastrotrich"}; s.cap = 1.6; s.noflee = true; s.lunge = 8.0; s.idle = 0.15; s.ambush = 30.0; s.visitor = true; s.vw = 1.0; }),
      make("asplanchna", "Asplanchna", [](Spec& s) { s.r = 26.0; s.spd = 9.0; s.turn = 1.0; s.sense = 110.0; s.eats = {"rotifer", "bdelloid", "paramecium", "euplotes", "coleps", "euglena", "didinium"}; s.ambush = 35.0; s.visitor = true; s.vw = 1.0; }),
      make("mosquito", "Culicidae larva", [](Spec& s) { s.ease = true; s.bend = 0.7; s.bl = 2.3; s.r = 30.0; s.spd = 5.0; s.turn = 0.5; s.eats = {"bacteria", "euglena", "diatom", "closterium", "pediastrum", "volvox", "coleps", "paramecium", "euplotes", "gastrotrich", "spirostomum"}; s.vortex = true; s.noflee = true; s.ambush = 15.0; s.visitor = true; s.vw = 1.0; }),
  };
  // clang-format on
}

}  // namespace velm
