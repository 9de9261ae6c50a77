// The tadpole school that now and then passes through the pond.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velm {

// Swimming style of a tadpole: the darter bursts and glides, the bobber rises in a burst and sinks in a
// glide, the cruiser swims steadily with a gentle weave.
enum class TadStyle : std::uint8_t { darter, bobber, cruiser };

constexpr std::string_view name(TadStyle s) {
  switch (s) {
    case TadStyle::darter:
      return "darter";
    case TadStyle::bobber:
      return "bobber";
    case TadStyle::cruiser:
      return "cruiser";
  }
  return "";
}

// Per style: tail-beat frequency of a size-1 tadpole (beats per second), top speed in body lengths per
// second, acceleration rate (per second) and full tail amplitude.
struct TadStyleRow {
  double hz = 0, top = 0, acc = 0, beat = 0;
};

inline constexpr std::array<TadStyleRow, 3> TADPOLE_STYLES{{
    {9.5, 0.75, 5.0, 1.0},  // darter
    {8.0, 0.55, 3.0, 1.0},  // bobber
    {7.0, 0.4, 2.0, 0.8},   // cruiser
}};

// One disc of the tadpole body in mesh units: dx along the body toward the head, radius r.
struct TadDisc {
  double dx = 0, r = 0;
};

inline constexpr std::array<TadDisc, 3> TADPOLE_DISCS{{{0.27, 0.12}, {0.08, 0.16}, {-0.14, 0.1}}};

// Length of a tadpole of size 1 in world units, and world units per mesh unit at size 1.
inline constexpr double TADPOLE_LENGTH = 450;
inline constexpr double TADPOLE_MESH_SCALE = TADPOLE_LENGTH / 1.3;

struct Tadpole {
  TadStyle style = TadStyle::darter;
  double sc = 1;           // size factor, 0.85 to 1.15
  double x = 0, y = 0;     // body origin
  double a = 0;            // heading
  double a0 = 0;           // base heading: the course the tadpole keeps to
  double dir = 1;          // +1 entered at the left, -1 at the right
  double U = 0;            // speed
  double ph = 0;           // tail phase
  double amp = 0;          // tail-beat amplitude, 0 to the style's beat
  double burst = 0;        // seconds left of the current burst
  double glide = 0;        // seconds left of the current glide
  double turn = 0;         // turn rate during a darter's burst
  double shed = 0;         // seconds until the tail may shed the next vortex
  double sgn = 1;          // sign of the last shed vortex
  double rec = 0;          // recoil of the body to the tail beat (drawing)
  double crv = 0;          // curve of the body in a turn (drawing)
  double t = 0;            // own clock, seconds
  std::int64_t stage = 0;  // bobber: 0 rising half of its cycle, 1 sinking half
  double goal = 0;         // bobber: the heading its burst steers to
  bool inV = false;        // has been inside the view (with margin)
  double age = 0;          // seconds since the school started
  bool gone = false;       // removed at the end of the step
  double spf = 1;          // speed factor, 0.85 to 1.15
};

struct TadState {
  bool on = false;    // the school is here, or one of its vortices still lives
  bool body = false;  // at least one tadpole is in the list
  std::vector<Tadpole> list{};
  double next = 90;  // seconds until the next automatic school
};

}  // namespace velm
