// The overlay's panel, guide, settings and names commands, the drop-in of species, the menu's commands
// and the thumbnail rasteriser.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "model/Numeric.h"
#include "model/Species.h"
#include "tests/ui/ChromeTestWorld.h"
#include "ui/PondCommands.h"

namespace velm::test {
namespace {

using P = PondPanel;
using OptP = std::optional<PondPanel>;

// Pressing the button of the open panel closes it, and pressing another one switches straight
// over. Each row runs in its own world, so no panel or picked organism carries over from the row
// before.
TEST(ChromeStateCommands, ToggleOpensClosesAndSwitchesPanels) {
  struct Row {
    OptP before;
    P press;
    OptP after;
  };
  const Row rows[] = {
      {std::nullopt, P::guide, P::guide},   {P::guide, P::guide, std::nullopt},
      {P::guide, P::settings, P::settings}, {P::settings, P::settings, std::nullopt},
      {P::about, P::guide, P::guide},       {P::settings, P::about, P::about},
  };
  for (const Row& r : rows) {
    ChromeTestWorld w;
    auto o = w.put("diatom", 100, 100);
    w.chrome->open = r.before;
    // Only the two rows that start on the guide get a picked organism, so they are the ones that
    // show toggle letting go of it. In the other rows there is none to begin with.
    if (r.before == P::guide) w.chrome->show("diatom", o);
    w.chrome->toggle(r.press);
    EXPECT_EQ(w.chrome->open, r.after);
    // The picked organism survives only while the guide stays open.
    EXPECT_EQ(w.chrome->picked() != nullptr, r.before == P::guide && r.after == P::guide);
  }
}

TEST(ChromeStateCommands, ShowOpensTheGuideAndFeedsTheLiveView) {
  ChromeTestWorld w;
  int critters = 0, empties = 0;
  // The world's own state has an empty critter sink, so a second state is built over the same pond
  // with a sink that counts. A call with a critter and a call with nullopt are counted apart.
  ChromeState c(
      w.sim, VelmSettings{}, [&](std::optional<GuideCritter> g) { g ? ++critters : ++empties; },
      GuideData(std::filesystem::path(VELMORA_GUIDE_DIR)), [&] { return w.now; });
  c.open = P::settings;
  c.show("diatom");
  EXPECT_EQ(c.open, P::guide);
  EXPECT_EQ(c.guideKey, "diatom");
  c.show("paramecium");
  EXPECT_EQ(c.open, P::guide);
  EXPECT_EQ(c.guideKey, "paramecium");
  c.back();
  EXPECT_EQ(c.open, P::guide);
  EXPECT_FALSE(c.guideKey);
  // The two shows so far each handed over one critter, and back() sent the single empty value. The
  // counts are read before the third show below, which would add to them.
  EXPECT_EQ(critters, 2);
  EXPECT_EQ(empties, 1);
  // Closing keeps the entry for the next opening.
  c.show("diatom");
  c.toggle(P::guide);
  EXPECT_EQ(c.guideKey, "diatom");
}

TEST(ChromeStateCommands, StepWrapsThroughAllGroupsInOrder) {
  ChromeTestWorld w;
  ChromeState& c = *w.chrome;
  std::vector<std::string> keys;
  // The groups' keys laid end to end give the order that step must follow, so stepping crosses
  // from one group into the next.
  for (const auto& g : c.data().groups()) keys.insert(keys.end(), g.keys.begin(), g.keys.end());
  // With three keys or more, keys[1] differs from both the first and the last, so a plain step
  // cannot be mistaken for a wrap.
  ASSERT_GE(keys.size(), 3u);
  c.step(1);  // no entry shown: nothing
  EXPECT_FALSE(c.guideKey);
  EXPECT_FALSE(c.open);
  c.show(keys.front());
  // From index 0 a step of -1 wraps to the last key, the next +1 wraps back to index 0, and the
  // one after it reaches index 1.
  c.step(-1);
  EXPECT_EQ(c.guideKey, keys.back());
  c.step(1);
  EXPECT_EQ(c.guideKey, keys.front());
  c.step(1);
  EXPECT_EQ(c.guideKey, keys[1]);
  c.guideKey = "not-a-species";  // a key in no group counts as the first
  c.step(1);
  EXPECT_EQ(c.guideKey, keys[1]);
  // Without a guide there is nothing to step through.
  ChromeState empty(w.sim, VelmSettings{}, {}, GuideData(std::nullopt), [&] { return w.now; });
  // The key is set by hand here, so an unchanged key shows that step stopped at the empty list of
  // keys and not, as in the first check above, because no entry was shown.
  empty.guideKey = "diatom";
  empty.step(1);
  EXPECT_EQ(empty.guideKey, "diatom");
}

TEST(ChromeStateCommands, ScaleNoteTakesGiantThenHugeThenTiny) {
  ChromeTestWorld w;
  const std::string giantText =
      "On this screen it is too big to swim among the others, so now and then it passes far underneath as "
      "a blurred shadow.";
  const std::string hugeText =
      "On this screen it is too big to live among the others, so it only swims through now and then.";
  const std::string tinyText = "Shown larger than life here. At true scale it would be too small to see.";
  // Counts the species that take each branch below: giant, huge, tiny and no note, in that order.
  int seen[4] = {0, 0, 0, 0};
  for (const std::string& key : w.sim.ORDER) {
    const auto note = w.chrome->scaleNote(key);
    // A species missing from the table gives a null pointer. The tiny branch tests for that before
    // it divides, and such a species then falls through to the case without a note.
    const double* um = REAL_UM.find(key);
    if (w.sim.giant(key)) {
      EXPECT_EQ(note, giantText) << key;
      ++seen[0];
    } else if (w.sim.huge(key)) {
      EXPECT_EQ(note, hugeText) << key;
      ++seen[1];
    } else if (um && *um / UM_PER_UNIT < FLOOR) {
      EXPECT_EQ(note, tinyText) << key;
      ++seen[2];
    } else {
      EXPECT_FALSE(note) << key;
      ++seen[3];
    }
  }
  // On a small pond the big animals become giants.
  w.sim.W = 200;
  w.sim.H = 150;
  int giants = 0;
  // An empty note compares unequal to the text, so it adds 0. The pond is now 200 x 150 units
  // instead of 640 x 360, and the same catalogue is asked again.
  for (const std::string& key : w.sim.ORDER) giants += w.chrome->scaleNote(key) == giantText;
  EXPECT_GT(giants, 0);
  // These two counts come from the first pass, on the full-size pond. Without them the loop could
  // pass while never reaching the tiny branch or the one that expects no note.
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[3], 0);
  EXPECT_FALSE(w.chrome->scaleNote("no-such-key"));
}

TEST(ChromeStateCommands, LaunchClosesTheGuideOnlyWhenItHidesTheArrival) {
  struct Row {
    const char* what;
    bool (*pick)(const VelmSim&, const std::string&);
    // Left, top, width and height, in the layout of panelFrame.
    std::array<double, 4> panel;  // points
    bool closes;
  };
  // The unary plus turns each captureless lambda into a plain function pointer, the type that
  // Row::pick holds.
  const auto tiny = +[](const VelmSim& s, const std::string& k) { return s.tiny(k); };
  const auto edge = +[](const VelmSim& s, const std::string& k) { return s.find(k)->edge; };
  const auto ordinary = +[](const VelmSim& s, const std::string& k) {
    return !s.tiny(k) && !s.find(k)->edge && !s.giant(k) && !s.huge(k) && !s.find(k)->anch;
  };
  // The view is 1280 x 720 points; its middle third spans x 426.7 ... 853.3, y 240 ... 480.
  const Row rows[] = {
      {"tiny, panel in a corner", tiny, {12, 12, 300, 200}, false},
      {"tiny, panel over the middle", tiny, {420, 300, 440, 400}, true},
      {"edge, panel in a corner", edge, {12, 12, 100, 100}, true},
      {"ordinary, panel in a corner", ordinary, {0, 0, 60, 60}, false},
      {"ordinary, panel over the centre", ordinary, {420, 200, 440, 400}, true},
  };
  // The tiny rows differ in overlap with the middle third: the corner panel ends at x 312, y 212,
  // short of 426.7 and 240, while the other spans x 420 to 860 and y 300 to 700. For an ordinary
  // species the centre (640, 360) decides, and the last panel, x 420 to 860 and y 200 to 600,
  // covers it. The edge row closes the guide although its panel is small and in a corner.
  for (const Row& r : rows) {
    ChromeTestWorld w;
    std::string key;
    // The first match in ORDER stands for its kind, so the rows need not name a species. If the
    // catalogue has none of that kind, the assertion below stops the test.
    for (const auto& k : w.sim.ORDER)
      if (r.pick(w.sim, k)) {
        key = k;
        break;
      }
    ASSERT_FALSE(key.empty()) << r.what;
    w.chrome->show(key);
    // No panel is drawn in this test, so the frame that launch looks at has to be written by hand,
    // after show and before launch.
    w.chrome->panelFrame = r.panel;
    w.chrome->launch(key);
    EXPECT_EQ(!w.chrome->open.has_value(), r.closes) << r.what << " " << key;
  }
}

TEST(ChromeStateCommands, LaunchDropsAnOrdinarySpeciesNearTheCentreAndRepeatsWithTheSeed) {
  std::vector<Pt> drops;
  // Each run builds a new world, whose SeedGuard sets the same seed again. Both launches therefore
  // draw the same random numbers, and the positions can be compared exactly after the loop.
  for (int run = 0; run < 2; ++run) {
    ChromeTestWorld w;
    std::string key;
    for (const auto& k : w.sim.ORDER)
      if (!w.sim.tiny(k) && !w.sim.find(k)->edge && !w.sim.giant(k) && !w.sim.find(k)->anch) {
        key = k;
        break;
      }
    const std::size_t before = w.sim.air.size();
    w.chrome->launch(key);
    // A launched organism waits in sim.air and not among the pond's ents, so that is where the
    // arrival is looked for.
    ASSERT_EQ(w.sim.air.size(), before + 1);
    const Obj& o = *w.sim.air.back();
    EXPECT_EQ(o.type, key);
    // The allowed offset is 0.08 of the pond's height, 0.08 * 360 = 28.8 units. Around the centre
    // (320, 180) this gives x 291.2 to 348.8 and y 151.2 to 208.8.
    const double g = 0.08 * 360;
    EXPECT_LE(std::abs(o.x - 320), g);
    EXPECT_LE(std::abs(o.y - 180), g);
    drops.push_back({o.x, o.y});
  }
  EXPECT_EQ(drops[0].x, drops[1].x);
  EXPECT_EQ(drops[0].y, drops[1].y);
  // A key outside the catalogue does nothing at all.
  ChromeTestWorld w;
  // The guide is opened first so that a launch that wrongly went ahead could show itself by
  // closing it, as well as by adding to sim.air.
  w.chrome->show("diatom");
  w.chrome->launch("unicorn");
  EXPECT_EQ(w.chrome->open, P::guide);
  EXPECT_TRUE(w.sim.air.empty());
}

TEST(ChromeStateCommands, SetPublishesOnlyChangesAndToggleNamesReports) {
  ChromeTestWorld w;
  ChromeState& c = *w.chrome;
  std::vector<VelmSettings> saved;
  std::vector<bool> named;
  c.onSettings = [&](const VelmSettings& s) { saved.push_back(s); };
  c.onNames = [&](bool on) { named.push_back(on); };
  c.set([](VelmSettings& s) { s.density = 0.5; });  // already 0.5
  EXPECT_TRUE(saved.empty());
  // A real change is published once, and the new value is already in what the callback receives.
  // Setting 0.4 a second time leaves the settings equal, so the count stays at 1.
  c.set([](VelmSettings& s) { s.volume = 0.4; });
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].volume, 0.4);
  EXPECT_EQ(c.settings.volume, 0.4);
  c.set([](VelmSettings& s) { s.volume = 0.4; });
  EXPECT_EQ(saved.size(), 1u);
  c.toggleNames();
  c.toggleNames();
  EXPECT_EQ(named, (std::vector<bool>{true, false}));
  EXPECT_FALSE(c.names);
}

