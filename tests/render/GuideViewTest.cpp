// The field guide's live view: run normalisation and erase recolouring, the plain background before any
// critter, a posed critter drawn over it, and a critter set again restarting its animation.
#include <gtest/gtest.h>

#include <cmath>

#include "render/GuideViewRenderer.h"
#include "sim/VelmSim.h"
#include "tests/render/GpuTest.h"
#include "tests/support/SeedGuard.h"

namespace velm::test {
namespace {

// Each vertex carries its index in x, so a test can tell whether order was kept. The colour is
// premultiplied by a, and its red of 0.9 is far from the background's 0.07, so recolouring shows
// in red alone.
std::vector<VelmVertex> numbered(int n, float a = 1) {
  std::vector<VelmVertex> v;
  for (int i = 0; i < n; ++i) v.push_back({float(i), 0, 0.9f * a, 0.5f * a, 0.2f * a, a});
  return v;
}

TEST(GuideViewRuns, NormalisedRunsTable) {
  struct Case {
    const char* what;
    int count;
    std::vector<ModeRun> runs;
    std::vector<ModeRun> want;
    int erased;  // vertices recoloured
  };
  // A run lasts until the next one starts or the vertices end. Erasing from 5 of 9 recolours
  // vertices 5 to 8, four in all. In the fourth case two runs start at 0 and two at 3; the later
  // of each pair wins, so 3 to 5 are erased.
  const Case cases[] = {
      {"no runs: one additive run", 9, {}, {{0, false}}, 0},
      {"first run at 5, erasing: additive 0 … 4 in front", 9, {{5, true}}, {{0, false}, {5, true}}, 4},
      {"runs past the end are cut off", 6, {{0, false}, {4, true}, {9, false}}, {{0, false}, {4, true}}, 2},
      {"empty runs are dropped",
       6,
       {{0, true}, {0, false}, {3, false}, {3, true}},
       {{0, false}, {3, true}},
       3},
      {"nothing to draw", 0, {{0, true}}, {}, 0},
  };
  for (const Case& c : cases) {
    std::vector<VelmVertex> out;
    std::vector<ModeRun> runs;
    const auto in = numbered(c.count);
    GuideViewRenderer::normalise(in, c.runs, out, runs);
    EXPECT_EQ(runs, c.want) << c.what;
    ASSERT_EQ(out.size(), in.size()) << c.what;
    int erased = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].x, in[i].x) << c.what;  // order kept
      erased += out[i].r != in[i].r;
    }
    EXPECT_EQ(erased, c.erased) << c.what;
  }
  // An erase vertex of alpha 0.5 becomes the background with its own alpha.
  std::vector<VelmVertex> out;
  std::vector<ModeRun> runs;
  // The background 0.07, 0.11, 0.14 is premultiplied by the vertex's alpha of 0.5, giving 0.035,
  // 0.055, 0.07.
  GuideViewRenderer::normalise(numbered(3, 0.5f), {{0, true}}, out, runs);
  EXPECT_FLOAT_EQ(out[1].r, 0.035f);
  EXPECT_FLOAT_EQ(out[1].g, 0.055f);
  EXPECT_FLOAT_EQ(out[1].b, 0.07f);
  EXPECT_FLOAT_EQ(out[1].a, 0.5f);
}

class GuideViewTest : public GpuTest {
 protected:
  void SetUp() override {
    std::string err;
    // The clock reads the fixture's now, so animation time moves only when a test changes it.
    view = GuideViewRenderer::make(*lib(), sim, err, [this] { return now; });
    ASSERT_TRUE(view) << err;
  }
  std::vector<float> frame() {
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
    EXPECT_TRUE(view->draw(160, 120, 80, 60));
    return view->image()->read();
  }
  // Share of pixels whose red, green and blue differences sum to more than 0.02; alpha is ignored.
  // Both images must have the same size.
  static double differing(const std::vector<float>& a, const std::vector<float>& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
      n += std::fabs(a[i] - b[i]) + std::fabs(a[i + 1] - b[i + 1]) + std::fabs(a[i + 2] - b[i + 2]) > 0.02f;
    return double(n) / double(a.size() / 4);
  }
  // The order of these members matters: the seed is set before sim is constructed, and view, which
  // was given sim and a clock reading now, is destroyed before both.
  SeedGuard seed{5};
  VelmSim sim;
  double now = 10;
  std::unique_ptr<GuideViewRenderer> view;
};

TEST_F(GuideViewTest, PlainBackgroundBeforeAnyCritter) {
  const auto img = frame();
  ASSERT_EQ(img.size(), 160u * 120 * 4);
  for (std::size_t i = 0; i < img.size(); i += 4) {
    ASSERT_NEAR(img[i], 0.07f, 0.003f);
    ASSERT_NEAR(img[i + 1], 0.11f, 0.003f);
    ASSERT_NEAR(img[i + 2], 0.14f, 0.003f);
    ASSERT_NEAR(img[i + 3], 1.f, 0.003f);
  }
  EXPECT_FALSE(view->draw(0, 120, 80, 60));
  EXPECT_FALSE(view->draw(160, 120, 0, 60));
}

TEST_F(GuideViewTest, CritterDrawsAndSettingItAgainRestartsItsAnimation) {
  const auto empty = frame();
  view->setCritter(GuideCritter(sim, "chlamydomonas", {}));
  const auto atStart = frame();
  EXPECT_GT(differing(empty, atStart), 0.05);  // the organism fills a good part of the view
  now += 1.3;
  const auto later = frame();
  EXPECT_GT(differing(atStart, later), 0.002);  // it moves
  view->setCritter(*view->critter());
  // Of 19200 pixels, 1e-4 lets at most one differ.
  EXPECT_LT(differing(atStart, frame()), 1e-4);  // back at time 0
  now += 1.3;
  frame();
  // Asking for the critter to edit is enough to restart the animation, even with nothing changed.
  ASSERT_TRUE(view->editCritter());
  EXPECT_LT(differing(atStart, frame()), 1e-4);
  view->setCritter(std::nullopt);
  EXPECT_LT(differing(empty, frame()), 1e-4);
}

}  // namespace
}  // namespace velm::test
