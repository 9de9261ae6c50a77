// What prey bursts into, and what stays inside its eater: body colours, fragment kinds, eaters with a gut
// and eaters that keep nothing inside. Plus the fixed switches between variants of the picture.
#pragma once

#include <cstdint>

#include "model/Rgb.h"
#include "model/SpeciesTable.h"

namespace velm {

// Body colour by species; a species without a row has PAL_DEFAULT.
extern const SpeciesTable<Rgb, 49> PAL;
inline constexpr Rgb PAL_DEFAULT{210, 225, 235};

// Fragment kind by species: 1 green (algal), 2 hard parts; a species without a row has 0 (soft).
extern const SpeciesTable<std::int64_t, 26> BITK;

// Eaters with a gut: their prey leaves no food vacuole.
extern const SpeciesSet GUTS;
// Eaters that keep nothing inside: every fragment is set free.
extern const SpeciesSet SOLIDS;

// Colour of a food vacuole made from bacteria.
inline constexpr Rgb FOODC{205, 190, 150};

// Fixed switches between variants of the depth handling and of the picture.
namespace Look {
inline constexpr bool zones = true;      // settle depths into the painter's layers every step
inline constexpr bool farGlow = true;    // far free organisms may be drawn as a glow
inline constexpr bool haze = true;       // the renderer takes the first of its haze tables
inline constexpr bool slowBack = false;  // the slower background refresh stays off
}  // namespace Look

}  // namespace velm
