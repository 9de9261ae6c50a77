// icongen: Velmora's icon, one organism as the field guide poses it, on a round dark drop of water, written
// as a PNG for each size desktops ask for.
//
//   icongen [--species KEY] [--phase T] [--seed N] [--sizes 16,24,...] --out DIR
//
// Writes DIR/velmora-<N>.png for each size N (default 16, 24, 32, 48, 64, 128, 256 and 512), transparent
// outside the drop. The committed icons in resources/icons/ are made by
//
//   build/default/tools/icongen/icongen --out resources/icons
//
// Each size is drawn on its own, not scaled from a large one: the painter is told the final pixel density,
// so its finest lines stay about a pixel wide on the small icons instead of fading away, and the picture is
// rasterised (on the CPU, with Cairo) at several times the size and averaged down. An unknown key, or one
// whose posed picture draws nothing, is an error (exit code 2 or 3) and writes nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "guide/GuideData.h"
#include "model/Random.h"
#include "painter/GuideCritter.h"
#include "painter/Painter.h"
#include "platform/CairoImage.h"
#include "platform/LayerRaster.h"
#include "sim/VelmSim.h"

namespace {

struct Options {
  std::string species = "micrasterias", out;
  double phase = 3;
  unsigned long long seed = 1;
  std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256, 512};
};

int usage() {
  std::fprintf(stderr, "usage: icongen [--species KEY] [--phase T] [--seed N] [--sizes N,N,...] --out DIR\n");
  return 2;
}

// The picture is posed in a square of this many points; the drop's size does not depend on it.
constexpr double kPosePoints = 256;
// The drop fills this share of the icon's width; the posed square this share of the drop.
constexpr double kDropShare = 0.94;
constexpr double kPoseShare = 1.25;

struct Colour {
  double r, g, b;
};
// The water: lit from below in the middle, darker towards the glass, and a faint bright meniscus.
constexpr Colour kWaterCentre{0.075, 0.165, 0.19};
constexpr Colour kWaterEdge{0.02, 0.05, 0.065};
constexpr Colour kRim{0.55, 0.78, 0.82};

// Premultiplied RGBA floats, row after row.
using Picture = std::vector<float>;

// The posed organism at `n` x `n` final pixels, rasterised `ss` times larger.
Picture organism(velm::Painter& painter, velm::GuideCritter& critter, const Options& op, int n, int ss) {
  const int m = n * ss;
  const double pose = n * kDropShare * kPoseShare;  // final pixels
  // Painted at the final pixel density; drawn at the supersampled one.
  painter.paintGuide(critter, op.phase, kPosePoints, kPosePoints, pose / kPosePoints, 0);
  const double scale = pose * ss / kPosePoints;
  velm::LayerRaster raster(m, m, scale);
  raster.clear(0, 0, 0, 0);
  const double offset = (m - pose * ss) / 2 / scale;  // centres the posed square, in points
  const auto& layers = painter.ctx.layers();
  const auto& modes = painter.ctx.modes();
  std::vector<float> verts;
  std::vector<std::int64_t> first;
  std::vector<std::uint8_t> erase;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].size() < 3) continue;
    verts.clear();
    for (const velm::VelmVertex& v : layers[i])
      verts.insert(verts.end(),
                   {static_cast<float>(v.x + offset), static_cast<float>(v.y + offset), v.r, v.g, v.b, v.a});
    first.clear();
    erase.clear();
    if (i < modes.size()) {
      if (modes[i].empty() || modes[i].front().first != 0) {
        first.push_back(0);
        erase.push_back(0);
      }
      for (const velm::ModeRun& r : modes[i]) {
        first.push_back(r.first);
        erase.push_back(r.erase ? 1 : 0);
      }
    } else {
      first.push_back(0);
      erase.push_back(0);
    }
    raster.drawLayer(verts.data(), layers[i].size(), first.data(), erase.data(), first.size());
  }
  Picture p(static_cast<std::size_t>(m) * m * 4);
  const std::uint32_t* px = raster.pixels();
  const int stride = raster.stride() / 4;
  for (int y = 0; y < m; ++y)
    for (int x = 0; x < m; ++x) {
      const std::uint32_t c = px[y * stride + x];
      float* o = &p[(static_cast<std::size_t>(y) * m + x) * 4];
      o[0] = static_cast<float>((c >> 16) & 255) / 255;
      o[1] = static_cast<float>((c >> 8) & 255) / 255;
      o[2] = static_cast<float>(c & 255) / 255;
      o[3] = static_cast<float>(c >> 24) / 255;
    }
  return p;
}

