// snapshot: paints one frame of a seeded pond (or one posed species) with the painters and writes the
// four depth layers, rasterised on the CPU and composited in order, as a PNG. No window needed.
//
//   snapshot [--size WxH] [--density D] [--seed N] [--time T] [--species KEY] [--scale S] [--noblur]
//            [--out FILE]
//
// A pond is stepped for T seconds (default 3) before it is painted: new organisms fade in over their
// first second, so a pond painted straight after seeding would show none of them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/Random.h"
#include "painter/GuideCritter.h"
#include "painter/Painter.h"
#include "painter/ParallelPainter.h"
#include "platform/LayerRaster.h"
#include "sim/VelmSim.h"

namespace {

struct Options {
  double w = 1280, h = 720, density = 0.5, scale = 1, time = 3;
  unsigned long long seed = 1;
  std::string species, out = "snapshot.png";
  bool blur = true;
};

int usage() {
  std::fprintf(stderr,
               "usage: snapshot [--size WxH] [--density D] [--seed N] [--time T] [--species KEY] [--scale S] "
               "[--noblur] [--out FILE]\n");
  return 2;
}

// Rasterises the layers of one set of canvases, given per layer as vertices and runs.
void addLayer(velm::LayerRaster& img, const std::vector<velm::VelmVertex>& v,
              const std::vector<velm::ModeRun>& runs) {
  std::vector<std::int64_t> first;
  std::vector<std::uint8_t> erase;
  for (const velm::ModeRun& r : runs) {
    first.push_back(r.first);
    erase.push_back(r.erase ? 1 : 0);
  }
  img.drawLayer(reinterpret_cast<const float*>(v.data()), v.size(), first.data(), erase.data(), first.size());
}

}  // namespace

int main(int argc, char** argv) {
  Options op;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--noblur") {
      op.blur = false;
    } else if ((a == "--size") && (v = next())) {
      if (std::sscanf(v, "%lfx%lf", &op.w, &op.h) != 2) return usage();
    } else if (a == "--density" && (v = next())) {
      op.density = std::atof(v);
    } else if (a == "--seed" && (v = next())) {
      op.seed = std::strtoull(v, nullptr, 10);
    } else if (a == "--time" && (v = next())) {
      op.time = std::atof(v);
    } else if (a == "--species" && (v = next())) {
      op.species = v;
    } else if (a == "--scale" && (v = next())) {
      op.scale = std::atof(v);
    } else if (a == "--out" && (v = next())) {
      op.out = v;
    } else {
      return usage();
    }
  }
  if (!(op.w >= 16 && op.w <= 8192 && op.h >= 16 && op.h <= 8192 && op.scale > 0 && op.scale <= 8 &&
        op.time >= 0 && op.time <= 3600))
    return usage();
  velm::rngSeed = op.seed == 0 ? 1 : op.seed;
  velm::VelmSim sim;
  sim.density = op.density;

  const int pw = static_cast<int>(op.w * op.scale), ph = static_cast<int>(op.h * op.scale);
  velm::LayerRaster img(pw, ph, 1.0);
  img.clear(0.045, 0.085, 0.1);

  if (!op.species.empty()) {
    if (!sim.find(op.species)) {
      std::fprintf(stderr, "snapshot: no species \"%s\"\n", op.species.c_str());
      return 2;
    }
    velm::GuideCritter critter(sim, op.species, {});
    velm::Painter p;
    p.paintGuide(critter, 3, op.w * op.scale, op.h * op.scale, 1, 0);
    for (int L = 0; L < velm::NL; ++L) addLayer(img, p.ctx.layers()[L], p.ctx.modes()[L]);
  } else {
    sim.resize(op.w, op.h);
    for (double t = 0; t < op.time; t += 1.0 / 30) sim.update(1.0 / 30);
    velm::ParallelPainter pp;
    pp.setBlur(op.blur);
    pp.paintFrame(sim, op.scale);
    std::vector<velm::VelmVertex> v;
    for (int L = 0; L < velm::NL; ++L) {
      v.resize(static_cast<std::size_t>(pp.count(L)));
      pp.copyLayer(L, v.data());
      // The triangles are in world units: scale them into the picture.
      for (velm::VelmVertex& q : v) {
        q.x = static_cast<float>(q.x * op.scale);
        q.y = static_cast<float>(q.y * op.scale);
      }
      addLayer(img, v, pp.modes(L));
      std::printf("layer %d: %zu vertices\n", L, v.size());
    }
    std::printf("%zu organisms, %zu scenery items\n", sim.ents.size(), sim.env.size());
  }
  if (!img.writePng(op.out)) {
    std::fprintf(stderr, "snapshot: could not write %s\n", op.out.c_str());
    return 1;
  }
  std::printf("wrote %s (%d x %d)\n", op.out.c_str(), pw, ph);
  return 0;
}
