/*
 * Pins down the state a Canvas carries between drawing calls: styles, transform, bend, clip,
 * target layer, erase switch and the save stack. The tests drive the public calls and then read
 * back the emitted vertices, the erase runs or the path points, which are stored already
 * transformed. Several of them separate what save and restore, a frame reset or a hand-over to
 * another canvas carries along from what it leaves alone. The last one checks that drawing into a
 * layer that cannot take it ends the process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "canvas/Canvas.h"
#include "model/DepthLayers.h"
#include "tests/canvas/CanvasTestUtil.h"

namespace velm {
namespace {

TEST(CanvasCore, VertexArraysCopyAsPackedFloats) {
  // The values count from 1 to 12 in member order, so padding or reordered members would show up
  // as a mismatch in the raw floats.
  const VelmVertex v[2] = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
  float raw[12];
  std::memcpy(raw, v, sizeof v);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(raw[i], static_cast<float>(i + 1));
  EXPECT_EQ(LBLUR.size(), 4u);
  EXPECT_EQ(LBLUR[test::kSharp], 0.0);  // the focal layer is the only sharp one
}

TEST(CanvasCore, StartsWithItsInitialState) {
  Canvas c(test::kLayers);
  EXPECT_EQ(c.layerCount(), 4);
  EXPECT_EQ(c.layer, 3);
  EXPECT_FALSE(c.erase);
  EXPECT_EQ(c.fillStyle, (Rgba{1, 1, 1, 1}));
  EXPECT_EQ(c.strokeStyle, (Rgba{1, 1, 1, 1}));
  EXPECT_EQ(c.lineWidth, 1);
  EXPECT_EQ(c.lws, 1);
  EXPECT_EQ(c.penR, 10);
  EXPECT_EQ(c.pixelsPerUnit, 2);
  EXPECT_EQ(c.tessScale, 1);
  EXPECT_FALSE(c.bendN);
  EXPECT_FALSE(c.bend());
  EXPECT_FALSE(c.hasClip());
  EXPECT_EQ(c.clipVersion(), 0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(c.layers()[k].empty());
    EXPECT_TRUE(c.modes()[k].empty());
  }
}

// Runs follow the painter's erase switch exactly: none on a layer that never erased, one per switch.
TEST(CanvasCore, EraseRunsRecordEverySwitchAndNothingElse) {
  Canvas c(test::kLayers);
  c.layer = 1;
  c.fillRect(0, 0, 1, 1);
  EXPECT_TRUE(c.modes()[1].empty());
  c.erase = true;
  c.fillRect(0, 0, 1, 1);
  c.fillRect(2, 0, 1, 1);  // a second erase shape adds no run
  c.erase = false;
  c.fillRect(0, 0, 1, 1);
  c.layer = 2;
  c.erase = true;
  c.fillRect(0, 0, 1, 1);  // a fresh layer starts its own runs
  // A run holds the vertex index where a mode begins. Each rectangle is 6 vertices, so erasing
  // starts at 6 and, two rectangles later, ends at 18. Layer 2 erases from its first vertex, hence
  // index 0.
  EXPECT_EQ(c.modes()[1], (std::vector<ModeRun>{{6, true}, {18, false}}));
  EXPECT_EQ(c.modes()[2], (std::vector<ModeRun>{{0, true}}));
  // An erase fill that emits nothing records no run.
  c.layer = 0;
  // Erase is still on here, so the empty path is the only reason no run appears.
  c.beginPath();
  c.fill();
  EXPECT_TRUE(c.modes()[0].empty());
}

TEST(CanvasCore, EraseVerticesKeepAlphaAndDropColour) {
  Canvas c(test::kLayers);
  c.fillStyle = {0.8f, 0.2f, 0.1f, 0.5f};
  c.fillRect(3, 4, 1, 1);
  c.erase = true;
  c.fillRect(3, 4, 1, 1);
  const VelmVertex& n = c.layers()[3][0];
  // Index 6 is the first vertex of the second rectangle, the erasing one.
  const VelmVertex& e = c.layers()[3][6];
  EXPECT_EQ(n.x, 3);
  EXPECT_EQ(n.y, 4);
  // Colours are stored multiplied by alpha: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(n.r, 0.4f);
  EXPECT_FLOAT_EQ(n.g, 0.1f);
  EXPECT_FLOAT_EQ(n.b, 0.05f);
  EXPECT_EQ(n.a, 0.5f);
  EXPECT_EQ(e.r, 0);
  EXPECT_EQ(e.g, 0);
  EXPECT_EQ(e.b, 0);
  EXPECT_EQ(e.a, 0.5f);
}

TEST(CanvasCore, RestoreOnEmptyStackChangesNothing) {
  Canvas c(test::kLayers);
  c.translate(3, 4);
  // Nothing was saved, so these calls must neither undo the translation nor raise the clip
  // version.
  c.restore();
  c.restore();
  EXPECT_EQ(c.clipVersion(), 0);
  c.beginPath();
  c.moveTo(0, 0);
  EXPECT_EQ(c.pathWorld()[0].x, 3);
  c.save();
  c.restore();
  EXPECT_EQ(c.clipVersion(), 1);  // a pair bumps the version even without a clip
}

TEST(CanvasCore, SaveRestoresStylesTransformBendBitesAndClipButNotPenOrLayerFields) {
  Canvas c(test::kLayers);
  c.rect(0, 0, 10, 10);
  c.clip();
  auto fn = BendFn::poly(0, 1);
  c.setBend(fn);
  c.biteCircles.push_back({1, 2, 3});
  c.save();

  c.lws = 2;
  c.penR = 20;
  c.layer = 0;
  c.erase = true;
  c.lineWidth = 7;
  c.fillStyle = {0, 0, 0, 0.5f};
  c.strokeStyle = {0, 1, 0, 0.5f};
  c.setBend(BendFn{});
  c.biteCircles.clear();
  // Starts a new path because the first rectangle is still in the current one and would otherwise
  // be part of this clip too.
  c.beginPath();
  c.rect(5, 5, 10, 10);
  c.clip();
  // A copy taken before restore: the squares 0..10 and 5..15 overlap in 5 x 5 = 25, while the
  // restored clip must be back at 100.
  const auto narrowed = c.clipPolygon();
  c.translate(5, 5);
  c.restore();

  EXPECT_EQ(c.lws, 2);
  EXPECT_EQ(c.penR, 20);
  EXPECT_EQ(c.layer, 0);
  EXPECT_TRUE(c.erase);
  EXPECT_EQ(c.lineWidth, 1);
  EXPECT_EQ(c.fillStyle, (Rgba{1, 1, 1, 1}));
  EXPECT_EQ(c.strokeStyle, (Rgba{1, 1, 1, 1}));
  EXPECT_EQ(c.bend(), fn);
  EXPECT_EQ(c.bendBase(), Affine{});
  EXPECT_EQ(c.biteCircles, (std::vector<BiteCircle>{{1, 2, 3}}));
  EXPECT_EQ(c.clipPolygon().size(), 4u);
  EXPECT_NEAR(std::fabs(test::polygonArea(c.clipPolygon())), 100.0, 1e-9);
  EXPECT_NEAR(std::fabs(test::polygonArea(narrowed)), 25.0, 1e-9);
  c.beginPath();
  c.moveTo(1, 0);
  EXPECT_EQ(c.pathWorld()[0].x, 1);  // the translation is gone
  EXPECT_EQ(c.pathWorld()[0].y, 1);  // and the saved bend is back (bend(1) = 1)
}

TEST(CanvasCore, ResetFrameKeepsPathStylesAndLayerButClearsTheRest) {
  Canvas c(test::kLayers);
  c.layer = 1;
  c.fillStyle = {0.5f, 0.5f, 0.5f, 0.5f};
  c.fillRect(0, 0, 1, 1);
  c.erase = true;
  c.lineWidth = 3;
  c.lws = 4;
  c.translate(10, 0);
  c.setBend(BendFn::poly(1, 0));
  c.biteCircles.push_back({0, 0, 1});
  c.rect(0, 0, 1, 1);
  c.clip();
  // Left without its restore, so that the reset has a saved state to discard.
  c.save();
  c.beginPath();
  // Both points are stored under the translation and bend in force now; the reset affects only
  // points added later.
  c.moveTo(0, 0);
  c.lineTo(1, 0);
  const std::int64_t ver = c.clipVersion();
  c.resetFrame();

  EXPECT_EQ(c.vertexTotal(), 0);
  EXPECT_TRUE(c.modes()[1].empty());
  EXPECT_EQ(c.layer, 1);
  EXPECT_EQ(c.fillStyle, (Rgba{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_FALSE(c.erase);
  EXPECT_EQ(c.lineWidth, 1);
  EXPECT_EQ(c.lws, 1);
  EXPECT_FALSE(c.bend());
  EXPECT_TRUE(c.biteCircles.empty());
  EXPECT_FALSE(c.hasClip());
  EXPECT_EQ(c.saveDepth(), 0);
  // The version moves on instead of returning to 0, so a number remembered from before the reset
  // no longer matches.
  EXPECT_EQ(c.clipVersion(), ver + 1);
  EXPECT_EQ(c.pathWorld().size(), 2u);  // the unfinished path stays
  EXPECT_EQ(c.openStart(), 0);
  c.lineTo(5, 5);
  EXPECT_EQ(c.pathWorld()[2].x, 5);  // identity transform, no bend
  EXPECT_EQ(c.pathWorld()[2].y, 5);
}

TEST(CanvasCore, TransformsRightMultiplyLikeTheHtmlCanvas) {
  Canvas c(test::kLayers);
  c.rotate(PI / 2);
  c.beginPath();
  c.moveTo(1, 0);  // local +x points down the screen
  c.moveTo(0, 1);
  EXPECT_NEAR(c.pathWorld()[0].x, 0, 1e-15);
  EXPECT_NEAR(c.pathWorld()[0].y, 1, 1e-15);
  EXPECT_NEAR(c.pathWorld()[1].x, -1, 1e-15);
  EXPECT_NEAR(c.pathWorld()[1].y, 0, 1e-15);

  c.setTransform(1, 0, 0, 1, 0, 0);
  c.translate(10, 20);
  c.scale(2, 3);
  c.rotate(PI / 2);
  // The newest transform acts on a point first: (1, 0) is rotated to (0, 1), then scaled to (0,
  // 3), which adds 3 to the world y.
  c.translate(1, 0);  // in the rotated, scaled frame: world +y by 3
  c.beginPath();
  c.moveTo(1, 1);  // x' = -1 -> world x -2, y' = 1 -> world y +3
  EXPECT_NEAR(c.pathWorld()[0].x, 10 - 2, 1e-12);
  EXPECT_NEAR(c.pathWorld()[0].y, 20 + 3 + 3, 1e-12);
}

TEST(CanvasCore, ContinueFromCopiesOnlyTheDrawingState) {
  Canvas a(test::kLayers), b(test::kLayers);
  a.layer = 0;
  a.fillStyle = {0.1f, 0.2f, 0.3f, 0.4f};
  a.strokeStyle = {0.5f, 0.6f, 0.7f, 0.8f};
  a.lineWidth = 3;
  a.lws = 1.5;
  a.penR = 33;
  a.erase = true;
  a.translate(5, 5);
  a.setBend(BendFn::poly(2, 0));
  a.rect(0, 0, 1, 1);
  a.clip();
  b.continueFrom(a);
  EXPECT_EQ(b.layer, 0);
  EXPECT_EQ(b.fillStyle, a.fillStyle);
  EXPECT_EQ(b.strokeStyle, a.strokeStyle);
  EXPECT_EQ(b.lineWidth, 3);
  EXPECT_EQ(b.lws, 1.5);
  EXPECT_EQ(b.penR, 33);
  EXPECT_FALSE(b.erase);
  EXPECT_FALSE(b.bend());
  EXPECT_FALSE(b.hasClip());
  // The source canvas is translated by (5, 5); landing at 0 shows that its transform was not taken
  // over.
  b.moveTo(0, 0);
  EXPECT_EQ(b.pathWorld()[0].x, 0);
}

TEST(CanvasCore, VertexTotalSumsAllLayers) {
  Canvas c(test::kLayers);
  for (int k = 0; k < 4; ++k) {
    c.layer = k;
    // Layer k gets k + 1 rectangles of 6 vertices, so each layer has a different count and a
    // skipped or doubled layer changes the total of 60.
    for (int i = 0; i <= k; ++i) c.fillRect(0, 0, 1, 1);
  }
  EXPECT_EQ(c.vertexTotal(), 6 * (1 + 2 + 3 + 4));
}

TEST(CanvasCoreDeathTest, DrawingIntoAMissingLayerStopsTheProgram) {
  // This style runs the binary afresh for each death check, so the expected abort happens in a
  // child and the test itself goes on.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Canvas c(test::kLayers);
  // Valid layers are 0 to 3, so this is one past the end; -1 below is one before the start.
  c.layer = 4;
  EXPECT_DEATH(c.fillRect(0, 0, 1, 1), "canvas layer out of range");
  c.layer = -1;
  // These two calls run in the test process itself and must survive the bad layer; only the arc is
  // expected to stop.
  c.beginPath();
  c.moveTo(0, 0);
  EXPECT_DEATH(c.arc(0, 0, 5, 0, 1), "canvas layer out of range");
  // Six layers exceed the four entries of LBLUR, so layer 5 can store vertices but has no blur
  // value for a curve to use.
  Canvas wide(6);
  wide.layer = 5;
  wide.fillRect(0, 0, 1, 1);  // a layer of its own is fine for straight geometry
  EXPECT_EQ(wide.layers()[5].size(), 6u);
  wide.moveTo(0, 0);
  EXPECT_DEATH(wide.quadraticCurveTo(1, 1, 2, 0), "canvas layer out of range");  // but it has no blur
}

}  // namespace
}  // namespace velm
