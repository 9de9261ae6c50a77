// The software rasteriser's thread count for a window: Mesa's llvmpipe splits every frame into tiles
// drawn by LP_NUM_THREADS threads (by default one per core). More threads are not always faster: past a
// few, the tiles of a small drawable are shared out among threads that mostly wait and cost CPU, and on
// a loaded machine they also crowd out the painters. The rule is a table of drawable pixel counts,
// measured in the real window (`tools/perfreport --threads`), capped by the core count.
//
// Only llvmpipe (and the other Mesa software drivers) read LP_NUM_THREADS; with a GPU driver setting it
// changes nothing. It is read once, when the GL driver makes its screen, so it has to be set before the
// window and its context exist, from the size the window opens at; a later size (full screen) keeps it.
#pragma once

#include <cstdint>
#include <string>

namespace velm {

class RasterThreads {
 public:
  // Drawables of at most `pixels` pixels use `threads` rasteriser threads; a row of 0 threads uses
  // every core. Rows by rising pixel count; the last covers every larger drawable.
  struct Row {
    std::int64_t pixels;
    int threads;
  };

  // The rule: the row of the drawable's pixel count, at most `cores`. With `cores` below 1 (unknown) the
  // row's own value, 0 for a row of every core: then the driver keeps its own count.
  static int forPixels(std::int64_t pixels, int cores);

  // Sets LP_NUM_THREADS for a drawable of w x h pixels unless the user has set it (an empty value counts
  // as unset, as it does for the driver) or the rule leaves it to the driver, and says which it was.
  static RasterThreads applyForDrawable(int w, int h);

  int threads = 0;    // what the rule chose, or the user's value as a number (0: not one, or not set)
  bool user = false;  // the user's own LP_NUM_THREADS was kept
  std::string value;  // the variable's text as the driver reads it; empty: left unset

  // For the performance log: "rasteriser threads 8 (set)", "rasteriser threads 4 (user)", or
  // "rasteriser threads the driver's own".
  std::string note() const;
};

}  // namespace velm
