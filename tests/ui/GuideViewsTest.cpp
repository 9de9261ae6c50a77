// The field guide's views: the grid's column rule, the scroll height rule, the entry's members in order
// with the drop row, the size caveat and the photo, the thumbnail queue, and the panels drawn by ImGui in
// a headless EGL context (a toolbar click, thumbnails a few per frame, a steady height, unknown keys).
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EglHeadless.h"
#include "platform/GpuTexture.h"
#include "platform/ImGuiBackend.h"
#include "platform/Log.h"
#include "tests/ui/ChromeTestWorld.h"
#include "tests/ui/OverlayRig.h"
#include "ui/FlowRows.h"
#include "ui/GuideEntryView.h"
#include "ui/GuidePanel.h"
#include "ui/PanelFonts.h"
#include "ui/PanelHost.h"
#include "ui/PondChrome.h"
#include "ui/ThumbCache.h"

namespace velm::test {
namespace {

using K = GuideEntryView::Kind;

TEST(FlowRows, ColumnsOfAtLeast88PointsEightApart) {
  struct Row {
    double width;
    int columns;
  };
  for (const Row r : {Row{0, 1}, Row{50, 1}, Row{88, 1}, Row{183, 1}, Row{184, 2}, Row{279, 2}, Row{280, 3},
                      Row{376, 4}, Row{391, 4}, Row{1000, 10}})
    EXPECT_EQ(FlowRows::columns(r.width), r.columns) << r.width;
  EXPECT_DOUBLE_EQ(FlowRows::tileWidth(184), 88);
  EXPECT_DOUBLE_EQ(FlowRows::tileWidth(391), (391 - 24) / 4.0);
}

TEST(GuidePanel, ScrollHeightFollowsTheContentBetween80AndTheCeiling) {
  EXPECT_EQ(GuidePanel::scrollHeight(200, 1000), 144);
  EXPECT_EQ(GuidePanel::scrollHeight(200, 50), 80);
  EXPECT_EQ(GuidePanel::scrollHeight(620, 300), 300);
  EXPECT_EQ(GuidePanel::scrollHeight(100, 1000), 80);  // never below 80
}

std::vector<K> kinds(const std::vector<GuideEntryView::Member>& m) {
  std::vector<K> k;
  for (const auto& x : m) k.push_back(x.kind);
  return k;
}

// A key of the catalogue with a property.
template <class F>
std::string keyWhere(VelmSim& sim, F f) {
  for (const auto& [key, spec] : sim.T)
    if (f(*spec)) return key;
  return {};
}

TEST(GuideEntryView, MembersInOrderWithTheDropRowAndTheSizeCaveat) {
  ChromeTestWorld w;
  GuideEntry e;
  e.key = keyWhere(w.sim, [&](const Spec& s) { return w.sim.tiny(s.key) && !s.edge; });
  ASSERT_FALSE(e.key.empty());
  e.name = "Testus minor";
  e.it = 2;
  e.group = "Tests";
  e.fields = {{std::nullopt, "Opening."}, {"Size", "Small."}, {"size", "lower case"}, {"Eats", "Crumbs."}};
  e.sources = {"https://example.org/a Smith 2004", "Jones 1999"};
  const auto m = GuideEntryView::members(*w.chrome, e, false, false);
  EXPECT_EQ(kinds(m),
            (std::vector<K>{K::title, K::subtitle, K::dropButton, K::text, K::label, K::text, K::scaleNote,
                            K::label, K::text, K::label, K::text, K::sourcesHeading, K::source, K::source}));
  EXPECT_EQ(m[2].text, "Drop Some In");
  EXPECT_EQ(m[6].text, w.chrome->scaleNote(e.key).value());
  EXPECT_EQ(m[7].text, "size");  // lower case gets no caveat
  EXPECT_EQ(m[11].text, "Sources");

  // The live view comes right after the title block; a photo and its credit after the drop row.
  e.photo = GuidePhoto{"p.jpg", "A. Artist", "CC BY 4.0", "https://commons.example.org/p"};
  e.sources.clear();
  const auto m2 = GuideEntryView::members(*w.chrome, e, true, true);
  const std::vector<K> all = kinds(m2);
  const std::vector<K> head(all.begin(), all.begin() + 6);
  EXPECT_EQ(head, (std::vector<K>{K::title, K::subtitle, K::live, K::dropButton, K::photo, K::credit}));
  EXPECT_EQ(m2[5].text, "Photo: A. Artist, CC BY 4.0, via Wikimedia Commons");
  EXPECT_EQ(m2.back().kind, K::sourcesHeading);  // the heading shows without sources
  // A photo that does not load shows neither the picture nor the credit.
  EXPECT_EQ(kinds(GuideEntryView::members(*w.chrome, e, false, false))[3], K::text);
}

TEST(GuideEntryView, DropRowForEdgeGiantOrdinaryAndUnknownSpecies) {
  ChromeTestWorld w;
  const std::string edge = keyWhere(w.sim, [](const Spec& s) { return s.edge; });
  const std::string giant = keyWhere(w.sim, [&](const Spec& s) { return !s.edge && w.sim.giant(s.key); });
  const std::string plain =
      keyWhere(w.sim, [&](const Spec& s) { return !s.edge && !w.sim.giant(s.key) && !w.sim.tiny(s.key); });
  ASSERT_FALSE(edge.empty());
  ASSERT_FALSE(plain.empty());
  const auto e = GuideEntryView::dropRow(*w.chrome, edge);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, K::edgeNote);
  EXPECT_EQ(e[0].text, GuideEntryView::kEdgeNote);
  if (!giant.empty()) {
    EXPECT_TRUE(GuideEntryView::dropRow(*w.chrome, giant).empty()) << giant;
  }
  EXPECT_EQ(GuideEntryView::dropRow(*w.chrome, plain).at(0).text, "Drop One In");
  EXPECT_EQ(GuideEntryView::dropRow(*w.chrome, "no-such-species").at(0).text, "Drop One In");
  // Its button does nothing for a key the catalogue lacks.
  const std::size_t n = w.sim.ents.size();
  w.chrome->launch("no-such-species");
  EXPECT_EQ(w.sim.ents.size(), n);
}

TEST(ThumbCache, QueuesOnceMakesAFewPerPumpAndMarksFailures) {
  ChromeTestWorld w;
  std::vector<std::pair<int, int>> uploads;
  std::vector<std::uintptr_t> freed;
  bool refuse = false;
  {
    ThumbCache c(
        *w.chrome,
        [&](const unsigned char*, int width, int height) -> std::uintptr_t {
          if (refuse) return 0;
          uploads.emplace_back(width, height);
          return uploads.size();
        },
        [&](std::uintptr_t t) { freed.push_back(t); });
    const auto& keys = w.chrome->data().groups().at(0).keys;
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(c.thumb(keys[0]), 0u);
    EXPECT_EQ(c.thumb(keys[0]), 0u);  // asked twice, queued once
    EXPECT_EQ(c.thumb(keys[1]), 0u);
    EXPECT_EQ(c.thumb("no-such-species"), 0u);
    EXPECT_EQ(c.pending(), 3u);
    EXPECT_EQ(c.pump(1), 1);
    EXPECT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0], std::make_pair(192, 192));
    EXPECT_NE(c.thumb(keys[0]), 0u);
    EXPECT_EQ(c.pump(5), 2);
    EXPECT_TRUE(c.failed("no-such-species"));
    EXPECT_FALSE(w.chrome->thumbs.contains("no-such-species"));
    EXPECT_EQ(c.thumb("no-such-species"), 0u);  // never retried
    EXPECT_EQ(c.pending(), 0u);
    refuse = true;
    c.thumb(keys[2]);
    c.pump(1);
    EXPECT_TRUE(c.failed(keys[2]));
    // An entry without a photo has none, and asking again reads nothing.
    const GuideEntry* e = w.chrome->data().entry(keys[0]);
    ASSERT_TRUE(e);
    EXPECT_EQ(c.photo(*e).tex, 0u);
  }
  EXPECT_EQ(freed.size(), 2u);  // each texture freed once with the cache
}

class PanelDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_ = std::make_unique<OverlayRig>(1280, 720, PanelFonts::requests());
    if (!rig_->gl) GTEST_SKIP() << "no headless GL: " << rig_->why;
    ASSERT_TRUE(rig_->ready());
  }
  void TearDown() override {
    host_.reset();
    rig_.reset();
  }
  void frame(PondChrome& view, double x = -1, double y = -1, bool down = false) {
    rig_->ui->headlessPointer(x < 0 ? NAN : x, y < 0 ? NAN : y, down);
    rig_->frame(view);
  }
  void click(PondChrome& view, double x, double y) {
    frame(view, x, y, false);
    frame(view, x, y, true);
    frame(view, x, y, false);
  }
  std::unique_ptr<OverlayRig> rig_;
  std::unique_ptr<PanelHost> host_;
};

TEST_F(PanelDraw, ToolbarClicksOpenPanelsAndTheGuideFillsItsThumbnailsAFewPerFrame) {
  ChromeTestWorld w;
  PondChrome view(*w.chrome);
  host_ = std::make_unique<PanelHost>(*w.chrome, *rig_->ui);
  host_->install(view);
  std::vector<GlassRect> glass;
  w.chrome->onGlass = [&](const std::vector<GlassRect>& g) { glass = g; };
  frame(view);
  // The toolbar: 362 x 62 centred, its bottom 12 above the window's; buttons 42 wide, 8 apart.
  const double bx = 640 - 181 + 10 + 21, by = 720 - 12 - 31;
  click(view, bx + 50, by);  // Settings
  EXPECT_EQ(w.chrome->open, PondPanel::settings);
  for (int i = 0; i < 8; ++i) frame(view);
  EXPECT_EQ(glass.size(), 2u);  // the panel's pane and the toolbar's
  click(view, bx, by);          // Field guide
  EXPECT_EQ(w.chrome->open, PondPanel::guide);
  std::size_t last = w.chrome->thumbs.size();
  std::vector<double> heights;
  for (int i = 0; i < 40; ++i) {
    frame(view);
    EXPECT_LE(w.chrome->thumbs.size(), last + GuidePanel::kThumbsPerFrame);
    last = w.chrome->thumbs.size();
    heights.push_back(w.chrome->panelFrame[3]);
  }
  EXPECT_GT(last, 4u);                                 // the tiles on screen got theirs
  EXPECT_LT(last, w.chrome->data().entries().size());  // and those off screen did not
  EXPECT_EQ(heights[30], heights[39]);                 // the panel settles
  EXPECT_LE(w.chrome->panelFrame[3], PondChrome::guideMaxH(720) + 0.5);

  // An entry, then a key the guide and the catalogue lack: the list shows under a Back header.
  const std::string key = w.chrome->data().groups().at(0).keys.at(0);
  w.chrome->show(key);
  for (int i = 0; i < 4; ++i) frame(view);
  w.chrome->show("no-such-species");
  for (int i = 0; i < 4; ++i) frame(view);
  EXPECT_EQ(w.chrome->guideKey, "no-such-species");
  click(view, w.chrome->panelFrame[0] + 40, w.chrome->panelFrame[1] + 26);  // Back
  EXPECT_FALSE(w.chrome->guideKey);
  EXPECT_EQ(w.chrome->open, PondPanel::guide);

  click(view, bx + 300, by);  // About
  EXPECT_EQ(w.chrome->open, PondPanel::about);
  click(view, bx + 300, by);
  EXPECT_FALSE(w.chrome->open);
}

