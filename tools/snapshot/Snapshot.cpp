// snapshot: renders what the window shows into a PNG, headless (EGL without a display), through the real
// renderer: the world at the window's zoom for the size, the four depth layers with depth of field, the
// murk fog and the final composite.
//
//   snapshot [--size WxH] [--density D] [--seed N] [--time T] [--murk M] [--scale S] [--noblur]
//            [--passes cheap|reference] [--species KEY] [--sheet] [--mesh fish|tadpole] [--visitor
//            fish[:PASS]|tadpoles|shadow[:KEY]]
//            [--effect rain|slosh|bubble] [--out FILE]
//
// A pond is stepped for T seconds (default 3) before it is shown: new organisms fade in over their first
// second, so a pond shown straight after seeding would show none of them. The last half second runs
// frame by frame through the renderer, so the fog has moved as it does in the window.
//
// --sheet makes a contact sheet instead: every species whose posed picture draws something, posed by the
// field-guide critter at two phases, in a labelled grid; --size then gives the size of one cell. With
// --species KEY only that species is posed (at t = 3 without --sheet, filling the picture). An unknown key
// or one that draws nothing is an error. --scale S renders S device pixels per point. --mesh shows the
// sunfish or a tadpole alone, whole and sharp, at the swimming phases of time T. --visitor sends a sunfish
// (on the named pass: top, middle or belly), a tadpole school or a giant's shadow (of the species KEY, by
// default the first giant of the catalogue at this size) into the pond as it is fitted, T seconds before
// the picture; --effect starts a rain shower, a slosh or a rising bubble the same way. --passes draws the
// pond through the passes made for a software rasteriser or through the reference passes a GPU draws
// (default: those the renderer picks for this machine), to set the two pictures side by side.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "guide/GuideData.h"
#include "model/Modes.h"
#include "model/Numeric.h"
#include "model/Random.h"
#include "painter/GuideCritter.h"
#include "painter/Painter.h"
#include "platform/CairoImage.h"
#include "platform/EglHeadless.h"
#include "platform/GpuTexture.h"
#include "platform/ShaderLibrary.h"
#include "render/FishRenderer.h"
#include "render/PondPasses.h"
#include "render/PondPipelines.h"
#include "render/VelmRenderer.h"
#include "render/VelmUniforms.h"
#include "settings/VelmSettings.h"
#include "sim/VelmSim.h"

