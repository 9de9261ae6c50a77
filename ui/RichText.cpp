/*
 * Lays styled runs out into word pieces and draws them, with a small invisible button over each
 * piece of a link. The measuring and the drawing share one layout function, so the height reported
 * for a width is the one the drawn block is given. Nothing is cached: each call measures all the
 * runs again. The layout is relative to the block's top left corner; the drawing adds the cursor
 * position and the centring.
 */
#include "ui/RichText.h"

#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velm {

namespace {

// One word with the spaces after it, or a stretch of leading spaces. A piece belongs to a single
// run, so one font and one colour are enough to draw it.
struct Piece {
  std::size_t run;
  std::size_t begin, end;  // bytes of the run's text, trailing spaces included
  float x, w;              // position on its line and width without trailing spaces
  int line;
};

// The three line vectors run in parallel, with one entry for each line.
struct Layout {
  std::vector<Piece> pieces;
  std::vector<float> lineW, lineH, lineY;
  float height = 0;
};

ImFont* fontOf(const TextRun& r) {
  return r.font ? r.font : ImGui::GetFont();
}

float sizeOf(ImFont* f) {
  return f->FontSize * ImGui::GetIO().FontGlobalScale;
}

float widthOf(ImFont* f, std::string_view s) {
  return f->CalcTextSizeA(sizeOf(f), FLT_MAX, 0, s.data(), s.data() + s.size()).x;
}

Layout layOut(std::span<const TextRun> runs, float width, float lineGap) {
  Layout L;
  float x = 0;
  int line = 0;
  L.lineH.push_back(0);
  L.lineW.push_back(0);
  for (std::size_t ri = 0; ri < runs.size(); ++ri) {
    const std::string_view t = runs[ri].text;
    ImFont* f = fontOf(runs[ri]);
    const float h = sizeOf(f) * 1.25f;
    std::size_t i = 0;
    while (i < t.size()) {
      if (t[i] == '\n') {
        // The line break counts with its own run's font, so a blank line is as tall as the text
        // around it in that run.
        L.lineH[static_cast<std::size_t>(line)] = std::max(L.lineH[static_cast<std::size_t>(line)], h);
        ++line;
        x = 0;
        L.lineH.push_back(0);
        L.lineW.push_back(0);
        ++i;
        continue;
      }
      // The word is i to j and its spaces j to k. Spaces at the start of a run give j == i: a
      // piece of width 0 that still moves x on.
      std::size_t j = i;
      while (j < t.size() && t[j] != ' ' && t[j] != '\n') ++j;
      std::size_t k = j;
      while (k < t.size() && t[k] == ' ') ++k;
      const float w = widthOf(f, t.substr(i, j - i));
      const float full = widthOf(f, t.substr(i, k - i));
      // Trailing spaces do not count: at width 100, a 40 wide word at x 60 stays and one at x 61
      // wraps. The test x > 0 lets a word wider than the whole line stand at a line start instead
      // of leaving an empty line before it.
      if (x > 0 && x + w > width && j > i) {
        ++line;
        x = 0;
        L.lineH.push_back(0);
        L.lineW.push_back(0);
      }
      const auto li = static_cast<std::size_t>(line);
      L.pieces.push_back({ri, i, k, x, w, line});
      L.lineW[li] = std::max(L.lineW[li], x + w);
      L.lineH[li] = std::max(L.lineH[li], h);
      x += full;
      i = k;
    }
  }
  float y = 0;
  for (std::size_t l = 0; l < L.lineH.size(); ++l) {
    // A height of 0 means that nothing was put on the line, as with no runs at all or after a
    // final line break; it then takes the current font's height.
    if (L.lineH[l] == 0) L.lineH[l] = sizeOf(ImGui::GetFont()) * 1.25f;
    L.lineY.push_back(y);
    y += L.lineH[l] + (l + 1 < L.lineH.size() ? lineGap : 0);
  }
  L.height = y;
  return L;
}

}  // namespace

float RichText::height(std::span<const TextRun> runs, float width, float lineGap) {
  return layOut(runs, width, lineGap).height;
}

std::string_view RichText::flow(const char* id, std::span<const TextRun> runs, float width, bool centred,
                                float lineGap) {
  ImGui::PushID(id);
  const Layout L = layOut(runs, width, lineGap);
  const ImVec2 o = ImGui::GetCursorScreenPos();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  std::string_view clicked;
  for (std::size_t p = 0; p < L.pieces.size(); ++p) {
    const Piece& pc = L.pieces[p];
    const TextRun& r = runs[pc.run];
    ImFont* f = fontOf(r);
    const auto li = static_cast<std::size_t>(pc.line);
    const float dx = centred ? (width - L.lineW[li]) / 2 : 0;
    // Pieces of one line share its baseline: smaller fonts sit lower.
    const float fs = sizeOf(f);
    const ImVec2 at(o.x + dx + pc.x, o.y + L.lineY[li] + (L.lineH[li] - fs * 1.25f));
    const std::string_view s = r.text.substr(pc.begin, pc.end - pc.begin);
    dl->AddText(f, fs, at, r.colour, s.data(), s.data() + s.size());
    // Into the toolkit's text log as well, as its own text widgets do (what the log captures is what is
    // shown, scrolled out of sight or not).
    if (GImGui->LogEnabled) ImGui::LogRenderedText(&at, s.data(), s.data() + s.size());
    // A piece of spaces alone has width 0, which the toolkit does not accept for an invisible
    // button. A link of several words gets one button for each piece, told apart by the piece
    // index.
    if (!r.url.empty() && pc.w > 0) {
      ImGui::SetCursorScreenPos(at);
      ImGui::PushID(static_cast<int>(p));
      if (ImGui::InvisibleButton("link", ImVec2(pc.w, fs * 1.25f))) clicked = r.url;
      if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        dl->AddLine(ImVec2(at.x, at.y + fs * 1.1f), ImVec2(at.x + pc.w, at.y + fs * 1.1f), r.colour, 1);
        ImGui::BeginTooltip();
        ImGui::TextUnformatted(r.url.data(), r.url.data() + r.url.size());
        ImGui::EndTooltip();
      }
      ImGui::PopID();
    }
  }
  // The link buttons have moved the cursor, so it goes back to the origin before one item claims
  // the whole block. That item must come last, as the hover test for the right-click below refers
  // to it.
  ImGui::SetCursorScreenPos(o);
  ImGui::Dummy(ImVec2(width, std::max(L.height, 1.0f)));
  // A right-click on the block offers to copy its text.
  if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(1)) ImGui::OpenPopup("copy");
  if (ImGui::BeginPopup("copy")) {
    if (ImGui::MenuItem("Copy")) {
      std::string all;
      for (const TextRun& r : runs) all += r.text;
      ImGui::SetClipboardText(all.c_str());
    }
    ImGui::EndPopup();
  }
  ImGui::PopID();
  // The view points into the caller's run and is good only as long as that text lives.
  return clicked;
}

}  // namespace velm