// A guide whose file could not be read: the panel opens, says so in a line of text under its header where
// the tiles would be, and stays at its least height.
TEST_F(PanelDraw, AnEmptyGuideSaysSoInsteadOfShowingAnEmptyBox) {
  ChromeTestWorld w;
  {
    const LogSink quiet([](const std::string&) {});
    w.chrome = std::make_unique<ChromeState>(w.sim, VelmSettings{}, ChromeState::CritterSink{},
                                             GuideData(std::nullopt), [&w] { return w.now; });
  }
  w.chrome->viewW = 1280;
  w.chrome->viewH = 720;
  PondChrome view(*w.chrome);
  host_ = std::make_unique<PanelHost>(*w.chrome, *rig_->ui);
  host_->install(view);
  w.chrome->toggle(PondPanel::guide);
  for (int i = 0; i < 6; ++i) frame(view);
  ASSERT_EQ(w.chrome->open, PondPanel::guide);
  const auto f = w.chrome->panelFrame;
  EXPECT_GT(f[3], 80);
  EXPECT_LT(f[3], 200);
  // Light pixels below the header (rows of the read-back run bottom to top): the line of text.
  const std::vector<float> px = rig_->target->read();
  int lit = 0;
  for (int y = static_cast<int>(f[1]) + 40; y < static_cast<int>(f[1] + f[3]) - 8; ++y)
    for (int x = static_cast<int>(f[0]) + 16; x < static_cast<int>(f[0] + f[2]) - 24; ++x) {
      const float* p = &px[(static_cast<std::size_t>(719 - y) * 1280 + static_cast<std::size_t>(x)) * 4];
      lit += p[0] + p[1] + p[2] > 1.2f;
    }
  EXPECT_GT(lit, 150) << "no text where the tiles would be";
}

