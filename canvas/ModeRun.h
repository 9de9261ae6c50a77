// One run of a layer's triangle list: the vertices from `first` up to the next run (or the end of the list)
// add light when `erase` is false and cut away what lies beneath when it is true.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace velm {

struct ModeRun {
  std::int64_t first = 0;  // index of the run's first vertex in its layer
  bool erase = false;
  constexpr bool operator==(const ModeRun&) const = default;
};

// Calls span(start, end, erase) for each non-empty stretch of a layer's n vertices in drawing order: those
// before the first run are a plain stretch, and each run's go on to the next run's first (firsts out of
// order or beyond the list are cut to it). runs may be nullptr: one plain stretch.
template <class Span>
void forEachRun(const std::vector<ModeRun>* runs, std::int64_t n, Span&& span) {
  const std::size_t nr = runs ? runs->size() : 0;
  std::int64_t start = 0;
  bool erase = false;
  for (std::size_t r = 0; r <= nr; ++r) {
    const std::int64_t end = r < nr ? std::clamp<std::int64_t>((*runs)[r].first, 0, n) : n;
    if (end > start) span(start, end, erase);
    if (r < nr) {
      start = std::max(start, end);
      erase = (*runs)[r].erase;
    }
  }
}

}  // namespace velm
