// Paints one frame of the pond into the four depth layers with several painters and hands the renderer
// the joined triangle lists. The frame is cut into segments painted independently and joined in a fixed
// order: the background painter, up to three organism painters taking contiguous slices of the sorted
// organisms (cut by expected cost), and the front painter. The joined lists are, layer by layer, exactly
// what one painter would have drawn, so serial and parallel frames of one world are identical.
//
// Whether a frame is painted in parallel is decided by a process-wide load meter with hysteresis: on when
// a serial paint takes more than 0.45 of wall time over a one-second window, off below 0.3, and every 60th
// frame is painted serially to keep the measurement fresh. The meter's clock can be replaced (tests drive
// the switch with it).
//
// All members are called on one thread; the organism painters run concurrently inside paintFrame only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "canvas/ModeRun.h"
#include "canvas/VelmVertex.h"
#include "model/SpeciesOrder.h"
#include "painter/Layers.h"
#include "painter/Painter.h"

namespace velm {

class VelmSim;

class ParallelPainter {
 public:
  using Clock = double (*)();  // monotonic seconds

  // threads: the number of organism painters (at least 1; a negative count stops the program).
  explicit ParallelPainter(int threads = defaultThreads());
  ParallelPainter(const ParallelPainter&) = delete;
  ParallelPainter& operator=(const ParallelPainter&) = delete;

  // min(3, processors − 2) with at least 4 processors, else 1; 0 reported processors count as 1.
  static int defaultThreads();
  static int threadsFor(unsigned processors);

  void paintFrame(VelmSim& sim, double ppu);

  std::int64_t count(int layer) const;
  // Copies the layer's vertices of every segment, in order, into dst; returns how many.
  std::int64_t copyLayer(int layer, VelmVertex* dst) const;
  // Erase runs of the layer over the joined list; each segment opens with (base, false).
  const std::vector<ModeRun>& modes(int layer);

  bool blur() const { return back_.blur; }
  void setBlur(bool on);
  const std::array<bool, NL>& skip() const { return back_.skip; }
  void setSkip(const std::array<bool, NL>& s);
  double tessScale() const { return back_.ctx.tessScale; }
  void setTessScale(double k);

  int runsUsed() const { return runsUsed_; }
  int threads() const { return static_cast<int>(chunks_.size()); }
  // Smoothed vertex count of one organism of a species, or -1 when not seen yet.
  double costOf(std::string_view type) const;
  // The painters in output order: background, organism slices, front.
  const Painter& segment(std::size_t i) const;
  std::size_t segmentCount() const { return chunks_.size() + 2; }

  // Slice bounds of n chunks over organism weights (n + 1 bounds, first 0, last the count).
  static void sliceBounds(const std::vector<double>& w, int n, std::vector<std::size_t>& bounds);

  // ---- Process-wide load meter ----
  static double load();
  static bool split();
  static void setClock(Clock c);  // nullptr: the steady clock
  static void resetMeter();       // load 0, parallel off, a fresh window

 private:
  void resetAll(const VelmSim& sim, double ppu);
  void paintSlice(Painter& p, std::size_t from, std::size_t to);
  void finish(const VelmSim& sim);
  void meter();
  Painter& painterAt(std::size_t i);

  double serialMs_ = 0;
  std::int64_t frameNo_ = 0;
  int runsUsed_ = 1;
  Painter back_;
  Painter tail_;
  std::vector<Painter> chunks_;
  std::array<double, SPECIES_COUNT> cost_{};  // by catalogue index; -1 until first seen

  // Per-frame scratch.
  std::vector<Obj*> order_;
  std::vector<DepthKey> keys_;
  std::vector<double> weights_;
  std::vector<std::size_t> bounds_;
  std::array<std::vector<ModeRun>, NL> joined_;
};

}  // namespace velm
