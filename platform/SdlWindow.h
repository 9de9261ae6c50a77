// The application window: an SDL window of the given size in points with an OpenGL 3.3 core context,
// high-DPI aware (the drawable is in pixels; backing scale = drawable width / window width). Owns SDL's
// video subsystem for its life.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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

  // True when no display can be reached: SDL would fall back to a driver that shows nothing (offscreen or
  // dummy) although nobody asked for one through SDL_VIDEODRIVER.
  static bool displayMissing();
  // Makes the window (hidden until show) and its GL context. nullptr with `glMissing` = true when the
  // window exists but no 3.3 core context can be made (also when the X server refuses one: its protocol
  // errors are caught while the window and context are made); with false when SDL or the window failed.
  static std::unique_ptr<SdlWindow> make(const std::string& title, int width, int height, bool& glMissing,
                                         std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void show();
  // Window size in points and drawable size in pixels (0 while minimised on some systems).
  void pointSize(int& w, int& h) const;
  void pixelSize(int& w, int& h) const;
  // Backing scale of the window (drawable / points), 1 when unknown.
  double backingScale() const;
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
  // id. Call it before anything starts SDL's video (displayMissing included). An id the user set in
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