// The toolbar's symbols as drawn: the "Send a fish" button shows a fish in side view (wider than tall,
// forked at the tail) and not the icon font's fish-on-a-tray, which reads as a screen at this size.
TEST_F(PanelDraw, TheFishButtonShowsAFish) {
  ChromeTestWorld w;
  PondChrome view(*w.chrome);
  host_ = std::make_unique<PanelHost>(*w.chrome, *rig_->ui);
  host_->install(view);
  for (int i = 0; i < 3; ++i) frame(view);
  const auto px = rig_->target->read();
  // The symbol's pixels in a button's inner 30 x 30 square (the ground and border are far fainter).
  const auto mask = [&](int button) {
    const int cx = 640 - 181 + 10 + 21 + 50 * button, cy = 720 - 12 - 31;
    std::vector<std::string> rows;
    for (int y = cy - 15; y < cy + 15; ++y) {
      std::string row;
      for (int x = cx - 15; x < cx + 15; ++x) {
        const std::size_t i = static_cast<std::size_t>(((719 - y) * 1280 + x) * 4);
        row += px[i + 2] > 0.5f && px[i + 3] > 0.5f ? '#' : '.';
      }
      rows.push_back(row);
    }
    return rows;
  };
  struct Box {
    int x0 = 99, y0 = 99, x1 = -1, y1 = -1;
  };
  const auto box = [](const std::vector<std::string>& m) {
    Box b;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x)
        if (m[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') {
          b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y),
          b.y1 = std::max(b.y1, y);
        }
    return b;
  };
  const auto fish = mask(2);
  std::string shown;
  for (const auto& r : fish) shown += r + "\n";
  const Box b = box(fish);
  ASSERT_GE(b.x1, b.x0) << "no symbol drawn";
  const int wide = b.x1 - b.x0 + 1, tall = b.y1 - b.y0 + 1;
  EXPECT_GE(wide, 13) << shown;
  EXPECT_GE(wide, tall * 3 / 2) << shown;  // a fish seen from the side, not a square glyph
  // The tail end is forked: the column one point in from the left holds two separate runs.
  const auto runs = [&](int x) {
    int n = 0;
    for (int y = b.y0; y <= b.y1; ++y)
      n += fish[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' &&
           (y == b.y0 || fish[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x)] != '#');
    return n;
  };
  EXPECT_EQ(runs(b.x0 + 1), 2) << shown;
  EXPECT_EQ(runs((b.x0 + b.x1) / 2 + 2), 1) << shown;  // one solid body
  // The neighbouring buttons still show their font symbols.
  for (const int other : {1, 3}) EXPECT_GE(box(mask(other)).x1, 0) << other;
}

