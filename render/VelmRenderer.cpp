#include "render/VelmRenderer.h"

#include <algorithm>
#include <cmath>

#include "model/Random.h"
#include "platform/Log.h"
#include "render/PowerPolicy.h"
#include "render/TargetSize.h"

namespace velm {

std::unique_ptr<VelmRenderer> VelmRenderer::make(const ShaderLibrary& lib, const RenderSettings& settings,
                                                 Hooks hooks, std::string& error) {
  auto r = std::make_unique<VelmRenderer>(Key{});
  r->hooks_ = std::move(hooks);
  r->sim_ = std::make_unique<VelmSim>();
  r->passes_ = PondPasses::make(lib, error);
  if (!r->passes_) return nullptr;
  r->maxSide_ = GpuTexture::maxSide();
  r->fish_ = FishRenderer::make(lib, GpuFormat::RGBA16F);
  if (!r->fish_) logLine("Velmora: could not build the fish renderer.");
  r->settings_ = settings;
  r->perfOn_ = settings.perf;
  VelmSim& sim = *r->sim_;
  const bool rm = r->hooks_.reduceMotion;
  sim.density = settings.density;
  sim.fishEvery = rm ? 0 : RenderSettings::fishEvery(settings.fish);
  sim.fish.next = sim.fishEvery * 0.5;
  sim.efxAuto = !rm;
  sim.efxNext = rnd(60, 150);
  sim.shadowsAuto = !rm;
  sim.tadEvery = rm ? 0 : 240;
  sim.tad.next = rnd(60, 180);
  sim.shd.next = rnd(60, 150);
  r->painter_.setBlur(settings.blur);
  return r;
}

double VelmRenderer::now() const {
  if (hooks_.clock) return hooks_.clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void VelmRenderer::powerCheck(double t) {
  if (powerT_ && t - *powerT_ <= 5) return;
  powerT_ = t;
  const PowerState p = hooks_.power ? hooks_.power() : PowerState{};
  const PowerDecision d = powerPolicy(p);
  curFPS_ = d.fps;
  curScale_ = d.scale;
  powerNote_ = d.note;
}

namespace {

// Wall time for the per-part measurements, whatever clock paces the frames.
double wall() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool VelmRenderer::drawFrame(const View& view, const GpuTexture& screen) {
  const double t0 = now();
  const double w0 = wall();
  powerCheck(t0);
  const double backing = std::isfinite(view.backing) && view.backing > 0 ? view.backing : 2;
  // The drawable cannot shrink below the window, so the reduced resolution renders offscreen at
  // curScale of it and the final pass scales up; so does a drawable larger than the images can be.
  const TargetSize target = targetSize(view.pixelW, view.pixelH, curScale_, maxSide_);
  const int w = target.w, h = target.h;
  if (w < 1 || h < 1 || !(view.pointsW > 0) || !(view.pointsH > 0)) return false;
  // Image pixels per point: the blurs are measured in them.
  const double scale = curScale_ * backing * (target.clamped ? w / (view.pixelW * curScale_) : 1.0);
  if (target.clamped && !clampSaid_) {
    clampSaid_ = true;
    logLine("Velmora: the window's " + std::to_string(view.pixelW) + " x " + std::to_string(view.pixelH) +
            " pixels are more than the pond can be drawn at; it is drawn at " + std::to_string(w) + " x " +
            std::to_string(h) + " and scaled up.");
  }

  VelmSim& sim = *sim_;
  if (view.pointsW != pointsW_ || view.pointsH != pointsH_) {
    pointsW_ = view.pointsW;
    pointsH_ = view.pointsH;
    const double z = RenderSettings::fitZoom(settings_.size, pointsW_, pointsH_);
    sim.resize(pointsW_ / z, pointsH_ / z);
  }

  const double gap = lastFrameTime_ ? t0 - *lastFrameTime_ : 0;
  lastFrameTime_ = t0;
  double dt = std::min(std::isfinite(gap) ? std::max(gap, 0.0) : 0.0, 0.05);
  for (int guard = 0; dt > 0 && guard < 8; ++guard) {
    const double s = std::min(dt, VelmSim::kMaxSubStep);
    if (hooks_.step) hooks_.step(sim, s);
    dt -= s;
  }
  const double w1 = wall();

  const double zoom = RenderSettings::fitZoom(settings_.size, pointsW_, pointsH_);
  painter_.setTessScale(0.75 / curScale_);
  const double ppu = w / pointsW_ * zoom;
  painter_.paintFrame(sim, ppu);
  const double w2 = wall();
  // The window's present of the frame before (its wait is neither painting nor encoding), then the GPU
  // times of earlier frames, read before this frame's commands: with a driver's GL thread, reading a query
  // waits until every command queued before it is carried out.
  if (hooks_.painted) hooks_.painted();
  double gpu = 0;
  const int gpuFrames = perfOn_ ? passes_->encoder().takeGpuTimes(gpu) : 0;
  const double wp = wall();

  if (!passes_->ensureTargets(w, h)) return false;
  PondPasses::Frame f;
  std::int64_t total = 0;
  std::array<std::int64_t, NL> counts{};
  const int rep = std::max(1, hooks_.overdraw);
  for (int i = 0; i < NL; ++i) {
    counts[i] = painter_.count(i);
    f.count[i] = counts[i] * rep;
    f.runs[i] = &painter_.modes(i);
    if (rep > 1) {
      std::vector<ModeRun>& rr = repeatedRuns_[i];
      rr.clear();
      for (int k = 0; k < rep; ++k) {
        rr.push_back({counts[i] * k, false});
        for (const ModeRun& m : painter_.modes(i)) rr.push_back({m.first + counts[i] * k, m.erase});
      }
      f.runs[i] = &rr;
    }
    f.offset[i] = total;
    total += f.count[i];
  }
  GpuBuffer* buf = passes_->vertexBuffer(total);
  if (!buf) return false;
  if (staging_.size() < static_cast<std::size_t>(total)) staging_.resize(static_cast<std::size_t>(total));
  for (int i = 0; i < NL; ++i) {
    if (counts[i] <= 0) continue;
    VelmVertex* dst = staging_.data() + f.offset[i];
    painter_.copyLayer(i, dst);
    for (int k = 1; k < rep; ++k) std::copy(dst, dst + counts[i], dst + counts[i] * k);
  }
  buf->upload(0, staging_.data(), static_cast<std::size_t>(total) * sizeof(VelmVertex));

  f.w = w;
  f.h = h;
  f.u = frameUniforms(ppu, w, h, sim.tt);
  f.murk = settings_.murk;
  f.blurScale = scale;
  f.zoom = zoom;
  f.pointsW = pointsW_;
  f.pointsH = pointsH_;
  f.glass = &glass;
  f.vertices = staging_.data();
  f.reduceTransparency = hooks_.reduceTransparency;
  // The sunfish and tadpoles into their own image at half the reduced size: their blur (some 12 pixels of
  // a full-size frame at zoom 2 and scale 2) is several pixels wide even there, so what is drawn at full
  // size would be blurred away. Then under the layers.
  if (fish_ && (sim.fish.body || sim.tad.body)) {
    fish_->encode(sim.fish, sim.tad, f.u.view, (passes_->reducedWidth() + 1) / 2,
                  (passes_->reducedHeight() + 1) / 2);
    f.visitors = fish_->color();
    f.visitorSigma = FishRenderer::blurSigma(scale, zoom);
  }
  passes_->render(f, sim, screen);
  const double w3 = wall();

  lastW_ = w;
  lastH_ = h;
  lastPpu_ = ppu;
  lastTotal_ = total;
  tStep_ = w1 - w0;
  tPaint_ = w2 - w1;
  tEncode_ = w3 - wp;
  if (perfOn_) {
    perf_.addGpu(gpu, gpuFrames);
    PerfLog::Context c;
    for (const auto& o : sim.ents) c.alive += o && o->st == LifeState::live;
    c.screen = view.screen.empty() ? "?" : view.screen;
    c.w = w;
    c.h = h;
    c.zoom = zoom;
    c.blur = settings_.blur;
    c.fps = curFPS_;
    c.scale = curScale_;
    c.note = powerNote_;
    c.threads = painter_.runsUsed();
    c.load = PondPainter::load();
    c.raster = hooks_.rasterNote;
    if (auto line = perf_.frame(t0 + (w3 - w0), gap, tStep_, tPaint_, tEncode_, counts, c)) logPerf(*line);
  }
  return true;
}

void VelmRenderer::apply(const RenderSettings& s) {
  const double oldDensity = settings_.density, oldSize = settings_.size, oldFish = settings_.fish;
  settings_ = s;
  painter_.setBlur(s.blur);
  VelmSim& sim = *sim_;
  if (s.fish != oldFish) {
    const double interval = hooks_.reduceMotion ? 0 : RenderSettings::fishEvery(s.fish);
    sim.fishEvery = interval;
    sim.fish.next = std::min(interval, sim.fish.next);
  }
  if (s.density != oldDensity) {
    sim.density = s.density;
    sim.applyDensity();
  }
  if (s.size != oldSize && pointsW_ > 0) {
    const double z = RenderSettings::fitZoom(s.size, pointsW_, pointsH_);
    sim.resize(pointsW_ / z, pointsH_ / z);
  }
}

void VelmRenderer::reshuffle() {
  // Before the first frame the bounds are still 0 x 0: a reset then would make an empty pond.
  if (!(pointsW_ > 0)) return;
  const double z = RenderSettings::fitZoom(settings_.size, pointsW_, pointsH_);
  sim_->W = pointsW_ / z;
  sim_->H = pointsH_ / z;
  sim_->reset();
}

void VelmRenderer::sendFish() {
  if (!sim_->fish.body) sim_->fishStart("");
}

void VelmRenderer::sendTadpole() {
  if (!sim_->tad.body) sim_->tadStart();
}

}  // namespace velm
