/*
 * Starts the program, runs a loop that paces frames by a deadline, and shuts everything down in a
 * fixed order. Each pass takes input through pump, then either waits for the next frame's time or
 * draws the pond and builds the overlay over it. Drawing and showing are split: pending_ and
 * overlayPending_ mark work finished but not yet swapped, and presentPending clears them. The
 * overlay exists only when the renderer and ImGui could both be made, so later code tests its
 * pointers before use.
 */
#include "app/AppDelegate.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/DriverThread.h"
#include "platform/GpuTexture.h"
#include "platform/Log.h"
#include "platform/RasterThreads.h"
#include "platform/ResourceDir.h"
#include "platform/ShaderLibrary.h"
#include "render/FishRenderer.h"
#include "render/PondPipelines.h"
#include "settings/VelmSettings.h"
#include "settings/VisitPace.h"
#include "ui/PanelFonts.h"
#include "ui/PondFonts.h"
#include "ui/PondKeys.h"
#include "ui/RingView.h"

namespace velm {
namespace {

// Steady time never jumps when the system clock is set, so frame deadlines and sound ticks can be
// compared with it. Only differences between readings mean anything.
double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Names the display variables that led nowhere, or says that there are none.
std::string noDisplayLine() {
  std::vector<std::string> set;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    // A variable set to an empty string counts as unset.
    if (v && *v) set.push_back(std::string(name) + " \"" + v + "\"");
  }
  // With only DISPLAY set to :7, the reason reads: DISPLAY ":7" cannot be reached. With both set,
  // DISPLAY comes first, in the order of the loop above.
  const std::string why = set.empty()       ? "DISPLAY and WAYLAND_DISPLAY are unset"
                          : set.size() == 1 ? set[0] + " cannot be reached"
                                            : "neither " + set[0] + " nor " + set[1] + " can be reached";
  return "Velmora: no display to show the pond on (" + why + ").";
}

}  // namespace

