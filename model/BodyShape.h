// Pure helpers that describe body shape and motion the same way for the simulation and the drawings:
// amoeba pseudopods, stalk sway and bending, the hydra's column and tentacles, and a prey's wriggle.
// No state and no random draws: variation comes from a fixed hash of the organism's seed. Helpers that
// take an organism read its species and stop the program when it has none.
#pragma once

#include <array>

#include "model/Obj.h"

namespace velm {

// One pseudopod in the body frame: angle (0 = forward), length (world units), half-width (radians) and
// extension 0..1.
struct Pod {
  double angle = 0;
  double length = 0;
  double width = 0;
  double ext = 0;
};

// The six pseudopods of an amoeba, from seed, ph and r. Each grows over 55 % of its cycle, holds for
// 17 %, retracts over 28 %, and takes a new direction and size every cycle.
std::array<Pod, 6> amoebaPods(const Obj& o);

// How the forward pods of amoebaPods (those within 1.2 rad of the heading) grew over the last `lag` of
// phase: the sum over them of cos(angle) × (length now − length at ph − lag) ÷ (lag × r).
double amoebaForwardGrowth(const Obj& o, double lag);

// Sway angle of a stalk at time t.
double anchSway(const Obj& o, double t);

// Sideways deflection at arc length s along a stalk of length L that leans with the heading and carries
// a travelling wave of amplitude flex; beyond the tip the stalk runs straight along its tip slope.
double flexY(const Obj& o, double L, double s);

// Mouth of a hydra column of length len (foot at the origin, resting along +x), walked in 27 samples:
// 0.315 r beyond the column's end.
Pt hydraMouth(double r, double len, double bend, double wave = 0, double phase = 0);

// The wave term of the column walk: a sin(b - 3c) c, or 0 when a is 0.
double hydraWave(double a, double b, double c);

// Tentacle length factor: short for small and regrowing hydras, long for large ones.
double hydraTlw(const Obj& o);

bool isWorm(const Obj& o);   // bendy, at least 1.8 long, not a producer
bool isPlant(const Obj& o);  // empty diet

// A prey's wriggle while it is eaten: plants least, worms a little, everything else most.
double worm(const Obj& o);
double struggle(const Obj& o);
double wormTurn(const Obj& o, double amp);

}  // namespace velm
