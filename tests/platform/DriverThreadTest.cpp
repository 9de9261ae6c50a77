// The GL thread rule: asked for only where Mesa will draw in software, and never over the user's own value.
#include "platform/DriverThread.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/EnvGuard.h"

namespace velm::test {
namespace {

TEST(DriverThreadRule, SoftwareOnlyWithoutARenderNodeOrWhenAskedFor) {
  struct Case {
    const char* alwaysSoftware;
    const char* gallium;
    bool renderNode, software;
  };
  const Case cases[] = {
      {nullptr, nullptr, false, true},  // no GPU to draw on: Mesa's rasteriser
      {nullptr, nullptr, true, false},
      {"1", nullptr, true, true},
      {"TRUE", nullptr, true, true},
      {"y", nullptr, true, true},
      {"0", nullptr, true, false},
      {"false", nullptr, false, true},  // asked for hardware, but there is none
      {"", nullptr, true, false},
      {nullptr, "llvmpipe", true, true},
      {nullptr, "Softpipe", true, true},
      {nullptr, "radeonsi", true, false},
      {nullptr, "zink", false, true},
      {nullptr, "", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DriverThread::software({c.alwaysSoftware, c.gallium, c.renderNode}), c.software)
        << (c.alwaysSoftware ? c.alwaysSoftware : "-") << " " << (c.gallium ? c.gallium : "-") << " "
        << c.renderNode;
}

TEST(DriverThreadRule, SetsTheOptionOnlyForSoftwareAndWhenTheUserHasNot) {
  const DriverThread::Machine soft{nullptr, nullptr, false}, gpu{nullptr, nullptr, true};
  {
    const EnvGuard unset("mesa_glthread", nullptr), quiet("MESA_DEBUG", nullptr);
    const DriverThread d = DriverThread::apply(soft);
    EXPECT_TRUE(d.on);
    EXPECT_FALSE(d.user);
    EXPECT_STREQ(std::getenv("mesa_glthread"), "true");
    EXPECT_STREQ(std::getenv("MESA_DEBUG"), "silent");  // no driver line about the override
    EXPECT_EQ(d.note(), "GL thread on (set)");
  }
  {
    const EnvGuard unset("mesa_glthread", nullptr), debug("MESA_DEBUG", "flush");
    DriverThread::apply(soft);
    EXPECT_STREQ(std::getenv("MESA_DEBUG"), "flush");
  }
  {
    const EnvGuard unset("mesa_glthread", nullptr), quiet("MESA_DEBUG", nullptr);
    const DriverThread d = DriverThread::apply(gpu);
    EXPECT_FALSE(d.on);
    EXPECT_EQ(std::getenv("mesa_glthread"), nullptr);
    EXPECT_EQ(std::getenv("MESA_DEBUG"), nullptr);
    EXPECT_EQ(d.note(), "GL thread the driver's own");
  }
  {
    const EnvGuard user("mesa_glthread", "false");
    const DriverThread d = DriverThread::apply(soft);
    EXPECT_FALSE(d.on);
    EXPECT_TRUE(d.user);
    EXPECT_STREQ(std::getenv("mesa_glthread"), "false");
    EXPECT_EQ(d.note(), "GL thread off (user)");
  }
  {
    const EnvGuard user("mesa_glthread", "true");
    EXPECT_EQ(DriverThread::apply(gpu).note(), "GL thread on (user)");
  }
  {
    // The driver reads an empty value as unset, and so does the rule.
    const EnvGuard empty("mesa_glthread", "");
    const DriverThread d = DriverThread::apply(soft);
    EXPECT_FALSE(d.user);
    EXPECT_STREQ(std::getenv("mesa_glthread"), "true");
  }
}

}  // namespace
}  // namespace velm::test
