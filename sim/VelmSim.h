// The world: one instance holds every simulated thing of the pond (organisms, scenery items, fragments,
// debris, specks, snow, effects, splashes, the visitor and effect states), the pond's size, clock and
// density, the species catalogue and the sound hook. It is built once and never rebuilt.
//
// Ownership: the world's lists own their records through std::shared_ptr. Every link between organisms
// (host, ml, hold, par, hp, kid, a splash's src) is a std::weak_ptr, so a record that leaves the lists is
// released and every link to it reads as empty; no owning cycle can outlive a meal. Fragments own their
// carrier (Bit::h) and their bolus (Bit::g) so that they can keep following a bolus that left `bits`.
//
// Species keys are the texts of the interface; inside, organisms carry their species record (Obj::d)
// and the hot paths work with catalogue indices, masks and enumerations, never with strings.
//
// Every random decision is one draw of the one random source (model/Random.h) at a fixed point, so a
// seeded run repeats draw for draw. All operations run on the main thread, never while painting.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Bit.h"
#include "model/Debris.h"
#include "model/Effect.h"
#include "model/Obj.h"
#include "model/Spec.h"
#include "model/Speck.h"
#include "model/Splash.h"
#include "sim/BodyMeal.h"
#include "sim/Census.h"
#include "sim/DropEntry.h"
#include "sim/FishState.h"
#include "sim/Grid.h"
#include "sim/HeadingDir.h"
#include "sim/ShadowPass.h"
#include "sim/Slide.h"
#include "sim/SloshState.h"
#include "sim/Snow.h"
#include "sim/TadState.h"
#include "sim/WaterState.h"
#include "sim/WorldTables.h"

namespace velm {

// Index of this class, in the order of the sections below.
//
//   Public interface (the renderer, the painters and the overlay):
//     1. Types and constants          Ptr, List, Sound, Flow, FlowW, Tentacles, NeckPoint; kMaxSide,
//                                     kMaxSubStep; the world's constant tables (LIFE, DUR, ENVN, FISH_DISC,
//                                     TAD_MS, WATER_K, ...)
//     2. Construction                 VelmSim()
//     3. State read between steps     the pond (W, H, density, tt, foc), its lists (ents, env, deb, bits,
//                                     specks, snow, fx, air), the visitors and effects (fish, tad, shd,
//                                     water, slosh, rainN, efxBub), the sound hook onSound
//     4. Schedules set by the renderer  fishEvery, tadEvery, efxAuto, efxNext, shadowsAuto (and fish.next,
//                                     tad.next, shd.next)
//     5. Catalogue                    T, ORDER, find, spec, giant, huge, bigVis, tiny
//     6. Life of the pond             reset, resize, applyDensity, update
//     7. User actions                 hold (grab, holdMove, release), dropIn, sprinkle, splashAt, binOut,
//                                     setAnchor, stirMove/stirEnd, the effects and visitors on request
//                                     (rainStart, sloshStart, bubbleStart, shadowStart, fishStart,
//                                     tadStart), hydraCall, mk for the field guide's posed organism
//     8. Queries for the drawings     waterAt, sceneFlow, efxFlow, fishFlow, tadFlow, zooTips, neckPt,
//                                     hydraTents, hydraAt
//   Step internals (public only so that the tests can drive one part of the step at a time; the
//   renderer, painters and overlay do not call them):
//     9. Step state                   timers and queues of the step
//    10. Population and placement     regulate, kill, capOf, placeAnchor, edgeAnchor, zoneSettle, drifts,
//                                     edge visits, held
//    11. Grid and searches            grid, reachOf, hurt, the searches and pulls
//    12. Meals, division, hydra       eat, eating, digest, popPrey, bits, debris, breeding, hydra touch
//    13. Surroundings                 the visitor, water, effect, shadow, snow and scenery steps
//   Private: the phases of the step, their scratch, the meal parts and the catalogue's indices.
class VelmSim {
 public:
  // ==== 1. Types and constants ====
  using Ptr = std::shared_ptr<Obj>;
  using List = std::vector<Ptr>;
  using Sound = std::function<void(std::string_view name, double volume)>;
  using Tentacle = std::array<Pt, 19>;
  using Tentacles = std::array<Tentacle, 8>;
  // Water velocity at a point, and the same with the local rotation rate of the water.
  struct Flow {
    double u = 0, v = 0;
  };
  struct FlowW {
    double u = 0, v = 0, w = 0;
  };
  // A point on a neck and the direction of the neck there.
  struct NeckPoint {
    double x = 0, y = 0, dir = 0;
  };
  // The best candidate of a search and its score. `o` points at the searched grid's own reference of
  // it (valid while the grid is unchanged), nullptr when nothing qualified: no reference count is
  // touched on the search path.
  struct SearchHit {
    const Ptr* o = nullptr;
    double d = 0;
  };

