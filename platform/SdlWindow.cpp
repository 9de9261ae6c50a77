#include "platform/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

namespace velm {

bool SdlWindow::displayMissing() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return true;
  const char* name = SDL_GetCurrentVideoDriver();
  const std::string_view driver = name ? name : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return driver.empty() || driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

std::unique_ptr<SdlWindow> SdlWindow::make(const std::string& title, int width, int height, bool& glMissing,
                                           std::string& error) {
  glMissing = false;
  auto w = std::make_unique<SdlWindow>(Key{});
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  w->sdlUp_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_Window* win = SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!win) {
    error = SDL_GetError();
    return nullptr;
  }
  w->window_ = win;
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  if (!ctx || epoxy_gl_version() < 33) {
    if (ctx) SDL_GL_DeleteContext(ctx);
    glMissing = true;
    error = ctx ? "OpenGL below 3.3" : SDL_GetError();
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

void SdlWindow::pointSize(int& w, int& h) const {
  SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
}

void SdlWindow::pixelSize(int& w, int& h) const {
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
}

double SdlWindow::backingScale() const {
  int pw = 0, ph = 0, dw = 0, dh = 0;
  pointSize(pw, ph);
  pixelSize(dw, dh);
  if (pw <= 0 || dw <= 0) return 1;
  return static_cast<double>(dw) / pw;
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

SdlWindow::Events SdlWindow::poll(int waitMs) {
  Events ev;
  SDL_Event e;
  bool have = waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) != 0 : SDL_PollEvent(&e) != 0;
  int guard = 0;
  while (have && ++guard < 10000) {
    if (e.type == SDL_QUIT) ev.quit = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) ev.quit = true;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      const SDL_Keycode k = e.key.keysym.sym;
      const bool cmd = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
      if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) ev.toggleFull = true;
      if (k == SDLK_q && cmd) ev.quit = true;
      if (!cmd && k == SDLK_r) ev.reshuffle = true;
      if (!cmd && k == SDLK_f) ev.fish = true;
      if (!cmd && k == SDLK_t) ev.tadpoles = true;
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

}  // namespace velm