TEST(PondCommandsTest, MurkSwitchRemembersTheAmount) {
  struct Row {
    double start;
    std::vector<double> after;  // murk after each press
  };
  // From 1.2 the first press gives 0 and the second brings 1.2 back. From 0 there is no earlier
  // amount to return to, so the first press gives 0.75.
  const Row rows[] = {{1.2, {0, 1.2, 0}}, {0, {0.75, 0}}, {0.3, {0, 0.3}}};
  for (const Row& r : rows) {
    // State and commands are new for each row, so the 1.2 of the first row cannot be remembered in
    // the second, which expects 0.75.
    ChromeTestWorld w;
    w.chrome->settings.murk = r.start;
    int published = 0;
    w.chrome->onSettings = [&](const VelmSettings&) { ++published; };
    PondCommands cmd;
    cmd.chrome = w.chrome.get();
    for (double want : r.after) {
      cmd.toggleMurk();
      EXPECT_DOUBLE_EQ(w.chrome->settings.murk, want) << r.start;
    }
    // Every press changes the murk, so each one must reach onSettings exactly once.
    EXPECT_EQ(published, static_cast<int>(r.after.size()));
  }
  PondCommands none;  // nothing to act on: nothing happens
  none.toggleMurk();
  none.sendRain();
  none.reshuffle();
  none.showSettings();
}

