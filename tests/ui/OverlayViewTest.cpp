// The overlay's views drawn by ImGui in a headless EGL context: panel width and glass rules, the glass
// panes reported to the renderer, opaque panels with glass off, and the names and ring on screen.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/EglHeadless.h"
#include "platform/GpuTexture.h"
#include "platform/ImGuiBackend.h"
#include "tests/ui/ChromeTestWorld.h"
#include "tests/ui/OverlayRig.h"
#include "ui/MenuBar.h"
#include "ui/PanelFonts.h"
#include "ui/PanelHost.h"
#include "ui/PondChrome.h"
#include "ui/PondCommands.h"
#include "ui/PondDrag.h"
#include "ui/PondFonts.h"
#include "ui/PondGlass.h"
#include "ui/PondKeys.h"
#include "ui/PondPalette.h"
#include "ui/RingView.h"

namespace velm::test {
namespace {

TEST(OverlayLayout, PanelWidthAndGuideHeight) {
  struct Row {
    double W, w;
  };
  for (const Row r : {Row{480, 456}, Row{481, 440}, Row{400, 376}, Row{463, 439}, Row{1280, 440}})
    EXPECT_EQ(PondChrome::panelWidth(r.W), r.w) << r.W;
  EXPECT_EQ(PondChrome::guideMaxH(250), 200);
  EXPECT_EQ(PondChrome::guideMaxH(720), 620);
}

TEST(OverlayLayout, GlassIsOffOnlyForExactlyZero) {
  EXPECT_FALSE(PondGlass::glassAllowed("0"));
  for (const char* v : {"00", "false", "", " 0", "1"}) EXPECT_TRUE(PondGlass::glassAllowed(v)) << v;
  EXPECT_TRUE(PondGlass::glassAllowed(nullptr));
  EXPECT_FALSE(PondGlass::on(true));
}

TEST(RingPulse, BreathesBetweenQuarterAndTwoThirds) {
  EXPECT_NEAR(RingView::pulse(0), 0.45, 1e-12);
  EXPECT_NEAR(RingView::pulse(std::numbers::pi / 5), 0.65, 1e-12);
  // Today's clock (about 8e8 s) keeps its precision in double: a 1 ms step changes the pulse smoothly.
  const double t = ChromeState::ringClock();
  EXPECT_GT(t, 7e8);
  EXPECT_LT(std::abs(RingView::pulse(t + 0.001) - RingView::pulse(t)), 0.001);
}

class OverlayDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_ = std::make_unique<OverlayRig>(480, 360, PondFonts::requests());
    if (!rig_->gl) GTEST_SKIP() << "no headless GL: " << rig_->why;
    ASSERT_TRUE(rig_->ready());
  }
  void TearDown() override { rig_.reset(); }
  void frame(PondChrome& view, double dt = 1.0 / 30) { rig_->frame(view, dt); }
  void clear() { rig_->clear(); }
  // The picture's pixel at (x, y) points, y down.
  std::array<float, 4> pixel(const std::vector<float>& px, int x, int y) const {
    const std::size_t i = static_cast<std::size_t>(((359 - y) * 480 + x) * 4);
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
  std::unique_ptr<OverlayRig> rig_;
};

TEST_F(OverlayDraw, OpenPanelReportsItsGlassPaneOnceAndClearsItWhenClosed) {
  ChromeTestWorld w;
  w.chrome->viewW = 480;
  w.chrome->viewH = 360;
  std::vector<std::vector<GlassRect>> reports;
  w.chrome->onGlass = [&](const std::vector<GlassRect>& g) { reports.push_back(g); };
  PondChrome view(*w.chrome);
  view.panel = [](PondPanel, double width, double) {
    ImGui::Dummy(ImVec2(static_cast<float>(width) - 16, 120));
  };
  w.chrome->open = PondPanel::settings;
  for (int i = 0; i < 8; ++i) frame(view);
  ASSERT_FALSE(reports.empty());
  const auto& panes = reports.back();
  ASSERT_EQ(panes.size(), 1u);
  EXPECT_NEAR(panes[0].w, 456, 0.5);
  EXPECT_NEAR(panes[0].x, 12, 0.5);
  EXPECT_NEAR(panes[0].y + panes[0].h, 360 - 12, 0.5);
  EXPECT_EQ(panes[0].radius, 16);
  EXPECT_LE(reports.size(), 2u);  // the pane settles after the window's first layout, then stays quiet
  EXPECT_NEAR(w.chrome->panelFrame[2], 456, 0.5);
  EXPECT_TRUE(view.takes({240, 300}));
  EXPECT_FALSE(view.takes({240, 20}));
  const auto frameOpen = w.chrome->panelFrame;
  w.chrome->open.reset();
  for (int i = 0; i < 8; ++i) frame(view);
  ASSERT_TRUE(reports.back().empty());
  EXPECT_EQ(w.chrome->panelFrame, frameOpen);  // closing keeps the last frame
  EXPECT_FALSE(view.takes({240, 300}));
}

TEST_F(OverlayDraw, WithGlassOffThePanelIsOpaqueAndNoPaneIsReported) {
  ChromeTestWorld w;
  int panes = 0;
  w.chrome->onGlass = [&](const std::vector<GlassRect>& g) { panes += static_cast<int>(g.size()); };
  PondChrome view(*w.chrome);
  view.reduceTransparency = true;
  view.panel = [](PondPanel, double width, double) {
    ImGui::Dummy(ImVec2(static_cast<float>(width) - 16, 120));
  };
  w.chrome->open = PondPanel::about;
  for (int i = 0; i < 10; ++i) frame(view);
  EXPECT_EQ(panes, 0);
  clear();
  frame(view);
  const auto px = rig_->target->read();
  const auto p = pixel(px, 240, 300);
  EXPECT_NEAR(p[0] * 255, 9, 2);
  EXPECT_NEAR(p[1] * 255, 15, 2);
  EXPECT_NEAR(p[2] * 255, 22, 2);
  EXPECT_GT(p[3], 0.99);
}

TEST_F(OverlayDraw, NamesAndTheRingDrawOnlyWhereTheyBelong) {
  ChromeTestWorld w;
  w.chrome->viewW = 480;
  w.chrome->viewH = 360;  // zoom 2: the pond is 240 x 180 units
  w.sim.W = 240;
  w.sim.H = 180;
  w.put("diatom", 60, 45);
  PondChrome view(*w.chrome);
  const auto lit = [&](int x0, int y0, int x1, int y1) {
    const auto px = rig_->target->read();
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pixel(px, x, y)[3] > 0.3f;
    return n;
  };
  frame(view);
  EXPECT_EQ(lit(0, 0, 480, 360), 0);  // names off, no ring: nothing drawn
  w.chrome->names = true;
  clear();
  frame(view);
  EXPECT_GT(lit(60, 40, 180, 80), 20);  // the label above the cell at (120, 90) points
  EXPECT_EQ(lit(300, 200, 480, 360), 0);
  // A grab: the ring and the buttons, and the label leaves the names overlay for the ring's.
  PondDrag drag(*w.chrome);
  drag.press({120, 90}, false);
  clear();
  frame(view);
  EXPECT_GT(lit(100, 110, 140, 140), 10);  // the ring's label below it
  const auto b = w.chrome->buttonSpots();
  ASSERT_TRUE(b);
  EXPECT_TRUE(view.takes(b->book));
  EXPECT_TRUE(view.takes(b->bin));
  EXPECT_FALSE(view.takes({120, 90}));  // the ring itself takes no input
  drag.release({120, 90});
  // A click on the book button opens the organism's guide entry; one on the trash button takes it out.
  const auto click = [&](ScreenPoint p) {
    for (const bool down : {false, true, false}) {
      rig_->ui->headlessPointer(p.x, p.y, down);
      frame(view);
    }
  };
  click(b->book);
  EXPECT_EQ(w.chrome->open, PondPanel::guide);
  EXPECT_EQ(w.chrome->guideKey, "diatom");
  const auto o = w.chrome->picked();
  ASSERT_TRUE(o);
  click(w.chrome->buttonSpots()->bin);
  EXPECT_EQ(o->st, LifeState::dying);
  EXPECT_FALSE(w.chrome->buttonSpots());
}

// The menu bar: Alt shows it, a click opens its View menu, and Escape closes the open menu and sends the
// bar away (the menu's own popup state used to keep it open, and the bar with it), as a second Alt does.
TEST_F(OverlayDraw, EscapeOrASecondAltClosesAnOpenMenu) {
  ChromeTestWorld w;
  PondCommands cmd = w.commands();
  MenuBar bar;
  const MenuBar::Actions actions;
  double now = 100;
  const auto draw = [&](double x, double y, bool down) {
    rig_->ui->headlessPointer(x, y, down);
    rig_->ui->newFrame(480, 360, 1, 1.0 / 30);
    bar.draw(cmd, false, actions, rig_->ui->font(PondFonts::menu13), now += 1.0 / 30);
    rig_->ui->render(rig_->target->fbo());
  };
  const auto press = [&](SdlWindow::Input::Special sp) {
    SdlWindow::Input in;
    in.kind = SdlWindow::Input::Kind::key;
    in.special = sp;
    PondKeys::handle(in, false, cmd, bar, actions);
  };
  for (const auto away : {SdlWindow::Input::Special::escape, SdlWindow::Input::Special::alt}) {
    draw(240, 200, false);
    ASSERT_FALSE(bar.visible());
    press(SdlWindow::Input::Special::alt);
    draw(240, 200, false);
    ASSERT_TRUE(bar.visible());
    for (const bool down : {false, true, false}) draw(80, 8, down);  // "View"
    for (int i = 0; i < 3; ++i) draw(240, 200, false);
    ASSERT_TRUE(bar.menuOpen()) << static_cast<int>(away);
    press(away);
    for (int i = 0; i < 3; ++i) draw(240, 200, false);
    EXPECT_FALSE(bar.menuOpen()) << static_cast<int>(away);
    EXPECT_FALSE(bar.visible()) << static_cast<int>(away);
    EXPECT_FALSE(bar.summoned()) << static_cast<int>(away);
  }
}

// The View menu as drawn: each command's key as it is typed (bare keys in lower case, since Shift does
// nothing), the full-screen item titled by the window's state, and the overlay's colours: the menu on the
// panels' glass, the item under the pointer tinted with the pond blue, not the toolkit's own blue.
TEST_F(OverlayDraw, TheViewMenuShowsKeysAsTypedTheFullScreenStateAndThePalette) {
  ChromeTestWorld w;
  PondCommands cmd = w.commands();
  MenuBar bar;
  bool full = false;
  MenuBar::Actions actions;
  actions.isFullScreen = [&] { return full; };
  double now = 100;
  std::string shown;
  const auto draw = [&](double x, double y, bool down) {
    rig_->ui->headlessPointer(x, y, down);
    rig_->ui->newFrame(480, 360, 1, 1.0 / 30);
    shown = OverlayRig::textOf(
        [&] { bar.draw(cmd, false, actions, rig_->ui->font(PondFonts::menu13), now += 1.0 / 30); });
    rig_->ui->render(rig_->target->fbo());
  };
  bar.summon();
  draw(240, 200, false);
  for (const bool down : {false, true, false}) draw(80, 8, down);  // "View"
  ASSERT_TRUE(bar.menuOpen());
  std::vector<std::string> lines;
  const auto menuLines = [&] {
    lines.clear();
    std::istringstream in(shown);
    for (std::string l; std::getline(in, l);) {
      std::string t;  // runs of spaces as one, none at the ends
      for (const char c : l)
        if (c != ' ' || (!t.empty() && t.back() != ' ')) t += c;
      while (!t.empty() && t.back() == ' ') t.pop_back();
      lines.push_back(t);
    }
    return lines;
  };
  const auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  for (const bool fs : {false, true}) {
    full = fs;
    draw(240, 200, false);
    menuLines();
    for (const char* l :
         {"Reshuffle Ctrl+R", "Send a Fish f", "Send Tadpoles a", "Field Guide g", "Show Names l",
          "Murk On/Off m", "Rain Shower t", "Slosh the Water w", "Send a Bubble b"})
      EXPECT_TRUE(has(l)) << l << " in:\n" << shown;
    EXPECT_EQ(has("Enter Full Screen F11"), !fs) << shown;
    EXPECT_EQ(has("Exit Full Screen F11"), fs) << shown;
  }

  // The commonest colour of a row of the picture near x.
  const auto rowColour = [&](const std::vector<float>& px, int x, int y) {
    std::map<std::array<int, 3>, int> n;
    for (int i = x - 30; i < x + 30; ++i) {
      const auto p = pixel(px, i, y);
      ++n[{static_cast<int>(p[0] * 255 + 0.5f), static_cast<int>(p[1] * 255 + 0.5f),
           static_cast<int>(p[2] * 255 + 0.5f)}];
    }
    return std::max_element(n.begin(), n.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  };
  clear();
  draw(110, 48, false);  // over the second item
  const auto px = rig_->target->read();
  const std::array<int, 3> lit = rowColour(px, 110, 48), ground = rowColour(px, 110, 48 + 60);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(ground[c], (std::array<int, 3>{9, 15, 22})[c], 3) << c;
  // The highlight is pond blue laid over that ground: one and the same share of it in every channel.
  const std::array<double, 3> pond{kPond.r, kPond.g, kPond.b};
  std::array<double, 3> share{};
  for (int c = 0; c < 3; ++c) share[c] = (lit[c] - ground[c]) / (pond[c] - ground[c]);
  EXPECT_GT(share[2], 0.1);
  EXPECT_NEAR(share[0], share[2], 0.04);
  EXPECT_NEAR(share[1], share[2], 0.04);
}

// A press that only closes something goes no further: outside the sound popover, or with a menu open, it
// neither splashes nor stirs the pond nor works a button under it; the press after it works as usual.
// The overlay of a 1280 x 720 window over a test world, its panels installed.
class OverlayPress : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!rig.gl) GTEST_SKIP() << "no headless GL: " << rig.why;
    ASSERT_TRUE(rig.ready());
    host.emplace(*w.chrome, *rig.ui);
    host->install(view);
  }
  OverlayRig rig{1280, 720, PanelFonts::requests()};
  ChromeTestWorld w;
  PondChrome view{*w.chrome};
  std::optional<PanelHost> host;
};