  // The largest pond side the world accepts; larger sizes are clamped to it.
  static constexpr double kMaxSide = 8192;
  // The longest step the world integrates at once: the renderer feeds a frame in steps no longer than
  // this, and update() cuts a longer one into equal steps no longer than this.
  static constexpr double kMaxSubStep = 0.04;

  // Constants of the world (the tables live beside their records).
  // The population cap of a species of abundance n (Spec::n): max(CAP_X · n, n + CAP_ADD), from capOf.
  // Division stops at it, and regulate trims a species above the same cap.
  static constexpr double CAP_X = 1.5;
  static constexpr double CAP_ADD = 2.0;
  static constexpr const SpeciesTable<LifeSpan, 35>& LIFE = LIFE_SPANS;
  static constexpr const std::array<std::pair<MealMode, double>, 5>& DUR = MEAL_DURATIONS;
  // The side of a cell of the spatial grid, in world units (the grid itself uses CellIndex::kCell).
  static constexpr double CS = 120;
  // The detritus mass: MASS_N outline points, then MASS_S strands of MASS_J joints each, in its geometry
  // rows; MASS_P is the chance that the initial fill places one (always, at 1).
  static constexpr int MASS_N = 24;
  static constexpr int MASS_S = 5;
  static constexpr int MASS_J = 6;
  static constexpr double MASS_P = 1.0;
  static constexpr const std::array<std::pair<SceneryKind, double>, 10>& ENVN = SCENERY_COUNTS;
  static constexpr double FISH_L = FISH_LENGTH;
  static constexpr const std::array<FishDisc, 7>& FISH_DISC = FISH_DISCS;
  static constexpr double TAD_L = TADPOLE_LENGTH;
  static constexpr double TAD_MS = TADPOLE_MESH_SCALE;
  static constexpr const std::array<TadDisc, 3>& TAD_DISC = TADPOLE_DISCS;
  static constexpr const std::array<TadStyleRow, 3>& TAD_STYLE = TADPOLE_STYLES;
  static constexpr const std::array<WaterWave, 3>& WATER_K = WATER_WAVES;

  // ==== 2. Construction ====
  // Stores every initial value, draws the slide's starting angle (the only draw of construction) and
  // builds the species catalogue.
  VelmSim();
  VelmSim(const VelmSim&) = delete;
  VelmSim& operator=(const VelmSim&) = delete;

