/*
 * Shows guide keys as a grid of clickable tiles, each with a picture square and a caption of up to
 * two centred lines. The column count follows from the width, and the tiles then stretch to fill
 * the row. Tile positions are computed from the index and painted on the window's draw list, with
 * an invisible button taking the click and passing the key to ChromeState::show. Pictures are
 * requested only for visible tiles, and the whole grid's height is claimed at the end so that
 * scrolling still covers the skipped ones.
 */
#include "ui/FlowRows.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/PanelWidgets.h"

namespace velm {

// n tiles have n - 1 gaps, so adding one gap to the width lets each tile be counted with its own.
// If kMin were 90 and kSpacing 10, a width of 290 would give 300 / 100 = 3. The negated test also
// sends NaN to one column.
int FlowRows::columns(double width) {
  if (!(width > 0)) return 1;
  return std::max(1, static_cast<int>(std::floor((width + kSpacing) / (kMin + kSpacing))));
}

double FlowRows::tileWidth(double width) {
  const int n = columns(width);
  return std::max(0.0, (width - (n - 1) * kSpacing) / n);
}

namespace {

// The picture square's ground: sRGB (22, 36, 44) within radius 4 of the middle, fading evenly to
// (6, 11, 16) at radius 60 and beyond; one layer of triangles with per-vertex colours.
void ground(ImDrawList* dl, ImVec2 a, float side) {
  const ImU32 inner = IM_COL32(22, 36, 44, 255), outer = IM_COL32(6, 11, 16, 255);
  dl->AddRectFilled(a, ImVec2(a.x + side, a.y + side), outer, 7);
  const ImVec2 c(a.x + side / 2, a.y + side / 2);
  // The disc reaches 60 points from the middle whatever the square's size, so it is clipped to the
  // square, and to the clip already in force so that it stays within a scrolled window.
  dl->PushClipRect(ImVec2(a.x + 1, a.y + 1), ImVec2(a.x + side - 1, a.y + side - 1), true);
  constexpr int kSeg = 32;
  // Draw list triangles are multiplied by the font texture; its white pixel leaves the vertex
  // colours as they are.
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  // The centre disc, then the ring from radius 4 to 60.
  dl->PrimReserve(kSeg * 3 + kSeg * 6, 1 + 2 * kSeg);
  // Read after PrimReserve, which may restart the vertex numbering, and before the first
  // PrimWriteVtx, which advances it.
  const auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
  dl->PrimWriteVtx(c, uv, inner);
  for (int i = 0; i < kSeg; ++i) {
    const float t = 6.2831853f * static_cast<float>(i) / kSeg;
    const ImVec2 d(std::cos(t), std::sin(t));
    dl->PrimWriteVtx(ImVec2(c.x + 4 * d.x, c.y + 4 * d.y), uv, inner);
    dl->PrimWriteVtx(ImVec2(c.x + 60 * d.x, c.y + 60 * d.y), uv, outer);
  }
  for (int i = 0; i < kSeg; ++i) {
    const int j = (i + 1) % kSeg;
    // Inner and outer points alternate after the centre: segment 0 uses vertices 1 and 2, segment
    // 31 uses 63 and 64, and its neighbour wraps round to 1 and 2.
    const auto in0 = static_cast<ImDrawIdx>(base + 1 + 2 * i), out0 = static_cast<ImDrawIdx>(in0 + 1);
    const auto in1 = static_cast<ImDrawIdx>(base + 1 + 2 * j), out1 = static_cast<ImDrawIdx>(in1 + 1);
    // One triangle for the disc and two for the ring, nine indices per segment. The totals have to
    // match the 288 indices and 65 vertices reserved above.
    dl->PrimWriteIdx(base);
    dl->PrimWriteIdx(in0);
    dl->PrimWriteIdx(in1);
    dl->PrimWriteIdx(in0);
    dl->PrimWriteIdx(out0);
    dl->PrimWriteIdx(out1);
    dl->PrimWriteIdx(in0);
    dl->PrimWriteIdx(out1);
    dl->PrimWriteIdx(in1);
  }
  dl->PopClipRect();
}

}  // namespace

void FlowRows::draw(ChromeState& state, const std::vector<std::string>& keys, ThumbCache& thumbs,
                    const PanelFonts::Table& fonts, float width) {
  const int n = columns(width);
  const auto tw = static_cast<float>(tileWidth(width));
  const float side = std::max(tw - 8, 1.0f);
  ImFont* upright = fonts[PondFonts::ring12];
  ImFont* italic = fonts[PanelFonts::italic12];
  const float lineH = (upright ? upright->FontSize * ImGui::GetIO().FontGlobalScale : 12) * 1.25f;
  // Padding, picture, gap, two caption lines and padding. The caption always counts as two lines,
  // so all rows are equally high: a side of 100 and lines of 15 give 147.
  const float th = 6 + side + 4 + 2 * lineH + 7;
  const ImVec2 o = ImGui::GetCursorScreenPos();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImU32 fg = PanelWidgets::colour(kPondText);
  const GuideData& data = state.data();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    // Fills row by row: with three columns, tile 7 is in column 1 of row 2, counting from zero.
    const int col = static_cast<int>(i) % n, row = static_cast<int>(i) / n;
    const ImVec2 a(o.x + static_cast<float>(col) * (tw + static_cast<float>(kSpacing)),
                   o.y + static_cast<float>(row) * (th + static_cast<float>(kSpacing)));
    const ImVec2 b(a.x + tw, a.y + th);
    // Tiles off screen are laid out but neither drawn nor asked for their pictures.
    if (!ImGui::IsRectVisible(a, b)) continue;
    ImGui::SetCursorScreenPos(a);
    // Every button has the label "tile", so the key is what gives each its own ImGui identity.
    ImGui::PushID(key.c_str());
    if (ImGui::InvisibleButton("tile", ImVec2(tw, th))) state.show(key, nullptr);
    const GuideEntry* e = data.entry(key);
    PanelWidgets::tooltip(e ? std::string_view(e->name) : std::string_view(key));
    ImGui::PopID();
    // The hover test refers to the last item submitted, so no other item may come between it and
    // the button.
    dl->AddRectFilled(a, b, PanelWidgets::colour({255, 255, 255, 1}, ImGui::IsItemHovered() ? 0.1 : 0.06),
                      10);
    const ImVec2 sq(a.x + (tw - side) / 2, a.y + 6);
    ground(dl, sq, side);
    // A zero handle means there is no picture to draw, and the tile shows just its ground.
    if (const std::uintptr_t tex = thumbs.thumb(key))
      dl->AddImageRounded(reinterpret_cast<ImTextureID>(tex), sq, ImVec2(sq.x + side, sq.y + side),
                          ImVec2(0, 0), ImVec2(1, 1), IM_COL32_WHITE, 7);
    // The caption: the styled name, centred, at most two lines.
    dl->PushClipRect(ImVec2(a.x, sq.y + side + 4), ImVec2(b.x, sq.y + side + 4 + 2 * lineH), true);
    float y = sq.y + side + 4;
    auto line = [&](float lx, std::string_view s, ImFont* f) {
      ImFont* ff = f ? f : ImGui::GetFont();
      dl->AddText(ff, ff->FontSize * ImGui::GetIO().FontGlobalScale, ImVec2(lx, y), fg, s.data(),
                  s.data() + s.size());
    };
    auto width = [&](std::string_view s, ImFont* f) { return PanelWidgets::measure(f, s).x; };
    // Words flow over two lines at most, each line centred; italic words in the italic face.
    struct Word {
      std::string_view s;
      bool it;
    };
    std::vector<Word> words;
    std::vector<TitleRun> runs;
    if (e)
      runs = e->title();
    else
      runs.push_back({key, false});
    for (const TitleRun& r : runs) {
      std::string_view t = r.text;
      std::size_t p = 0;
      while (p < t.size()) {
        // A missing space yields npos, which the min turns into the end of the text. Repeated
        // spaces produce no empty words.
        const std::size_t q = std::min(t.find(' ', p), t.size());
        if (q > p) words.push_back({t.substr(p, q - p), r.italic});
        p = q + 1;
      }
    }
    const float space = width(" ", upright);
    std::size_t w0 = 0;
    // Words that do not fit in two lines are dropped.
    for (int ln = 0; ln < 2 && w0 < words.size(); ++ln) {
      float lw = 0;
      std::size_t w1 = w0;
      while (w1 < words.size()) {
        const float ww = width(words[w1].s, words[w1].it ? italic : upright);
        // The first word of a line is accepted however wide it is, so a long name still shows,
        // clipped to the tile. With tw = 108 the limit is 100: words of 60 and 40 with a space of
        // 4 need 104, so the second moves down.
        if (w1 > w0 && lw + space + ww > tw - 8) break;
        lw += (w1 > w0 ? space : 0) + ww;
        ++w1;
      }
      float x = a.x + (tw - lw) / 2;
      for (std::size_t k = w0; k < w1; ++k) {
        ImFont* f = words[k].it ? italic : upright;
        line(x, words[k].s, f);
        x += width(words[k].s, f) + space;
      }
      y += lineH;
      w0 = w1;
    }
    dl->PopClipRect();
  }
  // Rounds up, so a part-filled last row counts: seven keys in three columns make three rows, and
  // no keys make none.
  const int rows = (static_cast<int>(keys.size()) + n - 1) / n;
  // The buttons have moved the cursor, so it returns to the origin before one Dummy claims the
  // whole grid.
  ImGui::SetCursorScreenPos(o);
  ImGui::Dummy(
      ImVec2(width, rows > 0 ? static_cast<float>(rows) * th + static_cast<float>(rows - 1) * 8 : 0));
}

}  // namespace velm
