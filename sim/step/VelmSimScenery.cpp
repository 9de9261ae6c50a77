// Background particles and scenery items that a new or resized pond needs: the specks and snow flakes,
// made in bulk for the pond's area, and the common part of the scenery factory (its per-kind shapes and
// the refill belong to the scenery code of the step, which completes mkEnv and envFill).
#include <cmath>

#include "model/Random.h"
#include "sim/VelmSim.h"

namespace velm {

void VelmSim::snowInit() {
  snow.clear();
  const auto n = static_cast<std::int64_t>(std::round(areaF() * 420));
  for (std::int64_t i = 0; i < n; ++i) {
    Snow f;
    const double u = R();
    f.x = rnd(0, W);
    f.y = rnd(0, H);
    f.s = u < 0.6 ? rnd(2.5, 9) : rnd(1.8, 5.5);
    f.c = static_cast<std::int64_t>(std::floor(4 * R()));
    f.a = rnd(0.35, 1);
    f.ph = rnd(0, TAU);
    f.b = u < 0.6 ? 0 : 1;
    snow.push_back(f);
  }
}

void VelmSim::specksInit() {
  snowInit();
  const auto n = static_cast<std::int64_t>(std::round(areaF() * 110));
  specks.clear();
  for (std::int64_t i = 0; i < n; ++i) {
    const double x = rnd(0, W);
    const double y = rnd(0, H);
    const double s = rnd(0.6, 1.6);
    const double fi = static_cast<double>(i), fn = static_cast<double>(n);
    const std::int64_t c = fi < 0.45 * fn ? 0 : fi < 0.7 * fn ? 1 : fi < 0.88 * fn ? 2 : 3;
    specks.push_back({x, y, s, c});
  }
}

VelmSim::Ptr VelmSim::mkEnv(std::string_view kind, std::optional<double> x, std::optional<double> y) {
  auto o = std::make_shared<Obj>();
  o->kind = std::string(kind);
  o->x = x ? *x : rnd(0, W);
  o->y = y ? *y : rnd(0, H);
  o->a = rnd(0, TAU);
  o->va = rnd(-0.03, 0.03);
  o->z = zb(1.5);
  o->seed = rnd(0, 10);
  o->vr = R() < 0.5;
  o->ph = 0;
  o->r = 8;
  return o;
}

void VelmSim::envFill(bool /*initial*/) {
  // The scenery refill comes with the scenery code of the step; until then a pond has no scenery.
}

}  // namespace velm
