// How a layer's runs part its vertices into plain and erasing stretches, as every pass that draws them
// walks them.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "canvas/ModeRun.h"

namespace velm::test {
namespace {

using Span = std::tuple<std::int64_t, std::int64_t, bool>;  // start, end, erase

// A run lasts from its first vertex to the next run's first, or to n. Vertices before the first
// run are plain.
TEST(ForEachRun, PartsTheVerticesInDrawingOrderAndCutsBadFirsts) {
  struct Case {
    const char* name;
    bool noRuns;
    std::vector<ModeRun> runs;
    std::int64_t n;
    std::vector<Span> want;
  };
  // Each first is held between the previous one and n. With {6, true}, {3, false} the 3 is raised
  // to 6, which leaves the erasing run empty and starts the plain one at 6. Neighbouring stretches
  // of the same kind are not merged: {3, true}, {3, false} still reports 0 to 3 and 3 to 9 apart.
  const Case cases[] = {
      {"no run list: one plain stretch", true, {}, 9, {{0, 9, false}}},
      {"no runs", false, {}, 9, {{0, 9, false}}},
      {"plain before the first run", false, {{3, true}}, 9, {{0, 3, false}, {3, 9, true}}},
      {"a run at the start leaves nothing before it",
       false,
       {{0, true}, {6, false}},
       9,
       {{0, 6, true}, {6, 9, false}}},
      {"an empty run is skipped", false, {{3, true}, {3, false}}, 9, {{0, 3, false}, {3, 9, false}}},
      {"a first beyond the list is cut to it",
       false,
       {{6, true}, {30, false}},
       9,
       {{0, 6, false}, {6, 9, true}}},
      {"a first before the last is no step back",
       false,
       {{6, true}, {3, false}},
       9,
       {{0, 6, false}, {6, 9, false}}},
      {"a negative first is the start", false, {{-5, true}}, 9, {{0, 9, true}}},
      {"an empty list has no stretch", false, {{0, true}}, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<Span> got;
    // A null list must act like an empty one.
    forEachRun(c.noRuns ? nullptr : &c.runs, c.n, [&](std::int64_t start, std::int64_t end, bool erase) {
      got.emplace_back(start, end, erase);
    });
    EXPECT_EQ(got, c.want) << c.name;
  }
}

}  // namespace
}  // namespace velm::test
