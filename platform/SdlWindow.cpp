#include "platform/SdlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/CairoImage.h"

namespace velm {
namespace {

// Set by the X error handler below. Xlib's handler takes no user data, so the flag has to live here.
std::atomic<bool> xErrorSeen{false};

int recordXError(Display*, XErrorEvent*) {
  xErrorSeen = true;
  return 0;
}

// While alive, X protocol errors are recorded instead of ending the process (Xlib's default handler exits
// at once): a GL driver that cannot make a context on the X server then reads as missing GL. SDL already
// makes a probing context when it creates a GL window, so the trap is set before that. Does nothing when
// SDL does not run on X.
class XErrorTrap {
 public:
  XErrorTrap() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return;
    on_ = true;
    xErrorSeen = false;
    previous_ = XSetErrorHandler(recordXError);  // one handler for every display of the process
  }
  ~XErrorTrap() {
    if (!on_) return;
    if (display_) XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  // The window whose display is waited on before judging.
  void watch(SDL_Window* win) {
    if (!on_) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(win, &info) && info.subsystem == SDL_SYSWM_X11) display_ = info.info.x11.display;
  }
  // Before the display closes (with SDL's video): nothing is left to wait on.
  void unwatch() { display_ = nullptr; }
  // Whether any request so far failed (after the server's answers to all of them arrived).
  bool failed() const {
    if (display_) XSync(display_, False);
    return xErrorSeen;
  }

 private:
  bool on_ = false;
  Display* display_ = nullptr;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

// The size the X server gives the window, when SDL runs on X. SDL's own figures are the size it asked
// for: without a window manager a switch to full screen changes nothing on screen, yet SDL reports the
// display's size from then on (and keeps it after the switch back).
bool x11Size(SDL_Window* win, int& w, int& h) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes a;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return false;
  w = a.width;
  h = a.height;
  return true;
}

}  // namespace

bool SdlWindow::driverAccepted(std::string_view driver, bool asked) {
  if (asked) return !driver.empty();
  return driver == "x11" || driver == "wayland";
}