namespace {

struct Options {
  double w = 0, h = 0, density = 0.5, scale = 1, time = 3, murk = 0.75;
  unsigned long long seed = 1;
  std::string species, mesh, visitor, effect, out = "snapshot.png";
  bool blur = true, sheet = false;
  std::string passes;  // "cheap", "reference", or empty: the renderer's own choice
};

int usage() {
  std::fprintf(stderr,
               "usage: snapshot [--size WxH] [--density D] [--seed N] [--time T] [--murk M] [--scale S] "
               "[--noblur] [--passes cheap|reference] [--species KEY] [--sheet] [--mesh fish|tadpole] "
               "[--visitor fish[:PASS]|tadpoles|shadow[:KEY]] [--effect rain|slosh|bubble] [--out FILE]\n");
  return 2;
}

// The sheet's cells: the picture above, the label band below.
constexpr double kLabelBand = 22;
constexpr int kSheetColumns = 4;  // species per row, each in two cells
constexpr double kSheetPhases[2] = {0.7, 3.1};

// Whether a posed picture adds visible light anywhere (alpha above 0.04 and some colour).
bool drawsSomething(const velm::Canvas& c) {
  for (const auto& layer : c.layers())
    for (const velm::VelmVertex& v : layer)
      if (v.a > 0.04f && v.r + v.g + v.b > 0) return true;
  return false;
}

bool writeImage(const velm::GpuTexture& screen, const Options& op, velm::CairoImage& img) {
  if (!img.setPixels(screen.read(), true)) {
    std::fprintf(stderr, "snapshot: the read-back has the wrong size\n");
    return false;
  }
  if (!img.writePng(op.out)) {
    std::fprintf(stderr, "snapshot: could not write %s\n", op.out.c_str());
    return false;
  }
  std::printf("wrote %s (%d x %d)\n", op.out.c_str(), img.width(), img.height());
  return true;
}

int pond(const velm::ShaderLibrary& lib, const Options& op) {
  const double w = op.w > 0 ? op.w : 1280, h = op.h > 0 ? op.h : 720;
  velm::VelmSettings settings;
  settings.density = op.density;
  settings.murk = op.murk;
  settings.blur = op.blur;
  double now = 0;
  velm::VelmRenderer::Hooks hooks;
  hooks.clock = [&now] { return now; };
  hooks.step = [](velm::VelmSim& sim, double dt) { sim.update(dt); };
  std::string error;
  auto renderer = velm::VelmRenderer::make(lib, settings.render(), std::move(hooks), error);
  if (!renderer) {
    std::fprintf(stderr, "snapshot: no renderer: %s\n", error.c_str());
    return 1;
  }
  if (!op.passes.empty()) renderer->passes().setReference(op.passes == "reference");
  velm::VelmRenderer::View view;
  view.pointsW = w;
  view.pointsH = h;
  view.backing = op.scale;
  view.pixelW = static_cast<int>(std::lround(w * op.scale));
  view.pixelH = static_cast<int>(std::lround(h * op.scale));
  auto screen = velm::GpuTexture::make(velm::GpuFormat::RGBA8, view.pixelW, view.pixelH);
  if (!screen) {
    std::fprintf(stderr, "snapshot: no %d x %d image\n", view.pixelW, view.pixelH);
    return 1;
  }
  // The first frame fits the world to the view; then most of the time is stepped without pictures, and
  // the last half second frame by frame as the window would.
  renderer->drawFrame(view, *screen);
  if (op.visitor == "fish" || op.visitor == "fish:top" || op.visitor == "fish:middle" ||
      op.visitor == "fish:belly") {
    // "fish" lets the world pick the pass; "fish:top", "fish:middle" or "fish:belly" names it.
    renderer->sim().fishStart(op.visitor.size() > 5 ? op.visitor.substr(5) : "");
  } else if (op.visitor == "tadpoles") {
    renderer->sim().tadStart();
  } else if (op.visitor == "shadow" || op.visitor.starts_with("shadow:")) {
    velm::VelmSim& sim = renderer->sim();
    std::string key = op.visitor.size() > 7 ? op.visitor.substr(7) : "";
    if (key.empty())
      for (const std::string& k : sim.ORDER)
        if (const velm::Spec* sp = sim.find(k); sp && sim.giant(k) && !sp->edge && !sp->anch) {
          key = k;
          break;
        }
    if (key.empty() || !sim.find(key)) {
      std::fprintf(stderr, "snapshot: no species \"%s\" for a shadow\n", key.c_str());
      return 2;
    }
    sim.shadowStart(key);
    std::printf("the shadow of %s crosses in %.0f s\n", key.c_str(), sim.shd.dur);
  } else if (!op.visitor.empty()) {
    std::fprintf(stderr, "snapshot: --visitor takes fish, fish:PASS, tadpoles or shadow[:KEY]\n");
    return 2;
  }
  if (!op.effect.empty()) {
    const std::optional<velm::EffectKind> kind = velm::parseEffectKind(op.effect);
    if (!kind) {
      std::fprintf(stderr, "snapshot: --effect takes rain, slosh or bubble\n");
      return 2;
    }
    renderer->sim().efxStart(*kind);
  }
  constexpr double kFrame = 1.0 / 30;
  const double framed = std::min(op.time, 0.5);
  for (double t = 0; t + 1e-9 < op.time - framed; t += kFrame) renderer->sim().update(kFrame);
  const int frames = std::max(1, static_cast<int>(std::lround(framed / kFrame)));
  for (int i = 0; i < frames; ++i) {
    now += kFrame;
    if (!renderer->drawFrame(view, *screen)) {
      std::fprintf(stderr, "snapshot: the frame was not drawn\n");
      return 1;
    }
  }
  const velm::VelmSim& sim = renderer->sim();
  std::size_t live = 0;
  for (const auto& o : sim.ents) live += o && o->st == velm::LifeState::live;
  std::printf("world %.0f x %.0f at zoom %.2f: %zu organisms (%zu live), %zu scenery items, %lld vertices\n",
              sim.W, sim.H, renderer->zoom(), sim.ents.size(), live, sim.env.size(),
              static_cast<long long>(renderer->lastVertices()));
  velm::CairoImage img(view.pixelW, view.pixelH);
  return writeImage(*screen, op, img) ? 0 : 1;
}

// One visitor's mesh alone, whole and sharp, over the pond's background: the sunfish ("fish") or a
// tadpole ("tadpole") at the swimming phases of time T, for looking at the shapes and the shaders.
int mesh(const velm::ShaderLibrary& lib, const Options& op) {
  const int pw = static_cast<int>(std::lround((op.w > 0 ? op.w : 640) * op.scale)),
            ph = static_cast<int>(std::lround((op.h > 0 ? op.h : 400) * op.scale));
  std::string error;
  auto fr = velm::FishRenderer::make(lib, velm::GpuFormat::RGBA16F, &error);
  if (!fr) {
    std::fprintf(stderr, "snapshot: no fish renderer: %s\n", error.c_str());
    return 1;
  }
  // One world unit per pixel; the mesh spans 0.8 of the picture's width.
  const std::array<float, 4> view = {2.f / static_cast<float>(pw), 2.f / static_cast<float>(ph), 0.5f, 0.5f};
  velm::FishState f;
  velm::TadState tad;
  const double t = op.time;
  if (op.mesh == "fish") {
    f.body = true;
    f.x = pw * 0.5;
    f.y = ph * 0.48;
    f.s = pw * 0.8 / 1.07;
    f.dir = 1;
    f.ph = velm::TAU * 2.2 * t;
    f.fin = velm::TAU * 1.3 * t;
    f.tilt = -0.06;
  } else if (op.mesh == "tadpole") {
    velm::Tadpole p;
    p.x = pw * 0.55;
    p.y = ph * 0.5;
    p.sc = pw * 0.8 / 1.3 / velm::VelmSim::TAD_MS;
    p.a = -0.3;
    p.amp = 0.8;
    p.ph = velm::TAU * 8 * t;
    p.rec = -0.14 * p.amp * std::sin(p.ph - 0.3);
    p.crv = 0.15;
    tad.body = true;
    tad.list.push_back(p);
  } else {
    std::fprintf(stderr, "snapshot: --mesh takes fish or tadpole\n");
    return 2;
  }
  fr->encode(f, tad, view, pw, ph);
  if (!fr->color()) return 1;
  std::vector<float> px = fr->color()->read();
  const auto& bg = velm::PondPasses::kBackground;
  for (std::size_t i = 0; i < px.size(); i += 4)
    for (int c = 0; c < 3; ++c) px[i + c] = px[i + c] + bg[static_cast<std::size_t>(c)] * (1 - px[i + 3]);
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 1;
  velm::CairoImage img(pw, ph);
  if (!img.setPixels(px, true) || !img.writePng(op.out)) {
    std::fprintf(stderr, "snapshot: could not write %s\n", op.out.c_str());
    return 1;
  }
  std::printf("wrote %s (%d x %d): the %s at t %.2f\n", op.out.c_str(), pw, ph, op.mesh.c_str(), t);
  return 0;
}

int sheet(const velm::ShaderLibrary& lib, const Options& op) {
  velm::VelmSim sim;
  std::vector<std::string> keys;
  if (!op.species.empty()) {
    if (!sim.find(op.species)) {
      std::fprintf(stderr, "snapshot: no species \"%s\" in the catalogue\n", op.species.c_str());
      return 2;
    }
    keys.push_back(op.species);
  } else {
    keys = sim.ORDER;
  }
  const bool single = !op.sheet;  // one species filling the picture
  const double cw = op.w > 0 ? op.w : (single ? 1280 : 240), ch = op.h > 0 ? op.h : (single ? 720 : 180);
  const double pictureH = single ? ch : ch - kLabelBand;
  std::vector<double> phases(kSheetPhases, kSheetPhases + 2);
  if (single) phases = {3};

  // The species whose posed picture draws something. Each critter is made from the same seed, so it
  // looks as it would alone.
  velm::Painter painter;
  // Framed as the field guide frames them: by the guide's rectangle of the species where it has one.
  const velm::GuideData guide(std::filesystem::path(VELM_GUIDE_DIR));
  auto posed = [&](const std::string& key, double t, double w, double h) {
    velm::rngSeed = op.seed == 0 ? 1 : op.seed;
    const velm::GuideEntry* entry = guide.entry(key);
    velm::GuideCritter critter(sim, key, entry ? entry->fr : std::vector<double>{});
    painter.paintGuide(critter, t, w, h, op.scale, 0);
  };
  std::vector<std::string> drawn;
  for (const std::string& key : keys) {
    bool visible = false;
    for (double t : phases) {
      posed(key, t, cw, pictureH);
      visible = visible || drawsSomething(painter.ctx);
    }
    if (visible) {
      drawn.push_back(key);
    } else if (!op.species.empty()) {
      std::fprintf(stderr, "snapshot: \"%s\" has no drawing yet: its posed picture draws nothing\n",
                   key.c_str());
      return 3;
    }
  }
  if (drawn.empty()) {
    std::fprintf(stderr, "snapshot: no species draws anything yet\n");
    return 3;
  }
  const std::size_t cols = single ? 1 : std::min<std::size_t>(kSheetColumns, drawn.size()) * phases.size();
  const std::size_t cellsUsed = drawn.size() * phases.size();
  const std::size_t rows = (cellsUsed + cols - 1) / cols;
  const double W = static_cast<double>(cols) * cw, H = static_cast<double>(rows) * ch;
  const int pw = static_cast<int>(std::lround(W * op.scale)),
            ph = static_cast<int>(std::lround(H * op.scale));

  // Every cell into one focal layer, in sheet points, with its erase runs.
  std::vector<velm::VelmVertex> verts;
  std::vector<velm::ModeRun> runs;
  for (std::size_t cell = 0; cell < cellsUsed; ++cell) {
    posed(drawn[cell / phases.size()], phases[cell % phases.size()], cw, pictureH);
    const double ox = static_cast<double>(cell % cols) * cw, oy = static_cast<double>(cell / cols) * ch;
    const std::int64_t base = static_cast<std::int64_t>(verts.size());
    const auto& modes = painter.ctx.modes()[velm::MID];
    if (modes.empty() || modes.front().first != 0) runs.push_back({base, false});
    for (const velm::ModeRun& r : modes) runs.push_back({base + r.first, r.erase});
    for (velm::VelmVertex v : painter.ctx.layers()[velm::MID]) {
      v.x = static_cast<float>(v.x + ox);
      v.y = static_cast<float>(v.y + oy);
      verts.push_back(v);
    }
  }

  // Through the pond's passes: the focal layer multisampled and composited, the fog and the final pass.
  std::string error;
  auto passes = velm::PondPasses::make(lib, error);
  if (!passes) {
    std::fprintf(stderr, "snapshot: no renderer: %s\n", error.c_str());
    return 1;
  }
  auto screen = velm::GpuTexture::make(velm::GpuFormat::RGBA8, pw, ph);
  if (!screen || !passes->ensureTargets(pw, ph)) {
    std::fprintf(stderr, "snapshot: no %d x %d image\n", pw, ph);
    return 1;
  }
  sim.resize(W, H);
  const std::vector<velm::ModeRun> none;
  velm::PondPasses::Frame f;
  f.w = pw;
  f.h = ph;
  f.u = velm::frameUniforms(op.scale, pw, ph, 0);
  f.count[velm::MID] = static_cast<std::int64_t>(verts.size());
  for (int i = 0; i < velm::NL; ++i) f.runs[i] = i == velm::MID ? &runs : &none;
  f.murk = op.murk;
  f.blurScale = op.scale;
  f.zoom = 1;
  f.pointsW = W;
  f.pointsH = H;
  velm::GpuBuffer* buffer = passes->vertexBuffer(f.count[velm::MID]);
  if (!buffer) {
    std::fprintf(stderr, "snapshot: no vertex buffer\n");
    return 1;
  }
  buffer->upload(0, verts.data(), verts.size() * sizeof(velm::VelmVertex));
  passes->render(f, sim, *screen);

  velm::CairoImage img(pw, ph);
  if (!img.setPixels(screen->read(), true)) return 1;
  if (!single) {
    const double size = 13 * op.scale;
    for (std::size_t c = 0; c < cellsUsed; ++c) {
      const std::string& key = drawn[c / phases.size()];
      char label[96];
      std::snprintf(label, sizeof label, "%s  t %.1f", key.c_str(), phases[c % phases.size()]);
      const double x = (static_cast<double>(c % cols) * cw) * op.scale;
      const double y = (static_cast<double>(c / cols) * ch + ch - 7) * op.scale;
      img.text(x + (cw * op.scale - img.textWidth(label, size)) / 2, y, label, size, {0.8f, 0.86f, 0.88f, 1});
    }
  }
  if (!img.writePng(op.out)) {
    std::fprintf(stderr, "snapshot: could not write %s\n", op.out.c_str());
    return 1;
  }
  std::printf("wrote %s (%d x %d): %zu species\n", op.out.c_str(), pw, ph, drawn.size());
  return 0;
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
    } else if (a == "--passes" && (v = next())) {
      op.passes = v;
      if (op.passes != "cheap" && op.passes != "reference") return usage();
    } else if (a == "--sheet") {
      op.sheet = true;
    } else if ((a == "--size") && (v = next())) {
      if (std::sscanf(v, "%lfx%lf", &op.w, &op.h) != 2) return usage();
    } else if (a == "--density" && (v = next())) {
      op.density = std::atof(v);
    } else if (a == "--seed" && (v = next())) {
      op.seed = std::strtoull(v, nullptr, 10);
    } else if (a == "--time" && (v = next())) {
      op.time = std::atof(v);
    } else if (a == "--murk" && (v = next())) {
      op.murk = std::atof(v);
    } else if (a == "--visitor" && (v = next())) {
      op.visitor = v;
    } else if (a == "--effect" && (v = next())) {
      op.effect = v;
    } else if (a == "--mesh" && (v = next())) {
      op.mesh = v;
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
  const bool sized = op.w == 0 && op.h == 0;
  if (!((sized || (op.w >= 16 && op.w <= 8192 && op.h >= 16 && op.h <= 8192)) && op.scale > 0 &&
        op.scale <= 4 && op.time >= 0 && op.time <= 3600 && op.density >= 0 && op.density <= 1 &&
        op.murk >= velm::VelmSettings::kMurkLo && op.murk <= velm::VelmSettings::kMurkHi))
    return usage();
  velm::rngSeed = op.seed == 0 ? 1 : op.seed;

  std::string error;
  const auto gl = velm::EglHeadless::make(error);
  if (!gl) {
    std::fprintf(stderr, "snapshot: no headless OpenGL 3.3 context: %s\n", error.c_str());
    return 1;
  }
  auto lib =
      velm::ShaderLibrary::load(velm::ShaderLibrary::besideExecutable(), velm::PondPipelines::functionNames(),
                                velm::FishRenderer::functionNames());
  if (!lib)
    lib = velm::ShaderLibrary::load(VELM_SHADER_DIR, velm::PondPipelines::functionNames(),
                                    velm::FishRenderer::functionNames());
  if (!lib) {
    std::fprintf(stderr, "snapshot: could not load the shaders from %s\n", VELM_SHADER_DIR);
    return 1;
  }
  const int rc = !op.mesh.empty()                  ? mesh(*lib, op)
                 : op.sheet || !op.species.empty() ? sheet(*lib, op)
                                                   : pond(*lib, op);
  velm::CairoImage::releaseFonts();
  return rc;
}
