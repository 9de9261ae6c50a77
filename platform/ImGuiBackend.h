// Dear ImGui drawn with OpenGL 3.3 over whatever the current framebuffer holds, fed by the SDL window's
// events, or headless (inside an EGL context, the display size given each frame). Owns the ImGui context
// and its backends for its life; only one exists at a time. Fonts are loaded through FreeType at their
// point size times the backing scale and shown at 1/scale, so text stays crisp on high-DPI screens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ImFont;

namespace velm {

class SdlWindow;

class ImGuiBackend {
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit ImGuiBackend(Key) {}
  // One font to load: a font file at a size in points, with the glyphs of `glyphText` (UTF-8) on top of
  // Latin-1; `iconRanges` adds private-use codepoints (pairs of first and last, zero-terminated).
  struct FontRequest {
    std::string file;
    double points = 13;
    std::vector<unsigned> iconRanges;
  };

  // For the window (its GL context current); nullptr when ImGui's backends refuse.
  static std::unique_ptr<ImGuiBackend> forWindow(SdlWindow& window);
  // Without a window, in the current GL context.
  static std::unique_ptr<ImGuiBackend> headless();
  ~ImGuiBackend();
  ImGuiBackend(const ImGuiBackend&) = delete;
  ImGuiBackend& operator=(const ImGuiBackend&) = delete;

  // Loads the fonts (once, or again when the backing scale changes); a file that cannot be read falls
  // back to ImGui's own font at that size. The fonts are then font(0), font(1), ... in request order.
  void loadFonts(const std::vector<FontRequest>& fonts, const std::string& glyphText, double backing);
  ImFont* font(std::size_t i) const { return i < fonts_.size() ? fonts_[i] : nullptr; }
  double fontScale() const { return backing_; }

  // One SDL event (an SDL_Event*), before the program's own handling.
  void processEvent(const void* sdlEvent);
  // Starts a frame of the given size in points; headless, also the pointer (NaN: none) and the left
  // button, since no events arrive.
  void newFrame(double pointsW, double pointsH, double backing, double dt);
  void headlessPointer(double x, double y, bool down);
  // Ends the frame and draws it into the framebuffer `fbo` (0: the window's).
  void render(unsigned fbo);
  // The two halves of render: the frame ended (its triangles made), and then, at any time before the next
  // frame starts, drawn.
  void endFrame();
  void draw(unsigned fbo);

  // The overlay wants the keyboard (a text field).
  bool wantsText() const;

  // Uploads straight-alpha RGBA pixels as a texture ImGui can draw; returns its ImTextureID as an
  // integer, 0 on failure. Freed with the backend or by releaseTexture.
  std::uintptr_t uploadTexture(const unsigned char* rgba, int width, int height);
  void releaseTexture(std::uintptr_t id);

 private:
  bool sdl_ = false;
  bool gl_ = false;
  double backing_ = 0;
  double pointerX_ = 0, pointerY_ = 0;
  bool pointerIn_ = false;
  std::vector<ImFont*> fonts_;
  std::vector<unsigned> textures_;
  std::vector<unsigned short> glyphs_;  // ImWchar ranges kept alive for the atlas
  std::vector<std::vector<unsigned short>> iconGlyphs_;
};

}  // namespace velm
