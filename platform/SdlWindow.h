// The application window: an SDL window of the given size in points with an OpenGL 3.3 core context,
// high-DPI aware (the drawable is in pixels; backing scale = drawable width / window width). Owns SDL's
// video subsystem for its life.
#pragma once

#include <memory>
#include <string>

namespace velm {

class SdlWindow {
  // Only the factories can name the key, so only they construct.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit SdlWindow(Key) {}
  // Events of one poll, as the view needs them.
  struct Events {
    bool quit = false;
    bool toggleFull = false;  // the full-screen key (F11 or Ctrl+Cmd+F style Alt+Enter)
    bool reshuffle = false;   // "r"
    bool fish = false;        // "f"
    bool tadpoles = false;    // "t"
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
  Events poll(int waitMs);
  void swap();
  // The name of the display the window is on, "?" when none.
  std::string displayName() const;

 private:
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  bool sdlUp_ = false;
};

}  // namespace velm
