// One thing that lives in the pond: an organism of a catalogue species, or a scenery item. A flat record:
// each behaviour keeps its own small group of fields, and an organism that never uses a behaviour keeps
// that group at its defaults. NaN means "unset" wherever it is the default; a lifespan of +inf is endless.
//
// Ownership: the world's lists own their records through std::shared_ptr. Every link from one organism to
// another (host, hold, ml, par, hp, kid) is weak, so no record keeps another alive and a link to a record
// that has left the world reads as empty. The record is copyable: a painter may draw from a copy.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Modes.h"
#include "model/Numeric.h"
#include "model/Spec.h"

namespace velm {

struct Pt {
  double x = 0;
  double y = 0;
};

// A bite mark in the prey's body frame: x, y and radius.
using Bite = std::array<double, 3>;

// Geometry rows of a scenery item; each row begins with x, y, the rest depends on the kind.
using Rows = std::vector<std::vector<double>>;

// Where a neck reaches for: angle and length.
struct NeckTarget {
  double a = 0;
  double l = 0;
};

class alignas(64) Obj {
 public:
  // The species record; stops the program with the organism's type when it has none.
  const Spec& spec() const {
    if (d) [[likely]]
      return *d;
    noSpec();
  }

  // The fields that every pass over the lists and every neighbour search reads first share the first
  // cache line of the record (the record is aligned to a line): a search over scattered records then
  // fetches one line per candidate.
  double x{0.0};  // centre, world units
  double y{0.0};  // centre, world units
  double z{0.0};  // depth from −1 (far) to +1 (near)
  double r{8.0};  // body radius, world units: the species radius times the size variation drawn at birth
  double a{0.0};  // heading, radians
  LifeState st{LifeState::live};  // state: "live", "dig", "dying", "dead" or "gone" (see State and lifecycle)
  bool held{false};               // true while the user holds the organism
  SceneryKind kind = SceneryKind::none;  // kind of a scenery item; none for an organism
  std::shared_ptr<Spec> d{};             // the species record

  // Pose.
  std::string type{};  // species key of an organism (its Spec record's key, such as "paramecium")
  double ph{0.0};      // animation and oscillation phase, radians

  // Life.
  double t{0.0};      // age clock, seconds, grown every step
  double seed{0.0};   // individual random number, uniform in [0, 10) at birth
  bool vr{false};     // individual variant flag, true with probability 0.5 at birth
  double life{kInf};  // lifespan, seconds
  double v{0.0};      // cruising speed: the species speed times a uniform factor in [0.7, 1.1) drawn at birth
  double e{0.5};      // energy (satiety): uniform in [0.3, 0.6) at birth, 1 for an anchored or edge organism
  double bt{0.0};     // time since birth or the last division, seconds
  double gas{0.0};    // gas level of a shelled amoeba ("arcella"), 0 to 1

  // Drawing depth: the one field the painter writes. NaN until the painter's cull first sets it; the cull
  // lets it follow z with a dead band of 0.06 and sorts the organisms by it, far to near, before any of
  // them is painted. The world never reads it.
  double dz{kNaN};
  // Unused: never read or written, kept at their defaults (they hold their place in the record).
  double vz{0.0};
  double nt{-1.0};
  double nbr{0.0};

  // Steering.
  double cool{0.0};  // rest time after a meal, seconds, counted down every step: the species rest time
  double wa{0.0};  // wander drive from −1 to 1: a random walk stepped by up to ±3 × dt (±0.8 × dt for some
                   // gaits) every step
  double trv{0.0};      // turn velocity, radians per second, eased toward the steering target
  double sph{0.0};      // body-wave phase
  double lt{1.0};       // time to the next burst, seconds
  double boost{0.0};    // burst strength: 1 when a burst starts, then decaying every step
  double back{0.0};     // time left backing away
  bool leaving{false};  // set once a visiting or very large organism is older than 45 s
  double tr{0.0};       // smoothed turn rate, radians per second, clamped to ±3 before smoothing
  double pa{kNaN};      // heading at the previous step
  double rollPh{0.0};   // roll phase, advanced by the species roll rate
  double vs{kNaN};      // current swimming speed

