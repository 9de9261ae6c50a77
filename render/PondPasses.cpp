#include "render/PondPasses.h"

#include <algorithm>
#include <cmath>

#include "model/DepthLayers.h"
#include "sim/VelmSim.h"

namespace velm {
namespace {

constexpr float kClear[4] = {0, 0, 0, 0};

}  // namespace

std::unique_ptr<PondPasses> PondPasses::make(const ShaderLibrary& lib, std::string& error) {
  auto p = std::make_unique<PondPasses>(Key{});
  p->pipes_ = PondPipelines::make(lib, error);
  if (!p->pipes_) return nullptr;
  p->enc_ = GpuEncoder::make(lib.source("velm_quad"), lib.source("velm_blur"), error);
  if (!p->enc_) return nullptr;
  return p;
}

int PondPasses::divisorFor(int w, int h) {
  return static_cast<std::int64_t>(w) * static_cast<std::int64_t>(h) < 4500001 ? 2 : 3;
}

float PondPasses::sigmaFor(int layer, double s, double zoom, int div) {
  return static_cast<float>(s * zoom * LBLUR[layer] / div);
}

bool PondPasses::ensureTargets(int w, int h) {
  if (!frame_ || frame_->width() != w || frame_->height() != h) {
    // Old images go first, so a resize never holds two full sets at once.
    msaa_.reset();
    frame_.reset();
    layer_.reset();
    msaaH_.reset();
    layerH_.reset();
    for (auto& k : keepH_) k.reset();
    msaa_ = GpuTexture::make(GpuFormat::RGBA16F, w, h, 4);
    frame_ = GpuTexture::make(GpuFormat::RGBA16F, w, h);
    layer_ = GpuTexture::make(GpuFormat::RGBA16F, w, h);
    blurDiv_ = divisorFor(w, h);
    const int hw = (w + blurDiv_ - 1) / blurDiv_, hh = (h + blurDiv_ - 1) / blurDiv_;
    msaaH_ = GpuTexture::make(GpuFormat::RGBA16F, hw, hh, 4);
    layerH_ = GpuTexture::make(GpuFormat::RGBA16F, hw, hh);
    for (int i = 0; i < NL; ++i)
      if (i != MID) keepH_[i] = GpuTexture::make(GpuFormat::RGBA16F, hw, hh);
    hasKeep_.fill(false);
  }
  return msaa_ && frame_ && layer_ && msaaH_ && layerH_;
}

GpuBuffer* PondPasses::vertexBuffer(std::int64_t total) {
  auto& slot = buffers_[bufferIndex_];
  if (slot) slot->waitIdle();  // stands for the frames-in-flight semaphore of three
  const std::size_t need = static_cast<std::size_t>(std::max<std::int64_t>(total, 1)) * 24;
  if (!slot || slot->length() < need) {
    const auto grown =
        static_cast<std::size_t>(static_cast<double>(std::max<std::int64_t>(total, 0)) * 24 * 1.3);
    slot.reset();
    slot = GpuBuffer::make(std::max<std::size_t>(1048576, grown));
  }
  bufferIndex_ = (bufferIndex_ + 1) % 3;
  current_ = slot.get();
  return current_;
}

void PondPasses::drawLayer(int i, const Frame& f, const GpuTexture& target, const float* clear,
                           const GpuTexture& msaa) {
  enc_->begin(msaa, clear);
  const std::int64_t n = f.count[i];
  if (n > 0 && current_) {
    const std::size_t base = static_cast<std::size_t>(f.offset[i]) * 24;
    const std::vector<ModeRun>* runs = f.runs[i];
    const std::size_t nr = runs ? runs->size() : 0;
    // Vertices before the first run are a plain run.
    std::int64_t start = 0;
    bool erase = false;
    for (std::size_t r = 0; r <= nr; ++r) {
      const std::int64_t end = r < nr ? std::clamp<std::int64_t>((*runs)[r].first, 0, n) : n;
      if (end > start)
        enc_->draw(erase ? pipes_->erase : pipes_->tri, *current_, base, start, end - start, f.u.data());
      if (r < nr) {
        start = std::max(start, end);
        erase = (*runs)[r].erase;
      }
    }
  }
  enc_->resolve(msaa, target);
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

std::array<float, 12> PondPasses::finalExtra(const VelmSim& sim, double murkUsed) {
  std::array<float, 12> x{};
  x[0] = static_cast<float>(murkUsed);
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
    x[4] = static_cast<float>(e.x);
    x[5] = static_cast<float>(e.y);
    x[6] = static_cast<float>(e.a);
    x[7] = static_cast<float>(fade);
    x[8] = static_cast<float>(0.44 * L);
    x[9] = static_cast<float>(width);
    x[10] = static_cast<float>(std::max(width, 0.12 * L));
  }
  return x;
}

void PondPasses::render(const Frame& f, const VelmSim& sim, const GpuTexture& screen) {
  usedLayer_ = usedGlass_ = fogUsed_ = false;
  if (!ensureTargets(f.w, f.h)) return;
  enc_->beginFrame();
  const float* bg = kBackground.data();

  // The focal layer, sharp. With an erase run anywhere in it, it is drawn apart and added, so erasing
  // removes only its own light and never the background.
  bool anyErase = false;
  if (const auto* runs = f.runs[MID])
    for (const ModeRun& r : *runs) anyErase = anyErase || r.erase;
  if (anyErase) {
    usedLayer_ = true;
    enc_->begin(*frame_, bg);
    drawLayer(MID, f, *layer_, kClear, *msaa_);
    enc_->begin(*frame_, nullptr);
    enc_->quad(pipes_->add, layer_.get(), nullptr, f.u.data(), nullptr, 0);
  } else {
    drawLayer(MID, f, *frame_, bg, *msaa_);
  }

  // The other layers at reduced size, blurred and added; behind the focus dimmed by the murk.
  for (int i : {0, 1, 3}) {
    hasKeep_[i] = false;
    if (f.count[i] <= 0 || !keepH_[i]) continue;
    drawLayer(i, f, *layerH_, kClear, *msaaH_);
    enc_->blur(*layerH_, *keepH_[i], blurSigma(i, f));
    hasKeep_[i] = true;
    enc_->begin(*frame_, nullptr);
    if (i < MID && f.murk > 0) {
      const double gain = 1 - std::min(f.murk, 1.0) * (1 - kHaze[i]);
      enc_->quad(pipes_->haze, keepH_[i].get(), nullptr, f.u.data(), nullptr, 0, static_cast<float>(gain));
    } else {
      enc_->quad(pipes_->add, keepH_[i].get(), nullptr, f.u.data(), nullptr, 0);
    }
  }

  // Fog, then the final composite, through the glass when panes ask for it.
  const GpuTexture* fogTex = fog_.step(*enc_, pipes_->fog, sim, f.murk, f.pointsW, f.pointsH, f.u);
  fogUsed_ = fogTex != nullptr;
  const auto extra = finalExtra(sim, fogTex ? f.murk : 0.0);
  const GpuTexture* second = fogTex ? fogTex : frame_.get();

  std::array<GlassPane, 4> panes{};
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
    enc_->quad(pipes_->fin, frame_.get(), second, f.u.data(), extra.data(), 3);
    enc_->begin(*glass_.quarter(), nullptr);
    enc_->quad(pipes_->down, fin, nullptr, f.u.data(), nullptr, 0);
    const float sigma = static_cast<float>(12 * scale * 0.25);
    if (glass_.sigma() != sigma) glass_.setSigma(sigma);
    enc_->blur(*glass_.quarter(), *glass_.blurred(), sigma);
    std::array<float, 36> gx{};
    gx[0] = static_cast<float>(n);
    gx[1] = static_cast<float>(scale);
    for (int i = 0; i < n; ++i) {
      float* v = gx.data() + 4 + i * 8;
      v[0] = static_cast<float>(panes[i].x);
      v[1] = static_cast<float>(panes[i].y);
      v[2] = static_cast<float>(panes[i].w);
      v[3] = static_cast<float>(panes[i].h);
      v[4] = static_cast<float>(panes[i].radius);
    }
    enc_->begin(screen, nullptr);
    enc_->quad(pipes_->glass, fin, glass_.blurred(), f.u.data(), gx.data(), 1 + 2 * n);
  } else {
    enc_->begin(screen, nullptr);
    enc_->quad(pipes_->fin, frame_.get(), second, f.u.data(), extra.data(), 3);
  }
  enc_->endFrame();
  if (current_) current_->fence();
}

}  // namespace velm
