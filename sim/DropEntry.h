// One queued drop-in: the species, the seconds until it is released into the air, and where it falls.
// The key views the catalogue's own text, so an entry owns no memory.
#pragma once

#include <cstdint>
#include <string_view>

namespace velm {

struct DropEntry {
  std::string_view k;    // species key
  std::int64_t idx = 0;  // its catalogue index, checked when the entry was queued
  double t = 0;          // delay, seconds
  double x = 0, y = 0;   // drop point, world units
};

}  // namespace velm
