// The rasteriser's thread rule: the count for a drawable's pixel count, capped by the cores, and the
// environment variable set only when the user has not set it.
#include "platform/RasterThreads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/EnvGuard.h"

namespace velm::test {
namespace {

TEST(RasterThreadsRule, ThreadsByPixelCountCappedByTheCores) {
  struct Case {
    std::int64_t pixels;
    int cores, threads;
  };
  constexpr std::int64_t k1080 = 1920 * 1080;
  const Case cases[] = {
      {0, 15, 8},
      {1280 * 720, 15, 8},
      {k1080, 15, 8},
      {k1080 + 1, 15, 15},
      {2560 * 1440, 15, 15},
      {7680 * 4320, 64, 64},
      // Fewer cores than the row asks for.
      {1280 * 720, 4, 4},
      {k1080, 1, 1},
      // Unknown core count: the row alone, 0 (the driver's own count) for the every-core rows.
      {k1080, 0, 8},
      {3840 * 2160, 0, 0},
      {-5, -1, 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RasterThreads::forPixels(c.pixels, c.cores), c.threads)
        << c.pixels << " px, " << c.cores << " cores";
}

TEST(RasterThreadsRule, SetsTheVariableOnlyWhenTheUserHasNot) {
  {
    const EnvGuard unset("LP_NUM_THREADS", nullptr);
    const RasterThreads r = RasterThreads::applyForDrawable(1280, 720);
    EXPECT_FALSE(r.user);
    EXPECT_GE(r.threads, 1);
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_EQ(std::getenv("LP_NUM_THREADS"), r.value);
    EXPECT_EQ(r.threads, std::stoi(r.value));
    EXPECT_EQ(r.note(), "rasteriser threads " + r.value + " (set)");
  }
  {
    const EnvGuard user("LP_NUM_THREADS", "3");
    const RasterThreads r = RasterThreads::applyForDrawable(3840, 2160);
    EXPECT_TRUE(r.user);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
    EXPECT_EQ(r.note(), "rasteriser threads 3 (user)");
  }
  {
    // The driver reads an empty value as unset, and so does the rule.
    const EnvGuard empty("LP_NUM_THREADS", "");
    const RasterThreads r = RasterThreads::applyForDrawable(1280, 720);
    EXPECT_FALSE(r.user);
    EXPECT_EQ(std::getenv("LP_NUM_THREADS"), r.value);
  }
}

}  // namespace
}  // namespace velm::test
