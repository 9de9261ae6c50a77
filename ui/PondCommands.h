// The ten commands of the menu bar and its keys. Each does nothing when what it needs is absent: the
// overlay state, the world, or the renderer's commands (empty functions).
#pragma once

#include <functional>

#include "sim/VelmSim.h"
#include "ui/ChromeState.h"

namespace velm {

class PondCommands {
 public:
  ChromeState* chrome = nullptr;
  VelmSim* sim = nullptr;  // the renderer's world
  std::function<void()> reshuffleFn, fishFn, tadpoleFn;

  void showSettings();
  void toggleGuide();
  void reshuffle();
  void sendFish();
  void sendTadpole();
  void toggleNames();
  // Murk off, remembering the amount, or back on at the remembered amount (0.75 at first; never saved).
  void toggleMurk();
  // Each starts its effect only when the same effect is not running already.
  void sendRain();
  void sendSlosh();
  void sendBubble();

  double murkLast() const { return murkLast_; }

 private:
  double murkLast_ = 0.75;
};

}  // namespace velm
