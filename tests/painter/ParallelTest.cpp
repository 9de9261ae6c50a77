#include <cstring>
#include <vector>

#include "PainterFixture.h"
#include "painter/ParallelPainter.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/SeedGuard.h"

namespace velm::test {
namespace {

// A clock the tests drive: every reading advances it by gStep, so each serial paint "takes" the time of
// one step.
double gNow = 0;
double gStep = 0;
double testClock() {
  const double t = gNow;
  gNow += gStep;
  return t;
}

class PainterParallel : public PainterTest {
 protected:
  void SetUp() override {
    PainterTest::SetUp();
    {
      const test::SeedGuard seed(4242);
      pond_ = std::make_unique<VelmSim>();
      pond_->density = 0.5;
      pond_->resize(1280, 720);
    }
    gNow = 0;
    gStep = 0.3;
    ParallelPainter::setClock(testClock);
    ParallelPainter::resetMeter();
  }
  void TearDown() override {
    ParallelPainter::setClock(nullptr);
    ParallelPainter::resetMeter();
    PainterTest::TearDown();
  }
  // Serial frames until the meter turns parallel painting on.
  static void driveParallel(ParallelPainter& pp, VelmSim& w) {
    for (int i = 0; i < 6 && !ParallelPainter::split(); ++i) pp.paintFrame(w, 2);
  }
  static std::vector<VelmVertex> layer(const ParallelPainter& pp, int L) {
    std::vector<VelmVertex> v(static_cast<std::size_t>(pp.count(L)));
    EXPECT_EQ(pp.copyLayer(L, v.data()), pp.count(L));
    return v;
  }
  std::unique_ptr<VelmSim> pond_;
};

bool sameVertices(const std::vector<VelmVertex>& a, const std::vector<VelmVertex>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(VelmVertex)) != 0) return false;
  return true;
}

TEST(PainterThreads, CountFollowsTheProcessors) {
  const std::pair<unsigned, int> cases[] = {{0, 1}, {1, 1}, {3, 1}, {4, 2}, {5, 3}, {16, 3}};
  for (auto [procs, want] : cases) EXPECT_EQ(ParallelPainter::threadsFor(procs), want) << procs;
  EXPECT_GE(ParallelPainter::defaultThreads(), 1);
}

TEST(PainterThreads, SlicesFollowTheExpectedCost) {
  std::vector<std::size_t> b;
  ParallelPainter::sliceBounds({10, 1, 1}, 3, b);
  EXPECT_EQ(b, (std::vector<std::size_t>{0, 1, 2, 3}));
  ParallelPainter::sliceBounds({10, 1}, 3, b);
  EXPECT_EQ(b, (std::vector<std::size_t>{0, 1, 2, 2}));
  ParallelPainter::sliceBounds({}, 3, b);
  EXPECT_EQ(b, (std::vector<std::size_t>{0, 0, 0, 0}));
  ParallelPainter::sliceBounds({1, 1, 1, 1, 1, 1}, 3, b);
  EXPECT_EQ(b, (std::vector<std::size_t>{0, 2, 4, 6}));
}

TEST_F(PainterParallel, SerialAndParallelFramesAreIdentical) {
  ParallelPainter serial(3), parallel(3);
  serial.paintFrame(*pond_, 2);
  ASSERT_EQ(serial.runsUsed(), 1);
  driveParallel(parallel, *pond_);
  ASSERT_TRUE(ParallelPainter::split());
  parallel.paintFrame(*pond_, 2);
  ASSERT_EQ(parallel.runsUsed(), 3);
  for (int L = 0; L < NL; ++L) {
    EXPECT_TRUE(sameVertices(layer(serial, L), layer(parallel, L))) << "layer " << L;
    // Erase runs: same runs once the segment openings are taken out.
    std::vector<ModeRun> a, b;
    for (const ModeRun& r : serial.modes(L))
      if (r.erase || (!a.empty() && a.back().erase)) a.push_back(r);
    for (const ModeRun& r : parallel.modes(L))
      if (r.erase || (!b.empty() && b.back().erase)) b.push_back(r);
    EXPECT_EQ(a, b) << "layer " << L;
    EXPECT_EQ(serial.modes(L).size() >= serial.segmentCount(), true);
  }
  EXPECT_GT(serial.count(0), 0);
  EXPECT_GT(serial.count(MID), 0);
  // Painting the same world twice gives the same frame.
  std::vector<VelmVertex> first = layer(parallel, MID);
  parallel.paintFrame(*pond_, 2);
  EXPECT_TRUE(sameVertices(first, layer(parallel, MID)));
}

