/*
 * Passes menu and key commands on to the overlay state, the world or a callback. Only the murk
 * toggle remembers anything between calls.
 */
#include "ui/PondCommands.h"

namespace velm {

void PondCommands::showSettings() {
  if (chrome) chrome->toggle(PondPanel::settings);
}

void PondCommands::toggleGuide() {
  if (chrome) chrome->toggle(PondPanel::guide);
}

void PondCommands::reshuffle() {
  if (reshuffleFn) reshuffleFn();
}

void PondCommands::sendFish() {
  if (fishFn) fishFn();
}

void PondCommands::sendTadpole() {
  if (tadpoleFn) tadpoleFn();
}

void PondCommands::toggleNames() {
  if (chrome) chrome->toggleNames();
}

void PondCommands::toggleMurk() {
  if (!chrome) return;
  const double m = chrome->settings.murk;
  // A murk of 0.4 is stored before it is set to 0, and the next call finds 0 and restores 0.4. The
  // zero itself is never stored, so there is always an amount to return to.
  if (m > 0) {
    murkLast_ = m;
    chrome->set([](VelmSettings& s) { s.murk = 0; });
  } else {
    const double back = murkLast_;
    chrome->set([back](VelmSettings& s) { s.murk = back; });
  }
}

void PondCommands::sendRain() {
  if (sim && sim->rainN <= 0) sim->rainStart();
}

void PondCommands::sendSlosh() {
  if (sim && !sim->slosh.on) sim->sloshStart();
}

void PondCommands::sendBubble() {
  if (sim && !sim->efxBub) sim->bubbleStart();
}

}  // namespace velm