std::unique_ptr<SdlWindow> SdlWindow::make(const std::string& title, int width, int height, Failure& failure,
                                           std::string& error) {
  failure = Failure::none;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool chosen = asked && *asked;
  auto w = std::make_unique<SdlWindow>(Key{});
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    failure = chosen ? Failure::sdl : Failure::noDisplay;
    error = SDL_GetError();
    return nullptr;
  }
  w->sdlUp_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driverAccepted(driver ? driver : "", chosen)) {
    failure = Failure::noDisplay;
    error = std::string("SDL came up on the ") + (driver ? driver : "?") + " video driver";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  XErrorTrap trap;
  SDL_Window* win = SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!win) {
    failure = Failure::sdl;
    error = SDL_GetError();
    return nullptr;
  }
  w->window_ = win;
  trap.watch(win);
  // The window and its context go while the trap still catches what their teardown provokes.
  if (trap.failed()) {
    error = "the X server refused the GL window";
    failure = Failure::gl;
    trap.unwatch();
    w.reset();
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  const bool xFailed = trap.failed();
  if (!ctx || xFailed || epoxy_gl_version() < 33 || trap.failed()) {
    error = !ctx ? SDL_GetError() : xFailed ? "the X server refused the GL context" : "OpenGL below 3.3";
    if (ctx) SDL_GL_DeleteContext(ctx);
    failure = Failure::gl;
    trap.unwatch();
    w.reset();
    return nullptr;
  }
  w->context_ = ctx;
  SDL_GL_SetSwapInterval(0);  // the view paces frames itself
  return w;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (sdlUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::show() {
  SDL_ShowWindow(static_cast<SDL_Window*>(window_));
}

SdlWindow::Size SdlWindow::size() const {
  auto* win = static_cast<SDL_Window*>(window_);
  Size z;
  // X has no points of its own: a window's points are its pixels, asked of the server once.
  if (x11Size(win, z.pointW, z.pointH)) {
    z.pixelW = z.pointW;
    z.pixelH = z.pointH;
    return z;
  }
  SDL_GetWindowSize(win, &z.pointW, &z.pointH);
  SDL_GL_GetDrawableSize(win, &z.pixelW, &z.pixelH);
  if (z.pointW > 0 && z.pixelW > 0) z.backing = static_cast<double>(z.pixelW) / z.pointW;
  return z;
}

bool SdlWindow::occluded() const {
  const Uint32 f = SDL_GetWindowFlags(static_cast<SDL_Window*>(window_));
  return (f & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void SdlWindow::setFullScreen(bool on) {
  SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::fullScreen() const {
  return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

const SdlWindow::Events& SdlWindow::poll(int waitMs) {
  Events& ev = events_;
  ev.quit = false;
  ev.inputs.clear();
  SDL_Event e;
  bool have = waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) != 0 : SDL_PollEvent(&e) != 0;
  int guard = 0;
  using K = Input::Kind;
  while (have && ++guard < 10000) {
    if (eventHook) eventHook(&e);
    Input in;
    switch (e.type) {
      case SDL_QUIT:
        ev.quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) ev.quit = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ev.inputs.push_back({.kind = K::focusLost});
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          ev.inputs.push_back({.kind = K::hidden});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          ev.inputs.push_back({.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::press : K::release,
                               .x = static_cast<double>(e.button.x),
                               .y = static_cast<double>(e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        ev.inputs.push_back(
            {.kind = K::move, .x = static_cast<double>(e.motion.x), .y = static_cast<double>(e.motion.y)});
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        const Uint16 m = e.key.keysym.mod;
        in.kind = K::key;
        in.ctrl = (m & KMOD_CTRL) != 0;
        in.alt = (m & KMOD_ALT) != 0;
        in.shift = (m & KMOD_SHIFT) != 0;
        in.super = (m & KMOD_GUI) != 0;
        in.repeat = e.key.repeat != 0;
        if (k == SDLK_F11) in.special = Input::Special::f11;
        if (k == SDLK_ESCAPE) in.special = Input::Special::escape;
        if (k == SDLK_LEFT) in.special = Input::Special::left;
        if (k == SDLK_RIGHT) in.special = Input::Special::right;
        if (k == SDLK_RETURN) in.special = Input::Special::enter;
        if (k == SDLK_LALT || k == SDLK_RALT) in.special = Input::Special::alt;
        // Printable keys are named by the character the layout gives them.
        if (k >= 32 && k < 0x110000 && !(k & SDLK_SCANCODE_MASK)) {
          in.ch = static_cast<char32_t>(k);
          if (in.ch >= U'A' && in.ch <= U'Z') in.ch += 32;
        }
        ev.inputs.push_back(in);
        break;
      }
      default:
        break;
    }
    have = SDL_PollEvent(&e) != 0;
  }
  return ev;
}

void SdlWindow::swap() {
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

std::string SdlWindow::displayName() const {
  const int i = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_));
  if (i < 0) return "?";
  const char* n = SDL_GetDisplayName(i);
  return n && *n ? n : "?";
}

void SdlWindow::setAppId(const std::string& id) {
  // SDL reads them from the environment: X11's when it makes a window, Wayland's when its video starts.
  setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
}

bool SdlWindow::setIcon(const std::string& pngFile) {
  const std::optional<CairoImage> png = CairoImage::loadPng(pngFile);
  if (!png || png->width() <= 0 || png->height() <= 0) return false;
  // Cairo's pixels are premultiplied; SDL wants straight alpha.
  const int w = png->width(), h = png->height();
  std::vector<std::uint8_t> px = CairoImage::straightRgba(png->pixels(), w, h, png->stride());
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  if (!surface) return false;
  SDL_SetWindowIcon(static_cast<SDL_Window*>(window_), surface.get());  // SDL keeps a copy
  return true;
}

}  // namespace velm