  // Division and regrowth.
  double split{0.0};  // time left in a running division, seconds
  double rcool{0.0};  // regrowth or budding pause, seconds, counted down every step
  double rgt{0.0};    // full-grown radius: taken from r when still 0
  double zo{0.0};     // progress of the first new zooid of a dividing worm, 0 to 1
  double zo2{0.0};    // progress of the second new zooid
  double pf{0.0};     // progress of a fission (planarian)
  double mh{0.0};     // missing head after a fission: 1 just after the tear, regrowing to 0 over 120 s
  double mtl{0.0};    // missing tail after a fission: 1 just after the tear, regrowing to 0 over 100 s
  double sdur{0.0};   // duration of the current division, seconds
  double gl{
      0.0};  // growth of a filament or colony after a division, below 1 while it grows back and capped at 1

  // Anchor and stalk.
  double ax{0.0};   // anchor (foot) point of an anchored, edge or budded organism
  double ay{0.0};   // anchor (foot) point, y
  double mx{0.0};   // head (mouth) point at the far end of the stalk or body
  double my{0.0};   // head (mouth) point, y
  double a0{kNaN};  // rest angle of the stalk or body at the anchor, radians
  double c{
      kNaN};  // extension of a contractile or stalked body, 1 = fully extended, down to 0.3 when contracted
  double fl{0.0};  // flex of a stalk
  double fv{0.0};  // rate of the stalk flex

  // Dying.
  double dt0{0.0};   // time spent dying, seconds
  double dieT{3.0};  // duration of dying, seconds: 3 by default

  // Meal, prey side.
  std::weak_ptr<Obj> host{};      // the predator that is eating this organism
  std::weak_ptr<Obj> hold{};      // the prey held at the tip of the neck while it is reeled in
  bool reel{false};               // being reeled in along the predator's neck
  MealMode mode{MealMode::none};  // feeding mode of the meal ("grab", "engulf", "drain", "stick", "suck",
                                  // "chew" or "swallow")
  double dur{1.0};                // meal duration, seconds
  double sw{0.5};                 // time into the meal at which the swallowing proper starts, seconds
  double q{0.35};  // easing of the prey toward its place in the predator: each step its remaining offset is
                   // multiplied by q to the power dt
  double ox{0.0};  // offset from the predator (or its head point for "grab"), x
  double oy{0.0};  // offset from the predator, y
  double fade{kNaN};          // opacity during the meal, 1 at its start
  double sc{kNaN};            // scale during the meal, 1 at its start
  std::vector<Bite> bites{};  // bite marks taken out of the prey, three numbers each, one added every 0.45 s
                              // while it is bitten
  double bt2{0.0};            // time since the last bite, seconds
  bool gut{false};            // past the halfway point of a swallow through a mouth
  double pin{0.0};            // progress of a swallow through a mouth, 0 to 1
  double holes{0.0};          // the cells of a filament already emptied by a piercing feeder
  double hcell{0.0};          // index of the filament cell being pierced
  double hprog{0.0};          // progress of the piercing of that cell
  bool cut{false};    // set once an engulfing predator has cut a prey longer than 0.9 × its own radius
  double tx0{kNaN};   // optional target point of a "suck" meal, x
  double ty0{kNaN};   // optional target point of a "suck" meal, y
  bool mouth{false};  // swallowed through the predator's mouth point
  double b0{0.0};     // the predator's bulge when the meal started
  double flp{kNaN};   // a flip of 0 or π, chosen once, so that the prey goes in head first or tail first
  double sqz{0.0};    // squeeze of the prey passing a mouth (smoothstep of the swallow progress)
  double ins{0.0};    // fraction of the prey inside the predator
  double latch{0.0};  // latch time of the predator species, seconds, 0 when it does not latch
  double d0{0.0};     // distance to the predator when the meal started