// The drop under the organism, and the organism cut to it, at the supersampled size; then averaged down.
Picture icon(const Picture& critter, int n, int ss) {
  const int m = n * ss;
  const double c = m / 2.0, radius = m * kDropShare / 2;
  const double rim = std::max(1.0, 0.025 * n) * ss;  // the meniscus, at least a final pixel wide
  Picture big(critter.size());
  for (int y = 0; y < m; ++y)
    for (int x = 0; x < m; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / radius;
      float* o = &big[(static_cast<std::size_t>(y) * m + x) * 4];
      if (d > 1) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      const double k = d * d;
      double r = kWaterCentre.r + (kWaterEdge.r - kWaterCentre.r) * k;
      double g = kWaterCentre.g + (kWaterEdge.g - kWaterCentre.g) * k;
      double b = kWaterCentre.b + (kWaterEdge.b - kWaterCentre.b) * k;
      const double edge = (1 - d) * radius;  // supersampled pixels inside the glass
      if (edge < rim) {
        const double w = 0.45 * (1 - edge / rim);
        r += (kRim.r - r) * w;
        g += (kRim.g - g) * w;
        b += (kRim.b - b) * w;
      }
      // The organism over the water (both opaque here, so the result is too).
      const float* s = &critter[(static_cast<std::size_t>(y) * m + x) * 4];
      o[0] = static_cast<float>(s[0] + r * (1 - s[3]));
      o[1] = static_cast<float>(s[1] + g * (1 - s[3]));
      o[2] = static_cast<float>(s[2] + b * (1 - s[3]));
      o[3] = 1;
    }
  Picture small(static_cast<std::size_t>(n) * n * 4, 0);
  const float cells = static_cast<float>(ss * ss);
  for (int y = 0; y < m; ++y)
    for (int x = 0; x < m; ++x)
      for (int k = 0; k < 4; ++k)
        small[(static_cast<std::size_t>(y / ss) * n + x / ss) * 4 + k] +=
            big[(static_cast<std::size_t>(y) * m + x) * 4 + k] / cells;
  for (float& v : small) v = std::clamp(v, 0.0f, 1.0f);
  return small;
}

// Whether a posed picture adds visible light anywhere.
bool drawsSomething(const velm::Canvas& c) {
  for (const auto& layer : c.layers())
    for (const velm::VelmVertex& v : layer)
      if (v.a > 0.04f && v.r + v.g + v.b > 0) return true;
  return false;
}

bool parseSizes(const char* text, std::vector<int>& sizes) {
  sizes.clear();
  std::string s = text;
  std::size_t at = 0;
  while (at <= s.size()) {
    const std::size_t comma = std::min(s.find(',', at), s.size());
    const std::string part = s.substr(at, comma - at);
    char* end = nullptr;
    const long v = std::strtol(part.c_str(), &end, 10);
    if (part.empty() || *end != 0 || v < 8 || v > 1024) return false;
    sizes.push_back(static_cast<int>(v));
    at = comma + 1;
  }
  return !sizes.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options op;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!v) return usage();
    ++i;
    if (a == "--species") {
      op.species = v;
    } else if (a == "--phase") {
      op.phase = std::atof(v);
    } else if (a == "--seed") {
      op.seed = std::strtoull(v, nullptr, 10);
    } else if (a == "--sizes") {
      if (!parseSizes(v, op.sizes)) return usage();
    } else if (a == "--out") {
      op.out = v;
    } else {
      return usage();
    }
  }
  if (op.out.empty() || !std::isfinite(op.phase)) return usage();

  velm::VelmSim sim;
  if (!sim.find(op.species)) {
    std::fprintf(stderr, "icongen: no species \"%s\" in the catalogue\n", op.species.c_str());
    return 2;
  }
  // Framed as the field guide frames it, from the same seed each time.
  const velm::GuideData guide(std::filesystem::path(VELM_GUIDE_DIR));
  const velm::GuideEntry* entry = guide.entry(op.species);
  velm::Painter painter;
  std::vector<Picture> icons;
  for (const int n : op.sizes) {
    velm::rngSeed = op.seed == 0 ? 1 : op.seed;
    velm::GuideCritter critter(sim, op.species, entry ? entry->fr : std::vector<double>{});
    const int ss = std::max(4, (256 + n - 1) / n);
    const Picture posed = organism(painter, critter, op, n, ss);
    if (!drawsSomething(painter.ctx)) {
      std::fprintf(stderr, "icongen: \"%s\" has no drawing yet: its posed picture draws nothing\n",
                   op.species.c_str());
      return 3;
    }
    icons.push_back(icon(posed, n, ss));
  }
  std::error_code ec;
  std::filesystem::create_directories(op.out, ec);
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const int n = op.sizes[i];
    velm::CairoImage img(n, n);
    const std::string file =
        (std::filesystem::path(op.out) / ("velmora-" + std::to_string(n) + ".png")).string();
    if (!img.setPixels(icons[i], false) || !img.writePng(file)) {
      std::fprintf(stderr, "icongen: could not write %s\n", file.c_str());
      return 1;
    }
    std::printf("wrote %s (%d x %d): %s\n", file.c_str(), n, n, op.species.c_str());
  }
  velm::CairoImage::releaseFonts();
  return 0;
}