  // ==== 3. State read between steps ====
  // Only the world's own operations write these, apart from W and H (set by the renderer before a
  // reset) and the fields of an organism the user holds.
  Sound onSound{};  // "plink" (volume) and "gloop" (1); absent: nothing is reported
  double density = 0.6;
  double W = 680;
  double H = 480;
  double tt = 0;                             // the world clock, seconds
  double foc = 0;                            // the focal depth; it stays 0
  List ents{};                               // organisms: "live", "dig" and "dying"
  List env{};                                // scenery items
  std::vector<Debris> deb{};                 // food particles
  std::vector<std::shared_ptr<Bit>> bits{};  // fragments, oldest first, at most 600 after each burst
  std::vector<Speck> specks{};
  std::vector<Snow> snow{};
  std::vector<Effect> fx{};  // short visual effects: splash rings, pops, crumbs, spray
  List air{};                // organisms dropped in that have not landed yet
  FishState fish{};          // the sunfish visitor and the user's stir
  TadState tad{};            // the tadpole school
  ShadowPass shd{};          // the out-of-focus giant passing underneath
  WaterState water{};        // currents and eddies
  SloshState slosh{};
  std::int64_t rainN = 0;  // rain drops still to fall
  // The rising effect bubble, an item of env. The world holds it itself, so that it still reads as
  // present after the scenery step took it out of env, until the next efxUpdate reports it gone.
  Ptr efxBub{};

  // ==== 4. Schedules set by the renderer after construction ====
  double fishEvery = 0;  // seconds between automatic sunfish passes, 0 for none
  double tadEvery = 0;   // seconds between automatic tadpole visits, 0 for none
  bool efxAuto = false;  // automatic water effects
  double efxNext = 90;   // seconds to the next automatic water effect
  bool shadowsAuto = false;

  // ==== 5. Catalogue ====
  std::map<std::string, std::shared_ptr<Spec>, std::less<>> T{};  // the catalogue, keyed by species key
  std::vector<std::string> ORDER{};                               // the 60 keys in catalogue order
  // The species of `key`, or nullptr when the key is not in the catalogue.
  const Spec* find(std::string_view key) const;
  // The species at catalogue index `idx`; an index outside the catalogue stops the program.
  const Spec& spec(std::int64_t idx) const;
  // Species classes: too big to live in the pond (giant), passing as visitors only (huge), big visitors
  // (bigVis) and the smallest species (tiny). By key, or by catalogue index.
  bool giant(std::string_view key) const;
  bool huge(std::string_view key) const;
  bool bigVis(std::string_view key) const;
  bool tiny(std::string_view key) const;
  bool giant(std::int64_t idx) const;
  bool huge(std::int64_t idx) const;
  bool bigVis(std::int64_t idx) const;
  bool tiny(std::int64_t idx) const;

  // ==== 6. Life of the pond ====
  // Empties the pond and seeds it anew for W, H and density.
  void reset();
  // Brings every species toward its target after a change of density.
  void applyDensity();
  // Follows a new view size. A size that is not finite or below 1 unit (a minimised window) is ignored;
  // one above kMaxSide is clamped to it.
  void resize(double width, double height);
  // Advances the whole pond by dt seconds. A dt that is not a positive finite number changes nothing;
  // one longer than kMaxSubStep is stepped in equal pieces no longer than that, and at most 1 s is
  // advanced.
  void update(double dt);

  // ==== 7. User actions ====
  // Every position and size given here may come straight from a pointer: values that are not finite are
  // ignored (or, where the call must act, replaced by a default), and none can poison the world.
  // The drag: grab at pointer (px, py) with ring radius ringR (refused, returning false, for an organism
  // that is not live), move to a new pointer position, release.
  bool grab(const Ptr& o, double px, double py, double ringR);
  void holdMove(const Ptr& o, double px, double py);
  void release(const Ptr& o);
  // Drops a new organism in at (x, y), clamped into the pond. Returns it (in `air`), or nothing for a
  // key outside the catalogue.
  Ptr dropIn(std::string_view type, double x, double y, double kn = 1.5, double fall = 0.04);
  // Queues five to ten drop-ins of one species; a key outside the catalogue is ignored.
  void sprinkle(std::string_view type);
  // A splash ring at (x, y): the ring effect of radius r0 and the ring that pushes things aside with
  // strength k. A point more than a pond's size away from the pond is ignored.
  void splashAt(double x, double y, double r0, const Ptr& src = nullptr, double k = 1);
  // Takes a live organism out: it fades and is removed.
  void binOut(Obj* o);
  // Moves an anchored organism's foot (and head) to (x, y); a missing coordinate is drawn, one that is
  // not finite leaves the organism as it was.
  void setAnchor(Obj& o, std::optional<double> x, std::optional<double> y);
  // The user's stir: pointer moves of a drag, then its end.
  void stirMove(double x, double y, double dt);
  void stirEnd();
  // Effects and visitors on request, each only while it is idle.
  void rainStart();
  void sloshStart();
  void bubbleStart();
  void shadowStart(std::string_view key);
  void fishStart(std::string_view pass);
  void tadStart();
  // Calls a hydra into the pond; returns it, or nothing when none can come.
  Ptr hydraCall();
  // A new organism of species `type` (a key outside the catalogue stops the program), not yet in any
  // list. Missing coordinates, and coordinates that are not finite, are drawn.
  Ptr mk(std::string_view type, std::optional<double> x = {}, std::optional<double> y = {});

