// Colours of the mites. The red water mite is always red; a shield mite (its species has a shield) comes
// in one of three colour variants chosen by its seed, and its body, legs and palps follow that variant.
#pragma once

#include <array>

#include "model/Numeric.h"
#include "model/Obj.h"
#include "model/Rgb.h"

namespace velm::mite {

inline bool shielded(const Obj& o) {
  return tb(orz(o.spec().shield, 0));
}

// Colour variant 0, 1 or 2 of a shield mite: ⌊7 seed⌋ mod 3 (any seed, NaN included, gives an index).
inline int variant(const Obj& o) {
  return fmodFloor(7 * o.seed, 3);
}

inline constexpr Rgb kRedLeg{255, 120, 95};
inline constexpr Rgb kRedPalp{255, 150, 120};
inline constexpr std::array<Rgb, 3> kShieldLeg = {{{230, 205, 90}, {150, 205, 120}, {120, 175, 225}}};
inline constexpr std::array<Rgb, 3> kShieldPalp = {{{245, 225, 130}, {170, 225, 150}, {150, 200, 240}}};
inline constexpr std::array<Rgb, 3> kShieldBody = {{{225, 190, 50}, {140, 195, 90}, {110, 165, 220}}};

inline Rgb legColour(const Obj& o) {
  return shielded(o) ? kShieldLeg[static_cast<std::size_t>(variant(o))] : kRedLeg;
}
inline Rgb palpColour(const Obj& o) {
  return shielded(o) ? kShieldPalp[static_cast<std::size_t>(variant(o))] : kRedPalp;
}
inline Rgb bodyColour(const Obj& o) {
  return kShieldBody[static_cast<std::size_t>(variant(o))];
}

}  // namespace velm::mite