int AppDelegate::run() {
  // The id of the desktop entry, so that the desktop groups the window with it.
  SdlWindow::setAppId(VELMORA_APP_ID);
  SdlWindow::Failure failure = SdlWindow::Failure::none;
  std::string error;
  // Before the window: the GL driver takes its rasteriser's thread count and its GL thread when it first
  // opens.
  const RasterThreads raster = RasterThreads::applyForDrawable(1280, 720);
  const DriverThread glThread = DriverThread::apply(DriverThread::thisMachine());
  window_ = SdlWindow::make("Velmora", 1280, 720, failure, error);
  if (!window_) {
    logLine(failure == SdlWindow::Failure::noDisplay ? noDisplayLine()
                                                     : "Velmora: OpenGL 3.3 is not available.");
    return 1;
  }
  // The icon of the desktop entry; without its file the window keeps the system's.
  window_->setIcon((resourceDir() / "icons" / "velmora-128.png").string());
  const auto lib = ShaderLibrary::load(ShaderLibrary::besideExecutable(), PondPipelines::functionNames(),
                                       FishRenderer::functionNames());
  if (!lib) {
    logLine("Velmora: could not load the shaders from the app bundle.");
    return 1;
  }
  const VelmSettings settings = VelmSettings::load();
  const Accessibility access = readAccessibility();
  VelmRenderer::Hooks hooks;
  hooks.power = [] { return systemPowerState(); };
  // VELMORA_VISITS=<seconds>, a switch for soak runs, brings the visitors and effects round that often.
  hooks.step = [pace = VisitPace::fromEnvironment()](VelmSim& sim, double dt) {
    // The environment is read once, when the hook is made; the pace is then applied before each
    // update, so the step that follows already runs under it.
    pace.apply(sim);
    sim.update(dt);
  };
  hooks.reduceMotion = access.reduceMotion;
  hooks.rasterNote = raster.note() + ", " + glThread.note();
  hooks.painted = [this] { presentPending(); };
  // The renderer also goes without transparency when glass is not available, while wireOverlay
  // below is given the user's own setting alone.
  hooks.reduceTransparency = access.reduceTransparency || !PondGlass::glassOK();
  renderer_ = VelmRenderer::make(*lib, settings.render(), std::move(hooks), error);
  actions_.quit = [this] { quit_ = true; };
  actions_.fullScreen = [this] { toggleFullScreen(); };
  actions_.isFullScreen = [this] { return window_->fullScreen(); };
  if (!renderer_) logLine("Velmora: could not build the renderer.");
  // A missing renderer does not end the run: sound and overlay are left out, and the loop goes on
  // at 30 frames a second so that the window still answers its events.
  if (renderer_) {
    lake_ = std::make_unique<LakeSound>((resourceDir() / "lake-loop.m4a").string(), settings.volume);
    lake_->setAllowed(true);
    lake_->setWaterFx(settings.waterFx);
    lake_->follow(&renderer_->sim());
    wireOverlay(*lib, settings, access.reduceTransparency);
  }
  window_->show();

  std::unique_ptr<GpuTexture> screen;
  double next = seconds();
  double last = next;
  for (;;) {
    if (!pump(0)) break;
    // Occlusion rule: no frames while hidden or minimised, so the pond stands still.
    if (window_->occluded()) {
      presentPending();
      if (!pump(100)) break;
      // The deadline starts afresh, so time spent hidden is not made up with a burst of frames.
      next = seconds();
      continue;
    }
    const double fps = renderer_ ? renderer_->curFPS() : 30;
    const double t = seconds();
    if (t < next) {
      presentPending();
      // Rounded up so the wait does not end just before the deadline: 12.3 ms left waits 13. A gap
      // of 100 ms or more is polled in 1 ms steps instead.
      const int ms = static_cast<int>(std::ceil((next - t) * 1000));
      if (!pump(ms > 0 && ms < 100 ? ms : 1)) break;
      continue;
    }
    // Keeps the rhythm but limits the debt to half a frame. At 30 fps, a frame due at 10.000 s and
    // begun at 10.005 puts the next at 10.033; begun at 10.100, it puts it at 10.083, so one frame
    // follows at once and the rest of the delay is dropped.
    next = std::max(next + 1.0 / fps, t - 0.5 / fps);
    VelmRenderer::View v;
    const SdlWindow::Size size = window_->size();
    const int pw = size.pointW, ph = size.pointH;
    v.pixelW = size.pixelW;
    v.pixelH = size.pixelH;
    v.pointsW = pw;
    v.pointsH = ph;
    v.backing = size.backing;
    v.screen = window_->displayName();
    if (!screen || screen->width() != v.pixelW || screen->height() != v.pixelH)
      screen = GpuTexture::screen(v.pixelW, v.pixelH);
    // The frame before is presented once this one is painted (or here, when it was not).
    if (renderer_) renderer_->drawFrame(v, *screen);
    // Does nothing if the painted hook has already presented. It must come before drawOverlay,
    // whose new ImGui frame replaces the triangles still waiting to be drawn.
    presentPending();
    drawOverlay(pw, ph, v.backing, t - last);
    last = t;
    pending_ = true;
  }
  // Users go before what they use: the views and the drag before the state they were built on, the
  // command table's raw pointers before the state and the world they point to, and the sound
  // before the renderer.
  view_.reset();
  panels_.reset();
  drag_.reset();
  commands_ = PondCommands{};
  chrome_.reset();
  guideView_.reset();
  imgui_.reset();
  lake_.reset();
  renderer_.reset();
  window_.reset();
  return 0;
}

void AppDelegate::wireOverlay(const ShaderLibrary& lib, const VelmSettings& settings,
                              bool reduceTransparency) {
  imgui_ = ImGuiBackend::forWindow(*window_);
  if (!imgui_) {
    logLine("Velmora: could not build the overlay; the pond runs without it.");
    return;
  }
  window_->eventHook = [this](const void* e) { imgui_->processEvent(e); };
  fontRequests_ = PanelFonts::requests();
  glyphText_ = PondFonts::glyphText();
  std::string error;
  guideView_ = GuideViewRenderer::make(lib, renderer_->sim(), error);
  ChromeState::CritterSink critters;
  // Without a guide view the sink stays empty, so the state is never handed a callback that would
  // reach a null pointer.
  if (guideView_) critters = [this](std::optional<GuideCritter> c) { guideView_->setCritter(std::move(c)); };
  chrome_ = std::make_unique<ChromeState>(renderer_->sim(), settings, std::move(critters));
  ChromeState& c = *chrome_;
  c.onSettings = [this](const VelmSettings& s) {
    s.save();
    if (renderer_) renderer_->apply(s.render());
    if (lake_) {
      lake_->setVolume(s.volume);
      lake_->setWaterFx(s.waterFx);
    }
  };
  c.onFish = [this] {
    if (renderer_) renderer_->sendFish();
  };
  c.onReshuffle = [this] {
    if (renderer_) renderer_->reshuffle();
  };
  c.onFull = [this] { toggleFullScreen(); };
  // The menu bar titles its names item from the state when it is drawn ("Show Names" / "Hide Names").
  c.onNames = [](bool) {};
  c.onGlass = [this](const std::vector<GlassRect>& rects) {
    if (!renderer_) return;
    // The list is replaced whole, so a panel that has closed leaves no glass behind.
    renderer_->glass.clear();
    for (const GlassRect& g : rects) renderer_->glass.push_back({g.x, g.y, g.w, g.h, g.radius});
  };
  commands_.chrome = chrome_.get();
  commands_.sim = &renderer_->sim();
  commands_.reshuffleFn = [this] { renderer_->reshuffle(); };
  commands_.fishFn = [this] { renderer_->sendFish(); };
  commands_.tadpoleFn = [this] { renderer_->sendTadpole(); };
  view_ = std::make_unique<PondChrome>(c);
  view_->reduceTransparency = reduceTransparency;
  drag_ = std::make_unique<PondDrag>(c);
  panels_ = std::make_unique<PanelHost>(c, *imgui_);
  panels_->install(*view_);
  // The guide entry shows the live view's picture, drawn at the entry's size each frame it is shown.
  if (guideView_)
    panels_->guide.live = [this](int w, int h, double bw, double bh) -> std::uintptr_t {
      if (!guideView_->draw(w, h, bw, bh) || !guideView_->image()) return 0;
      return guideView_->image()->texture();
    };
}

