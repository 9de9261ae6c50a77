/*
 * Compiles the pond's shader programmes and pairs each with the blend mode, target format and
 * sample count it is drawn with. make builds the fixed set up front and returns nothing if one of
 * them fails, so a caller never holds a half-built set. The lookups after it choose among those by
 * index. The composing variants are built later, on first request, from the two sources make
 * stores, and are cached: by parts in composeFor, by parts and blur taps in composeDownFor.
 */
#include "render/PondPipelines.h"

#include <algorithm>
#include <array>

#include "platform/GpuEncoder.h"
#include "render/ShaderSlots.h"

namespace velm {

const std::vector<std::string>& PondPipelines::functionNames() {
  static const std::vector<std::string> kNames = {"velm_vertex",    "velm_fragment", "velm_quad",
                                                  "velm_composite", "velm_final",    "velm_fog_update",
                                                  "velm_glass",     "velm_blur"};
  return kNames;
}

std::unique_ptr<PondPipelines> PondPipelines::make(const ShaderLibrary& lib, std::string& error) {
  // Names are checked before anything is compiled, so a missing function is reported by its own
  // name. velm_blur is checked too, though no programme below is built from it.
  for (const auto& n : functionNames())
    if (lib.source(n).empty()) {
      error = "missing shader function " + n;
      return nullptr;
    }
  auto prog = [&](const char* vs, const char* fs, const char* defines = "",
                  const char* vsDefines = "") -> std::shared_ptr<GpuProgram> {
    std::string e;
    std::shared_ptr<GpuProgram> p = GpuProgram::make(slot::withSlots(lib.source(vs), vsDefines),
                                                     slot::withSlots(lib.source(fs), defines), e);
    // The first failure is the one reported: error is written only while empty, and the later
    // builds still run. The caller must pass it in empty to get the message.
    if (!p && error.empty()) error = std::string(fs) + ": " + e;
    return p;
  };
  auto tri = prog("velm_vertex", "velm_fragment");
  auto triDithered = prog("velm_vertex", "velm_fragment", "#define DITHER 1\n");
  // FLAT goes to both stages so that they agree on how the colour passes between them; DITHER goes
  // to the fragment stage alone.
  auto triFlat = prog("velm_vertex", "velm_fragment", "#define FLAT 1\n", "#define FLAT 1\n");
  auto triDitheredFlat =
      prog("velm_vertex", "velm_fragment", "#define FLAT 1\n#define DITHER 1\n", "#define FLAT 1\n");
  auto comp = prog("velm_quad", "velm_composite");
  auto fin = prog("velm_quad", "velm_final");
  auto fog = prog("velm_quad", "velm_fog_update");
  auto glass = prog("velm_quad", "velm_glass");
  std::array<std::shared_ptr<GpuProgram>, slot::GLASS_MAX_PANES> glassPanes;
  bool glassPanesMade = true;
  for (std::size_t k = 0; k < glassPanes.size(); ++k) {
    const std::string defines = "#define PANES " + std::to_string(k + 1) + "\n";
    // Index k holds the programme for k + 1 panes, and glassOverFor takes the 1 off again.
    glassPanes[k] = prog("velm_quad", "velm_glass", defines.c_str());
    glassPanesMade = glassPanesMade && glassPanes[k];
  }
  // The final programmes read the focal layer's image, drawn at kFocalLight.
  const std::string focalMs =
      "#define FOCAL_MS 1\n#define FOCAL_SCALE " + std::to_string(0.25 / kFocalLight) + "\n";
  // FOCAL_SCALE is written as 2.000000 (0.25 / 0.125); the decimal point makes it a floating-point
  // literal in the shader.
  auto finMs = prog("velm_quad", "velm_final", focalMs.c_str());
  const std::string copy =
      focalMs + "#define COPY 1\n#define FOCAL_TILE " + std::to_string(kFocalTile) + "\n";
  auto finMsCopy = prog("velm_quad", "velm_final", copy.c_str());
  auto compose = prog("velm_quad", "velm_final", "#define COMPOSE 1\n");
  // Like prog, but with the quad's vertex stage built for a rectangle list. The error text says
  // so, since the same fragment function is also built for the whole target.
  auto rects = [&](const char* fs, const char* defines) -> std::shared_ptr<GpuProgram> {
    std::string e;
    std::shared_ptr<GpuProgram> p =
        GpuProgram::make(slot::withSlots(lib.source("velm_quad"), "#define RECTS 1\n"),
                         slot::withSlots(lib.source(fs), defines), e);
    if (!p && error.empty()) error = std::string(fs) + " (rectangles): " + e;
    return p;
  };
  auto finRects = rects("velm_final", focalMs.c_str());
  auto finRectsCopy = rects("velm_final", copy.c_str());
  auto smoothRects = rects("velm_final", (focalMs + "#define NO_FOCAL 1\n").c_str());
  // The resolves: bit 0 over rectangles, bit 1 with the faint stretches, bit 2 by a 2 x 2 box.
  std::array<std::shared_ptr<GpuProgram>, 8> resolves;
  bool resolvesMade = true;
  for (unsigned k = 0; k < resolves.size(); ++k) {
    const std::string defines = std::string("#define RESOLVE 1\n") + ((k & 2u) ? "#define FAINT 1\n" : "") +
                                ((k & 4u) ? "#define BOX 1\n" : "");
    // For example k = 5 has bits 0 and 2 set: a box resolve over rectangles, without FAINT.
    resolves[k] = (k & 1u) ? rects("velm_composite", defines.c_str())
                           : prog("velm_quad", "velm_composite", defines.c_str());
    resolvesMade = resolvesMade && resolves[k];
  }
  if (!tri || !triDithered || !triFlat || !triDitheredFlat || !comp || !fin || !fog || !glass || !finMs ||
      !finMsCopy || !compose || !finRects || !finRectsCopy || !smoothRects || !resolvesMade ||
      !glassPanesMade)
    return nullptr;
  auto p = std::make_unique<PondPipelines>();
  // The format and sample count must match the image drawn into: 4 for the multisample images, 1
  // for the rest.
  p->tri = {tri, GpuBlend::Add, GpuFormat::RGBA16F, 4};
  p->add = {comp, GpuBlend::Add, GpuFormat::RGBA16F, 1};
  p->over = {comp, GpuBlend::Over, GpuFormat::RGBA16F, 1};
  p->erase = {tri, GpuBlend::Erase, GpuFormat::RGBA16F, 4};
  p->fin = {fin, GpuBlend::Off, GpuFormat::RGBA8, 1};
  p->haze = {comp, GpuBlend::Haze, GpuFormat::RGBA16F, 1};
  p->fog = {fog, GpuBlend::Off, GpuFormat::RG16F, 1};
  p->glass = {glass, GpuBlend::Off, GpuFormat::RGBA8, 1};
  p->down = {comp, GpuBlend::Off, GpuFormat::RGBA16F, 1};
  p->finMs = {finMs, GpuBlend::Off, GpuFormat::RGBA8, 1};
  p->finMsCopy = {finMsCopy, GpuBlend::Off, GpuFormat::RGBA16F, 1};
  p->compose = {compose, GpuBlend::Off, GpuFormat::RGBA16F, 1};
  p->glassOver = {glass, GpuBlend::Over, GpuFormat::RGBA8, 1};
  for (std::size_t k = 0; k < glassPanes.size(); ++k)
    p->glassOver_[k] = {glassPanes[k], GpuBlend::Over, GpuFormat::RGBA8, 1};
  // With blending off, the colour 0 replaces what the image holds; added, it would change nothing.
  p->clear = {tri, GpuBlend::Off, GpuFormat::RGBA16F, 4};
  p->triDithered = {triDithered, GpuBlend::Add, GpuFormat::RGBA8, 4};
  p->triFlat = {triFlat, GpuBlend::Add, GpuFormat::RGBA16F, 4};
  p->eraseFlat = {triFlat, GpuBlend::Erase, GpuFormat::RGBA16F, 4};
  p->triDitheredFlat = {triDitheredFlat, GpuBlend::Add, GpuFormat::RGBA8, 4};
  p->finRects = {finRects, GpuBlend::Off, GpuFormat::RGBA8, 1};
  p->smoothRects = {smoothRects, GpuBlend::Off, GpuFormat::RGBA8, 1};
  p->finRectsCopy = {finRectsCopy, GpuBlend::Off, GpuFormat::RGBA16F, 1};
  // The same programme as smoothRects; only the target format differs.
  p->smoothRectsCopy = {smoothRects, GpuBlend::Off, GpuFormat::RGBA16F, 1};
  for (std::size_t k = 0; k < resolves.size(); ++k) {
    // Each resolve is stored twice, written at k and added at k + 8, which is the haze bit of
    // resolveFor.
    p->resolves_[k] = {resolves[k], GpuBlend::Off, GpuFormat::RGBA16F, 1};
    p->resolves_[k + resolves.size()] = {resolves[k], GpuBlend::Haze, GpuFormat::RGBA16F, 1};
  }
  // Kept so that composeProgram can build later without the library.
  p->quadSource_ = lib.source("velm_quad");
  p->finalSource_ = lib.source("velm_final");
  return p;
}

const GpuPipeline& PondPipelines::glassOverFor(int panes) const {
  return panes >= 1 && panes <= slot::GLASS_MAX_PANES ? glassOver_[static_cast<std::size_t>(panes - 1)]
                                                      : glassOver;
}

const GpuPipeline& PondPipelines::resolveFor(bool rects, bool faint, bool box, bool haze) const {
  // Rectangles, box and haze, for instance, give 1 + 4 + 8 = 13.
  return resolves_[(rects ? 1u : 0u) | (faint ? 2u : 0u) | (box ? 4u : 0u) | (haze ? 8u : 0u)];
}

std::shared_ptr<GpuProgram> PondPipelines::composeProgram(unsigned parts, const std::string& more) const {
  // Bits 0 to 2 switch parts on and bits 3 and 4 hold the layer count: 18 means the shadow and two
  // layers. The compile error is dropped, so callers learn of a failure from the null result
  // alone.
  const std::string defines = "#define COMPOSE 1\n#define PARTS 1\n#define WITH_VISITORS " +
                              std::to_string((parts & kVisitors) ? 1 : 0) + "\n#define WITH_SHADOW " +
                              std::to_string((parts & kShadow) ? 1 : 0) + "\n#define WITH_MURK " +
                              std::to_string((parts & kMurk) ? 1 : 0) + "\n#define LAYERS " +
                              std::to_string(std::min((parts >> 3) & 3u, 3u)) + "\n" + more;
  std::string e;
  return GpuProgram::make(slot::withSlots(quadSource_), slot::withSlots(finalSource_, defines), e);
}

const GpuPipeline& PondPipelines::composeDownFor(unsigned parts, int pairs, const float* offsets,
                                                 const float* weights) {
  // Slots never used have stamp 0 and the clock's first stamp is 1, so empty slots are filled
  // before one is replaced. The returned reference points into a slot, which a later call may
  // overwrite.
  DownCompose* slot = &downCompose_[0];
  for (DownCompose& d : downCompose_) {
    // The taps are compiled into the source, so they belong to the key: another blur width needs
    // another programme. A slot whose build failed has no programme and never matches, so asking
    // again builds again.
    if (d.pipe.program && d.parts == parts && d.taps.same(pairs, offsets, weights)) {
      d.used = ++downClock_;
      return d.pipe;
    }
    if (d.used < slot->used) slot = &d;
  }
  // The least recently used slot takes it; a programme that does not build leaves the slot empty, and the
  // caller blurs down itself.
  std::shared_ptr<GpuProgram> prog =
      composeProgram(parts, GpuEncoder::tapDefines("DOWN_TAP", pairs, offsets, weights));
  slot->pipe = prog ? GpuPipeline{prog, GpuBlend::Off, GpuFormat::RGBA16F, 1} : GpuPipeline{};
  slot->parts = parts;
  slot->taps.set(pairs, offsets, weights);
  slot->used = ++downClock_;
  return slot->pipe;
}

const GpuPipeline& PondPipelines::composeFor(unsigned parts) {
  const std::size_t k = parts & 31u;
  if (!composeTried_[k]) {
    // Set before the build, so a combination that fails is not compiled again each frame; it gets
    // the full compose programme from then on.
    composeTried_[k] = true;
    std::shared_ptr<GpuProgram> prog = composeProgram(parts, "");
    if (prog) {
      composeParts_[k] = {prog, GpuBlend::Off, GpuFormat::RGBA16F, 1};
      ++composeBuilt_;
    }
  }
  return composeParts_[k].program ? composeParts_[k] : compose;
}

}  // namespace velm