TEST(PondCommandsTest, EffectsDoNotRestartWhileRunning) {
  ChromeTestWorld w;
  PondCommands cmd = w.commands();
  cmd.sendRain();
  const auto drops = w.sim.rainN;
  EXPECT_GT(drops, 0);
  // The count is forced to 1 while the rain still counts as running. A second start would write a
  // fresh count over it, so a 1 that stays shows that the call was turned away.
  w.sim.rainN = 1;
  cmd.sendRain();
  EXPECT_EQ(w.sim.rainN, 1);
  cmd.sendSlosh();
  EXPECT_TRUE(w.sim.slosh.on);
  // The value from the first start is kept and compared after the second call. The bubble below is
  // checked in the same way.
  const double amp = w.sim.slosh.D;
  cmd.sendSlosh();
  EXPECT_EQ(w.sim.slosh.D, amp);
  cmd.sendBubble();
  const auto bub = w.sim.efxBub;
  ASSERT_TRUE(bub);
  cmd.sendBubble();
  EXPECT_EQ(w.sim.efxBub, bub);
  cmd.showSettings();
  EXPECT_EQ(w.chrome->open, P::settings);
  cmd.toggleGuide();
  EXPECT_EQ(w.chrome->open, P::guide);
  cmd.toggleGuide();
  EXPECT_FALSE(w.chrome->open);
  int fish = 0;
  // The fish goes out through a callback and not through the pond, so the test supplies its own
  // and counts the calls.
  cmd.fishFn = [&] { ++fish; };
  cmd.sendFish();
  EXPECT_EQ(fish, 1);
}

