#include "render/PondPasses.h"

#include <algorithm>
#include <cmath>

#include "model/DepthLayers.h"
#include "platform/SoftwareRasteriser.h"
#include "sim/VelmSim.h"

namespace velm {
namespace {

constexpr float kClear[4] = {0, 0, 0, 0};
// The share of their light the reduced layers are drawn with into their 8-bit multisample image, so sums
// up to twice full white keep; the composing pass scales the blurred images back.
constexpr float kReducedScale = 0.5f;

using GlassVectors = std::array<float, slot::GLASS_VECTORS * 4>;

// The glass programme's vectors: the head (pane count, screen pixels per point) and each pane's
// rectangle and corner radius, in points.
GlassVectors packGlass(int n, double scale, const std::array<GlassPane, slot::GLASS_MAX_PANES>& panes) {
  GlassVectors gx{};
  gx[slot::GLASS_HEAD * 4] = static_cast<float>(n);
  gx[slot::GLASS_HEAD * 4 + 1] = static_cast<float>(scale);
  for (int i = 0; i < n; ++i) {
    float* v = gx.data() + (slot::GLASS_PANE + slot::GLASS_PANE_STRIDE * i) * 4;
    v[0] = static_cast<float>(panes[i].x);
    v[1] = static_cast<float>(panes[i].y);
    v[2] = static_cast<float>(panes[i].w);
    v[3] = static_cast<float>(panes[i].h);
    v[4] = static_cast<float>(panes[i].radius);
  }
  return gx;
}

}  // namespace

std::unique_ptr<PondPasses> PondPasses::make(const ShaderLibrary& lib, std::string& error) {
  auto p = std::make_unique<PondPasses>(Key{});
  p->pipes_ = PondPipelines::make(lib, error);
  if (!p->pipes_) return nullptr;
  p->enc_ = GpuEncoder::make(lib.source("velm_quad"), lib.source("velm_blur"), error);
  if (!p->enc_) return nullptr;
  p->reference_ = !softwareRenderer(GpuEncoder::rendererName());
  return p;
}

bool PondPasses::softwareRenderer(std::string_view glRenderer) {
  return namesSoftwareRasteriser(glRenderer);
}

int PondPasses::divisorFor(int w, int h) {
  return static_cast<std::int64_t>(w) * static_cast<std::int64_t>(h) < 4500001 ? 2 : 3;
}

float PondPasses::sigmaFor(int layer, double s, double zoom, int div) {
  return static_cast<float>(s * zoom * LBLUR[layer] / div);
}

int PondPasses::shrinkFor(float sigma) {
  return sigma / 2 >= kMinSigma ? 2 : 1;
}

float PondPasses::shrunkSigma(float sigma, int k, bool folded) {
  if (k <= 1) return sigma;
  const double v = (double(sigma) * sigma - (folded ? 0.75 + 1.0 / 6 : 0.75)) / 4;
  return static_cast<float>(std::sqrt(std::max(v, 0.0)));
}

bool PondPasses::ensureTargets(int w, int h) {
  // Made anew when the size changed, and tried again while an image is missing.
  if (w != targetW_ || h != targetH_) {
    targetW_ = w;
    targetH_ = h;
    // Old images go first, so a resize never holds two full sets at once.
    focal_.reset();
    msaa_.reset();
    frame_.reset();
    layer_.reset();
    msaaH_.reset();
    layerH_.reset();
    for (auto& ms : reducedMs_) ms.reset();
    for (auto& k : keepH_) k.reset();
    composed_.reset();
    visitorsOut_.reset();
    for (auto& g : group_) g = Group{};
    blurDiv_ = divisorFor(w, h);
    reducedW_ = (w + blurDiv_ - 1) / blurDiv_;
    reducedH_ = (h + blurDiv_ - 1) / blurDiv_;
    hasKeep_.fill(false);
    cheapFailed_ = false;
  }
  // The cheap passes' images only when they are drawn (a GPU never makes them), tried again while
  // missing unless the reference passes stand in.
  if (!reference_ && !(focal_ && reducedReady()) && (!cheapFailed_ || !msaa_)) {
    if (!focal_) focal_ = GpuTexture::makeSampledMultisample(GpuFormat::RGBA16, w, h, 4);
    // Sampled, so a resolve can be limited to the tiles drawn.
    for (auto& ms : reducedMs_)
      if (!ms) ms = GpuTexture::makeSampledMultisample(GpuFormat::RGBA8, reducedW_, reducedH_, 4);
    cheapFailed_ = !(focal_ && reducedReady());
  }
  if (!blank_) blank_ = GpuTexture::make(GpuFormat::RGBA16F, 1, 1);
  // Without multisample textures the reference passes, which resolve renderbuffers, draw the frame.
  return ((!reference_ && focal_ && reducedReady()) || ensureReference()) && blank_;
}

bool PondPasses::ensureReference() {
  const int w = targetW_, h = targetH_;
  if (!msaa_) msaa_ = GpuTexture::make(GpuFormat::RGBA16F, w, h, 4);
  if (!frame_) frame_ = GpuTexture::make(GpuFormat::RGBA16F, w, h);
  if (!layer_) layer_ = GpuTexture::make(GpuFormat::RGBA16F, w, h);
  if (!msaaH_) msaaH_ = GpuTexture::make(GpuFormat::RGBA16F, reducedW_, reducedH_, 4);
  if (!layerH_) layerH_ = GpuTexture::make(GpuFormat::RGBA16F, reducedW_, reducedH_);
  for (int i = 0; i < NL; ++i)
    if (i != MID && !keepH_[i]) keepH_[i] = GpuTexture::make(GpuFormat::RGBA16F, reducedW_, reducedH_);
  return msaa_ && frame_ && layer_ && msaaH_ && layerH_;
}

bool PondPasses::reducedReady() const {
  return std::all_of(reducedMs_.begin(), reducedMs_.end(), [](const auto& ms) { return ms != nullptr; });
}

bool PondPasses::groupImages(Group& g) {
  const std::size_t at = g.at();
  if (!g.src[at]) g.src[at] = GpuTexture::make(GpuFormat::RGBA16F, groupW(g), groupH(g));
  if (!g.out[at]) g.out[at] = GpuTexture::make(GpuFormat::RGBA16F, groupW(g), groupH(g));
  return g.src[at] && g.out[at];
}

double PondPasses::layerGain(int i, double murk) {
  return i < MID && murk > 0 ? 1 - std::min(murk, 1.0) * (1 - kHaze[i]) : 1.0;
}

GpuBuffer* PondPasses::vertexBuffer(std::int64_t total) {
  const std::size_t need = static_cast<std::size_t>(std::max<std::int64_t>(total, 1)) * 24;
  const auto grown =
      static_cast<std::size_t>(static_cast<double>(std::max<std::int64_t>(total, 0)) * 24 * 1.3);
  current_ = vertexRing_.next(need, std::max<std::size_t>(1048576, grown));
  return current_;
}

void PondPasses::drawRuns(int i, const Frame& f, float gain, bool dithered, const FaintFills* leave) {
  if (f.count[i] <= 0 || !current_) return;
  const std::size_t base = static_cast<std::size_t>(f.offset[i]) * 24;
  const bool flat = flat_[static_cast<std::size_t>(i)];
  const GpuPipeline& plain = dithered ? (flat ? pipes_->triDitheredFlat : pipes_->triDithered)
                                      : (flat ? pipes_->triFlat : pipes_->tri);
  int next = 0;  // the first stretch left out not yet passed
  forEachRun(f.runs[i], f.count[i], [&](std::int64_t start, std::int64_t end, bool erase) {
    if (erase) {
      enc_->draw(flat ? pipes_->eraseFlat : pipes_->erase, *current_, base, start, end - start, f.u.data());
      return;
    }
    // A plain run less the faint stretches within it, which lie wholly inside one run.
    std::int64_t from = start;
    for (; leave && next < leave->size() && (*leave)[next].first < end; ++next) {
      const FaintFills::Stretch& s = (*leave)[next];
      if (s.first > from) enc_->draw(plain, *current_, base, from, s.first - from, f.u.data(), gain);
      from = std::max(from, s.first + s.count);
    }
    if (end > from) enc_->draw(plain, *current_, base, from, end - from, f.u.data(), gain);
  });
}

bool PondPasses::drawFaint(int i, const Frame& f, float gain, bool drawn) {
  if (f.count[i] <= 0 || !current_) return drawn;
  const FaintFills& fills = faint_[static_cast<std::size_t>(i)];
  const std::size_t base = static_cast<std::size_t>(f.offset[i]) * 24;
  const bool flat = flat_[static_cast<std::size_t>(i)];
  int next = 0;
  forEachRun(f.runs[i], f.count[i], [&](std::int64_t start, std::int64_t end, bool erase) {
    if (erase) {
      // Erasing takes the light drawn before it, the faint part of it too; with none here yet, nothing.
      if (drawn)
        enc_->draw(flat ? pipes_->eraseFlat : pipes_->erase, *current_, base, start, end - start, f.u.data());
      return;
    }
    for (; next < fills.size() && fills[next].first < end; ++next) {
      enc_->draw(flat ? pipes_->triFlat : pipes_->tri, *current_, base, fills[next].first, fills[next].count,
                 f.u.data(), gain);
      drawn = true;
    }
  });
  return drawn;
}

bool PondPasses::flatColoured(const VelmVertex* v, std::int64_t n) {
  for (std::int64_t k = 0; k + 2 < n; k += 3)
    if (!(v[k].r == v[k + 1].r && v[k].g == v[k + 1].g && v[k].b == v[k + 1].b && v[k].a == v[k + 1].a &&
          v[k].r == v[k + 2].r && v[k].g == v[k + 2].g && v[k].b == v[k + 2].b && v[k].a == v[k + 2].a))
      return false;
  return true;
}

bool PondPasses::hasErase(const Frame& f, int i) {
  if (const auto* runs = f.runs[i])
    for (const ModeRun& r : *runs)
      if (r.erase && r.first < f.count[i]) return true;
  return false;
}

void PondPasses::drawLayer(int i, const Frame& f, const GpuTexture* target, const float* clear,
                           const GpuTexture& msaa, float gain) {
  enc_->begin(msaa, clear);
  drawRuns(i, f, gain);
  if (target) enc_->resolve(msaa, *target);
}

float PondPasses::blurSigma(int i, const Frame& f) {
  if (f.blurScale != blurBacking_ || blurDiv_ != blurDivUsed_ || f.zoom != blurZoom_) {
    blurs_.fill(std::nullopt);
    blurBacking_ = f.blurScale;
    blurDivUsed_ = blurDiv_;
    blurZoom_ = f.zoom;
  }
  if (!blurs_[i]) {
    blurs_[i] = sigmaFor(i, f.blurScale, f.zoom, blurDiv_);
    ++kernelsMade_;
  }
  return *blurs_[i];
}

std::array<float, slot::FINAL_VECTORS * 4> PondPasses::finalExtra(const VelmSim& sim, double murkUsed) {
  std::array<float, slot::FINAL_VECTORS * 4> x{};
  x[slot::FINAL_MURK * 4] = static_cast<float>(murkUsed);
  const ShadowPass& shd = sim.shd;
  if (shd.on && shd.e && shd.e->d) {
    const Obj& e = *shd.e;
    const double L = e.d->L, r = e.r;
    const double u = shd.dur > 0 ? shd.t / shd.dur : 0;
    // Rises over the first 15 % of the pass and falls over the last 15 %. Outside the pass (u below 0
    // or above 1) g is held at 0: the smoothstep of a negative g would grow without bound.
    const double g = std::clamp(std::min({u / 0.15, (1 - u) / 0.15, 1.0}), 0.0, 1.0);
    double fade = 0.6 * g * g * (3 - 2 * g);
    if (!(fade > 0)) fade = 0;
    const double width = std::max(0.55 * r, 0.08 * L);
    float* pose = x.data() + slot::FINAL_SHADOW_POSE * 4;
    pose[0] = static_cast<float>(e.x);
    pose[1] = static_cast<float>(e.y);
    pose[2] = static_cast<float>(e.a);
    pose[3] = static_cast<float>(fade);
    float* size = x.data() + slot::FINAL_SHADOW_SIZE * 4;
    size[0] = static_cast<float>(0.44 * L);
    size[1] = static_cast<float>(width);
    size[2] = static_cast<float>(std::max(width, 0.12 * L));
  }
  return x;
}

const GpuTexture* PondPasses::blurVisitors(const Frame& f, bool exact) {
  if (!f.visitors || f.w < 1) return nullptr;
  // The sigma in the visitors' own pixels. An image of the reduced size (or larger) is blurred like a
  // group of layers, at half its size when the blur is wide enough; a smaller one at its own size. Then
  // it is scaled up to the composed image and to the frame.
  const float sr = f.visitorSigma * static_cast<float>(f.visitors->width()) / static_cast<float>(f.w);
  const int k = exact || f.visitors->width() < reducedW_ ? 1 : shrinkFor(sr);
  const int w = (f.visitors->width() + k - 1) / k, h = (f.visitors->height() + k - 1) / k;
  if (!visitorsOut_ || visitorsOut_->width() != w || visitorsOut_->height() != h) {
    visitorsOut_.reset();
    visitorsOut_ = GpuTexture::make(GpuFormat::RGBA16F, w, h);
  }
  if (!visitorsOut_) return nullptr;
  enc_->blur(*f.visitors, *visitorsOut_, exact ? sr : shrunkSigma(sr, k, true), exact);
  usedVisitors_ = true;
  return visitorsOut_.get();
}

void PondPasses::render(const Frame& f, const VelmSim& sim, const GpuTexture& screen) {
  usedLayer_ = usedGlass_ = fogUsed_ = usedVisitors_ = composedDown_ = false;
  flat_.fill(false);
  rects_ = nullptr;
  groups_ = clearedInTiles_ = 0;
  if (!ensureTargets(f.w, f.h)) return;
  const bool reference = reference_ || !focal_ || !reducedReady();
  if (reference && !ensureReference()) return;
  enc_->beginFrame();
  if (reference)
    renderReference(f, sim, screen);
  else
    renderShrunk(f, sim, screen);
  enc_->endFrame();
}

void PondPasses::coverLayers(const Frame& f, TileCover& c, int w, int h, int tile, const int* layers, int n) {
  c.reset(w, h, tile);
  // The view spans the whole image: pixels per world unit on each axis.
  const double sx = static_cast<double>(f.u.view[0]) * w / 2, sy = static_cast<double>(f.u.view[1]) * h / 2;
  for (int k = 0; k < n; ++k) {
    const int i = layers[k];
    if (f.count[i] <= 0) continue;
    if (!f.vertices) {
      c.fill();
      return;
    }
    // A pixel's samples lie within it: a margin of a pixel holds every one a triangle can reach.
    c.addTriangles(f.vertices + f.offset[i], f.count[i], sx, sy, 1.0);
  }
}

PondPasses::RectRun PondPasses::appendRects(TileCover& c, bool wanted, const Frame& f, int w, int h) {
  RectRun run;
  run.first = static_cast<std::int64_t>(rectVerts_.size());
  const double ux = f.u.view[0] > 0 ? 2.0 / (static_cast<double>(f.u.view[0]) * w) : 0;
  const double uy = f.u.view[1] > 0 ? 2.0 / (static_cast<double>(f.u.view[1]) * h) : 0;
  c.rects(rectList_, wanted);
  for (const TileCover::Rect& r : rectList_) {
    // World units, y down; the rectangle's rows are counted from the bottom.
    const auto x0 = static_cast<float>(r[0] * ux), x1 = static_cast<float>((r[0] + r[2]) * ux);
    const auto y0 = static_cast<float>((h - r[1] - r[3]) * uy), y1 = static_cast<float>((h - r[1]) * uy);
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}})
      rectVerts_.push_back({x, y, 0, 0, 0, 0});
  }
  run.count = static_cast<std::int64_t>(rectVerts_.size()) - run.first;
  return run;
}

