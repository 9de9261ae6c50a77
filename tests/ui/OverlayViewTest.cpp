// The overlay's views drawn by ImGui in a headless EGL context: panel width and glass rules, the glass
// panes reported to the renderer, opaque panels with glass off, and the names and ring on screen.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>

#include "platform/EglHeadless.h"
#include "platform/GpuTexture.h"
#include "platform/ImGuiBackend.h"
#include "tests/ui/ChromeTestWorld.h"
#include "tests/ui/OverlayRig.h"
#include "ui/MenuBar.h"
#include "ui/PondChrome.h"
#include "ui/PondCommands.h"
#include "ui/PondDrag.h"
#include "ui/PondFonts.h"
#include "ui/PondGlass.h"
#include "ui/PondKeys.h"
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
  PondCommands cmd;
  cmd.chrome = w.chrome.get();
  cmd.sim = &w.sim;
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

}  // namespace
}  // namespace velm::test