  // ==== 8. Queries for the drawings ====
  // The pond's water, the water that moves the scenery, the effect flow alone, and the visitors' flow.
  Flow waterAt(double x, double y, double z) const;
  Flow sceneFlow(double x, double y, double z) const;
  Flow efxFlow(double x, double y, double z) const;
  FlowW fishFlow(double x, double y) const;
  Flow tadFlow(double x, double y) const;
  // Bodies: the bell tips of a colony, a point on a neck, a hydra's tentacles and its body curve.
  std::array<Pt, 6> zooTips(const Obj& o) const;
  NeckPoint neckPt(const Obj& o, double u) const;
  Tentacles hydraTents(const Obj& o) const;
  static std::array<double, 4> hydraAt(double a, double b, double c, double e, double f, double g);

  // ======== Step internals: public for the tests only ========

  // ==== 9. Step state ====
  std::vector<Splash> spl{};            // expanding surface rings that push things aside
  std::vector<DropEntry> dropQ{};       // queued drop-ins
  double spawnT = 0;                    // timer of the population tick
  double envSpawnT = 0;                 // timer of the scenery refill
  double bigQ = 0;                      // spacing of big visitors' arrivals
  std::optional<EffectKind> efxLast{};  // kind of the last automatic effect; none before the first
  double rainNext = 0;                  // seconds to the next rain drop
  Slide sl{};                           // the stage slide

  // ==== 10. Population and placement ====
  double capOf(const Spec& s) const;
  void kill(Obj* o);
  void regulate(const List& live, const Census& counts);
  void placeAnchor(Obj& o, std::optional<double> x, std::optional<double> y, double spread);
  void edgeAnchor(Obj& o, std::optional<std::int64_t> side, double inset);
  double zoneSettle(double v, double dt) const;
  void driftIn(Obj& o);
  void driftOff(Obj& o);
  void driftNear(Obj& o, double x, double y, double spread);
  void driftStep(Obj& o, double dt);
  void edgeVisit(Obj& o, double dt);
  Ptr edgeSpawn(std::string_view type);
  // One step of an organism the user holds. An organism that is no longer live is let go instead.
  void held(Obj& o, double dt, const List& live);

  // ==== 11. Grid and searches ====
  void grid(const List& list, Grid& out) const { out.build(list); }
  double reachOf(const Obj& o) const;
  bool hurt(const Obj& o) const;
  SearchHit fleeSearch(const Obj& o, const Grid& live) const;
  SearchHit carrionSearch(const Obj& o, const Grid& carrion) const;
  SearchHit huntSearch(const Obj& o, const Grid& live) const;
  void vortexPull(const Ptr& o, const Grid& live, double dt);
  void bacteriaPull(const Ptr& o, const Grid& live, double dt);
  bool threatCheck(const Obj& o, const Grid& live) const;

