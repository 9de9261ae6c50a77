// A quiet pond for tests of the step: seeded, the water standing still, no visitor or effect, no debris
// raining in, and every species' target 0 so that the population tick neither refills nor trims. Tests put
// organisms in by hand and step the whole pond with update().
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "tests/sim/SimFixture.h"

namespace velm::test {

class StepTest : public SimTest {
 protected:
  void SetUp() override {
    w.water.on = false;
    w.density = 0;
    for (auto& [key, s] : w.T) s->n = 0;
  }

  void step(double dt = 0.04, int n = 1) {
    for (int i = 0; i < n; ++i) w.update(dt);
  }

  Spec& S(std::string_view key) { return *w.T.find(key)->second; }

  // A fed organism: it neither searches for food (e >= 1.2) nor starts to divide (e <= 1.4).
  std::shared_ptr<Obj> fed(std::string_view key, double x, double y) {
    auto o = put(key, x, y);
    o->e = 1.25;
    return o;
  }
};

}  // namespace velm::test