TEST_F(OverlayPress, APressThatOnlyClosesSomethingGoesNoFurther) {
  PondDrag drag(*w.chrome);
  PondCommands cmd = w.commands();
  MenuBar bar;
  const MenuBar::Actions actions;
  double now = 100;
  const auto frame = [&](ScreenPoint p, bool down) {
    rig.ui->headlessPointer(p.x, p.y, down);
    rig.ui->newFrame(1280, 720, 1, 1.0 / 30);
    bar.draw(cmd, false, actions, rig.ui->font(PondFonts::menu13), now += 1.0 / 30);
    rig.frameContent(view);
    rig.ui->render(rig.target->fbo());
  };
  // The pointer brought to `from`, a press there, a move to `to` and the release there, each handed to the
  // pond as the program does (the press only when the overlay does not claim it) before the frame that sees
  // it.
  bool stirred = false;
  const auto gesture = [&](ScreenPoint from, ScreenPoint to) {
    frame(from, false);  // the pointer comes to rest first
    frame(from, false);
    drag.press(from, view.claims(from) || bar.takes(from));
    frame(from, true);
    w.now += 0.05;
    drag.move(to);
    stirred = stirred || w.sim.fish.stirOn;
    frame(to, true);
    w.now += 0.05;
    drag.release(to);
    frame(to, false);
    frame(to, false);
  };
  const ScreenPoint water{300, 300}, far{420, 330};
  // The toolbar's buttons: 42 points, 8 apart, centred, their middles 31 above the bottom 12.
  const auto button = [](int i) { return ScreenPoint{640 - 181 + 10 + 21 + 50.0 * i, 720 - 12 - 31}; };
  SoundButton& sound = host->toolbar.sound;
  for (int i = 0; i < 3; ++i) frame(water, false);
  struct Case {
    const char* what;
    ScreenPoint from, to;
  };
  for (const Case& c : {Case{"a tap on water", water, water}, Case{"a drag across the water", water, far},
                        Case{"a press on another button", button(1), button(1)},
                        Case{"a press on its own button", button(3), button(3)}}) {
    gesture(button(3), button(3));
    ASSERT_TRUE(sound.open) << c.what;
    gesture(c.from, c.to);
    EXPECT_FALSE(sound.open) << c.what;
    EXPECT_EQ(w.sounds, 0) << c.what;
    EXPECT_FALSE(stirred) << c.what;
    EXPECT_FALSE(w.chrome->open) << c.what;
  }
  gesture(water, water);
  EXPECT_EQ(w.sounds, 1) << "a tap with nothing open splashes";

  // An open menu: the press outside it closes it and does nothing else.
  bar.summon();
  for (const bool down : {false, true, false}) frame({80, 8}, down);  // "View"
  frame(water, false);
  ASSERT_TRUE(bar.menuOpen());
  gesture(water, far);
  EXPECT_FALSE(bar.menuOpen());
  EXPECT_EQ(w.sounds, 1);
  EXPECT_FALSE(stirred);
  gesture(water, water);
  EXPECT_EQ(w.sounds, 2);

  // A bar that Alt showed, with no menu open: the press elsewhere only hides it.
  bar.summon();
  frame(water, false);
  ASSERT_TRUE(bar.visible());
  gesture(water, water);
  EXPECT_FALSE(bar.summoned());
  EXPECT_EQ(w.sounds, 2);
  gesture(water, water);
  EXPECT_EQ(w.sounds, 3);
}

