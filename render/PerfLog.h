// The performance log's accumulators: per five-second period the mean frame gap and the frame rate from
// the gaps below 0.25 s (longer ones, stalls, are left out of both and counted), simulation, painting,
// encoding and GPU times, vertex counts per layer and the peak, reported as one line with the situation
// of the frame (organisms alive, screen, zoom, power policy, painting and rasteriser threads).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "painter/Layers.h"

namespace velm {

class PerfLog {
 public:
  // What the report says besides the timings.
  struct Context {
    int alive = 0;
    std::string screen = "?";
    int w = 0, h = 0;
    double zoom = 0;
    bool blur = true;
    int fps = 30;
    double scale = 1;
    std::string note = "mains";
    int threads = 1;
    double load = 0;
    std::string_view raster;  // the rasteriser's threads as set at start-up; empty: not said
  };

  // Adds one frame; returns the report line (without the "Velmora perf: " prefix) when the period that
  // began with its first frame has lasted 5 s, and starts a new period.
  std::optional<std::string> frame(double now, double gap, double sim, double paint, double encode,
                                   const std::array<std::int64_t, NL>& verts, const Context& c);
  // GPU time of finished frames, added as they come in.
  void addGpu(double seconds, int frames);

 private:
  double start_ = 0, gap_ = 0, sim_ = 0, paint_ = 0, encode_ = 0, gpu_ = 0;
  int n_ = 0, gapN_ = 0, longN_ = 0, gpuN_ = 0;
  std::array<double, NL> verts_{};
  std::int64_t peak_ = 0;
};

}  // namespace velm
