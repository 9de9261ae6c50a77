/*
 * Takes one ImGui context through its frame cycle: newFrame, the caller's widgets, endFrame, then
 * draw, with render doing the last two together. With a window, SDL's backend supplies events and
 * timing, while the pointer comes from the position that processEvent stored; headless, the caller
 * gives the size, time step and pointer. The flag sdl_ tells the two set-ups apart, and with gl_
 * it tells the destructor which backends to shut down. GL calls are made from set-up to
 * destruction, so the GL context must be current throughout.
 */
#include "platform/ImGuiBackend.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_freetype.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "platform/SdlWindow.h"

namespace velm {

std::unique_ptr<ImGuiBackend> ImGuiBackend::forWindow(SdlWindow& window) {
  auto b = std::make_unique<ImGuiBackend>(Key{});
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  b->sdl_ =
      ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.nativeWindow()), window.nativeContext());
  // The GL backend is tried only once SDL's has started. On failure the early return destroys `b`,
  // whose flags undo just what was set up.
  b->gl_ = b->sdl_ && ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!b->gl_) return nullptr;
  ImGui::StyleColorsDark();
  return b;
}

std::unique_ptr<ImGuiBackend> ImGuiBackend::headless() {
  auto b = std::make_unique<ImGuiBackend>(Key{});
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  b->gl_ = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!b->gl_) return nullptr;
  ImGui::StyleColorsDark();
  return b;
}

// The ImGui context goes last, because both backend shutdowns still use it.
ImGuiBackend::~ImGuiBackend() {
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  if (gl_) ImGui_ImplOpenGL3_Shutdown();
  if (sdl_) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiBackend::loadFonts(const std::vector<FontRequest>& fonts, const std::string& glyphText,
                             double backing) {
  // NaN, infinity, zero and negative scales become 1; others are held to 0.5 to 4, so 6 gives 4.
  backing = std::isfinite(backing) && backing > 0 ? std::clamp(backing, 0.5, 4.0) : 1;
  if (backing == backing_ && fonts_.size() == fonts.size()) return;
  backing_ = backing;
  ImGuiIO& io = ImGui::GetIO();
  // Clearing frees the fonts a running frame would be using, so loading belongs between frames;
  // pointers got earlier from font() are dead afterwards.
  io.Fonts->Clear();
  io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  ImFontGlyphRangesBuilder rb;
  rb.AddRanges(io.Fonts->GetGlyphRangesDefault());
  rb.AddText(glyphText.c_str());
  ImVector<ImWchar> ranges;
  rb.BuildRanges(&ranges);
  // The atlas keeps only a pointer to the ranges until it is built, so they are copied into a
  // member that outlives this call.
  glyphs_.assign(ranges.begin(), ranges.end());
  iconGlyphs_.clear();
  iconGlyphs_.reserve(fonts.size());
  fonts_.clear();
  for (const FontRequest& f : fonts) {
    ImFontConfig cfg;
    cfg.SizePixels = static_cast<float>(f.points * backing);
    const ImWchar* r = glyphs_.data();
    if (!f.iconRanges.empty()) {
      iconGlyphs_.emplace_back(f.iconRanges.begin(), f.iconRanges.end());
      // ImGui reads range pairs up to a zero, so a list that lacks one gets it here.
      if (iconGlyphs_.back().back() != 0) iconGlyphs_.back().push_back(0);
      r = iconGlyphs_.back().data();
    }
    std::error_code ec;
    ImFont* font = nullptr;
    if (std::filesystem::is_regular_file(f.file, ec))
      font = io.Fonts->AddFontFromFileTTF(f.file.c_str(), cfg.SizePixels, &cfg, r);
    if (!font) font = io.Fonts->AddFontDefault(&cfg);
    fonts_.push_back(font);
  }
  // Undoes the enlargement: 13 points at scale 2 are rasterised at 26 pixels and shown at 0.5, so
  // layout still sees 13.
  io.FontGlobalScale = static_cast<float>(1 / backing);
  io.Fonts->Build();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
}

void ImGuiBackend::processEvent(const void* sdlEvent) {
  if (!sdl_) return;
  const auto* e = static_cast<const SDL_Event*>(sdlEvent);
  ImGui_ImplSDL2_ProcessEvent(e);
  // The pointer as the window's own events place it: the backend's polled position can stay stale
  // (under X without a window manager it never moves).
  if (e->type == SDL_MOUSEMOTION) {
    pointerX_ = e->motion.x;
    pointerY_ = e->motion.y;
    pointerIn_ = true;
  } else if (e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) {
    // Button events carry a position too, so a click with no motion before it still lands in the
    // right place.
    pointerX_ = e->button.x;
    pointerY_ = e->button.y;
    pointerIn_ = true;
  } else if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_LEAVE) {
    pointerIn_ = false;
  }
}