// Every page the guide turns to starts at its top, wherever the page before was scrolled to: an entry
// opened from the list, each entry stepped to either way, and the panel opened again. Only the list, when
// the user goes back to it from an entry, shows where it was left.
TEST_F(PanelDraw, EveryPageTheGuideTurnsToStartsAtTheTop) {
  ChromeTestWorld w;
  PondChrome view(*w.chrome);
  host_ = std::make_unique<PanelHost>(*w.chrome, *rig_->ui);
  host_->install(view);
  const GuidePanel& guide = host_->guide;
  const auto settle = [&] {
    for (int i = 0; i < 4; ++i) frame(view);
  };
  // Three notches of the wheel over the middle of the panel.
  const auto scroll = [&] {
    const auto f = w.chrome->panelFrame;
    ImGui::GetIO().MouseWheel = -3;
    frame(view, f[0] + f[2] / 2, f[1] + f[3] / 2);
    settle();
    return guide.scrollY();
  };
  const std::string first = w.chrome->data().groups().at(0).keys.at(0);
  w.chrome->toggle(PondPanel::guide);
  settle();
  EXPECT_EQ(guide.scrollY(), 0);
  const double listY = scroll();
  ASSERT_GT(listY, 100) << "the list did not scroll";

  w.chrome->show(first);  // as its tile does
  settle();
  EXPECT_EQ(guide.scrollY(), 0) << "opened from the list";
  ASSERT_GT(scroll(), 100) << "the entry did not scroll";
  for (const int d : {1, 1, -1}) {
    w.chrome->step(d);
    settle();
    EXPECT_EQ(guide.scrollY(), 0) << "stepped by " << d;
    scroll();
  }
  w.chrome->back();
  settle();
  EXPECT_NEAR(guide.scrollY(), listY, 0.5) << "back on the list";

  // Closed and opened again: the list starts at the top, and so does an entry shown on opening.
  w.chrome->toggle(PondPanel::guide);
  for (int i = 0; i < 12; ++i) frame(view);
  w.chrome->toggle(PondPanel::guide);
  settle();
  EXPECT_EQ(guide.scrollY(), 0) << "the list opened again";
  scroll();
  w.chrome->show(first);
  settle();
  scroll();
  w.chrome->toggle(PondPanel::guide);
  for (int i = 0; i < 12; ++i) frame(view);
  w.chrome->toggle(PondPanel::guide);
  settle();
  EXPECT_EQ(guide.scrollY(), 0) << "the entry opened again";
  w.chrome->back();
  settle();
  EXPECT_EQ(guide.scrollY(), 0) << "the list, never scrolled since the panel opened";
}

// Whitespace runs as one space, none at the ends: wrapping may break a text anywhere it has a space.
std::string squeezed(std::string_view s) {
  std::string out;
  for (const char c : s) {
    const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (space) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Each section of every entry of the shipped guide, as drawn: under each heading the entry shows exactly
// the texts the file gives that entry for it, each section its own, in the guide's order. The file is
// read here on its own, with the sections as the guide defines them, so the test holds for whatever the
// entries say.
TEST_F(PanelDraw, EverySectionOfEveryEntryShowsItsOwnText) {
  struct Section {
    const char* key;
    const char* label;  // nullptr: the opening text, under the heading before it
  };
  constexpr std::array<Section, 7> kSections{{{"size", "Size"},
                                              {"about", nullptr},
                                              {"eats", "What it eats"},
                                              {"moves", "How it moves"},
                                              {"reproduces", "How it reproduces"},
                                              {"watch", "What to watch for"},
                                              {"fact", "Did you know?"}}};
  std::ifstream in(std::filesystem::path(VELMORA_GUIDE_DIR) / "guide.json", std::ios::binary);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(doc.is_object());

  ChromeTestWorld w;
  PondChrome view(*w.chrome);
  host_ = std::make_unique<PanelHost>(*w.chrome, *rig_->ui);
  host_->install(view);
  std::string shown;
  view.panel = [&](PondPanel p, double width, double maxH) {
    shown = OverlayRig::textOf([&] { host_->panel(p, width, maxH); });
  };
  struct Block {
    std::string heading, text;
  };
  int entries = 0, sections = 0;
  for (const auto& [key, o] : doc.items()) {
    if (o.value("hidden", false)) continue;
    // What the file says, block by block under the headings.
    std::vector<Block> want{{"", ""}};
    for (const Section& sec : kSections) {
      const auto it = o.find(sec.key);
      if (it == o.end() || !it->is_string() || it->get<std::string>().empty()) continue;
      ++sections;
      if (sec.label) want.push_back({sec.label, ""});
      want.back().text += " " + it->get<std::string>();
      if (std::string_view(sec.key) == "size")
        if (const auto note = w.chrome->scaleNote(key)) want.back().text += " " + *note;
    }
    want.push_back({"Sources", ""});

    w.chrome->show(key);
    frame(view);
    frame(view);
    ASSERT_FALSE(shown.empty()) << key;
    // What the view drew, cut at every line that is one of the headings.
    std::vector<Block> got{{"", ""}};
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);) {
      const std::string t = squeezed(line);
      const bool heading =
          t == "Sources" || std::any_of(kSections.begin(), kSections.end(),
                                        [&](const Section& s) { return s.label && t == s.label; });
      if (heading)
        got.push_back({t, ""});
      else
        got.back().text += " " + t;
    }
    ASSERT_EQ(got.size(), want.size()) << key << ":\n" << shown;
    for (std::size_t i = 1; i < want.size(); ++i) {
      EXPECT_EQ(got[i].heading, want[i].heading) << key;
      if (want[i].heading != "Sources") {
        EXPECT_EQ(squeezed(got[i].text), squeezed(want[i].text)) << key << ", " << want[i].heading;
      }
    }
    // Text without a heading of its own ends the part above the first heading.
    const std::string lead = squeezed(got[0].text), opening = squeezed(want[0].text);
    EXPECT_EQ(lead.substr(lead.size() - std::min(lead.size(), opening.size())), opening) << key;
    ++entries;
  }
  EXPECT_EQ(entries, static_cast<int>(w.chrome->data().entries().size()));
  EXPECT_GT(sections, 2 * entries);
}

