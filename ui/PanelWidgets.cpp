/*
 * Builds the controls on ImGui's invisible buttons: a control reserves its rectangle, reads its
 * pressed, hover or held state, then paints over the same area in the window's draw list. The
 * screen position is read before the button call because that call moves the cursor. Text is
 * passed as begin and end pointers, so the views need no terminating zero. No control state is
 * kept here; slider and toggle write the new value through the caller's reference.
 */
#include "ui/PanelWidgets.h"

#include <algorithm>
#include <string>

#include "ui/PondFonts.h"

namespace velm {

namespace {

const char* endOf(std::string_view s) {
  return s.data() + s.size();
}

// Draw-list text takes an explicit size, so the global scale that ImGui applies to pushed fonts is
// multiplied in by hand.
float fontSize(ImFont* font) {
  return font ? font->FontSize * ImGui::GetIO().FontGlobalScale : ImGui::GetFontSize();
}

}  // namespace

// Red, green and blue run from 0 to 255, alpha from 0 to 1. Raw draw-list colours bypass the
// style's alpha, so it is multiplied in here; this is how the fade pushed by PondChrome reaches
// the painted controls.
ImU32 PanelWidgets::colour(const PondColour& c, double alpha) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(static_cast<float>(c.r / 255), static_cast<float>(c.g / 255),
                                               static_cast<float>(c.b / 255),
                                               static_cast<float>(c.a * alpha * ImGui::GetStyle().Alpha)));
}

ImU32 PanelWidgets::secondary() {
  return colour(kPondText, 0.6);
}

ImVec2 PanelWidgets::measure(ImFont* font, std::string_view s, float wrap) {
  if (!font) font = ImGui::GetFont();
  return font->CalcTextSizeA(fontSize(font), FLT_MAX, wrap, s.data(), endOf(s));
}

void PanelWidgets::text(ImFont* font, std::string_view s, ImU32 colour) {
  // A null font is not pushed, since PushFont would then select the default font instead of
  // keeping the current one.
  if (font) ImGui::PushFont(font);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(s.data(), endOf(s));
  ImGui::PopStyleColor();
  if (font) ImGui::PopFont();
}

void PanelWidgets::wrapped(ImFont* font, std::string_view s, ImU32 colour, float width) {
  if (font) ImGui::PushFont(font);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  // ImGui expects a wrap position in window coordinates, not a width, hence the cursor's x is
  // added.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
  ImGui::TextUnformatted(s.data(), endOf(s));
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  if (font) ImGui::PopFont();
}

bool PanelWidgets::bordered(const char* id, std::string_view caption, ImFont* font, ImU32 fg, unsigned symbol,
                            ImFont* icons, ImVec2 minSize) {
  const std::string glyph = symbol && icons ? PondFonts::utf8(symbol) : std::string();
  const float iconSize = 14;
  const ImVec2 ts = measure(font, caption);
  const ImVec2 is = glyph.empty() ? ImVec2(0, 0) : icons->CalcTextSizeA(iconSize, FLT_MAX, 0, glyph.c_str());
  const float gap = !glyph.empty() && !caption.empty() ? 4.0f : 0.0f;
  // A 40 by 13 caption with a 14 by 14 symbol gives a width of 14 + 4 + 40 + 16 = 74 and a height
  // of max(13 + 8, 14 + 4) = 21, unless minSize asks for more.
  const ImVec2 size(std::max(minSize.x, is.x + gap + ts.x + 16), std::max({minSize.y, ts.y + 8, is.y + 4}));
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const bool pressed = ImGui::InvisibleButton(id, size);
  const bool hover = ImGui::IsItemHovered(), held = ImGui::IsItemActive();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 q(p.x + size.x, p.y + size.y);
  dl->AddRectFilled(p, q, colour(kPond, held ? 0.24 : hover ? 0.16 : 0.08), 6);
  dl->AddRect(ImVec2(p.x + 0.5f, p.y + 0.5f), ImVec2(q.x - 0.5f, q.y - 0.5f),
              colour(kPond, hover ? 0.6 : 0.3), 6, 0, 1);
  // Symbol, gap and caption are centred as one block, so extra width from minSize is split evenly
  // between both sides.
  float x = p.x + (size.x - (is.x + gap + ts.x)) / 2;
  if (!glyph.empty()) {
    dl->AddText(icons, iconSize, ImVec2(x, p.y + (size.y - is.y) / 2), fg, glyph.c_str());
    x += is.x + gap;
  }
  if (!caption.empty()) {
    ImFont* f = font ? font : ImGui::GetFont();
    dl->AddText(f, fontSize(f), ImVec2(x, p.y + (size.y - ts.y) / 2), fg, caption.data(), endOf(caption));
  }
  return pressed;
}

