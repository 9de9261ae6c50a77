/*
 * Lays out the about panel from top to bottom on every call, each block starting where the
 * previous one left the ImGui cursor. Paragraphs and footer go through RichText::flow, while the
 * title and the rule are painted straight onto the window's draw list and then claim their space
 * with a Dummy. Nothing is kept between calls, and the one result is a link clicked in the
 * acknowledgements. The indent and both style pushes have to be undone before draw returns, or
 * they would leak into whatever is drawn next.
 */
#include "ui/AboutPanel.h"

#include <imgui.h>

#include <array>
#include <cmath>

#include "ui/PanelWidgets.h"
#include "ui/RichText.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION ""
#endif

namespace velm {

std::string_view AboutPanel::version() {
  return VELMORA_VERSION;
}

std::string AboutPanel::versionLine(std::string_view v) {
  std::string s = "Version ";
  s += v;
  // The dot separates two parts, so it is left out when there is no version; "1.2" gives "Version
  // 1.2 · © The Velmora authors".
  if (!v.empty()) s += " \xC2\xB7 ";
  s += kRights;
  return s;
}

namespace {

// The title, letter by letter with a tracking of 9 points, centred in `width`, with a soft glow.
void title(ImFont* f, float width) {
  constexpr std::string_view kTitle = "VELMORA";
  constexpr float kTracking = 9;
  if (!f) f = ImGui::GetFont();
  const float size = f->FontSize * ImGui::GetIO().FontGlobalScale;
  float w = 0;
  // Each letter is measured as a one-character range, so no terminator is needed. Tracking is
  // added after the last letter too, and the next line takes that one back: seven letters have six
  // gaps, 54 points.
  for (const char c : kTitle) w += f->CalcTextSizeA(size, FLT_MAX, 0, &c, &c + 1).x + kTracking;
  w -= kTracking;
  const ImVec2 o = ImGui::GetCursorScreenPos();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  auto put = [&](float ox, float oy, ImU32 col) {
    float x = o.x + (width - w) / 2 + ox;
    for (const char c : kTitle) {
      dl->AddText(f, size, ImVec2(x, o.y + oy), col, &c, &c + 1);
      x += f->CalcTextSizeA(size, FLT_MAX, 0, &c, &c + 1).x + kTracking;
    }
  };
  // The shadow: the glow colour at 0.45 spread over a radius of 7 points.
  const PondColour glow{150, 230, 219, 1};
  // Three rings of eight copies, at radii 2.33, 4.67 and 7, give 24 faint titles whose overlap
  // reads as a blur. They go down before the real title so that the letters stay crisp on top.
  for (int ring = 1; ring <= 3; ++ring) {
    const float r = 7.0f * static_cast<float>(ring) / 3;
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * 0.785398f;
      put(r * std::cos(a), r * std::sin(a), PanelWidgets::colour(glow, 0.45 / 10));
    }
  }
  put(0, 0, PanelWidgets::colour({212, 245, 237, 1}));
  // Draw list text does not move the layout cursor, so the title's height is claimed here.
  ImGui::Dummy(ImVec2(width, size * 1.25f));
}

}  // namespace

std::string_view AboutPanel::draw(ChromeState&, const PanelFonts::Table& fonts, double width) {
  const float inner = static_cast<float>(width) - 32;
  const ImU32 fg = PanelWidgets::colour(kPondText);
  std::string_view clicked;
  // Title block: 14 + 4 above the title, 12 below, 16 in from the sides (the window pads by 8).
  ImGui::Dummy(ImVec2(0, 10));
  ImGui::Indent(8);
  title(fonts[PanelFonts::thin30], inner);
  ImGui::Dummy(ImVec2(0, 12 - 8 + 4));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 10));
  // Joined with a space so that both sentences wrap as one paragraph.
  const std::string first = std::string(kOpening) + " " + std::string(kResearch);
  const std::array<TextRun, 1> p1{TextRun{first, fonts[PanelFonts::text14], fg, {}}};
  RichText::flow("p1", p1, inner);
  const std::array<TextRun, 1> p2{TextRun{kWorld, fonts[PondFonts::menu13], fg, {}}};
  RichText::flow("p2", p2, inner, false, 3);
  const std::array<TextRun, 1> sig{TextRun{kSignature, fonts[PondFonts::menu13], fg, {}}};
  RichText::flow("sig", sig, inner);
  const ImVec2 r = ImGui::GetCursorScreenPos();
  ImGui::GetWindowDrawList()->AddRectFilled(r, ImVec2(r.x + inner, r.y + 1),
                                            PanelWidgets::colour(kPond, 0.18));
  ImGui::Dummy(ImVec2(inner, 1));
  ImGui::PopStyleVar();
  // The footer packs its lines closer, 3 points apart instead of 10.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 3));
  ImFont* small = fonts[PondFonts::names11];
  const ImU32 dim = PanelWidgets::colour(kPondText, 0.7), link = PanelWidgets::colour(kPond, 0.7);
  const std::string line = versionLine(version());
  const std::array<TextRun, 1> v{TextRun{line, small, dim, {}}};
  RichText::flow("version", v, inner, true);
  const std::array<TextRun, 16> thanks{
      TextRun{"Built with ", small, dim, {}},
      TextRun{"SDL2", small, link, "https://www.libsdl.org"},
      TextRun{", OpenGL through libepoxy and Mesa, ", small, dim, {}},
      TextRun{"Dear ImGui", small, link, "https://github.com/ocornut/imgui"},
      TextRun{", ", small, dim, {}},
      TextRun{"FreeType", small, link, "https://freetype.org"},
      TextRun{", ", small, dim, {}},
      TextRun{"Cairo", small, link, "https://www.cairographics.org"},
      TextRun{", ", small, dim, {}},
      TextRun{"FFmpeg", small, link, "https://ffmpeg.org"},
      TextRun{", libplist, oneTBB, nlohmann-json and stb_image; set in ", small, dim, {}},
      TextRun{"Inter", small, link, "https://rsms.me/inter/"},
      TextRun{" with ", small, dim, {}},
      TextRun{"Material Design icons", small, link, "https://github.com/google/material-design-icons"},
      TextRun{". ", small, dim, {}},
      TextRun{"Thanks to everyone who studies and photographs pond life.", small, dim, {}}};
  // Only these runs carry addresses, so the results of the other flows are ignored.
  if (const auto u = RichText::flow("thanks", thanks, inner, true); !u.empty()) clicked = u;
  ImGui::PopStyleVar();
  ImGui::Unindent(8);
  ImGui::Dummy(ImVec2(0, 8));
  return clicked;
}

}  // namespace velm