bool PondPasses::uploadRects() {
  const std::size_t bytes = std::max<std::size_t>(rectVerts_.capacity(), 6) * sizeof(VelmVertex);
  rects_ = rectRing_.next(bytes, bytes);
  if (!rects_) return false;
  rects_->upload(0, rectVerts_.data(), rectVerts_.size() * sizeof(VelmVertex));
  return true;
}

bool PondPasses::partly(const TileCover& c) const {
  return rects_ && c.covered() <= kClearRects * c.columns() * c.rows();
}

void PondPasses::finalRects(const GpuPipeline& whole, const GpuPipeline& focal, const GpuPipeline& smooth,
                            const std::array<const GpuTexture*, GpuEncoder::kMaxTextures>& tex,
                            const Frame& f) {
  if (!rects_) {
    enc_->quad(whole, tex, f.u.data(), nullptr, 0);
    return;
  }
  enc_->quad(focal, tex, *rects_, focalRun_.first, focalRun_.count, f.u.data(), nullptr, 0);
  enc_->quad(smooth, tex, *rects_, smoothRun_.first, smoothRun_.count, f.u.data(), nullptr, 0);
}

void PondPasses::renderShrunk(const Frame& f, const VelmSim& sim, const GpuTexture& screen) {
  // A layer whose triangles are each of one colour (the CPU copy tells) is drawn without interpolation.
  for (int i = 0; i < NL; ++i)
    flat_[static_cast<std::size_t>(i)] =
        f.vertices && f.count[i] > 0 && flatColoured(f.vertices + f.offset[i], f.count[i]);
  // The focal layer, sharp, alone on transparent black: the final pass adds the background, so erase
  // runs remove only the focal layer's own light. Only the tiles its triangles can reach are cleared
  // (unless that is most of the frame) and later read.
  const int mid[1] = {MID};
  coverLayers(f, focalCover_, f.w, f.h, kFocalTile, mid, 1);
  // Every tile lies in one rectangle of either list, so the lists hold at most a rectangle per tile; each
  // of up to three groups of reduced layers adds as many for its own tiles.
  const std::size_t most = (static_cast<std::size_t>(focalCover_.columns() * focalCover_.rows()) +
                            3 * static_cast<std::size_t>(((reducedW_ + kReducedTile - 1) / kReducedTile) *
                                                         ((reducedH_ + kReducedTile - 1) / kReducedTile))) *
                           6;
  if (rectVerts_.capacity() < most) rectVerts_.reserve(most);
  rectVerts_.clear();
  focalRun_ = appendRects(focalCover_, true, f, f.w, f.h);
  smoothRun_ = appendRects(focalCover_, false, f, f.w, f.h);

  // The other layers, grouped by the blur they end with (the far and front layers share theirs). A
  // group's layers are drawn into one image, each scaled by its gain over the group's; only the first
  // drawn may erase, since erasing would cut into the others' light too, so a second erasing layer is
  // drawn apart and added.
  int ng = 0;
  for (int i : {3, 0, 1}) {
    hasKeep_[i] = false;
    if (f.count[i] <= 0) continue;
    const float sr = blurSigma(i, f);
    const int k = shrinkFor(sr);
    int g = 0;
    while (g < ng && !(group_[g].k == k && group_[g].reduced == sr)) ++g;
    Group& gr = group_[g];
    if (g == ng) {
      gr.k = k;
      gr.reduced = sr;
      gr.members = 0;
      gr.into = -1;
      if (!groupImages(gr)) continue;
      ++ng;
    }
    gr.member[gr.members++] = i;
    if (hasErase(f, i)) std::swap(gr.member[0], gr.member[gr.members - 1]);
  }
  // A group blurred at the reduced size, the composed image's own, is blurred across only: the composing
  // pass takes its second direction, so one pass over the reduced image fewer, and it adds nothing.
  // Otherwise one group blurred at half the reduced size is added to another while that one is blurred,
  // so the composing pass reads one image fewer: to the one blurred at the reduced size (when composing
  // cannot take its second direction), or with none such, to the last other group at half size (an
  // image of its own size). The one added goes first.
  int host = 0;
  while (host < ng && group_[host].k != 1) ++host;
  const int down = host < ng && !downFailed_ ? host : -1;
  if (down >= 0)
    host = ng;
  else if (host == ng && ng > 1)
    host = ng - 1;
  bool folded = false;
  for (int g = 0; g < ng; ++g) {
    Group& gr = group_[g];
    gr.into = -1;
    if (host < ng && g != host && gr.k == 2 && !folded) {
      gr.into = host;
      folded = true;
    }
    gr.sigma = shrunkSigma(gr.reduced, gr.k, true);  // upscaled twice: to the composed image, then the frame
  }
  // Each group's tiles: only those are cleared and resolved, the rest of its image is cleared plainly. (Its
  // blur covers the whole image: limited to the tiles within its reach, the clears and small rectangles it
  // then needs cost more than they save with many rasteriser threads.) A later layer that erases is drawn
  // apart, in its own tiles. Every layer lies in one cover, so the covers need at most three times the
  // reduced image's tiles.
  for (int g = 0; g < ng; ++g) {
    Group& gr = group_[g];
    int together = 1;
    gr.aparts = 0;
    for (int m = 1; m < gr.members; ++m) {
      if (hasErase(f, gr.member[m]))
        gr.apart[gr.aparts++] = gr.member[m];
      else
        gr.member[together++] = gr.member[m];
    }
    gr.members = together;
    // Counted at the group's own size, into which it is resolved; the same rectangles clear its
    // multisample image.
    const int bw = groupW(gr), bh = groupH(gr), tile = kReducedTile / gr.k;
    coverLayers(f, gr.cover, bw, bh, tile, gr.member.data(), gr.members);
    gr.rects = appendRects(gr.cover, true, f, bw, bh);
    for (int a = 0; a < gr.aparts; ++a) {
      coverLayers(f, gr.apartCover[a], bw, bh, tile, &gr.apart[a], 1);
      gr.apartRects[a] = appendRects(gr.apartCover[a], true, f, bw, bh);
    }
  }
  uploadRects();

  // Every reduced layer's triangles first, each group's and each later erasing layer's into a
  // multisample image of its own, so the rasteriser draws one while the next is sent; then the focal
  // layer, then the resolves.
  // A group's image, and an apart layer's, is cleared in its own tiles only when they are few (the others
  // are never read).
  int unit = 0;
  auto drawUnit = [&](const TileCover& c, const RectRun& run) -> const GpuTexture& {
    const GpuTexture& ms = *reducedMs_[static_cast<std::size_t>(unit++)];
    const bool part = partly(c);
    clearedInTiles_ += part;
    enc_->begin(ms, part ? nullptr : kClear);
    if (part) enc_->draw(pipes_->clear, *rects_, 0, run.first, run.count, f.u.data());
    return ms;
  };
  // A layer's faint stretches (see FaintFills) are left out of its multisample image and drawn into
  // the group's faint image below. They are found, and that image made, before the group's pass begins:
  // making an image binds it.
  const double pxX = static_cast<double>(f.u.view[0]) * reducedW_ / 2;
  const double pxY = static_cast<double>(f.u.view[1]) * reducedH_ / 2;
  auto memberGain = [&](const Group& gr, int i) {
    return static_cast<float>(kReducedScale * layerGain(i, f.murk) / gr.gain);
  };
  for (auto& fills : faint_) fills.clear();
  for (int g = 0; g < ng; ++g) {
    Group& gr = group_[g];
    gr.gain = layerGain(gr.member[0], f.murk);
    bool any = false;
    for (int m = 0; m < gr.members && f.vertices; ++m) {
      const int i = gr.member[m];
      FaintFills& fills = faint_[static_cast<std::size_t>(i)];
      fills.find(f.vertices + f.offset[i], f.count[i], f.runs[i], memberGain(gr, i), pxX, pxY);
      any = any || !fills.empty();
    }
    auto& img = gr.faint[gr.at()];
    if (any && !img) img = GpuTexture::make(GpuFormat::RGBA16, groupW(gr), groupH(gr));
    // Without the image to hold them the stretches stay with the rest.
    if (!img)
      for (int m = 0; m < gr.members; ++m) faint_[static_cast<std::size_t>(gr.member[m])].clear();
    gr.ms = &drawUnit(gr.cover, gr.rects);
    for (int m = 0; m < gr.members; ++m) {
      const int i = gr.member[m];
      hasKeep_[i] = true;
      drawRuns(i, f, memberGain(gr, i), true, &faint_[static_cast<std::size_t>(i)]);
    }
    for (int a = 0; a < gr.aparts; ++a) {
      hasKeep_[gr.apart[a]] = true;
      gr.apartMs[static_cast<std::size_t>(a)] = &drawUnit(gr.apartCover[a], gr.apartRects[a]);
      drawRuns(gr.apart[a], f, kReducedScale, true);
    }
  }
  // Each group's faint stretches, at the group's own size without multisampling, in the members' order
  // with the erasing after them, as the group's image has them.
  for (int g = 0; g < ng; ++g) {
    Group& gr = group_[g];
    gr.hasFaint = false;
    bool any = false;
    for (int m = 0; m < gr.members; ++m) any = any || !faint_[static_cast<std::size_t>(gr.member[m])].empty();
    if (!any) continue;
    enc_->begin(*gr.faint[gr.at()], kClear);
    for (int m = 0; m < gr.members; ++m)
      gr.hasFaint = drawFaint(gr.member[m], f, memberGain(gr, gr.member[m]), gr.hasFaint);
  }
  enc_->mark("layer draw");

  // The focal layer once the reduced layers' triangles are sent, so the rasteriser draws those while the
  // focal layer's many small triangles are set up here (sent first, they would leave it idle meanwhile).
  if (f.count[MID] > 0 && !focalCover_.empty()) {
    if (!partly(focalCover_)) {
      drawLayer(MID, f, nullptr, kClear, *focal_, PondPipelines::kFocalLight);
    } else {
      ++clearedInTiles_;
      enc_->begin(*focal_, nullptr);
      enc_->draw(pipes_->clear, *rects_, 0, focalRun_.first, focalRun_.count, f.u.data());
      drawRuns(MID, f, PondPipelines::kFocalLight);
    }
  }
  enc_->mark("focal");

  for (int g = 0; g < ng; ++g) {
    const Group& gr = group_[g];
    const GpuTexture* ms = gr.ms;
    // Resolved in its tiles only, the rest of the image cleared plainly.
    const GpuTexture* faint = gr.hasFaint ? gr.faint[gr.at()].get() : nullptr;
    const GpuTexture& src = *gr.src[gr.at()];
    // At half the reduced size each pixel is the box of the four beneath it, which its blur counts in.
    const bool box = gr.k == 2;
    if (rects_) {
      enc_->begin(src, gr.cover.full() ? nullptr : kClear);
      enc_->quad(pipes_->resolveFor(true, faint, box, false), {ms, faint, nullptr, nullptr, nullptr}, *rects_,
                 gr.rects.first, gr.rects.count, f.u.data(), nullptr, 0);
    } else {
      enc_->begin(src, nullptr);
      enc_->quad(pipes_->resolveFor(false, faint, box, false), ms, faint, f.u.data(), nullptr, 0);
    }
    // A later layer that erases, resolved and added at its gain over the group's in its own tiles.
    for (int a = 0; a < gr.aparts; ++a) {
      const GpuTexture* own = gr.apartMs[static_cast<std::size_t>(a)];
      const RectRun& run = gr.apartRects[a];
      const auto gain = static_cast<float>(layerGain(gr.apart[a], f.murk) / gr.gain);
      if (rects_)
        enc_->quad(pipes_->resolveFor(true, false, box, true), {own, nullptr, nullptr, nullptr, nullptr},
                   *rects_, run.first, run.count, f.u.data(), nullptr, 0, gain);
      else
        enc_->quad(pipes_->resolveFor(false, false, box, true), own, nullptr, f.u.data(), nullptr, 0, gain);
    }
  }
  enc_->mark("layer draw");
  auto out = [this](int g) { return group_[g].out[group_[g].at()].get(); };
  auto src = [this](int g) -> const GpuTexture& { return *group_[g].src[group_[g].at()]; };
  for (int g = 0; g < ng; ++g)
    if (group_[g].into >= 0) enc_->blur(src(g), *out(g), group_[g].sigma);
  for (int g = 0; g < ng; ++g) {
    if (group_[g].into >= 0) continue;
    if (g == down) {
      enc_->blurAcross(src(g), *out(g), group_[g].sigma);
      continue;
    }
    int added = 0;
    while (added < ng && group_[added].into != g) ++added;
    if (added < ng)
      enc_->blur(src(g), *out(g), group_[g].sigma, false, nullptr, out(added),
                 static_cast<float>(group_[added].gain / group_[g].gain));
    else
      enc_->blur(src(g), *out(g), group_[g].sigma);
  }
  enc_->mark("layer blur");
  groups_ = ng;

  const GpuTexture* fogTex = fog_.step(*enc_, pipes_->fog, sim, f.murk, f.pointsW, f.pointsH, f.u);
  fogUsed_ = fogTex != nullptr;
  enc_->mark("fog");
  auto extra = finalExtra(sim, fogTex ? f.murk : 0.0);
  for (int c = 0; c < 3; ++c) extra[slot::FINAL_BASE * 4 + c] = kBackground[c];
  const GpuTexture* blank = blank_.get();
  // The sunfish and tadpoles, blurred, lie over the background and under every layer.
  const GpuTexture* visitors = blurVisitors(f, false);
  if (visitors) extra[slot::FINAL_BASE * 4 + 3] = 1;
  enc_->mark("visitors");
  std::array<const GpuTexture*, GpuEncoder::kMaxTextures> tex = {
      visitors ? visitors : blank, fogTex ? fogTex : blank, blank, blank, blank};
  // The group blurred across only comes first, as the composing programme takes it.
  int layers = 0;
  for (int k = 0; k < ng; ++k) {
    const int g = down >= 0 ? (k == 0 ? down : k <= down ? k - 1 : k) : k;
    if (group_[g].into >= 0) continue;
    tex[static_cast<std::size_t>(2 + layers)] = out(g);
    extra[slot::FINAL_LAYER_GAIN * 4 + layers++] = static_cast<float>(group_[g].gain / kReducedScale);
  }
  // Only the parts this frame has are built into the composing programme.
  const unsigned parts = (visitors ? PondPipelines::kVisitors : 0u) |
                         (extra[slot::FINAL_SHADOW_POSE * 4 + 3] > 0 ? PondPipelines::kShadow : 0u) |
                         (extra[slot::FINAL_MURK * 4] > 0 ? PondPipelines::kMurk : 0u) |
                         PondPipelines::layersPart(layers);
  // What is smooth (background, blurred layers, light, shadow, fog) at reduced size, then the frame.
  if (!composed_) composed_ = GpuTexture::make(GpuFormat::RGBA16F, reducedW_, reducedH_);
  if (!composed_) return;
  const GpuPipeline* compose = &pipes_->composeFor(parts);
  if (down >= 0) {
    float offsets[GpuEncoder::kMaxRadius + 1] = {}, weights[GpuEncoder::kMaxRadius + 1] = {};
    const int pairs = GpuEncoder::blurTaps(group_[down].sigma, false, offsets, weights);
    compose = &pipes_->composeDownFor(parts, pairs, offsets, weights);
    if (!compose->program) {
      // Without that programme the group is blurred whole after all, here and from now on.
      downFailed_ = true;
      enc_->blur(src(down), *out(down), group_[down].sigma);
      compose = &pipes_->composeFor(parts);
    }
  }
  composedDown_ = down >= 0 && !downFailed_;
  enc_->begin(*composed_, nullptr);
  enc_->quad(*compose, tex, f.u.data(), extra.data(), slot::FINAL_VECTORS);
  enc_->mark("compose");
  const std::array<const GpuTexture*, GpuEncoder::kMaxTextures> fin = {focal_.get(), composed_.get(), nullptr,
                                                                       nullptr, nullptr};
  enc_->begin(screen, nullptr);
  finalRects(pipes_->finMs, pipes_->finRects, pipes_->smoothRects, fin, f);
  enc_->mark("final");

  std::array<GlassPane, slot::GLASS_MAX_PANES> panes{};
  const int n = f.glass ? FrostedGlass::usablePanes(*f.glass, panes) : 0;
  if (n > 0 && !f.reduceTransparency) glassOver(f, n, panes, fin, screen);
}

