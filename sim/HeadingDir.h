// The cosine and sine of an organism's heading. An organism turns about once per step, but reads the
// direction of its heading several times, in that step and the next: to move, to bend, to lay its trail,
// for a hunter's head point. The record keeps the last pair taken together with the heading it belongs
// to, and a heading whose bits have not changed since reuses the pair, which holds the very values a new
// call would return.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "model/Obj.h"

namespace velm {

struct HeadingDir {
  double c = 1;  // cos a
  double s = 0;  // sin a
};

// Whether the kept pair belongs to the current heading (bit for bit: +0 and -0 have different sines).
inline bool headingKept(const Obj& o) {
  return std::bit_cast<std::uint64_t>(o.a) == std::bit_cast<std::uint64_t>(o.hdA);
}

// The pair of the current heading, taken and kept when the heading changed.
inline HeadingDir headingDir(Obj& o) {
  if (!headingKept(o)) {
    o.hdA = o.a;
    o.hdC = std::cos(o.a);
    o.hdS = std::sin(o.a);
  }
  return {o.hdC, o.hdS};
}

// The same for a record that is only read: a changed heading is computed without being kept.
inline HeadingDir peekHeadingDir(const Obj& o) {
  if (headingKept(o)) return {o.hdC, o.hdS};
  return {std::cos(o.a), std::sin(o.a)};
}

}  // namespace velm