// The alpha of a thumbnail pixel at (x, y) points.
int alphaAt(const GuideImage& t, double x, double y) {
  // The picture has two pixels per point and its first row at the top. Point (20, 20) is pixel
  // (40, 40), whose alpha is byte (40 * 192 + 40) * 4 + 3 = 30883.
  const int px = static_cast<int>(x * 2), py = static_cast<int>(y * 2);
  return t.rgba[static_cast<std::size_t>((py * t.width + px) * 4 + 3)];
}

TEST(ChromeThumbnail, RasterisesColoursSkipsBlackAndFaintAndErases) {
  Canvas cv(NL);
  // Erase is a lasting setting of the canvas, so it is switched off again after each square.
  // Otherwise the fills that follow would rub out instead of paint.
  const auto square = [&](int layer, double x, double y, Rgba c, bool erase) {
    cv.layer = layer;
    cv.erase = erase;
    cv.fillStyle = c;
    cv.fillRect(x, y, 20, 20);
    cv.erase = false;
  };
  square(MID, 10, 10, {0.2f, 0.8f, 0.4f, 1}, false);   // green, top left
  square(MID, 60, 60, {0, 0, 0, 1}, false);            // black: no mark
  square(MID, 60, 10, {1, 1, 1, 0.001f}, false);       // too faint: no mark
  square(MID, 10, 60, {0.9f, 0.5f, 0.1f, 1}, false);   // orange, bottom left ...
  square(MID, 10, 60, {0, 0, 0, 1}, true);             // ... erased again
  square(0, 15, 15, {0.5f, 0.1f, 0.1f, 0.5f}, false);  // a far layer under the green square
  const GuideImage t = ChromeState::thumbOf(cv);
  ASSERT_EQ(t.width, 192);
  ASSERT_EQ(t.height, 192);
  EXPECT_EQ(alphaAt(t, 20, 20), 255);  // upright: the top-left square is at the top left
  // This is the first byte of pixel (40, 40), point (20, 20), and g + 1 is its green. The square's
  // 0.8 of 255 is 204, so the bound of 190 leaves room for rounding.
  const std::size_t g = static_cast<std::size_t>((40 * 192 + 40) * 4);
  EXPECT_GT(t.rgba[g + 1], 190);  // green stays green
  // The four points lie, in turn, in the black square, the faint square, the erased square and a
  // spot where nothing was drawn.
  EXPECT_EQ(alphaAt(t, 70, 70), 0);
  EXPECT_EQ(alphaAt(t, 70, 20), 0);
  EXPECT_EQ(alphaAt(t, 20, 70), 0);
  EXPECT_EQ(alphaAt(t, 50, 50), 0);
  // The layers add: red of the far layer brightens the green square where they overlap.
  const std::size_t both = static_cast<std::size_t>((50 * 192 + 50) * 4);
  // Pixel (50, 50) is point (25, 25), inside both squares. The green square alone gives red 0.2 *
  // 255 = 51, under the bound of 70, so the check passes only if the far layer adds its share.
  EXPECT_GT(t.rgba[both], 200 * 0.2 + 30);
}

