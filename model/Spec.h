// One species' parameters: identity, diet, population target, size, motion, body wave, stalk, feeding and
// life history. The catalogue builds sixty of these once, while the world is constructed; afterwards only
// the population target `n` changes. Lengths are world units, times seconds, rates per second, angles
// radians; "× r" marks a length given as a multiple of the organism's radius.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/Modes.h"
#include "model/Numeric.h"

namespace velm {

// A double that remembers whether it was ever assigned (also by a compound assignment).
class TrackedDouble {
 public:
  constexpr explicit TrackedDouble(double v) : v_(v) {}
  constexpr TrackedDouble& operator=(double v) {
    v_ = v;
    set_ = true;
    return *this;
  }
  constexpr TrackedDouble& operator+=(double v) { return *this = v_ + v; }
  constexpr TrackedDouble& operator-=(double v) { return *this = v_ - v; }
  constexpr TrackedDouble& operator*=(double v) { return *this = v_ * v; }
  constexpr TrackedDouble& operator/=(double v) { return *this = v_ / v; }
  constexpr operator double() const { return v_; }
  constexpr bool assigned() const { return set_; }

 private:
  double v_;
  bool set_ = false;
};

// The mouth of a species that swallows through one, in body radii: where the mouth sits along the body
// axis, and where along the axis the food vacuole lies that the swallowed prey ends up in.
struct MouthPoint {
  double along = 0;
  double vacuole = 0;
};

class Spec {
 public:
  // Stores every default, then the key and the label, then runs `configure` once on the new record
  // (it may read key and label). The catalogue fills the derived fields afterwards.
  template <class Configure>
  Spec(std::string key_, std::string label_, Configure&& configure)
      : key(std::move(key_)), label(std::move(label_)) {
    configure(*this);
  }
  Spec(std::string key_, std::string label_) : key(std::move(key_)), label(std::move(label_)) {}

  // Two records are the same species exactly when their keys are equal.
  bool operator==(const Spec& o) const { return key == o.key; }

  // True once gfit has been assigned; the mouth meal applies gfit only then.
  bool gfitSet() const { return gfit.assigned(); }