// SDL's backend fills in its own size and pointer, so the overrides must follow its NewFrame and
// precede ImGui's, which reads them. `dt` counts only when headless.
void ImGuiBackend::newFrame(double pointsW, double pointsH, double backing, double dt) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  if (sdl_) {
    ImGui_ImplSDL2_NewFrame();
    // The window's real size, as the caller measured it: SDL's own figure is the size it asked for, which
    // a full-screen switch without a window manager never gets.
    if (pointsW > 0 && pointsH > 0) {
      io.DisplaySize = ImVec2(static_cast<float>(pointsW), static_cast<float>(pointsH));
      const float s = static_cast<float>(backing > 0 ? backing : 1);
      io.DisplayFramebufferScale = ImVec2(s, s);
    }
    // A drag that leaves the window keeps its last known position while the left button is held;
    // otherwise ImGui is told there is no pointer.
    const bool held = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    if (pointerIn_ || held)
      io.MousePos = ImVec2(static_cast<float>(pointerX_), static_cast<float>(pointerY_));
    else
      io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  } else {
    io.DisplaySize =
        ImVec2(static_cast<float>(std::max(pointsW, 1.0)), static_cast<float>(std::max(pointsH, 1.0)));
    const float s = static_cast<float>(backing > 0 ? backing : 1);
    io.DisplayFramebufferScale = ImVec2(s, s);
    io.DeltaTime = static_cast<float>(dt > 0 ? dt : 1.0 / 30);
  }
  ImGui::NewFrame();
}

// Call it before newFrame, which leaves these values alone when headless; they hold until the next
// call.
void ImGuiBackend::headlessPointer(double x, double y, bool down) {
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = std::isfinite(x) && std::isfinite(y) ? ImVec2(static_cast<float>(x), static_cast<float>(y))
                                                     : ImVec2(-FLT_MAX, -FLT_MAX);
  io.MouseDown[0] = down;
}

void ImGuiBackend::render(unsigned fbo) {
  endFrame();
  draw(fbo);
}

void ImGuiBackend::endFrame() {
  ImGui::Render();
}

// Without an ended frame there is no valid draw data and nothing is drawn. `fbo` stays bound on
// return.
void ImGuiBackend::draw(unsigned fbo) {
  ImDrawData* d = ImGui::GetDrawData();
  if (!d || !d->Valid) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  ImGui_ImplOpenGL3_RenderDrawData(d);
}

bool ImGuiBackend::wantsText() const {
  return ImGui::GetIO().WantTextInput;
}

std::uintptr_t ImGuiBackend::uploadTexture(const unsigned char* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return 0;
  GLuint t = 0;
  glGenTextures(1, &t);
  if (!t) return 0;
  // The caller's texture binding is saved here and put back after the upload.
  GLint prev = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &prev);
  glBindTexture(GL_TEXTURE_2D, t);
  // GL's default minifying filter expects mipmaps, and none are made here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prev));
  textures_.push_back(t);
  return t;
}

// Only ids recorded by uploadTexture are deleted; 0, an unknown id or a second release does
// nothing.
void ImGuiBackend::releaseTexture(std::uintptr_t id) {
  const auto it = std::find(textures_.begin(), textures_.end(), static_cast<unsigned>(id));
  if (it == textures_.end()) return;
  const GLuint t = *it;
  glDeleteTextures(1, &t);
  textures_.erase(it);
}

}  // namespace velm