void PondPasses::glassOver(const Frame& f, int n, const std::array<GlassPane, slot::GLASS_MAX_PANES>& panes,
                           const std::array<const GpuTexture*, GpuEncoder::kMaxTextures>& finalTex,
                           const GpuTexture& screen) {
  if (!glass_.quarterTargets(f.w, f.h)) return;
  usedGlass_ = true;
  const double scale = f.w / std::max(f.pointsW, 1.0);
  GlassVectors gx = packGlass(n, scale, panes);
  gx[slot::GLASS_HEAD * 4 + 2] = 1;  // over the picture already there
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (int i = 0; i < n; ++i) {
    x0 = std::min(x0, panes[i].x);
    y0 = std::min(y0, panes[i].y);
    x1 = std::max(x1, panes[i].x + panes[i].w);
    y1 = std::max(y1, panes[i].y + panes[i].h);
  }
  // Only the panes' bounds and their rim, a point beyond, are drawn: in screen pixels (rows from the
  // bottom), and in the quarter-size images with the blur's reach around them (twice that for the copy,
  // which the first direction reads beyond its own margin).
  auto box = [&](double grow, int div, int w, int h) {
    auto cl = [](double v, int hi) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(hi))); };
    const int bx0 = cl(std::floor((x0 - 2) * scale / div - grow), w);
    const int bx1 = cl(std::ceil((x1 + 2) * scale / div + grow), w);
    const int by0 = cl(std::floor(h - (y1 + 2) * scale / div - grow), h);
    const int by1 = cl(std::ceil(h - (y0 - 2) * scale / div + grow), h);
    return std::array<int, 4>{bx0, by0, bx1 - bx0, by1 - by0};
  };
  const float sigma = static_cast<float>(12 * scale * 0.25);
  if (glass_.sigma() != sigma) glass_.setSigma(sigma);
  const int qw = glass_.quarter()->width(), qh = glass_.quarter()->height();
  const int reach = GpuEncoder::blurRadius(sigma) + 1;
  // The final picture once more, straight at quarter size, then blurred by 12 points.
  const auto copy = box(2.0 * reach, 4, qw, qh);
  enc_->begin(*glass_.quarter(), nullptr);
  enc_->scissor(copy[0], copy[1], copy[2], copy[3]);
  finalRects(pipes_->finMsCopy, pipes_->finRectsCopy, pipes_->smoothRectsCopy, finalTex, f);
  const auto blurred = box(reach, 4, qw, qh);
  enc_->blur(*glass_.quarter(), *glass_.blurred(), sigma, false, &blurred);
  const auto pane = box(0, 1, f.w, f.h);
  enc_->begin(screen, nullptr);
  enc_->scissor(pane[0], pane[1], pane[2], pane[3]);
  enc_->quad(pipes_->glassOverFor(n), glass_.blurred(), glass_.blurred(), f.u.data(), gx.data(),
             slot::GLASS_PANE + slot::GLASS_PANE_STRIDE * n);
  enc_->mark("glass");
}