// The live view's picture is clipped to its rounded frame: a solid picture leaves its corner pixels to
// the panel and fills the frame a little way in, at the width-to-height ratio 1.6.
TEST_F(PanelDraw, TheLiveViewHasRoundedCorners) {
  ChromeTestWorld w;
  PondChrome view(*w.chrome);
  host_ = std::make_unique<PanelHost>(*w.chrome, *rig_->ui);
  host_->install(view);
  const std::vector<unsigned char> red(64 * 40 * 4, 0);
  std::vector<unsigned char> solid = red;
  for (std::size_t i = 0; i < solid.size(); i += 4) solid[i] = solid[i + 3] = 255;
  const std::uintptr_t tex = rig_->ui->uploadTexture(solid.data(), 64, 40);
  ASSERT_NE(tex, 0u);
  host_->guide.live = [&](int, int, double, double) { return tex; };
  w.chrome->toggle(PondPanel::guide);
  w.chrome->show(w.chrome->data().groups().at(0).keys.at(0));
  for (int i = 0; i < 6; ++i) frame(view);
  const auto px = rig_->target->read();
  const auto isRed = [&](int x, int y) {
    const std::size_t i = static_cast<std::size_t>(((719 - y) * 1280 + x) * 4);
    return px[i] > 0.9f && px[i + 1] < 0.15f && px[i + 2] < 0.15f;
  };
  int x0 = 1280, y0 = 720, x1 = -1, y1 = -1;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x)
      if (isRed(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  ASSERT_GT(x1, x0 + 100) << "no live view drawn";
  EXPECT_NEAR((x1 - x0 + 1) / double(y1 - y0 + 1), 1.6, 0.03);
  for (const auto& [x, y, dx, dy] :
       std::vector<std::array<int, 4>>{{x0, y0, 1, 1}, {x1, y0, -1, 1}, {x0, y1, 1, -1}, {x1, y1, -1, -1}}) {
    EXPECT_FALSE(isRed(x + dx, y + dy)) << x << "," << y;  // the corner itself is cut away
    EXPECT_TRUE(isRed(x + 6 * dx, y + 6 * dy)) << x << "," << y;
  }
  EXPECT_TRUE(isRed((x0 + x1) / 2, y0));  // the edges run straight between the corners
  EXPECT_TRUE(isRed(x0, (y0 + y1) / 2));
}

}  // namespace
}  // namespace velm::test
