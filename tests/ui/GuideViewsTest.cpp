// The field guide's views: the grid's column rule, the scroll height rule, the entry's members in order
// with the drop row, the size caveat and the photo, the thumbnail queue, and the panels drawn by ImGui in
// a headless EGL context (a toolbar click, thumbnails a few per frame, a steady height, unknown keys).
#include <gtest/gtest.h>
#include <imgui.h>

#include <map>
#include <string>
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

}  // namespace
}  // namespace velm::test
