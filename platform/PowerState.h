// The machine's power situation as the frame rate policy reads it. Every probe that is unavailable
// counts as false, so a machine that tells nothing runs as on mains power.
#pragma once

#include <functional>

namespace velm {

struct PowerState {
  bool battery = false;   // running on battery power
  bool hot = false;       // thermal state serious or critical
  bool lowPower = false;  // low-power mode is on
};

// Where the renderer reads the power state from: the system probe, or a fake in tests.
using PowerSource = std::function<PowerState()>;

// The system probe: SDL's power info for the battery, the sysfs thermal zones (a zone at or above one of
// its "hot" or "critical" trip points) and the platform power profile ("low-power") for low power mode.
// `sysRoot` is "/sys" on a real system.
PowerState systemPowerState(const char* sysRoot = "/sys");

}  // namespace velm