  // ==== 12. Meals, division, hydra ====
  void eat(const Ptr& pred, const Ptr& prey);
  bool eating(Obj& o);
  void digest(Obj& prey, double dt);
  void popPrey(Obj& prey, const Ptr& pred, double power);
  void bitsUpdate(double dt);
  void spawnDebris(const Obj& o, std::int64_t n);
  bool canBreed(const Obj& o, const Census& counts) const;
  void finishSplit(Obj& o);
  void paratomy(Obj& o, double dt, Census& counts);
  void fission(Obj& o, double dt, Census& counts);
  void hydraTouch(const Ptr& h, const Grid& live);
  void budFollow(Obj& o, double dt);

  // ==== 13. Surroundings ====
  void fishUpdate(double dt);
  void tadUpdate(double dt);
  void waterUpdate(double dt);
  void efxStart(EffectKind kind);
  void efxUpdate(double dt);
  double sloshD(double t) const;
  double sloshF(double z) const;
  void shadowUpdate(double dt);
  void specksInit();
  void snowUpdate(double dt);
  Ptr mkEnv(SceneryKind kind, std::optional<double> x = {}, std::optional<double> y = {});
  void envFill(bool initial);
  // The scenery phase of the step: ages, moves and removes the items of env, then runs the 2 s refill.
  void sceneryPhase(double dt);
  void massStep(Obj& o, double dt, List& out);
  void mucusStep(Obj& o, double dt);
  // The remainder of a / b with the sign of a, as the current's wrap uses it.
  static double jsMod(double a, double b);

 private:
  // ---- Helpers of the public operations ----
  double areaF() const { return W * H / 326400.0; }
  double sizeVar(const Spec& s);
  Ptr mkIdx(std::int64_t idx, std::optional<double> x = {}, std::optional<double> y = {});
  Ptr edgeSpawnIdx(std::int64_t idx);
  double foot(const Obj& o) const;
  void mouthSwallow(Obj& prey, const Ptr& pred, double dt);
  void shellOf(const Obj& o);
  void zooidSplit(Obj& o);
  void tearInTwo(Obj& o);
  void snowInit();
  void bubbleStep(Obj& o, double dt);
  // The trail update of a trail species, after it moved; also used by the shadow passes.
  void layTrail(Obj& o, double dt);

  // ---- Per-frame step: internals ----
  // What a free organism decided in the intent phase of its step, read by the motion of the same step.
  struct Intent {
    bool aim = false;   // a target heading was chosen
    double to = 0;      // the target heading
    double speedF = 1;  // multiplier on the cruising speed
    bool fleeing = false;
    bool chasing = false;
    bool pose = false;  // a neck hunter in a mouth meal keeps this position and heading
    double px = 0, py = 0, pa = 0;
  };
  // Factors that depend only on the step's dt, taken once per step.
  struct StepRates {
    double sqrtDt = 0, gulp = 1, bulge = 1, swl = 1, focus = 0, smooth = 0, bendRelax = 1, lunge = 1;
    std::array<double, SPECIES_COUNT> turnMemory{};  // per species: 0.05^(dt / trs), 0 without trs
  };
  void stepOnce(double dt);
  void slideStep(double dt);
  void takeSnapshot();
  void debrisDrift(double dt);
  void effectsStep(double dt);
  void dropQueueStep(double dt);
  void landingStep(double dt);
  void splashStep(double dt);
  void speckDrift(double dt);
  void organismLoop(double dt);
  void removeFinished();
  void debrisRain(double dt);
  void populationTick(double dt);
  void refill();
  void visitorArrivals();
  void stepOrganism(const Ptr& op, double dt);
  void dyingStep(Obj& o, double dt);
  void freeStep(const Ptr& op, double dt);
  void depthWalk(Obj& o, double dt);
  void intentPhase(const Ptr& op, double dt, Intent& in);
  void debrisFeed(Obj& o, Intent& in);
  void hunt(const Ptr& op, double dt, Intent& in);
  void neckStep(Obj& o, double dt, Intent& in);
  void moodStep(Obj& o, double dt, Intent& in);
  void turnStep(Obj& o, double dt, const Intent& in);
  // d0: the direction of the heading before this step's turn.
  void trailSteer(Obj& o, double dt, const HeadingDir& d0);
  double motionSpeed(const Ptr& op, double dt, double speed, bool chasing);
  void breedStep(Obj& o);
  // How many organisms a division of species s ends in: the spores of a spore-former, else two.
  static double brood(const Spec& s);
  void anchoredStep(const Ptr& op, double dt);
  void anchoredFeed(const Ptr& op, bool attached, double dt);
  void anchoredBreed(const Ptr& op, bool attached, bool kidAttached);
  // Scratch of the step, rebuilt every step and kept between steps with its capacity.
  List live_{};                 // live organisms that are not held, in ents order
  List carrion_{};              // dying organisms and hurt prey
  Grid liveGrid_{};             // live_ on the 120-unit cells
  Grid carrionGrid_{};          // carrion_ on the same cells
  CellIndex debGrid_{};         // indices into deb
  std::vector<Obj*> clumps_{};  // the clumps of env, taken on first use in the organism walk
  bool clumpsTaken_ = false;
  CellIndex clumpGrid_{};  // indices into clumps_
  Census counts_{};        // the census of the step, raised by breeding during the walk
  double areaFD_ = 0;      // areaF() * density of the step
  StepRates rates_{};
  // ---- End of per-frame step: internals ----