  std::string key{};    // lowercase species key, e.g. "paramecium"
  std::string label{};  // the scientific name shown to the user, e.g. "Paramecium caudatum"
  double n{0.0};        // configured abundance per reference area of 680 × 480 units at density 1
  double base{0.0};     // the configured abundance, copied from n at construction
  double r{1.0};        // body radius
  double spd{0.0};      // cruising speed, units per second (rescaled)
  double turn{0.0};     // turn rate, radians per second
  double sense{0.0};    // perception range for food and predators, units (rescaled)
  std::vector<std::string> eats{};  // diet: species keys and the word "debris"
  bool cell{false};                 // drains a filamentous prey one cell at a time, as the drain meal does
  bool noflee{false};               // never flees from predators
  bool prod{false};      // producer (alga, cyanobacterium): its energy grows by grow instead of photo − hun
  bool glide{false};     // configured for thirteen gliding and crawling species
  bool carrion{false};   // scavenges dying organisms and hurt prey
  bool contract{false};  // a free swimmer that contracts when threatened and then swims off
  bool passive{false};   // passive hunter: does not steer towards prey and catches what comes within reach
  bool neck{false};      // hunts with an extensible neck and reels its prey in
  double vsk{0.0};       // added to the random size factor of every new organism of the species
  double flex{0.0};      // stalk flexibility: amplitude of the travelling bend of a stalk (flexY)
  bool ease{false};   // smooth steering: the heading follows a filtered turn rate instead of turning directly
  double sl{0.06};    // amplitude of the side-to-side heading wave of trail species: each step the heading
                      // gains the change of the sine of the stride phase times sl
  bool snake{false};  // trail species whose turning is limited by speed over body length r · bl (otherwise
                      // over 1.2 r)
  double trs{1.0};  // time constant of the remembered turn rate tr that the painter bends the body with: 5 %
                    // of the old value remains after trs seconds
  bool vortex{false};  // makes a feeding current 1.3 r ahead of the head that draws prey in
  bool visitor{
      false};  // a visiting species: not seeded with the resident population, chosen for visits by weight vw
  bool anch{false};   // anchored on a stalk: placed on an anchor and stepped by the anchored branch
  bool trail{false};  // worm-like trail mover: the body follows its own track
  bool edge{false};   // lives at the edge of the view
  double phs{0.0};    // phase rate of an anchored organism: its phase ph advances by phs · dt, by dt when 0
  double bendy{0.0};  // bend amplitude of a hydra's column
  double sz{1.0};     // size-normalisation factor k
  double L{0.0};  // overall body length in world units: 2 · r · max(bl, 1), plus len · r for anchored species
  double juv{0.0};     // juvenile form (1 for the hatchling flatworm)
  double shield{0.0};  // dorsal shield (1 for the shielded water mite)
  bool sink{false};    // rises with each hop and sinks between hops: unless easing into focus
  bool hidden{false};  // never chosen for shadow passes and big visits
  double photo{0.0};   // energy gained per second from light by a non-producer
  double hun{kNaN};    // energy spent per second by a non-producer
  double grow{kNaN};   // energy gained per second by a producer
  double roll{0.0};    // rolling rate: rolling phase advances by roll · dt and wobbles the heading
  double bend{0.0};    // body bending with the turn rate
  double bl{1.0};      // elongation, half-length over half-width: the body's half-length is r · bl
  double wav{0.0};     // amplitude of the travelling body wave, as a fraction of the half-length r · bl
  double wk{0.0};      // number of waves along the body
  double wf{0.0};      // wave speed in the organism's phase
  double hs{0.0};      // amplitude of the head's side swing, as a fraction of the half-length r · bl
  double len{0.0};     // stalk length, × r
  double mo{0.0};      // distance from the stalk's end to the mouth
  double sway{0.0};    // amplitude of the stalk's sway, radians (anchSway)
  double swayF{0.0};   // frequency factor of the sway
  double thr{0.0};     // smallest radius of a passing free organism that disturbs the anchored organism
  double thrR{0.0};  // distance from the anchored organism's mouth within which such an organism disturbs it
  double cmin{1.0};  // stalk extension when contracted (the extension c rests at 1)
  double snap{1.0};  // contraction speed, per second, towards cmin
  double pull{0.0};  // radius around an anchored feeder's mouth within which prey are drawn towards the mouth
                     // (rescaled)
  double pullS{0.0};    // speed of that drawing-in at the mouth, units per second
  double eatR{0.0};     // capture radius at an anchored feeder's mouth: a drawn-in prey closer than this is
                        // eaten (rescaled)
  double ambush{0.0};   // threat range of a predator: when above 0 its prey flee from it within this distance
  double cap{0.0};      // largest catchable prey: a prey qualifies when its radius over its species' sz is at
                        // most cap times the hunter's radius over sz
  double lunge{0.0};    // strength of chase lunges: speed × (1 + boost · lunge)
  double idle{0.0};     // speed factor between lunges of a lurking hunter
  double vw{0.0};       // weight of the species when a visitor or shadow species is drawn
  double hop{0.0};      // hop strength of jerky swimmers: periodic boosts of speed
  bool nobreed{false};  // never divides
  MealMode meal{
      MealMode::swallow};  // feeding mode, one of "grab", "engulf", "drain", "stick", "suck" and "chew"
  bool pierce{false};      // punctures its prey and sucks it out
  bool husk{false};        // leaves only the empty husk of its prey
  std::optional<MouthPoint> mouth{};  // when present a swallow runs through the mouth (see MouthPoint)
  double mouthY{0.0};                 // offset across the body axis, × r, used by the mouth meal
  double mouthDir{0.0};     // angle added to the heading to give the direction in which the mouth meal works
  double gw{0.6};           // relative gape width of the mouth
  double latch{0.0};        // seconds of a latching attack before swallowing
  double rest{kNaN};        // cool-down after a meal, seconds
  bool bells{false};        // a branching colony whose zooid bells take the prey
  TrackedDouble gfit{0.9};  // fit factor of a swallowed prey in the mouth meal; assigning it sets gfitSet()
  bool animal{false};       // a multicellular animal: does not divide by the protist division of the step
  bool buds{false};         // switches budding on in the anchored step
  bool roams{false};        // an anchored species that now and then lets go of its anchor and swims
  bool paratomy{false};     // divides by paratomy
  bool fission{false};      // divides by fission, tearing in two
  double reach{0.0};        // foot radius of an anchored organism, × r
  bool budFar{false};       // nothing in the system sets or reads it
  bool backs{false};        // backs away from a close predator
  double bite{0.0};         // catch reach, × r
  bool jump{false};         // hops are jumps: longer pauses, a random new heading, faster decay
  bool jitter{false};       // Brownian jitter of the position every step
  bool shell{false};        // has a rigid shell: does not grow, leaves an empty shell when it dies
  Gait gait{Gait::none};    // gait, one of "row", "pods", "shuttle", "thrash", "walk" and "feeder"
  std::int64_t idx{0};      // position in ORDER
  std::set<std::string> prey{};   // the diet as a set, built from eats
  std::set<std::string> preds{};  // keys of the species whose diet contains this key
  std::uint64_t bit{0};           // 1 shifted left by idx when idx < 64, else 0
  std::uint64_t preyM{0};         // OR of bit over the catalogue species in prey
  std::uint64_t predM{0};         // OR of bit over the species in preds
  bool eatsDebris{false};         // prey contains "debris"
};

}  // namespace velm
