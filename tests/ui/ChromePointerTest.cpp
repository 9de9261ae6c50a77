// The pointer on the pond, driven by synthetic presses, moves and releases through the drag surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/ui/ChromeTestWorld.h"
#include "ui/PondDrag.h"

namespace velm::test {
namespace {

struct PointerWorld : ChromeTestWorld {
  PondDrag drag{*chrome};
  // World point (x, y) in overlay points (zoom 2).
  static ScreenPoint pt(double x, double y) { return {2 * x, 2 * y}; }
};

TEST(ChromePointer, HoldMoveReleaseAndTheLingeringRing) {
  PointerWorld w;
  auto o = w.put("diatom", 300, 200);
  w.drag.press(PointerWorld::pt(300, 200), false);
  ASSERT_EQ(w.chrome->held(), o);
  EXPECT_TRUE(o->held);
  EXPECT_TRUE(o->inF);
  EXPECT_GT(o->hR0, o->r);
  w.drag.move(PointerWorld::pt(350, 180));
  EXPECT_NEAR(o->x, 350, 1e-9);
  EXPECT_NEAR(o->y, 180, 1e-9);
  EXPECT_NEAR(o->hx, 350 + o->hdx, 1e-9);
  const auto ring = w.chrome->ring();
  ASSERT_TRUE(ring);
  EXPECT_NEAR(ring->x, 2 * (350 + o->hdx), 1e-9);
  EXPECT_EQ(ring->name, w.chrome->data().entry("diatom")->name);
  ASSERT_TRUE(w.chrome->buttonSpots());
  w.drag.release(PointerWorld::pt(350, 180));
  EXPECT_FALSE(o->held);
  EXPECT_FALSE(w.chrome->held());
  w.now += 3.4;
  EXPECT_EQ(w.chrome->ringTarget(), o);
  w.now += 0.2;
  EXPECT_FALSE(w.chrome->ringTarget());
  EXPECT_FALSE(w.chrome->ring());
  EXPECT_FALSE(w.chrome->buttonSpots());
}

TEST(ChromePointer, ButtonsSitFortyTwoPointsApartAndStayInsideTheView) {
  PointerWorld w;
  auto o = w.put("diatom", 320, 180);
  w.drag.press(PointerWorld::pt(320, 180), false);
  auto b = w.chrome->buttonSpots();
  ASSERT_TRUE(b);
  EXPECT_NEAR(std::hypot(b->book.x - b->bin.x, b->book.y - b->bin.y), 42, 1e-6);
  EXPECT_LT(b->book.y, 360);  // up and to the right of the ring
  EXPECT_GT(b->bin.x, 640);
  w.drag.move(PointerWorld::pt(640, 0));  // into the top right corner
  b = w.chrome->buttonSpots();
  ASSERT_TRUE(b);
  for (const ScreenPoint p : {b->book, b->bin}) {
    EXPECT_GE(p.x, 22);
    EXPECT_LE(p.x, 1280 - 22);
    EXPECT_GE(p.y, 22);
  }
  // A view narrower than 44 points puts the buttons in its middle instead of crossing the bounds.
  EXPECT_EQ(ChromeState::inset22(5, 30), 15);
  EXPECT_EQ(ChromeState::inset22(-50, 44), 22);
  EXPECT_EQ(ChromeState::inset22(500, 100), 78);
  w.drag.release(PointerWorld::pt(640, 0));
}

TEST(ChromePointer, DragBeyondTheEdgeStopsAtTheEdgePlusTheGrabOffset) {
  PointerWorld w;
  auto o = w.put("diatom", 600, 300);
  w.drag.press(PointerWorld::pt(603, 302), false);
  ASSERT_EQ(w.chrome->held(), o);
  w.drag.move({5000, -900});
  EXPECT_NEAR(o->x, 640 - 3, 1e-9);
  EXPECT_NEAR(o->y, 0 - 2, 1e-9);
  w.drag.release({5000, -900});
}

TEST(ChromePointer, WaterTapSplashesStillPressDoesNothingDragStirs) {
  PointerWorld w;
  // A tap: released within 0.4 s and less than 8 points away.
  w.drag.press({100, 100}, false);
  w.now += 0.2;
  w.drag.release({104, 103});
  EXPECT_EQ(w.sounds, 1);
  // A long still press: nothing.
  w.drag.press({100, 100}, false);
  w.now += 0.6;
  w.drag.release({100, 100});
  EXPECT_EQ(w.sounds, 1);
  // A drag of more than 8 points stirs and ends without a splash.
  w.drag.press({100, 100}, false);
  w.now += 0.05;
  w.drag.move({105, 100});
  EXPECT_FALSE(w.sim.fish.stirOn);
  w.now += 0.05;
  w.drag.move({120, 100});
  EXPECT_TRUE(w.sim.fish.stirOn);
  w.now += 0.05;
  w.drag.move({140, 110});
  w.drag.release({140, 110});
  EXPECT_FALSE(w.sim.fish.stirOn);
  EXPECT_EQ(w.sounds, 1);
}

TEST(ChromePointer, PressesWithPanelsOpen) {
  {  // Settings open: a press on water only closes it, and the next press works normally.
    PointerWorld w;
    w.chrome->open = PondPanel::settings;
    w.drag.press({100, 100}, false);
    EXPECT_FALSE(w.chrome->open);
    w.drag.move({200, 200});
    w.drag.release({200, 200});
    EXPECT_FALSE(w.sim.fish.stirOn);
    EXPECT_EQ(w.sounds, 0);
    w.drag.press({100, 100}, false);
    w.drag.release({100, 100});
    EXPECT_EQ(w.sounds, 1);
  }
  {  // Guide open: an organism is grabbed and shown; water closes the guide.
    PointerWorld w;
    auto o = w.put("diatom", 300, 200);
    w.chrome->show("paramecium");
    w.drag.press(PointerWorld::pt(300, 200), false);
    EXPECT_EQ(w.chrome->open, PondPanel::guide);
    EXPECT_EQ(w.chrome->guideKey, "diatom");
    EXPECT_EQ(w.chrome->picked(), o);
    w.drag.release(PointerWorld::pt(300, 200));
    w.drag.press({20, 20}, false);
    w.drag.release({20, 20});
    EXPECT_FALSE(w.chrome->open);
    EXPECT_EQ(w.sounds, 0);
  }
  {  // A press the overlay claims never reaches the pond.
    PointerWorld w;
    auto o = w.put("diatom", 300, 200);
    w.drag.press(PointerWorld::pt(300, 200), true);
    w.drag.move(PointerWorld::pt(320, 200));
    w.drag.release(PointerWorld::pt(320, 200));
    EXPECT_FALSE(o->held);
    EXPECT_EQ(o->x, 300);
  }
}

TEST(ChromePointer, HitTestPicksTheSmallerRingAndNothingOffTheDrawing) {
  PointerWorld w;
  auto big = w.put("diatom", 300, 200);
  big->r = 20;
  auto small = w.put("diatom", 302, 200);
  small->r = 6;
  EXPECT_EQ(w.chrome->hitTest(PointerWorld::pt(302, 200)), small);
  EXPECT_EQ(w.chrome->hitTest(PointerWorld::pt(290, 200)), big);
  EXPECT_FALSE(w.chrome->hitTest(PointerWorld::pt(100, 100)));
  big->st = LifeState::dig;  // only living organisms are picked
  EXPECT_FALSE(w.chrome->hitTest(PointerWorld::pt(290, 200)));
}

TEST(ChromePointer, HostileOrderAndVanishingOrganismsLeaveNothingStuck) {
  {  // The held organism leaves the world mid-drag: moves and the release do nothing.
    PointerWorld w;
    auto o = w.put("diatom", 300, 200);
    w.drag.press(PointerWorld::pt(300, 200), false);
    ASSERT_TRUE(w.chrome->held());
    w.sim.ents.clear();
    o.reset();
    w.drag.move({10, 10});
    EXPECT_FALSE(w.chrome->ring());
    w.drag.release({10, 10});
    w.drag.release({10, 10});  // a second release is ignored
    EXPECT_FALSE(w.chrome->held());
  }
  {  // Eaten while held: let go at the next move and not moved.
    PointerWorld w;
    auto o = w.put("diatom", 300, 200);
    w.drag.press(PointerWorld::pt(300, 200), false);
    o->st = LifeState::dig;
    w.drag.move(PointerWorld::pt(100, 100));
    EXPECT_FALSE(o->held);
    EXPECT_EQ(o->x, 300);
    EXPECT_FALSE(w.chrome->ringTarget());
    w.drag.release(PointerWorld::pt(100, 100));
  }
  {  // A lost release: focus loss ends the drag at its last point; the next drag has no stale offset.
    PointerWorld w;
    auto o = w.put("diatom", 300, 200);
    w.drag.press(PointerWorld::pt(300, 200), false);
    w.drag.move(PointerWorld::pt(310, 200));
    w.drag.cancel();
    EXPECT_FALSE(o->held);
    EXPECT_FALSE(w.drag.open());
    w.drag.press({100, 100}, false);
    w.drag.move({400, 100});
    EXPECT_NEAR(o->x, 310, 1e-9);  // stirring water, not dragging the organism
    EXPECT_TRUE(w.sim.fish.stirOn);
    // A press while that drag is still open ends it first.
    w.drag.press(PointerWorld::pt(310, 200), false);
    EXPECT_FALSE(w.sim.fish.stirOn);
    EXPECT_TRUE(o->held);
    w.drag.release(PointerWorld::pt(310, 200));
    EXPECT_FALSE(o->held);
  }
  {  // Presses outside the pond and a view that shrinks during the drag.
    PointerWorld w;
    w.drag.press({-500, 99999}, false);
    w.chrome->viewW = 10;
    w.chrome->viewH = 10;
    w.drag.move({1e9, -1e9});
    w.drag.move({NAN, 5});
    w.drag.release({-1, -1});
    EXPECT_FALSE(w.drag.open());
  }
}

TEST(ChromePointer, BookAndTrashButtons) {
  PointerWorld w;
  auto o = w.put("diatom", 300, 200);
  w.drag.press(PointerWorld::pt(300, 200), false);
  w.drag.release(PointerWorld::pt(300, 200));
  w.chrome->openIcon();
  EXPECT_EQ(w.chrome->open, PondPanel::guide);
  EXPECT_EQ(w.chrome->guideKey, "diatom");
  EXPECT_EQ(w.chrome->picked(), o);
  w.chrome->binIcon();
  EXPECT_EQ(o->st, LifeState::dying);
  EXPECT_FALSE(w.chrome->picked());
  EXPECT_FALSE(w.chrome->iconFor());
  EXPECT_FALSE(w.chrome->ring());
  w.chrome->binIcon();  // nothing left to bin
}

TEST(ChromePointer, NamesLeaveOutBacteriaAndTheRingedOrganism) {
  PointerWorld w;
  std::vector<ChromeState::NameSpot> spots;
  auto a = w.put("diatom", 100, 100);
  auto b = w.put("diatom", 300, 200);
  w.put("bacteria", 200, 200);
  w.chrome->nameSpots(spots);
  EXPECT_TRUE(spots.empty());  // names off
  w.chrome->names = true;
  w.chrome->nameSpots(spots);
  ASSERT_EQ(spots.size(), 2u);
  EXPECT_NEAR(spots[0].x, 200, 1e-9);
  EXPECT_NEAR(spots[0].y, (100 - 1.3 * a->r - 8) * 2, 1e-9);
  EXPECT_EQ(spots[0].name, a->d->label);
  w.drag.press(PointerWorld::pt(300, 200), false);
  w.chrome->nameSpots(spots);
  ASSERT_EQ(spots.size(), 1u);
  EXPECT_NEAR(spots[0].x, 200, 1e-9);
  w.drag.release(PointerWorld::pt(300, 200));
}

}  // namespace
}  // namespace velm::test