  // Meal, predator side.
  double gulp{kNaN};  // gulp pulse, 1 when a meal starts and fading afterwards
  double bulge{
      0.0};  // body bulge from swallowed prey: an ordinary swallow adds prey radius ÷ own radius, up to 1.2
  double swl{0.0};  // swelling after a meal
  double busy{
      0.0};  // time the predator stays occupied by the current meal, seconds: 6 when piercing, 3.2 engulfing
  bool nib{false};          // true while the organism is nibbling at a dying organism
  double gx{0.0};           // point of the current gulp or engulfment (the prey position), x
  double gy{0.0};           // point of the current gulp, y
  double gt{kNaN};          // meal time of the current gulp, seconds
  double gs{kNaN};          // simulation time when the gulp was last refreshed
  double gr{4.0};           // radius with which the prey is drawn inside the predator
  double gape{0.0};         // mouth opening during a swallow
  double gin{0.0};          // swallowing progress of a hydra's grab, 0 to 1
  double vac{0.0};          // the food vacuole of a neck species after a swallow, 0 to 1
  double grel{0.0};         // relaxation of a hydra's mouth ring as the prey passes it
  double ghold{0.0};        // how much of the prey is still outside the mouth of a mouth species, 1 to 0
  double gvac{0.0};         // visibility of the food vacuole once the prey is inside a mouth species
  std::weak_ptr<Obj> ml{};  // the prey of the meal in progress
  double gax{0.0};          // direction of the engulfing reach, radians
  double gex{0.0};          // extent of the engulfing reach
  double gwd{0.0};  // width of the engulfing reach: prey radius × prey scale × the prey's half-width ratio

  // Path and body stretch.
  double tlx{kNaN};       // position at the last path update, x
  double tly{0.0};        // position at the last path update, y
  double omx{0.0};        // own motion since the last path update, x
  double omy{0.0};        // own motion since the last path update, y
  double str{0.0};        // body stretch: eased toward 0.92 + 0.14 × (speed ÷ species speed)
  std::vector<Pt> trl{};  // path of the head point

  // Neck.
  double na{kNaN};                 // neck angle of a neck-bearing species, radians
  double nl{kNaN};                 // neck length, world units
  std::optional<NeckTarget> nT{};  // target of the neck (angle a, length l), or nil
  double nl0{kNaN};                // the predator's neck length at the moment it seized this prey
  double lip{2.0};                 // lip opening of the mouth during a swallow, at least 2
  double pc{-99.0};                // position of the prey's centre along the neck, measured from the head tip
  double plen{1.0};                // half-length of the prey in the neck
  double pwid{1.0};                // half-width of the prey in the neck
  double ring{0.0};                // peristaltic ring pulse of the neck, 0 to 1
  double fun{0.0};                 // pulse when the prey enters the body, 0 to 1
  double fb{0.0};                  // second pulse when the prey enters the body, 0 to 0.6
  double ncr{
      0.0};  // neck length correction written by the mouth swallow and added to the neck length by the step

  // Scenery items.
  double emit{0.0};   // time to the next emission of an emitting scenery item (a stream emits while more than
                      // 6 s of its life remain)
  double va{0.0};     // rotation speed of a scenery item, radians per second
  double vy{0.0};     // vertical speed of a scenery item
  double empty{0.0};  // set on the empty shell that a dead shelled organism leaves behind
  Rows pts{};         // geometry rows of a scenery item
  Rows cp{};          // further geometry rows of a scenery item, by kind
  Rows gf{};          // extra geometry rows: the four patches of the detritus mass

  // Filter feeding.
  double fe{
      kNaN};  // feeding strength of a filter feeder, eased toward 1 while it feeds and toward 0 otherwise
  double fm{kNaN};      // time left in the current feeding or resting phase of a filter feeder, seconds
  bool feeding{false};  // true while the filter feeder feeds

