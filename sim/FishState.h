// The sunfish visitor and the user's drag stir, with the vortices both shed into the water.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace velm {

// One vortex in the water: a wake vortex of the sunfish, a stir vortex (st) or a tadpole's (tad).
struct FishVortex {
  double x = 0, y = 0;  // centre
  double g = 0;         // circulation, signed
  double rc = 0;        // core radius
  double t = 0;         // age, seconds
  bool st = false;      // made by stirring
  bool tad = false;     // shed by a tadpole
};

// One disc of the sunfish body in mesh units: dx toward the head, dy upward in the model, radius r.
struct FishDisc {
  double dx = 0, dy = 0, r = 0;
};

// Length of the sunfish in world units; the mesh is 1.14 units long.
inline constexpr double FISH_LENGTH = 2000;
inline constexpr double FISH_MESH_LENGTH = 1.14;

// The body as seven discs, head first; the water push and the fog use them.
inline constexpr std::array<FishDisc, 7> FISH_DISCS{{
    {0.42, -0.005, 0.1},
    {0.3, 0.005, 0.19},
    {0.15, 0.01, 0.23},
    {0, 0.015, 0.235},
    {-0.15, 0.01, 0.2},
    {-0.3, 0, 0.12},
    {-0.45, 0, 0.08},
}};

struct FishState {
  bool on = false;      // a body passing, vortices alive or the user stirring
  bool body = false;    // the sunfish body is passing
  double t = 0;         // seconds since the pass started
  double x = 0, y = 0;  // centre of the body
  double dir = 1;       // +1 swimming right, -1 swimming left
  double s = 1;         // world units per mesh unit
  double U = 0;         // speed along the path
  double tilt = 0;      // roll about the long axis
  double ph = 0;        // tail-beat phase
  double fin = 0;       // fin phase
  double shed = 0;      // seconds until the next wake vortex
  double sgn = 1;       // sign of the last wake vortex
  double pit = 0;       // pitch of the path, radians from horizontal; positive goes down the screen
  std::string pass{};   // "top", "middle" or "belly"
  std::vector<FishVortex> vort{};  // every live vortex (wake, stir and tadpole), oldest first
  double next = 4;                 // seconds until the next automatic pass
  bool stirOn = false;             // the user is stirring
  double sx = 0, sy = 0;           // last stir point
  double sux = 1, suy = 0;         // unit direction of the stir
  double sU = 0;                   // smoothed stir speed
  double sgap = 0;                 // distance stirred since the last stir vortex
  double ssgn = 1;                 // sign of the last stir vortex
};

}  // namespace velm
