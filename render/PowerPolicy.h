// The frame rate and render resolution the machine's power situation asks for.
#pragma once

#include "platform/PowerState.h"

namespace velm {

struct PowerDecision {
  int fps = 30;                // 30 on mains, 24 on battery, 20 when hot or in low-power mode
  double scale = 1;            // 1, or 0.75 on battery, in low-power mode or when hot
  const char* note = "mains";  // "mains", "battery", "low power mode" or "hot"
};

PowerDecision powerPolicy(const PowerState& p);

}  // namespace velm