  // ---- Visitors and surroundings: internals ----
  // One eddy's swirl for the current state: centre, core radius squared and g s^2 / 2 pi.
  struct SwirlTerm {
    double x = 0, y = 0, rc2 = 0, G = 0;
  };
  // What a water sample needs besides the point, looked up once per pass over a list: the effect
  // bubble (the world holds it), whether an effect flows, and the swirl terms of the first eddies.
  struct WaterField {
    const Obj* bub = nullptr;
    bool efx = false;
    std::array<SwirlTerm, 4> sw{};
    std::size_t n = 0;
  };
  // One moving disc of the visitor flow (a part of the fish body, the stir, a part of a tadpole): centre,
  // radius squared, unit direction of motion and speed times radius squared over the flow's divisor.
  struct Dipole {
    double cx = 0, cy = 0, R2 = 0, ex = 0, ey = 0, k = 0;
  };
  // The effect bubble while it is held, else nullptr.
  const Obj* effectBubble() const;
  // When the held effect bubble is no longer in env: lets it go and reports "gloop".
  void bubbleLeft();
  WaterField waterField() const;
  static SwirlTerm swirlTerm(const WaterEddy& e);
  Flow wave(double x, double y, double z) const;
  void addSwirl(const WaterField& f, double x, double y, Flow& out) const;
  Flow efxFlowWith(const Obj* bub, double x, double y, double z) const;
  Flow waterAtWith(const WaterField& f, double x, double y, double z) const;
  // The same, given the ambient current w = wave(x, y, z) there (from a queue of samples).
  Flow waterWithWave(const WaterField& f, double x, double y, double z, Flow w) const;
  // The scenery flow with the visitor dipoles of takeDipoles().
  Flow sceneFlowWith(const WaterField& f, double x, double y, double z) const;
  template <class Emit>
  void visitorDipoles(Emit&& emit) const;
  static void addDipole(const Dipole& d, double x, double y, double& u, double& v);
  void takeDipoles();
  // The visitor flow from the given dipoles plus the vortices; the rotation rate only when asked for.
  FlowW visitorFlow(const Dipole* d, std::size_t n, double x, double y, bool rotation) const;
  FlowW vortexFlow(double u, double v, double x, double y, bool rotation) const;
  void tadStep(Tadpole& p, double dt);
  void fishFlowStep(double dt);
  void stirVortex(double x, double y);
  // Scratch of the flow, the scenery phase and the refill; kept between calls.
  std::vector<Dipole> dipoles_{};
  List envNew_{};
  std::vector<Obj*> envGather_{};
  // ---- End of visitors and surroundings: internals ----

