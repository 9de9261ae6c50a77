// One run of a layer's triangle list: the vertices from `first` up to the next run (or the end of the list)
// add light when `erase` is false and cut away what lies beneath when it is true.
#pragma once

#include <cstdint>

namespace velm {

struct ModeRun {
  std::int64_t first = 0;  // index of the run's first vertex in its layer
  bool erase = false;
  constexpr bool operator==(const ModeRun&) const = default;
};

}  // namespace velm
