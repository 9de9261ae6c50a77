// Species-keyed constants that tune behaviour beyond the species record: how a species divides, how a
// hunter searches, flees and gives up, how wide a prey is when it is engulfed or swallowed, and where a
// small-mouthed swallower's mouth lies. A species without a row takes the default named with each table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "model/Modes.h"
#include "model/SpeciesTable.h"

namespace velm {

// One row of the division table.
struct Div {
  DivMode m = DivMode::trans;
  double t = 9;        // duration of a division, seconds
  double h = 0;        // body length ratio placing the daughters (× r); 0: the species' bl
  double w = 0;        // width ratio of a "long" split; 0: 0.6
  std::int64_t n = 0;  // daughters of a "spores" division; below 1: 4
};

// The row for a species without one.
inline constexpr Div DIVD{DivMode::trans, 9, 0, 0, 0};

// One row of the search table; Mood{} is the empty row.
struct Mood {
  Search s = Search::none;
  double ta = 0;  // tumble turn range, radians
  double w = 0;   // flight time after a threat, seconds
  double g = 0;   // pursuit give-up time, seconds; 0 for never
  std::optional<std::array<double, 4>>
      p;  // run-and-pause rhythm: shortest/longest run, shortest/longest pause
};

// The mouth point of a small-mouthed swallower, in body radii.
struct SmallMouth {
  double along = 0;   // along the body axis
  double across = 0;  // across it
};

extern const SpeciesTable<Div, 37> DIV;
extern const SpeciesTable<Mood, 37> MOODS;

// Half-width ratio of a prey's body (width relative to length); a species without a row has 0.8.
extern const SpeciesTable<double, 22> HALFW;
inline constexpr double HALFW_DEFAULT = 0.8;

extern const SpeciesTable<SmallMouth, 10> SMALLMOUTH;

}  // namespace velm
