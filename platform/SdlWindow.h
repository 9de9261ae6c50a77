// The application window: an SDL window of the given size in points with an OpenGL 3.3 core context,
// high-DPI aware (the drawable is in pixels; backing scale = drawable width / window width). Owns SDL's
// video subsystem for its life.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velm {

class SdlWindow {
  // Only the factories can name the key, so only they construct.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit SdlWindow(Key) {}
  // One input of a poll, in window points. Keys carry the key's character in the keyboard layout
  // (lower case; 0 for keys without one) or a named special key.
  struct Input {
    enum class Kind : std::uint8_t { press, move, release, key, focusLost, hidden };
    enum class Special : std::uint8_t { none, f11, escape, left, right, enter, alt };
    Kind kind = Kind::move;
    double x = 0, y = 0;
    char32_t ch = 0;
    Special special = Special::none;
    bool ctrl = false, alt = false, shift = false, super = false, repeat = false;
  };
  // Events of one poll: the inputs in order (the list keeps its storage between polls).
  struct Events {
    bool quit = false;  // the window was closed or the program asked to end
    std::vector<Input> inputs;
  };

  // Why `make` gave no window.
  enum class Failure : std::uint8_t {
    none,
    noDisplay,  // SDL reached no display: it came up on a driver that shows nothing, or on none
    sdl,        // SDL (on a driver asked for through SDL_VIDEODRIVER) or the window failed
    gl,         // the window exists but no 3.3 core context can be made
  };
  // Whether the window may be made on SDL's video driver `driver`: any driver named in SDL_VIDEODRIVER
  // (`asked`), otherwise only one that shows a window. Without a reachable display SDL falls back on its
  // own to drivers that show nothing (offscreen, dummy, a console's KMSDRM), and the pond would run unseen.
  static bool driverAccepted(std::string_view driver, bool asked);
  // Makes the window (hidden until show) and its GL context; nullptr with the reason in `failure` and a
  // description in `error`. SDL's video is brought up once, here: taking it down and up again lets an X
  // server that resets when its last client leaves drop the second connection. `gl` is also what a
  // refusal by the X server gives (its protocol errors are caught while the window and context are made).
  static std::unique_ptr<SdlWindow> make(const std::string& title, int width, int height, Failure& failure,
                                         std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void show();
  // Window size in points and drawable size in pixels (0 while minimised on some systems), and the
  // backing scale (drawable / points, 1 when unknown). On X the size is the server's, asked once per call:
  // SDL's own figure is the size it asked for, which a full-screen switch without a window manager never
  // gets.
  struct Size {
    int pointW = 0, pointH = 0, pixelW = 0, pixelH = 0;
    double backing = 1;
  };
  Size size() const;
  // Hidden or minimised: the view pauses.
  bool occluded() const;
  void setFullScreen(bool on);
  bool fullScreen() const;
  // Polls all pending events; with `waitMs` > 0 first waits up to that long for one.
  // Each event goes to `eventHook` (an SDL_Event*) first.
  const Events& poll(int waitMs);
  std::function<void(const void*)> eventHook;
  void* nativeWindow() const { return window_; }
  void* nativeContext() const { return context_; }
  void swap();
  // The name of the display the window is on, "?" when none.
  std::string displayName() const;

  // The id the desktop knows the program by (its desktop entry's name): X11's WM_CLASS and Wayland's app
  // id. Call it before `make` starts SDL's video. An id the user set in
  // SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS is kept.
  static void setAppId(const std::string& id);
  // The window's icon from a PNG file; false (the window keeps the system's icon) when it cannot be read.
  bool setIcon(const std::string& pngFile);

 private:
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  bool sdlUp_ = false;
  Events events_;
};

}  // namespace velm
