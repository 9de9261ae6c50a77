/*
 * Builds the vertices of a frame in a chain of painters: one for the back pass, one for each slice
 * of the organisms and one for the front pass. The back pass and the slices run one after another
 * or, when a process-wide load meter asks for it, side by side. The front pass waits for them,
 * since it takes over their canvas state and clump records. Vertex counts per species are smoothed
 * into costs, which cut later parallel frames into slices of similar weight. Readers join the
 * painters' output layer by layer in chain order, which keeps the far-to-near order.
 */
#include "painter/ParallelPainter.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "model/Fatal.h"
#include "painter/ForkJoin.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The process-wide load meter: the share of wall time a serial paint takes, over one-second windows.
struct LoadMeter {
  double load = 0;
  bool split = false;
  bool started = false;
  double t0 = 0;
  double acc = 0;
  ParallelPainter::Clock clock = nullptr;
  double now() const { return clock ? clock() : steadySeconds(); }
};

LoadMeter& meterState() {
  static LoadMeter m;
  return m;
}

}  // namespace

// Leaves two processors free and uses at most three threads: 3 processors give 1, 4 give 2, and 5
// or more give 3. An unknown count, reported as 0, is treated as one processor.
int ParallelPainter::threadsFor(unsigned processors) {
  const int p = processors == 0 ? 1 : static_cast<int>(std::min(processors, 1024u));
  const int c = p - 2;
  return c >= 2 ? std::min(3, c) : 1;
}

int ParallelPainter::defaultThreads() {
  return threadsFor(std::thread::hardware_concurrency());
}

// There is at least one chunk even for 0 threads, since the serial path paints into chunks_[0]. A
// cost of -1 marks a species not yet measured.
ParallelPainter::ParallelPainter(int threads) {
  if (threads < 0) fatal("ParallelPainter: negative thread count");
  chunks_ = std::vector<Painter>(static_cast<std::size_t>(std::max(threads, 1)));
  cost_.fill(-1);
  order_.reserve(1024);
  keys_.reserve(1024);
  weights_.reserve(1024);
  bounds_.reserve(8);
}

double ParallelPainter::load() {
  return meterState().load;
}
bool ParallelPainter::split() {
  return meterState().split;
}
void ParallelPainter::setClock(Clock c) {
  meterState().clock = c;
}
// t0 needs no reset, because meter() sets it anew when started is false. The clock stays as it was
// set.
void ParallelPainter::resetMeter() {
  LoadMeter& m = meterState();
  m.load = 0;
  m.split = false;
  m.started = false;
  m.acc = 0;
}

// The chain order: 0 is the back pass, then the chunks, then the tail. segment() must use the same
// order.
Painter& ParallelPainter::painterAt(std::size_t i) {
  if (i == 0) return back_;
  if (i <= chunks_.size()) return chunks_[i - 1];
  return tail_;
}

const Painter& ParallelPainter::segment(std::size_t i) const {
  if (i == 0) return back_;
  if (i <= chunks_.size()) return chunks_[i - 1];
  return tail_;
}

void ParallelPainter::setBlur(bool on) {
  for (std::size_t i = 0; i < segmentCount(); ++i) painterAt(i).blur = on;
}
void ParallelPainter::setSkip(const std::array<bool, NL>& s) {
  for (std::size_t i = 0; i < segmentCount(); ++i) painterAt(i).skip = s;
}
void ParallelPainter::setTessScale(double k) {
  for (std::size_t i = 0; i < segmentCount(); ++i) painterAt(i).ctx.tessScale = k;
}

double ParallelPainter::costOf(std::string_view type) const {
  const int i = speciesIndex(type);
  return i < 0 ? -1 : cost_[static_cast<std::size_t>(i)];
}

void ParallelPainter::resetAll(const VelmSim& sim, double ppu) {
  for (std::size_t i = 0; i < segmentCount(); ++i) {
    Painter& p = painterAt(i);
    p.ctx.resetFrame();
    p.ctx.pixelsPerUnit = ppu;
    p.foc = sim.foc;
  }
}

// Records how many vertices each organism added. finish() also takes a non-empty list as the sign
// that this painter drew something.
void ParallelPainter::paintSlice(Painter& p, std::size_t from, std::size_t to) {
  p.lastCosts.clear();
  for (std::size_t i = from; i < to; ++i) {
    const Obj& o = *order_[i];
    const std::int64_t before = p.ctx.vertexTotal();
    p.paintOne(o);
    const std::int64_t idx = o.spec().idx;
    p.lastCosts.push_back({SPECIES_ORDER[static_cast<std::size_t>(idx)], idx, p.ctx.vertexTotal() - before});
  }
}

// Cuts the list where the running weight passes each n-th part of the total. Weights 600, 600,
// 300, 300 with n = 2 pass 900 at the second item and give bounds 0, 2, 4. There are always n + 1
// bounds; missing ones are filled with the end, which leaves empty slices.
void ParallelPainter::sliceBounds(const std::vector<double>& w, int n, std::vector<std::size_t>& bounds) {
  bounds.clear();
  bounds.push_back(0);
  double total = 0;
  for (double x : w) total += x;
  double run = 0;
  int j = 1;
  for (std::size_t i = 0; i < w.size(); ++i) {
    run += w[i];
    if (j < n && run >= total * j / n) {
      bounds.push_back(i + 1);
      ++j;
    }
  }
  while (bounds.size() < static_cast<std::size_t>(n) + 1) bounds.push_back(w.size());
}