TEST(ChromeThumbnail, BlackOnlyDrawingIsTransparentAndIsMadeOnce) {
  Canvas cv(NL);
  cv.layer = MID;
  cv.fillStyle = {0, 0, 0, 1};
  cv.fillRect(0, 0, 96, 96);
  const GuideImage t = ChromeState::thumbOf(cv);
  int lit = 0;
  for (std::size_t i = 3; i < t.rgba.size(); i += 4) lit += t.rgba[i] != 0;
  EXPECT_EQ(lit, 0);

  ChromeTestWorld w;
  w.chrome->makeThumb("diatom");
  ASSERT_TRUE(w.chrome->thumbs.contains("diatom"));
  int visible = 0;
  for (std::size_t i = 3; i < w.chrome->thumbs["diatom"].rgba.size(); i += 4)
    visible += w.chrome->thumbs["diatom"].rgba[i] > 0;
  EXPECT_GT(visible, 200);
  // A newly made thumbnail is 192 wide, so the 7 is a mark that drawing it again would wipe out.
  w.chrome->thumbs["diatom"].width = 7;  // a second request keeps what is there
  w.chrome->makeThumb("diatom");
  EXPECT_EQ(w.chrome->thumbs["diatom"].width, 7);
  w.chrome->makeThumb("unicorn");
  // Asked with contains, because the subscript used above would itself insert the missing key.
  EXPECT_FALSE(w.chrome->thumbs.contains("unicorn"));
}

// A guide frame that cannot be shown (zero, negative, far too small or large, off-centre beyond reach, not
// finite, not four numbers) gives the thumbnail of the default frame: never a blank or mirrored one.
TEST(ChromeThumbnail, UnusableFramesGiveTheDefaultFramesPicture) {
  // The process id in the folder's name keeps test processes that run side by side from writing or
  // removing each other's guide.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("velm_thumb_frames_" + std::to_string(::getpid()));
  // Writes a guide with a single entry, builds an overlay state on it and returns the thumbnail's
  // bytes. An empty argument leaves "fr" out altogether, which gives the default frame.
  const auto thumbWith = [&](const std::string& fr) {
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before GuideData reads it below.
    std::ofstream(dir / "guide.json") << R"({"diatom": {"name": "Diatom", "group": "Diatoms")"
                                      << (fr.empty() ? "" : R"(, "fr": )" + fr) << "}}";
    ChromeTestWorld w;
    w.chrome = std::make_unique<ChromeState>(w.sim, VelmSettings{}, ChromeState::CritterSink{},
                                             GuideData(dir), [&w] { return w.now; });
    EXPECT_TRUE(w.chrome->data().entry("diatom")) << fr;
    w.chrome->makeThumb("diatom");
    std::filesystem::remove_all(dir);
    return w.chrome->thumbs.at("diatom").rgba;
  };
  const std::vector<std::uint8_t> plain = thumbWith("");
  int visible = 0;
  for (std::size_t i = 3; i < plain.size(); i += 4) visible += plain[i] > 0;
  // The default picture must itself show something, or the comparisons below could pass with blank
  // pictures on both sides.
  EXPECT_GT(visible, 200);
  const double r = ChromeTestWorld().sim.find("diatom")->r;
  // The shipped frame of the diatom is far from the default: the comparison below can tell them apart.
  EXPECT_NE(thumbWith("[0.2, 0, 7, 7.2]"), plain);
  // In turn: no size, negative size, far too small, far too large, a centre out of reach, three
  // numbers and five. Whole pictures are compared byte for byte, so a result that is merely
  // visible is not enough.
  for (const std::string& fr : std::vector<std::string>{
           "[0, 0, 0, 0]", "[0, 0, -" + std::to_string(4 * r) + ", -" + std::to_string(3 * r) + "]",
           "[0, 0, 0.01, 0.01]", "[0, 0, 1e7, 1e7]", "[1e9, 0, 7, 7.2]", "[0, 0, 7]", "[0, 0, 7, 7.2, 1]"})
    EXPECT_EQ(thumbWith(fr), plain) << fr;
  // Every frame of the shipped guide is one that shows.
  ChromeTestWorld w;
  // The result of find is dereferenced at once, so this also relies on every entry of the guide
  // having a species in the catalogue.
  for (const auto& [key, e] : w.chrome->data().entries())
    EXPECT_TRUE(GuideCritter::fits(e.fr, w.sim.find(key)->r)) << key;
}

}  // namespace
}  // namespace velm::test
