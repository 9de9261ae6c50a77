#include <gtest/gtest.h>

#include <vector>

#include "painter/Painter.h"

namespace velm {
namespace {

struct Share {
  int layer;
  double kw;
};

std::vector<Share> split(Painter& p, double z) {
  std::vector<Share> out;
  p.paint(z, [&] { out.push_back({p.ctx.layer, p.KW}); });
  EXPECT_EQ(p.KW, 1);
  EXPECT_EQ(p.paintI, -1);
  return out;
}

struct SplitCase {
  double z;
  std::vector<Share> want;
};

TEST(PainterLayers, DepthPlacesIntoOneLayerOrCrossFadesTwo) {
  const std::vector<SplitCase> cases = {
      {0.0, {{2, 1}}},                // at the focus
      {-0.5, {{1, 1}}},               // g = 1: wholly the near background
      {-0.25, {{1, 0.5}, {2, 0.5}}},  // g = 1.5: half and half
      {-1.0, {{0, 1}}},               // far
      {-3.0, {{0, 1}}},               // clamped far
      {1.0, {{3, 1}}},                // g = 3: front only
      {5.0, {{3, 1}}},                // clamped front
      {-0.95, {{0, 1}}},              // g = 0.1: inside the first 0.2 of the step
      {0.5, {{2, 0.5}, {3, 0.5}}},    // g = 2.5
      {kNaN, {{2, 1}}},               // a NaN depth counts as the focus
      // Asymmetric points of the cross-fade window (wholly lower for the first 0.2 of a step, a fade
      // over the next 0.6, wholly upper for the last 0.2): a changed window moves these weights.
      {-0.85, {{0, 5.0 / 6}, {1, 1.0 / 6}}},  // g = 0.3
      {-0.65, {{0, 1.0 / 6}, {1, 5.0 / 6}}},  // g = 0.7
      {-0.55, {{1, 1}}},                      // g = 0.9: past the fade, wholly the upper layer
      {-0.325, {{1, 0.75}, {2, 0.25}}},       // g = 1.35
      {0.3, {{2, 5.0 / 6}, {3, 1.0 / 6}}},    // g = 2.3
      {0.9, {{3, 1}}},                        // g = 2.9
  };
  Painter p;
  for (const SplitCase& c : cases) {
    const auto got = split(p, c.z);
    ASSERT_EQ(got.size(), c.want.size()) << "z = " << c.z;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].layer, c.want[i].layer) << "z = " << c.z;
      EXPECT_NEAR(got[i].kw, c.want[i].kw, 1e-12) << "z = " << c.z;
    }
  }
}

TEST(PainterLayers, FocalDepthShiftsTheSplit) {
  Painter p;
  p.foc = 0.5;
  const auto got = split(p, 0.25);  // z - foc = -0.25
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].layer, 1);
  EXPECT_EQ(got[1].layer, 2);
}

TEST(PainterLayers, SkippedLayerDropsItsShareWithoutRenormalising) {
  Painter p;
  p.skip[1] = true;
  const auto got = split(p, -0.25);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].layer, 2);
  EXPECT_NEAR(got[0].kw, 0.5, 1e-12);
}

TEST(PainterLayers, BlurOffPutsEverythingInTheFocalLayer) {
  Painter p;
  p.blur = false;
  p.skip = {true, true, true, true};
  for (double z : {-1.0, -0.25, 0.0, 1.0}) {
    const auto got = split(p, z);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].layer, MID);
    EXPECT_EQ(got[0].kw, 1);
  }
}

TEST(PainterLayers, FirstDrawnLayerMayRegisterAnOccluder) {
  Painter p;
  std::vector<int> seen;
  p.paint(-0.25, [&] { seen.push_back(p.paintI); });
  EXPECT_EQ(seen, (std::vector<int>{1, 1}));
  seen.clear();
  p.paint(1.0, [&] { seen.push_back(p.paintI); });  // m = 1: the first layer drawn is 3
  EXPECT_EQ(seen, (std::vector<int>{3}));
}

}  // namespace
}  // namespace velm