void PondPasses::renderReference(const Frame& f, const VelmSim& sim, const GpuTexture& screen) {
  const float* bg = kBackground.data();

  // The focal layer, sharp. With an erase run anywhere in it, it is drawn apart and added, so erasing
  // removes only its own light and never the background; so it is, too, when the visitors lie over the
  // background first.
  bool anyErase = false;
  if (const auto* runs = f.runs[MID])
    for (const ModeRun& r : *runs) anyErase = anyErase || r.erase;
  const GpuTexture* visitors = blurVisitors(f, true);
  if (anyErase || visitors) {
    usedLayer_ = true;
    enc_->begin(*frame_, bg);
    if (visitors) enc_->quad(pipes_->over, visitors, nullptr, f.u.data(), nullptr, 0);
    drawLayer(MID, f, layer_.get(), kClear, *msaa_);
    enc_->begin(*frame_, nullptr);
    enc_->quad(pipes_->add, layer_.get(), nullptr, f.u.data(), nullptr, 0);
  } else {
    drawLayer(MID, f, frame_.get(), bg, *msaa_);
  }
  enc_->mark("focal");

  // The other layers at reduced size, blurred and added; behind the focus dimmed by the murk.
  for (int i : {0, 1, 3}) {
    hasKeep_[i] = false;
    if (f.count[i] <= 0 || !keepH_[i]) continue;
    drawLayer(i, f, layerH_.get(), kClear, *msaaH_);
    enc_->mark("layer draw");
    enc_->blur(*layerH_, *keepH_[i], blurSigma(i, f), true);
    enc_->mark("layer blur");
    hasKeep_[i] = true;
    enc_->begin(*frame_, nullptr);
    if (i < MID && f.murk > 0) {
      const double gain = 1 - std::min(f.murk, 1.0) * (1 - kHaze[i]);
      enc_->quad(pipes_->haze, keepH_[i].get(), nullptr, f.u.data(), nullptr, 0, static_cast<float>(gain));
    } else {
      enc_->quad(pipes_->add, keepH_[i].get(), nullptr, f.u.data(), nullptr, 0);
    }
    enc_->mark("layer add");
  }

  // Fog, then the final composite, through the glass when panes ask for it.
  const GpuTexture* fogTex = fog_.step(*enc_, pipes_->fog, sim, f.murk, f.pointsW, f.pointsH, f.u);
  fogUsed_ = fogTex != nullptr;
  enc_->mark("fog");
  const auto extra = finalExtra(sim, fogTex ? f.murk : 0.0);
  const GpuTexture* second = fogTex ? fogTex : frame_.get();

  std::array<GlassPane, slot::GLASS_MAX_PANES> panes{};
  const int n = f.glass ? FrostedGlass::usablePanes(*f.glass, panes) : 0;
  const GpuTexture* fin = nullptr;
  if (n > 0 && !f.reduceTransparency) {
    fin = glass_.targets(f.w, f.h);
    if (!glass_.quarter() || !glass_.blurred()) fin = nullptr;
  }
  if (fin) {
    usedGlass_ = true;
    const double scale = f.w / std::max(f.pointsW, 1.0);
    enc_->begin(*fin, nullptr);
    enc_->quad(pipes_->fin, frame_.get(), second, f.u.data(), extra.data(), slot::FINAL_VECTORS);
    enc_->mark("final");
    enc_->begin(*glass_.quarter(), nullptr);
    enc_->quad(pipes_->down, fin, nullptr, f.u.data(), nullptr, 0);
    const float sigma = static_cast<float>(12 * scale * 0.25);
    if (glass_.sigma() != sigma) glass_.setSigma(sigma);
    enc_->blur(*glass_.quarter(), *glass_.blurred(), sigma, true);
    const GlassVectors gx = packGlass(n, scale, panes);
    enc_->begin(screen, nullptr);
    enc_->quad(pipes_->glass, fin, glass_.blurred(), f.u.data(), gx.data(),
               slot::GLASS_PANE + slot::GLASS_PANE_STRIDE * n);
    enc_->mark("glass");
  } else {
    enc_->begin(screen, nullptr);
    enc_->quad(pipes_->fin, frame_.get(), second, f.u.data(), extra.data(), slot::FINAL_VECTORS);
    enc_->mark("final");
  }
}

}  // namespace velm
