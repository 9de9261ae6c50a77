// The log sink: a test sees exactly the lines a failure path writes, nested sinks restore their
// predecessor, and a once-only line is written once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"

namespace velm {
namespace {

TEST(Log, SinksNestAndRestoreAndOnceLinesComeOnce) {
  std::vector<std::string> outer, inner;
  {
    const LogSink a([&](const std::string& l) { outer.push_back(l); });
    logLine("Velmora: one");
    {
      const LogSink b([&](const std::string& l) { inner.push_back(l); });
      logLine("Velmora: two");
      logPerf("frame 1 ms");
    }
    logLine("Velmora: three");
    logLineOnce("Velmora: only once (log test)");
    logLineOnce("Velmora: only once (log test)");
  }
  EXPECT_EQ(outer,
            (std::vector<std::string>{"Velmora: one", "Velmora: three", "Velmora: only once (log test)"}));
  EXPECT_EQ(inner, (std::vector<std::string>{"Velmora: two", "Velmora perf: frame 1 ms"}));
}

}  // namespace
}  // namespace velm
