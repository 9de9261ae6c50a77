// The system power probe on fake sysfs trees: hot thermal zones, the low-power profile, and trees that
// say nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/PowerState.h"
#include "tests/support/ScratchDir.h"

namespace velm {
namespace {

namespace fs = std::filesystem;

// Each test builds a small tree under its own root, which the probe takes in place of the real
// sysfs mount point, so the answer depends on the files written here and not on the machine
// running the test.
class PowerProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::freshTestDir("velm_sys_");
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  // Writing the same path again truncates the file, so a later call changes one reading and keeps
  // the rest of the tree. The unnamed stream closes at the end of its statement, so the text is
  // flushed before the probe reads it.
  void put(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text << "\n";
  }
  fs::path root;
};

TEST_F(PowerProbe, NothingKnownMeansCoolAndNotLowPower) {
  const PowerState p = systemPowerState(root.c_str());
  EXPECT_FALSE(p.hot);
  EXPECT_FALSE(p.lowPower);
  EXPECT_FALSE(systemPowerState((root / "missing").c_str()).hot);
}

TEST_F(PowerProbe, ZoneAtItsHotTripPointIsHot) {
  put("class/thermal/thermal_zone0/temp", "70000");
  put("class/thermal/thermal_zone0/trip_point_0_type", "passive");
  put("class/thermal/thermal_zone0/trip_point_0_temp", "60000");  // passive trips do not count
  put("class/thermal/thermal_zone0/trip_point_1_type", "hot");
  put("class/thermal/thermal_zone0/trip_point_1_temp", "85000");
  EXPECT_FALSE(systemPowerState(root.c_str()).hot);
  // Zone 0 stays below its hot trip (70000 < 85000), so only this zone, at 99000 against 98000,
  // can turn the answer.
  put("class/thermal/thermal_zone1/temp", "99000");
  put("class/thermal/thermal_zone1/trip_point_0_type", "critical");
  put("class/thermal/thermal_zone1/trip_point_0_temp", "98000");
  EXPECT_TRUE(systemPowerState(root.c_str()).hot);
}

TEST_F(PowerProbe, LowPowerProfileAndGarbage) {
  put("firmware/acpi/platform_profile", "balanced");
  EXPECT_FALSE(systemPowerState(root.c_str()).lowPower);
  put("firmware/acpi/platform_profile", "low-power");
  EXPECT_TRUE(systemPowerState(root.c_str()).lowPower);
  put("class/thermal/thermal_zone0/temp", "not a number");
  put("class/thermal/thermal_zone0/trip_point_0_type", "hot");
  // Zero lies above -5, so text misread as 0 and compared plainly would look hot.
  put("class/thermal/thermal_zone0/trip_point_0_temp", "-5");
  EXPECT_FALSE(systemPowerState(root.c_str()).hot);
}

}  // namespace
}  // namespace velm
