/*
 * Turns a guide entry into a flat list of members and then draws that list from top to bottom.
 * members decides what appears and in which order, dropRow settles the one row that depends on the
 * simulation, and draw maps each kind to its widgets and spacing. The list is rebuilt on each
 * draw, so a photo appears once its texture exists. A clicked link travels back as the return
 * value, while the drop button acts on the state directly.
 */
#include "ui/GuideEntryView.h"

#include <imgui.h>

#include <algorithm>
#include <array>

#include "platform/LinkOpener.h"
#include "ui/PanelWidgets.h"
#include "ui/RichText.h"
#include "ui/SourceLine.h"

namespace velm {

// Returns one member or none. The edge test comes first, so a species that is both an edge species
// and a giant gets the note; a key that find does not know goes on to the giant and tiny tests.
std::vector<GuideEntryView::Member> GuideEntryView::dropRow(ChromeState& state, const std::string& key) {
  const VelmSim& sim = state.sim();
  if (const Spec* s = sim.find(key); s && s->edge) return {{Kind::edgeNote, kEdgeNote}};
  if (sim.giant(key)) return {};
  return {{Kind::dropButton, sim.tiny(key) ? "Drop Some In" : "Drop One In"}};
}

std::vector<GuideEntryView::Member> GuideEntryView::members(ChromeState& state, const GuideEntry& e,
                                                            bool live, bool photo) {
  std::vector<Member> m;
  m.push_back({Kind::title, e.name});
  m.push_back({Kind::subtitle, e.subtitle()});
  if (live) m.push_back({Kind::live, {}});
  for (Member& d : dropRow(state, e.key)) m.push_back(std::move(d));
  // Photo and credit are added together and only when e.photo is set, which is what lets draw
  // dereference e.photo for the credit.
  if (photo && e.photo) {
    m.push_back({Kind::photo, e.name + ", a real photograph taken under a microscope"});
    m.push_back(
        {Kind::credit, "Photo: " + e.photo->artist + ", " + e.photo->license + ", via Wikimedia Commons"});
  }
  for (const GuideField& f : e.fields) {
    if (f.label) m.push_back({Kind::label, *f.label});
    m.push_back({Kind::text, f.text});
    // The caveat follows the text of a field labelled exactly "Size"; an entry without that label
    // gets none.
    if (f.label && *f.label == "Size")
      if (auto note = state.scaleNote(e.key)) m.push_back({Kind::scaleNote, std::move(*note)});
  }
  m.push_back({Kind::sourcesHeading, "Sources"});
  for (const std::string& s : e.sources) m.push_back({Kind::source, s});
  return m;
}

std::string GuideEntryView::draw(ChromeState& state, const GuideEntry& e, ThumbCache& cache,
                                 const LiveView& live, const PanelFonts::Table& fonts, float width) {
  // The 8 points of the indent and 16 more come off the width: 324 leaves 300.
  const float inner = width - 8 - 16;
  const ImU32 fg = PanelWidgets::colour(kPondText), dim = PanelWidgets::secondary(),
              tint = PanelWidgets::colour(kPond);
  const ThumbCache::Photo photo = cache.photo(e);
  const std::vector<Member> all = members(state, e, static_cast<bool>(live), photo.tex != 0);
  std::string clicked;
  // Keeps a copy, since the link may point into a local of its case that ends before draw returns.
  // An empty result leaves an earlier click in place.
  auto take = [&clicked](std::string_view u) {
    if (!u.empty()) clicked = std::string(u);
  };
  ImGui::Indent(8);
  ImGui::Dummy(ImVec2(0, 0));
  int id = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Member& m = all[i];
    // Several texts and sources share one widget name, so the member's position tells their ids
    // apart.
    ImGui::PushID(id++);
    // Members are 8 apart; the title block's two lines 2 apart.
    if (i > 0) ImGui::Dummy(ImVec2(0, m.kind == Kind::subtitle ? 2.0f : 8.0f));
    switch (m.kind) {
      case Kind::title: {
        std::vector<TextRun> runs;
        const std::vector<TitleRun> title = e.title();
        for (std::size_t k = 0; k < title.size(); ++k) {
          runs.push_back({title[k].text,
                          fonts[title[k].italic ? PanelFonts::semiItalic21 : PanelFonts::semi21],
                          fg,
                          {}});
          if (k + 1 < title.size()) runs.push_back({" ", fonts[PanelFonts::semi21], fg, {}});
        }
        RichText::flow("title", runs, inner);
        break;
      }
      case Kind::subtitle: {
        const std::array<TextRun, 1> r{TextRun{m.text, fonts[PondFonts::menu13], dim, {}}};
        RichText::flow("sub", r, inner);
        break;
      }
      case Kind::live: {
        const float h = inner / 1.6f;
        const ImVec2 a = ImGui::GetCursorScreenPos();
        // Points become pixels by the horizontal factor for both sides: 320 points wide at a
        // factor of 2 asks for 640 x 400 pixels.
        const double scale = ImGui::GetIO().DisplayFramebufferScale.x;
        const std::uintptr_t tex =
            live(static_cast<int>(inner * scale), static_cast<int>(h * scale), inner, h);
        ImDrawList* dl = ImGui::GetWindowDrawList();
        // The picture is flipped vertically here, unlike the photo below. With no texture a dark
        // pane takes the same space, so the rows beneath stay put when the picture arrives.
        if (tex)
          dl->AddImageRounded(reinterpret_cast<ImTextureID>(tex), a, ImVec2(a.x + inner, a.y + h),
                              ImVec2(0, 1), ImVec2(1, 0), IM_COL32_WHITE, kLiveRadius);
        else
          dl->AddRectFilled(a, ImVec2(a.x + inner, a.y + h), IM_COL32(18, 28, 36, 255), kLiveRadius);
        ImGui::Dummy(ImVec2(inner, h));
        break;
      }
      case Kind::edgeNote: {
        const std::array<TextRun, 1> r{TextRun{m.text, fonts[PondFonts::menu13], dim, {}}};
        RichText::flow("edge", r, inner);
        break;
      }
      case Kind::dropButton:
        if (PanelWidgets::bordered("##drop", m.text, fonts[PondFonts::menu13], tint, PanelFonts::kDrop,
                                   fonts[PanelFonts::icons17]))
          state.launch(e.key);
        break;
      case Kind::photo: {
        ImGui::Dummy(ImVec2(0, 4));
        // Keeps the photo's proportions: 800 x 600 pixels at 320 points wide gives 240 high. The
        // max guards against dividing by a zero width.
        const float h = inner * static_cast<float>(photo.h) / static_cast<float>(std::max(photo.w, 1));
        const ImVec2 a = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddImageRounded(reinterpret_cast<ImTextureID>(photo.tex), a,
                                                    ImVec2(a.x + inner, a.y + h), ImVec2(0, 0), ImVec2(1, 1),
                                                    IM_COL32_WHITE, 10);
        ImGui::Dummy(ImVec2(inner, h));
        PanelWidgets::tooltip(m.text);
        break;
      }
      case Kind::credit: {
        ImFont* f = fonts[PondFonts::names11];
        // Built from the photo's fields and not from m.text, because the licence needs a run of
        // its own; a change of wording has to be made in members too.
        const GuidePhoto& p = *e.photo;
        const std::string head = "Photo: " + p.artist + ", ";
        // The licence is a link when webAddress accepts the page, otherwise dim text with an empty
        // address.
        const bool link = LinkOpener::webAddress(p.page);
        const std::array<TextRun, 3> r{
            TextRun{head, f, dim, {}},
            TextRun{p.license, f, link ? tint : dim, link ? p.page : std::string_view()},
            TextRun{", via Wikimedia Commons", f, dim, {}}};
        take(RichText::flow("credit", r, inner));
        break;
      }
      case Kind::label:
        ImGui::Dummy(ImVec2(0, 8));
        PanelWidgets::text(fonts[PanelFonts::semi12], m.text, dim);
        break;
      case Kind::text: {
        const std::array<TextRun, 1> r{TextRun{m.text, fonts[PondFonts::menu13], fg, {}}};
        RichText::flow("text", r, inner);
        break;
      }
      case Kind::scaleNote: {
        const std::array<TextRun, 1> r{TextRun{m.text, fonts[PanelFonts::italic13], dim, {}}};
        RichText::flow("note", r, inner);
        break;
      }
      case Kind::sourcesHeading:
        ImGui::Dummy(ImVec2(0, 8));
        PanelWidgets::text(fonts[PanelFonts::semi12], m.text, dim);
        break;
      case Kind::source: {
        ImFont* f = fonts[PondFonts::names11];
        const SourceLine s = SourceLine::of(m.text);
        if (s.url.empty()) {
          const std::array<TextRun, 1> r{TextRun{s.rest, f, fg, {}}};
          take(RichText::flow("src", r, inner));
        } else {
          const std::array<TextRun, 2> r{TextRun{s.shown, f, tint, s.url}, TextRun{s.rest, f, fg, {}}};
          take(RichText::flow("src", r, inner));
        }
        break;
      }
    }
    ImGui::PopID();
  }
  ImGui::Unindent(8);
  // Bottom margin, which GuidePanel counts in the content height it measures after this call.
  ImGui::Dummy(ImVec2(inner, 18));
  return clicked;
}

}  // namespace velm
