#include "platform/RasterThreads.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <thread>

namespace velm {
namespace {

// Measured in the real window with `tools/perfreport --threads` (CPU-milliseconds per shown frame and
// shown frames per second, three interleaved rounds per count; 15 cores, load 25 to 115, two runs on
// 2026-12-27). At 1280 x 720, 8 threads against one per core: 135 against 158 and 165 against 206 CPU-ms,
// 9.7 against 8.0 and 12.5 against 10.9 fps (4 threads about the same as 8). At 1920 x 1080, 8 threads
// showed more frames in both runs (8.5 against 5.7, 8.6 against 7.9 fps) for about the same CPU (372
// against 320, 327 against 355), and 4 lost frames. At 2560 x 1440 one per core showed the most frames in
// both runs (6.1 and 5.7 fps against 4.5 and 5.0 at 8 threads), for about the same CPU.
constexpr std::array<RasterThreads::Row, 2> kRows{{
    {1920 * 1080, 8},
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