bool PanelWidgets::slider(const char* id, double& x, double lo, double hi, float width) {
  const float h = 18, track = 4, knob = 7;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImGui::InvisibleButton(id, ImVec2(width, h));
  const bool active = ImGui::IsItemActive();
  const bool hover = ImGui::IsItemHovered();
  bool moved = false;
  // The track is inset by the knob's radius so the knob stays inside the item at both ends. With
  // p.x = 0 and width 100 it runs from 7 to 93; a pointer at 50 gives f = 43 / 86 = 0.5, which is
  // 2 on a range of 0 to 4.
  const float x0 = p.x + knob, x1 = p.x + width - knob;
  // A width of 14 or less leaves no track, and the division below would have no valid divisor.
  if (active && x1 > x0) {
    const double f = std::clamp((ImGui::GetIO().MousePos.x - x0) / (x1 - x0), 0.0f, 1.0f);
    const double v = std::clamp(lo + f * (hi - lo), lo, hi);
    // Holding the knob still reports no movement, so callers react only to a changed value.
    if (v != x) {
      x = v;
      moved = true;
    }
  }
  // Worked out again from x, so the knob also follows values set elsewhere; one outside the range
  // is shown at the nearer end, and an empty range puts the knob at the left.
  const double f = hi > lo ? std::clamp((x - lo) / (hi - lo), 0.0, 1.0) : 0;
  const float kx = x0 + static_cast<float>(f) * (x1 - x0), cy = p.y + h / 2;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(ImVec2(x0, cy - track / 2), ImVec2(x1, cy + track / 2), colour(kPondText, 0.18),
                    track / 2);
  dl->AddRectFilled(ImVec2(x0, cy - track / 2), ImVec2(kx, cy + track / 2), colour(kPond, 0.9), track / 2);
  dl->AddCircleFilled(ImVec2(kx, cy), knob, colour(kPondBright, active ? 1 : hover ? 0.95 : 0.85), 24);
  return moved;
}

bool PanelWidgets::toggle(const char* id, std::string_view caption, bool& on, ImFont* font) {
  const float w = 28, h = 16;
  const ImVec2 ts = measure(font, caption);
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const bool pressed = ImGui::InvisibleButton(id, ImVec2(w + 8 + ts.x, std::max(h, ts.y)));
  // Flipped before painting, so the new state is visible in the frame of the click.
  if (pressed) on = !on;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const float cy = p.y + std::max(h, ts.y) / 2;
  dl->AddRectFilled(ImVec2(p.x, cy - h / 2), ImVec2(p.x + w, cy + h / 2),
                    on ? colour(kPond, 0.9) : colour(kPondText, 0.2), h / 2);
  const float kx = on ? p.x + w - h / 2 : p.x + h / 2;
  dl->AddCircleFilled(ImVec2(kx, cy), h / 2 - 2, colour(kPondBright, 1), 20);
  ImFont* f = font ? font : ImGui::GetFont();
  dl->AddText(f, fontSize(f), ImVec2(p.x + w + 8, cy - ts.y / 2), colour(kPondText), caption.data(),
              endOf(caption));
  return pressed;
}

void PanelWidgets::tooltip(std::string_view s) {
  if (!ImGui::IsItemHovered()) return;
  ImGui::BeginTooltip();
  ImGui::TextUnformatted(s.data(), endOf(s));
  ImGui::EndTooltip();
}

}  // namespace velm