  // Contraction.
  double cr{0.0};    // time to the next disturbance check of a contractile species, seconds
  double ct{kNaN};   // contraction target: 0.3 after a disturbance, 1 when re-extending
  double ctT{kNaN};  // time left contracted, seconds
  bool esc{false};   // an escape turn is due once the body is extended again
  double eta{0.0};   // heading of the escape turn, radians
  double etT{0.0};   // time left in the escape turn, seconds

  // Flight.
  double pk{0.0};  // time to the next look-out for predators, seconds
  double wy{0.0};  // time left fleeing, seconds
  double fa{0.0};  // flight heading, radians (away from the predator)

  // Hunting.
  double hn{0.0};   // seconds spent pursuing the current target hp
  double ft{0.0};   // time to the next tumble, seconds
  double fh{0.0};   // heading chosen at the last tumble
  double pz{kNaN};  // pause clock of the run-and-pause rhythm: negative while moving, positive while pausing
  double pzd{0.0};  // duration of the current pause, seconds
  std::weak_ptr<Obj> hp{};  // the prey currently pursued (weak)

  // Buds.
  std::weak_ptr<Obj> par{};  // the parent hydra a bud grows on
  double bud{0.0};           // growth of a bud: 0.001 when it is formed, +1/170 per second, free at 1
  double bside{0.0};         // side of the parent column on which a bud grows, −1 or +1
  double tl{1.0};            // tentacle length factor of a bud: (bud − 0.35) × 2 clamped to [0.02, 1]
  std::weak_ptr<Obj> kid{};  // the parent's bud that is still growing (weak)
  double bend{0.0};          // bend of a bud's body: −0.82 × bside while it grows
  double kgap{0.0};          // gap kept open on the parent's column for a young bud
  double kside{0.0};  // on the parent: the side of its growing bud, copied from the bud's bside each step

  // Anchor drift.
  double drift{
      0.0};          // above 0 while the anchor point of an anchored or edge organism moves toward (dtx, dty)
  double dtx{0.0};   // target of the anchor move, x
  double dty{0.0};   // target of the anchor move, y
  double doff{0.0};  // above 0 when the move leads off the pond: the organism becomes "gone" once its anchor
                     // is more than 70 units outside (an edge species: once it arrives)
  double dsp{0.0};   // speed of the anchor move, units per second

  // Drop-in.
  double plop{0.0};   // fall progress of an organism dropped in from above the water: 1 when released
  bool inF{false};    // true while the depth is eased toward the focal depth
  double kn{1.5};     // landing strength: the volume of its landing sound and the strength of its splash ring
                      // and ring effect
  double fall{0.04};  // fall time, seconds: plop falls by dt ÷ fall every step

  // Held by the user.
  double hx{kNaN};    // hold point, x
  double hy{kNaN};    // hold point, y
  double hR{0.0};     // radius of the hold ring
  double hR0{0.0};    // hold ring radius when the grab began
  double hdx{kNaN};   // drag offset of the pointer from the organism, x
  double hdy{kNaN};   // drag offset, y
  bool trash{false};  // taken out by the user: it dies without leaving debris

  // Edge placement and visits.
  std::int64_t side{0};  // placement class of an edge organism: with probability 0.6 one of 0, 1 and 3
  double ef{0.5};        // position along its edge, uniform in [0.25, 0.75)
  double ein{0.2};       // inset from its edge, uniform in [0.12, 0.3)
  double eja{0.0};       // angle jitter at its edge, uniform in [−0.3, 0.3)
  double trc{1.0};       // reach factor of an edge organism, clamped to [0.2, 1]
  VisitState vst{VisitState::none};  // visit state of a visiting species: "stay" or "away"
  double vt{0.0};                    // time left in the visit state, seconds

  // The heading's cosine and sine as the step last took them, with the heading they were taken of (see
  // sim/HeadingDir.h); the defaults are the pair of a heading of +0.
  double hdA{0.0};
  double hdC{1.0};
  double hdS{0.0};

 private:
  [[noreturn]] void noSpec() const;
};

}  // namespace velm
