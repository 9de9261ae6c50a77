/*
 * Paints one critter into vertices, recolours its erase runs and draws all runs in order into a
 * multisample target, which is then resolved into a plain image. Animation time is counted from
 * t0_, which setting or editing the critter moves to the present. Textures, vertex buffer and
 * vectors are kept between frames for reuse. The simulation is held by plain pointer and must
 * outlive the renderer.
 */
#include "render/GuideViewRenderer.h"

#include <algorithm>
#include <chrono>

#include "painter/Layers.h"
#include "render/VelmUniforms.h"
#include "sim/VelmSim.h"

namespace velm {

std::unique_ptr<GuideViewRenderer> GuideViewRenderer::make(const ShaderLibrary& lib, VelmSim& sim,
                                                           std::string& error,
                                                           std::function<double()> clock) {
  auto r = std::make_unique<GuideViewRenderer>(Key{});
  r->clock_ = std::move(clock);
  r->sim_ = &sim;
  r->t0_ = r->now();
  const std::string& vs = lib.source("velm_vertex");
  const std::string& fs = lib.source("velm_fragment");
  if (vs.empty() || fs.empty()) {
    error = "missing shader function velm_vertex or velm_fragment";
    return nullptr;
  }
  std::shared_ptr<GpuProgram> tri = GpuProgram::make(vs, fs, error);
  if (!tri) return nullptr;
  r->enc_ = GpuEncoder::make(lib.source("velm_quad"), lib.source("velm_blur"), error);
  if (!r->enc_) return nullptr;
  // Both pipelines share one programme and differ only in blending: Add sums light, while Over
  // lets the recoloured erase vertices cover what was drawn before them.
  r->pipe_ = {tri, GpuBlend::Add, GpuFormat::RGBA8, 4};
  r->erasePipe_ = {tri, GpuBlend::Over, GpuFormat::RGBA8, 4};
  r->painter_.blur = false;  // the critter is always drawn sharp
  return r;
}

double GuideViewRenderer::now() const {
  if (clock_) return clock_();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void GuideViewRenderer::setCritter(std::optional<GuideCritter> c) {
  critter_ = std::move(c);
  t0_ = now();
}

GuideCritter* GuideViewRenderer::editCritter() {
  // The restart happens at this call, so changes made later through a kept pointer do not restart
  // the animation.
  t0_ = now();
  return critter_ ? &*critter_ : nullptr;
}

void GuideViewRenderer::normalise(const std::vector<VelmVertex>& verts, const std::vector<ModeRun>& runs,
                                  std::vector<VelmVertex>& out, std::vector<ModeRun>& outRuns) {
  out.clear();
  outRuns.clear();
  const auto count = static_cast<std::int64_t>(verts.size());
  // Also true for an empty run list, which makes all the vertices one plain run. With 90 vertices
  // and a single erase run starting at 30, the ranges become 0 to 30 plain and 30 to 90 erase.
  const bool lead = runs.empty() || runs.front().first != 0;
  const std::size_t n = runs.size() + (lead ? 1 : 0);
  auto runAt = [&](std::size_t i) { return lead ? (i == 0 ? ModeRun{0, false} : runs[i - 1]) : runs[i]; };
  for (std::size_t i = 0; i < n; ++i) {
    const ModeRun r = runAt(i);
    const std::int64_t a = std::clamp<std::int64_t>(r.first, 0, count);
    const std::int64_t b = i + 1 < n ? std::clamp<std::int64_t>(runAt(i + 1).first, 0, count) : count;
    if (b <= a) continue;
    // The start is counted in the output, so it must be taken before this range's vertices are
    // appended; dropped or cut ranges would make the input index wrong.
    outRuns.push_back({static_cast<std::int64_t>(out.size()), r.erase});
    for (std::int64_t k = a; k < b; ++k) {
      VelmVertex v = verts[static_cast<std::size_t>(k)];
      if (r.erase) {
        // Colours are premultiplied, so the background is scaled by alpha: at alpha 0.5 red
        // becomes 0.035.
        v.r = kBack[0] * v.a;
        v.g = kBack[1] * v.a;
        v.b = kBack[2] * v.a;
      }
      out.push_back(v);
    }
  }
}

bool GuideViewRenderer::draw(int w, int h, double bw, double bh) {
  // The negated comparisons also turn away NaN bounds.
  if (w < 1 || h < 1 || !(bw > 0) || !(bh > 0)) return false;
  if (!msaa_ || msaa_->width() != w || msaa_->height() != h) {
    // Both old images are released first, so a resize never holds two sets at once.
    msaa_.reset();
    image_.reset();
    msaa_ = GpuTexture::make(GpuFormat::RGBA8, w, h, 4);
    image_ = GpuTexture::make(GpuFormat::RGBA8, w, h);
  }
  if (!msaa_ || !image_) return false;
  const double ppu = w / bw;
  verts_.clear();
  runs_.clear();
  if (critter_) {
    painter_.paintGuide(*critter_, now() - t0_, bw, bh, ppu, sim_->foc);
    normalise(painter_.ctx.layers()[MID], painter_.ctx.modes()[MID], verts_, runs_);
  }
  const float clear[4] = {kBack[0], kBack[1], kBack[2], 1};
  enc_->begin(*msaa_, clear);
  if (!verts_.empty()) {
    // One buffer, grown when too small; the driver orders the copy after the draws that read it before.
    const std::size_t bytes = verts_.size() * sizeof(VelmVertex);
    // The spare third saves reallocating as the vertex count creeps up: 90000 bytes get a buffer
    // of 120000.
    if (!buffer_ || buffer_->length() < bytes)
      buffer_ = GpuBuffer::make(std::max<std::size_t>(bytes + bytes / 3, 65536));
    if (buffer_) {
      buffer_->upload(0, verts_.data(), bytes);
      VelmUniforms u;
      // One scale serves both axes. With 600 pixels over 300 points ppu is 2 and the x factor
      // 4/600, so x = 300 maps to 2, which less 1 is the right edge of clip space.
      u.view = {static_cast<float>(2 * ppu / w), static_cast<float>(2 * ppu / h), 0.5f, 0.5f};
      u.misc = {static_cast<float>(w), static_cast<float>(h), static_cast<float>(1 / ppu), 0};
      const auto total = static_cast<std::int64_t>(verts_.size());
      for (std::size_t i = 0; i < runs_.size(); ++i) {
        // A run ends where the next begins; normalise has made the first start at 0 and left none
        // empty, so each vertex is drawn once.
        const std::int64_t a = runs_[i].first, b = i + 1 < runs_.size() ? runs_[i + 1].first : total;
        enc_->draw(runs_[i].erase ? erasePipe_ : pipe_, *buffer_, 0, a, b - a, u.data());
      }
    }
  }
  // Done without a critter too, so the image then shows the plain background and not the last one
  // drawn.
  enc_->resolve(*msaa_, *image_);
  return true;
}

}  // namespace velm
