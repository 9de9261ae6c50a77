// A world and an overlay state for the overlay tests: a 1280 x 720 point view at size 2 (zoom 2, so the
// pond is 640 x 360 units), the real field guide, an empty pond and a hand-driven clock.
#pragma once

#include <memory>
#include <string>

#include "sim/VelmSim.h"
#include "tests/support/SeedGuard.h"
#include "ui/ChromeState.h"
#include "ui/PondCommands.h"

namespace velm::test {

struct ChromeTestWorld {
  SeedGuard seed{12345};
  VelmSim sim;
  double now = 1000;
  std::unique_ptr<ChromeState> chrome;
  int sounds = 0;

  ChromeTestWorld() {
    sim.W = 640;
    sim.H = 360;
    sim.ents.clear();
    sim.onSound = [this](std::string_view, double) { ++sounds; };
    chrome = std::make_unique<ChromeState>(sim, VelmSettings{}, ChromeState::CritterSink{},
                                           GuideData(std::filesystem::path(VELMORA_GUIDE_DIR)),
                                           [this] { return now; });
    chrome->viewW = 1280;
    chrome->viewH = 720;
  }
  // The commands of the menus and keys, over this world.
  PondCommands commands() {
    PondCommands cmd;
    cmd.chrome = chrome.get();
    cmd.sim = &sim;
    return cmd;
  }
  // One organism of `key` at (x, y) world units, heading 0, in focus, in the pond.
  std::shared_ptr<Obj> put(const std::string& key, double x, double y) {
    auto o = sim.mk(key, x, y);
    o->a = 0;
    o->z = 0;
    o->bt = 10;
    o->split = 0;
    sim.ents.push_back(o);
    return o;
  }
};

}  // namespace velm::test