TEST_F(PainterParallel, LoadMeterSwitchesWithHysteresisAndRefreshesEverySixtiethFrame) {
  VelmSim small;
  {
    const test::SeedGuard seed(5);
    small.density = 0.5;
    small.resize(300, 200);
  }
  ParallelPainter pp(2);
  int frame = 0;
  pp.paintFrame(small, 2);
  ++frame;
  EXPECT_FALSE(ParallelPainter::split());  // the first window is still open
  for (int i = 0; i < 6 && !ParallelPainter::split(); ++i, ++frame) pp.paintFrame(small, 2);
  ASSERT_TRUE(ParallelPainter::split());  // each serial paint took 0.3 s of every 0.9 s: load above 0.45
  EXPECT_GT(ParallelPainter::load(), 0.45);
  for (int i = 0; i < 130; ++i) {
    pp.paintFrame(small, 2);
    ++frame;
    EXPECT_EQ(pp.runsUsed(), frame % 60 == 0 ? 1 : 2) << "frame " << frame;
  }
  gNow += 100;  // a long idle stretch: the load falls below 0.3 and painting goes serial again
  pp.paintFrame(small, 2);
  EXPECT_FALSE(ParallelPainter::split());
  EXPECT_LT(ParallelPainter::load(), 0.3);
  pp.paintFrame(small, 2);
  EXPECT_EQ(pp.runsUsed(), 1);
}

TEST_F(PainterParallel, OneThreadIsAlwaysSerialAndEmptyPondsStillJoin) {
  ParallelPainter pp(1);
  VelmSim empty;
  empty.ents.clear();
  for (int i = 0; i < 3; ++i) pp.paintFrame(empty, 1);
  EXPECT_EQ(pp.runsUsed(), 1);
  for (int L = 0; L < NL; ++L) {
    const auto& m = pp.modes(L);
    ASSERT_EQ(m.size(), pp.segmentCount());  // one (base, false) opening per segment
    for (const ModeRun& r : m) EXPECT_FALSE(r.erase);
  }
}

TEST_F(PainterParallel, CostsStartAtTheFirstSampleAndSmooth) {
  ParallelPainter pp(2);
  EXPECT_EQ(pp.costOf("diatom"), -1);
  pp.paintFrame(*pond_, 2);
  std::int64_t n = -1;
  for (const PaintCost& c : pp.segment(1).lastCosts)
    if (c.type == "diatom") {
      n = c.n;
      break;
    }
  ASSERT_GE(n, 0) << "the seeded pond holds a visible diatom";
  EXPECT_DOUBLE_EQ(pp.costOf("diatom"), static_cast<double>(n));  // the first sample sets the cost
}

TEST_F(PainterParallel, AFrameAllocatesNothingAfterWarmUp) {
  ParallelPainter pp(2);
  gStep = 0;  // serial frames that take no time: the meter stays off
  for (int i = 0; i < 3; ++i) {
    pp.paintFrame(*pond_, 2);
    for (int L = 0; L < NL; ++L) pp.modes(L);
  }
  {
    AllocationScope scope;
    pp.paintFrame(*pond_, 2);
    for (int L = 0; L < NL; ++L) pp.modes(L);
    EXPECT_EQ(scope.count(), 0u);
  }
  gStep = 0.3;
  ParallelPainter::resetMeter();
  driveParallel(pp, *pond_);
  ASSERT_TRUE(ParallelPainter::split());
  for (int i = 0; i < 3; ++i) pp.paintFrame(*pond_, 2);
  ASSERT_EQ(pp.runsUsed(), 2);
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "under ThreadSanitizer the parallel frame starts plain threads (see painter/ForkJoin.h)";
#endif
  AllocationScope scope;  // counts the calling thread, which runs some of the slices itself
  pp.paintFrame(*pond_, 2);
  EXPECT_EQ(scope.count(), 0u);
}

}  // namespace
}  // namespace velm::test