void ParallelPainter::paintFrame(VelmSim& sim, double ppu) {
  ++frameNo_;
  const int n = static_cast<int>(chunks_.size());
  // Every 60th frame runs serially even while split is on, because only a serial frame refreshes
  // the serialMs_ that meter() works with.
  const bool parallel = n >= 2 && meterState().split && frameNo_ % 60 != 0;
  if (!parallel) {
    runsUsed_ = 1;
    const double t0 = meterState().now();
    resetAll(sim, ppu);
    back_.paintBack(sim);
    Painter::visibleCreatures(sim, order_, keys_);
    paintSlice(chunks_[0], 0, order_.size());
    // Lists left from an earlier parallel frame would be counted again in finish() and would mark
    // idle chunks as painted.
    for (int k = 1; k < n; ++k) chunks_[static_cast<std::size_t>(k)].lastCosts.clear();
    finish(sim);
    const double ms = (meterState().now() - t0) * 1000;
    serialMs_ = serialMs_ == 0 ? ms : 0.8 * serialMs_ + 0.2 * ms;
  } else {
    runsUsed_ = n;
    resetAll(sim, ppu);
    // Must come before the fork: it updates the organisms' sorting depth and fills order_, which
    // the slices then only read.
    Painter::visibleCreatures(sim, order_, keys_);
    weights_.clear();
    for (const Obj* o : order_) {
      const double c = cost_[static_cast<std::size_t>(o->spec().idx)];
      weights_.push_back(c < 0 ? 600.0 : c);
    }
    sliceBounds(weights_, n, bounds_);
    // Job n is the back pass and the others paint one slice each. Each job draws with its own
    // painter, so no canvas is shared.
    forkJoin(n + 1, [&](int k) {
      if (k == n)
        back_.paintBack(sim);
      else
        paintSlice(chunks_[static_cast<std::size_t>(k)], bounds_[static_cast<std::size_t>(k)],
                   bounds_[static_cast<std::size_t>(k) + 1]);
    });
    finish(sim);
  }
  meter();
}

void ParallelPainter::finish(const VelmSim& sim) {
  for (const Painter& p : chunks_)
    for (const PaintCost& c : p.lastCosts) {
      double& k = cost_[static_cast<std::size_t>(c.idx)];
      const double v = static_cast<double>(c.n);
      // The first sample is taken as it is; later ones count for a fifth. An old cost of 1000 and
      // a sample of 500 give 900.
      k = 0.8 * (k < 0 ? v : k) + 0.2 * v;
    }
  tail_.envOcc.clear();
  tail_.envOcc.insert(tail_.envOcc.end(), back_.envOcc.begin(), back_.envOcc.end());
  back_.envOcc.clear();
  const Canvas* from = &back_.ctx;
  // Finds the last chunk that painted something, or else the back pass, so the front pass carries
  // on from the canvas state that precedes it in drawing order.
  for (std::size_t k = chunks_.size(); k-- > 0;)
    if (!chunks_[k].lastCosts.empty()) {
      from = &chunks_[k].ctx;
      break;
    }
  tail_.ctx.continueFrom(*from);
  tail_.paintFront(sim);
}

void ParallelPainter::meter() {
  LoadMeter& m = meterState();
  // Adds the serial estimate on parallel frames too, so load tells what serial painting would
  // take. Sixty frames of 8 ms in one second give 0.48, which turns split on; it goes off only
  // below 0.3, and the gap prevents constant switching.
  m.acc += serialMs_;
  const double now = m.now();
  if (!m.started) {
    m.started = true;
    m.t0 = now;
  }
  if (now - m.t0 >= 1) {
    m.load = m.acc / ((now - m.t0) * 1000);
    m.acc = 0;
    m.t0 = now;
    if (m.split && m.load < 0.3)
      m.split = false;
    else if (!m.split && m.load > 0.45)
      m.split = true;
  }
}

std::int64_t ParallelPainter::count(int layer) const {
  std::int64_t n = 0;
  for (std::size_t i = 0; i < segmentCount(); ++i)
    n += static_cast<std::int64_t>(segment(i).ctx.layers()[static_cast<std::size_t>(layer)].size());
  return n;
}

// dst must have room for count(layer) vertices. Returns the number copied.
std::int64_t ParallelPainter::copyLayer(int layer, VelmVertex* dst) const {
  std::int64_t n = 0;
  for (std::size_t i = 0; i < segmentCount(); ++i) {
    const auto& L = segment(i).ctx.layers()[static_cast<std::size_t>(layer)];
    if (!L.empty()) std::memcpy(dst + n, L.data(), L.size() * sizeof(VelmVertex));
    n += static_cast<std::int64_t>(L.size());
  }
  return n;
}

const std::vector<ModeRun>& ParallelPainter::modes(int layer) {
  std::vector<ModeRun>& out = joined_[static_cast<std::size_t>(layer)];
  out.clear();
  std::int64_t base = 0;
  for (std::size_t i = 0; i < segmentCount(); ++i) {
    const Canvas& c = segment(i).ctx;
    // Each segment opens with a non-erasing run, so an erase left on by the segment before does
    // not spill over. The runs inside are shifted by base: after 300 vertices, a run starting at
    // 30 becomes 330.
    out.push_back({base, false});
    for (const ModeRun& r : c.modes()[static_cast<std::size_t>(layer)])
      out.push_back({base + r.first, r.erase});
    base += static_cast<std::int64_t>(c.layers()[static_cast<std::size_t>(layer)].size());
  }
  return out;
}

}  // namespace velm
