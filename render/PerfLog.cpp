#include "render/PerfLog.h"

#include <cstdio>

namespace velm {
namespace {

std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

}  // namespace

void PerfLog::addGpu(double seconds, int frames) {
  if (frames <= 0) return;
  gpu_ += seconds;
  gpuN_ += frames;
}

std::optional<std::string> PerfLog::frame(double now, double gap, double sim, double paint, double encode,
                                          const std::array<std::int64_t, NL>& verts, const Context& c) {
  if (n_ == 0) start_ = now;
  // A gap of 0.25 s or more is a stall (a hidden window, a starved process), not a frame: it would make
  // the mean frame time of the shown frames look shorter if it were counted but not summed. The first
  // frame's gap of 0 is no gap at all.
  if (gap >= 0.25) {
    ++longN_;
  } else if (gap > 0) {
    gap_ += gap;
    ++gapN_;
  }
  ++n_;
  sim_ += sim;
  paint_ += paint;
  encode_ += encode;
  std::int64_t total = 0;
  for (int i = 0; i < NL; ++i) {
    verts_[i] += static_cast<double>(verts[i]);
    total += verts[i];
  }
  if (total > peak_) peak_ = total;
  if (!(now - start_ >= 5)) return std::nullopt;

  const double n = n_;
  const double gpu = gpuN_ >= 1 ? gpu_ / gpuN_ * 1000 : 0;
  gpu_ = 0;
  gpuN_ = 0;
  static constexpr const char* kNames[NL] = {"far", "near", "focus", "front"};
  double sum = 0;
  for (double v : verts_) sum += v;
  const double mean = gapN_ > 0 ? gap_ / gapN_ : 0;
  std::string s = "frame " + fmt("%.1f", mean * 1000) + " ms (" + fmt("%.0f", gap_ > 0 ? gapN_ / gap_ : 0) +
                  " fps), " + std::to_string(longN_) + (longN_ == 1 ? " gap" : " gaps") +
                  " of 0.25 s or more left out | sim " + fmt("%.1f", sim_ / n * 1000) + " | paint " +
                  fmt("%.1f", paint_ / n * 1000) + " | encode " + fmt("%.1f", encode_ / n * 1000) +
                  " | gpu " + fmt("%.1f", gpu) + " ms";
  s += " | verts " + fmt("%.0fk", sum / n / 1000) + " (";
  for (int i = 0; i < NL; ++i)
    s += std::string(i ? ", " : "") + kNames[i] + " " + fmt("%.0fk", verts_[i] / n / 1000);
  s += "), peak " + fmt("%.0fk", static_cast<double>(peak_) / 1000);
  s += " | " + std::to_string(c.alive) + " alive | " + c.screen + " " + std::to_string(c.w) + "x" +
       std::to_string(c.h) + " px, zoom " + fmt("%.2f", c.zoom) + ", blur " + (c.blur ? "on" : "off") +
       " | " + std::to_string(c.fps) + " fps at " + (c.scale == 1 ? "full" : "0.75") + " resolution (" +
       c.note + ") | painting on " + std::to_string(c.threads) + " thread" + (c.threads == 1 ? "" : "s") +
       ", load " + fmt("%.0f", c.load * 100) + "%";
  if (!c.raster.empty()) {
    s += " | ";
    s += c.raster;
  }
  n_ = gapN_ = longN_ = 0;
  gap_ = sim_ = paint_ = encode_ = 0;
  peak_ = 0;
  verts_.fill(0);
  return s;
}

}  // namespace velm