  // Moves an organism with everything that belongs to its place (anchor, head, drift target, laid path),
  // and the debris and scenery, as the picture moves under a resize or a slide.
  void shiftBody(Obj& o, double dx, double dy);
  void shiftDebrisAndScenery(double dx, double dy);
  // A splash ring where something met the water: the ring effect (2.6 s, radius r0) and the pushing ring.
  void addRing(double x, double y, double r0, const std::weak_ptr<Obj>& src, double k);

  void buildCatalogue();
  void computeTargets();
  void sanitizeInputs();
  void countLive(Census& out) const;
  void takeOut(Ptr& o);
  std::optional<std::int64_t> indexOf(std::string_view key) const;

  // Meal parts.
  // The food item the predator draws this step: its centre, radius and meal clock, stamped with the
  // world clock (the walk clears it 0.15 s after the last stamp).
  void stampFood(Obj& H, double x, double y, double r, double t) const;
  // Ends a meal whose time t is up: the prey dies and bursts at its predator. True when it ended.
  bool mealEnd(Obj& prey, const Ptr& host, double t);
  void struggle(Obj& prey, double s, double dt) const;
  void wiggle(Obj& prey, double amp) const;
  void digestGrab(Obj& prey, const Ptr& host, double dt);
  void digestStick(Obj& prey, const Ptr& host, double dt);
  void digestLatch(Obj& prey, Obj& host, double dt);
  // The meal at the predator's body, by the step of its mode (a mode without a body step of its own,
  // none of the five, takes the plain one).
  void digestBody(Obj& prey, const Ptr& host, double dt);
  void bodySwallow(Obj& prey, const Ptr& host, const BodyMeal& m);
  void bodyEngulf(Obj& prey, const Ptr& host, const BodyMeal& m);
  void bodyDrain(Obj& prey, const Ptr& host, const BodyMeal& m);
  void bodyChew(Obj& prey, const Ptr& host, const BodyMeal& m);
  void bodySuck(Obj& prey, const Ptr& host, const BodyMeal& m);
  void bodyPlain(Obj& prey, const Ptr& host, const BodyMeal& m);
  // Steps the body meals share: the food item at the prey's place, the struggle (false while the
  // struggle window lasts; after it, a jerk of strength s), the prey's jerk, and the cell-by-cell
  // piercing (true when the prey is a cell-by-cell meal, whose step it then ends).
  void bodyFood(const Obj& prey, const BodyMeal& m, double len) const;
  bool bodyStruggle(Obj& prey, const BodyMeal& m, double s) const;
  void bodyJerk(Obj& prey, const BodyMeal& m, double s) const;
  bool bodyPierce(Obj& prey, const Ptr& host, const BodyMeal& m);
  // The end of the meal when `over`: the prey dies and bursts at its predator with strength k.
  void bodyEnd(Obj& prey, const Ptr& host, const BodyMeal& m, bool over, double k);
  void mouthMeal(Obj& prey, const Ptr& host, double dt);
  void neckMeal(Obj& prey, const Ptr& host, double dt);
  void detachBud(Obj& o, double dist);

  std::array<std::shared_ptr<Spec>, SPECIES_COUNT> byIdx_{};
  std::uint64_t anchM_ = 0;  // the species bits of the anchored species, which no hunter can take
  std::int64_t bacteriaIdx_ = 0;
  std::int64_t hydraIdx_ = 0;
  std::int64_t asplanchnaIdx_ = 0;
  std::int64_t didiniumIdx_ = 0;
  // Scratch of the placement search and the population operations; kept between calls.
  std::vector<Obj*> anchoredScratch_{};
  std::vector<Obj*> pickScratch_{};
  std::vector<std::array<double, 4>> placeScratch_{};
};

}  // namespace velm