// A press goes where it is made, though the last frame saw the pointer elsewhere (a touch, or a quick
// click, brings the pointer and the press in one batch of events): off the open panel it reaches the
// pond, onto the panel it does not.
TEST_F(OverlayPress, APressGoesWhereItIsMadeNotWhereTheLastFrameSawThePointer) {
  const auto frame = [&](ScreenPoint p) {
    rig.ui->headlessPointer(p.x, p.y, false);
    rig.ui->newFrame(1280, 720, 1, 1.0 / 30);
    rig.frameContent(view);
    rig.ui->render(rig.target->fbo());
  };
  w.chrome->open = PondPanel::settings;
  const ScreenPoint water{100, 100};
  for (int i = 0; i < 20; ++i) frame(water);  // the panel faded in
  const auto& r = w.chrome->panelFrame;
  ASSERT_GT(r[2], 0);
  const ScreenPoint onPanel{r[0] + r[2] / 2, r[1] + r[3] / 2};
  ASSERT_FALSE(view.claims(water));
  EXPECT_TRUE(view.claims(onPanel)) << "onto the panel since the last frame";
  for (int i = 0; i < 3; ++i) frame(onPanel);
  ASSERT_TRUE(view.claims(onPanel));
  EXPECT_FALSE(view.claims(water)) << "off the panel since the last frame";
}

}  // namespace
}  // namespace velm::test
