#include "platform/RasterThreads.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <thread>

namespace velm {
namespace {

// Measured in the real window with `tools/perfreport --threads` (CPU-milliseconds per shown frame and
// shown frames per second at LP_NUM_THREADS 2, 4, 6, 8 and one per core, three interleaved rounds each;
// 15 cores, load 25 to 100, 2026-12-27). At 1280 x 720, 8 threads took 135 CPU-ms per frame against
// 158 with one per core, at 9.7 against 8.0 fps. At 1920 x 1080 and 2560 x 1440 no count did better
// than one per core beyond the rounds' spread, and fewer threads lost frames at 2560 x 1440 (2 threads
// 3.2 fps, one per core 6.1).
constexpr std::array<RasterThreads::Row, 2> kRows{{
    {1280 * 720, 8},
    {std::numeric_limits<std::int64_t>::max(), 0},
}};

constexpr bool rowsRise() {
  for (std::size_t i = 1; i < kRows.size(); ++i)
    if (kRows[i].pixels <= kRows[i - 1].pixels || kRows[i].threads < 0) return false;
  return kRows.back().pixels == std::numeric_limits<std::int64_t>::max();
}
static_assert(rowsRise(), "rows by rising pixel count, the last covering every drawable");

}  // namespace

int RasterThreads::forPixels(std::int64_t pixels, int cores) {
  const Row* row = &kRows.back();
  for (const Row& r : kRows)
    if (pixels <= r.pixels) {
      row = &r;
      break;
    }
  if (cores < 1) return row->threads;
  return row->threads > 0 ? std::min(row->threads, cores) : cores;
}

RasterThreads RasterThreads::applyForDrawable(int w, int h) {
  RasterThreads r;
  if (const char* v = std::getenv("LP_NUM_THREADS"); v && *v) {
    r.user = true;
    r.value = v;
    r.threads = std::atoi(v);
    return r;
  }
  const std::int64_t pixels = static_cast<std::int64_t>(std::max(w, 0)) * std::max(h, 0);
  r.threads = forPixels(pixels, static_cast<int>(std::thread::hardware_concurrency()));
  if (r.threads < 1) return r;  // every core, and their number unknown: the driver's own count
  r.value = std::to_string(r.threads);
  setenv("LP_NUM_THREADS", r.value.c_str(), 1);
  return r;
}

std::string RasterThreads::note() const {
  if (value.empty()) return "rasteriser threads the driver's own";
  return "rasteriser threads " + value + (user ? " (user)" : " (set)");
}

}  // namespace velm
