// guideframes: measures the picture of every species of the field guide and writes its framing rectangle
// ("fr": centre x, centre y, width, height in world units) into guide.json.
//
//   guideframes <guide.json>
//
// Each species is posed by the guide critter at 25 moments of its animation (t = 0 … 12 s); the frame is
// the bounding box of every visible vertex over all of them (alpha above 0.04 and not black, as the
// painter's measure counts them), grown by 6 % on each side and rounded to a tenth of a unit. Keys that
// are not species of the catalogue are left as they are.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "model/Random.h"
#include "painter/GuideCritter.h"
#include "painter/Painter.h"
#include "sim/VelmSim.h"

namespace {

struct Box {
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  bool empty() const { return !(x1 >= x0); }
};

double tenth(double v) {
  return std::round(v * 10) / 10;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: guideframes <guide.json>\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(in, nullptr, false);
  if (!doc.is_object()) {
    std::fprintf(stderr, "guideframes: %s is not a JSON object\n", argv[1]);
    return 1;
  }
  velm::rngSeed = 1;
  velm::VelmSim sim;
  velm::Painter p;
  constexpr double kView = 1000;  // a square view; g maps world units to its points
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!sim.T.count(it.key())) continue;
    velm::GuideCritter c(sim, it.key(), {});
    Box b;
    for (int k = 0; k <= 24; ++k) {
      p.paintGuide(c, 0.5 * k, kView, kView, 1, 0);
      const double g = std::min(0.84 * kView / c.fr[2], 0.8 * kView / c.fr[3]);
      for (const auto& layer : p.ctx.layers())
        for (const velm::VelmVertex& v : layer) {
          if (!(v.a > 0.04f && v.r + v.g + v.b > 0)) continue;
          const double x = (v.x - kView / 2) / g + c.fr[0], y = (v.y - kView / 2) / g + c.fr[1];
          b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
          b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
        }
    }
    if (b.empty()) {
      std::fprintf(stderr, "guideframes: %s draws nothing; its frame is left out\n", it.key().c_str());
      it.value().erase("fr");
      continue;
    }
    const double w = (b.x1 - b.x0) * 1.12, h = (b.y1 - b.y0) * 1.12;
    it.value()["fr"] = {tenth((b.x0 + b.x1) / 2), tenth((b.y0 + b.y1) / 2), tenth(w), tenth(h)};
  }
  std::ofstream(argv[1]) << doc.dump(2, ' ', false) << "\n";
  return 0;
}
