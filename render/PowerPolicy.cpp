/*
 * Picks frame rate, render scale and label, heat first, then low power, then battery: battery
 * alone gives 24 and 0.75.
 */
#include "render/PowerPolicy.h"

namespace velm {

PowerDecision powerPolicy(const PowerState& p) {
  PowerDecision d;
  d.fps = (p.hot || p.lowPower) ? 20 : p.battery ? 24 : 30;
  d.scale = (p.hot || p.lowPower || p.battery) ? 0.75 : 1;
  d.note = p.hot ? "hot" : p.lowPower ? "low power mode" : p.battery ? "battery" : "mains";
  return d;
}

}  // namespace velm
