// A fragment of burst prey: drifting free, carried inside an eater, or a food vacuole (kind 3) that other
// fragments ride with. Fragments link to their bolus through `g`, and such links may chain; releasing a
// fragment walks the chain iteratively, so a chain of any length is freed in constant stack depth.
#pragma once

#include <cstdint>
#include <memory>

#include "model/Obj.h"
#include "model/Rgb.h"

namespace velm {

class Bit {
 public:
  Bit(double x_, double y_, double z_, double s_, Rgb c_, std::int64_t k_, double a_)
      : x(x_), y(y_), z(z_), s(s_), c(c_), k(k_), a(a_) {}
  ~Bit();
  Bit(const Bit&) = delete;
  Bit& operator=(const Bit&) = delete;

  double x, y;             // position, world units
  double z;                // depth, -1 to +1; a carried fragment takes its carrier's depth
  double vx = 0, vy = 0;   // drift velocity of a free fragment
  double s;                // size
  Rgb c;                   // colour
  std::int64_t k;          // 0 soft, 1 green (algal), 2 hard part, 3 food vacuole inside a predator
  double a;                // rotation, radians
  double t = 0;            // age, seconds
  double d = 0;            // lifetime, seconds: removed when t reaches d
  std::shared_ptr<Obj> h;  // the organism carrying the fragment; empty for a free one
  std::shared_ptr<Bit> g;  // the bolus this fragment rides with inside its carrier
  double lx = 0, ly = 0;   // position in the carrier's frame
  double ox = 0,
         oy = 0;   // offset from the bolus (or, without one, the resting offset) in the carrier's frame
  bool f = false;  // bolus of a bacterium meal, which a further bacterium within 6 s grows
};

}  // namespace velm
