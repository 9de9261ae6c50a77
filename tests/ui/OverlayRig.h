// A headless GL context, the overlay's ImGui backend with a set of fonts, and a w x h target picture, for
// tests that draw the overlay's views. Without GL `gl` stays null (the test skips); `ui` and `target` are
// null only when they themselves fail.
#pragma once

#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/EglHeadless.h"
#include "platform/GpuTexture.h"
#include "platform/ImGuiBackend.h"
#include "ui/PondChrome.h"
#include "ui/PondFonts.h"

namespace velm {

struct OverlayRig {
  int w = 0, h = 0;
  std::string why;  // why there is no GL
  // Declared in the order of making; freed in reverse (the backend and the picture before the context).
  std::unique_ptr<EglHeadless> gl;
  std::unique_ptr<GpuTexture> target;
  std::unique_ptr<ImGuiBackend> ui;

  OverlayRig(int width, int height, const std::vector<ImGuiBackend::FontRequest>& fonts)
      : w(width), h(height) {
    gl = EglHeadless::make(why);
    if (!gl) return;
    ui = ImGuiBackend::headless();
    if (ui) ui->loadFonts(fonts, PondFonts::glyphText(), 1);
    target = GpuTexture::make(GpuFormat::RGBA8, w, h);
  }
  bool ready() const { return gl && ui && target; }

  // One frame of the overlay drawn over the picture.
  void frame(PondChrome& view, double dt = 1.0 / 30) {
    ui->newFrame(w, h, 1, dt);
    frameContent(view, dt);
    ui->render(target->fbo());
  }
  // The overlay's part of a frame that the caller starts and renders.
  void frameContent(PondChrome& view, double dt = 1.0 / 30) {
    view.frame(w, h, dt, 0,
               {ui->font(PondFonts::names11), ui->font(PondFonts::ring12), ui->font(PondFonts::icons15)});
  }
  // The text that `draw` shows (call it inside a frame), as the toolkit's text log captures it: a line of
  // the log for each line on screen, text scrolled out of sight included. The log ends with `draw` or at
  // the end of the first window that `draw` itself closes.
  template <class Draw>
  static std::string textOf(Draw&& draw) {
    ImGui::SetClipboardText("");
    ImGui::LogToClipboard();
    draw();
    ImGui::LogFinish();
    const char* t = ImGui::GetClipboardText();
    return t ? t : "";
  }
  // A fresh target is transparent black; remaking it clears it.
  void clear() { target = GpuTexture::make(GpuFormat::RGBA8, w, h); }
};

}  // namespace velm