void AppDelegate::toggleFullScreen() {
  // The switch swallows the release of a drag that is under way: end it first.
  if (drag_) drag_->cancel();
  window_->setFullScreen(!window_->fullScreen());
}

bool AppDelegate::pump(int waitMs) {
  // Wakes for the sound's swell tick too.
  if (lake_ && waitMs > 0) {
    // An earlier sound tick shortens the wait: with 33 ms asked and a tick in 12.4 ms, it waits
    // 13. An overdue tick gives a negative figure, raised to 1.
    const double ms = std::ceil((lake_->nextTick() - seconds()) * 1000);
    if (ms < waitMs) waitMs = std::max(1, static_cast<int>(ms));
  }
  const SdlWindow::Events& ev = window_->poll(waitMs);
  if (lake_) lake_->pump(seconds());
  if (ev.quit) quit_ = true;
  using K = SdlWindow::Input::Kind;
  for (const SdlWindow::Input& in : ev.inputs) {
    switch (in.kind) {
      case K::press:
        if (drag_) {
          const ScreenPoint p{in.x, in.y};
          // The second argument tells the drag whether the overlay or the menu owns this point.
          // view_ needs no test, since wireOverlay makes it before drag_.
          drag_->press(p, view_->claims(p) || menu_.takes(p));
        }
        break;
      case K::move:
        if (drag_) drag_->move({in.x, in.y});
        break;
      case K::release:
        if (drag_) drag_->release({in.x, in.y});
        break;
      case K::focusLost:
      case K::hidden:
        if (drag_) drag_->cancel();
        break;
      case K::key:
        PondKeys::handle(in, imgui_ && imgui_->wantsText(), commands_, menu_, actions_);
        break;
    }
  }
  // Read after the inputs, because a key handled above can set quit_ through actions_.quit.
  return !quit_;
}

void AppDelegate::drawOverlay(double pointsW, double pointsH, double backing, double dt) {
  // Written as a negated comparison so that NaN is turned away as well as zero and negative sizes.
  // overlayPending_ then stays false and the pond is shown alone.
  if (!imgui_ || !view_ || !(pointsW > 0) || !(pointsH > 0)) return;
  imgui_->loadFonts(fontRequests_, glyphText_, backing);  // reloads only when the backing scale changes
  imgui_->newFrame(pointsW, pointsH, backing, dt);
  menu_.draw(commands_, chrome_->names, actions_, imgui_->font(PondFonts::menu13), seconds());
  view_->frame(
      pointsW, pointsH, dt, ChromeState::ringClock(),
      {imgui_->font(PondFonts::names11), imgui_->font(PondFonts::ring12), imgui_->font(PondFonts::icons15)});
  imgui_->endFrame();
  overlayPending_ = true;
}

void AppDelegate::presentPending() {
  if (!pending_) return;
  pending_ = false;
  // The flag is set only after a finished ImGui frame, so imgui_ exists here. The overlay has to
  // be drawn before the swap to appear with its pond frame.
  if (overlayPending_) imgui_->draw(0);
  overlayPending_ = false;
  window_->swap();
}

}  // namespace velm
