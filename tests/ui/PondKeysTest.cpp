// The keyboard: which key with which modifiers reaches which command, and what never does.
#include <gtest/gtest.h>

#include "tests/ui/ChromeTestWorld.h"
#include "ui/PondKeys.h"

namespace velm::test {
namespace {

using In = SdlWindow::Input;

In key(char32_t ch, bool ctrl = false, bool shift = false, bool alt = false, bool repeat = false) {
  In in;
  in.kind = In::Kind::key;
  in.ch = ch;
  in.ctrl = ctrl;
  in.shift = shift;
  in.alt = alt;
  in.repeat = repeat;
  return in;
}

// ch stays 0, so the press is identified by special alone.
In special(In::Special s, bool ctrl = false) {
  In in = key(0, ctrl);
  in.special = s;
  return in;
}

struct KeyWorld : ChromeTestWorld {
  PondCommands cmd;
  MenuBar bar;
  MenuBar::Actions actions;
  int fish = 0, tadpoles = 0, reshuffles = 0, quits = 0, fulls = 0;
  // cmd holds plain pointers into this world and the closures hold this, so the world has to stay
  // in place while cmd and actions are in use. Each closure only counts, so a test sees which
  // command a key reached.
  KeyWorld() {
    cmd.chrome = chrome.get();
    cmd.sim = &sim;
    cmd.fishFn = [this] { ++fish; };
    cmd.tadpoleFn = [this] { ++tadpoles; };
    cmd.reshuffleFn = [this] { ++reshuffles; };
    actions.quit = [this] { ++quits; };
    actions.fullScreen = [this] { ++fulls; };
  }
  void press(const In& in, bool textFocus = false) { PondKeys::handle(in, textFocus, cmd, bar, actions); }
};

TEST(PondKeysTest, BareKeysOnlyWithoutModifiersRepeatOrTextFocus) {
  struct Row {
    const char* what;
    In in;
    bool text;
    int fish;
  };
  // The same letter in each row, so that the modifier, the repeat flag or the text focus alone
  // decides between one call and none.
  const Row rows[] = {
      {"f", key(U'f'), false, 1},
      {"Ctrl+F", key(U'f', true), false, 0},
      {"Shift+F", key(U'f', false, true), false, 0},
      {"Alt+F", key(U'f', false, false, true), false, 0},
      {"f held down", key(U'f', false, false, false, true), false, 0},
      {"f in a text field", key(U'f'), true, 0},
  };
  for (const Row& r : rows) {
    KeyWorld w;
    w.press(r.in, r.text);
    EXPECT_EQ(w.fish, r.fish) << r.what;
    // No form of F in these rows may reach full screen, which the next test reaches with F11.
    EXPECT_EQ(w.fulls, 0) << r.what;
  }
}

// One world serves the whole sequence, so the order of presses counts: g opens the guide and
// closes it again, and the checks on open rely on what the press before left behind.
TEST(PondKeysTest, EachKeyReachesItsCommand) {
  KeyWorld w;
  w.press(key(U'a'));
  EXPECT_EQ(w.tadpoles, 1);
  w.press(key(U'g'));
  EXPECT_EQ(w.chrome->open, PondPanel::guide);
  w.press(key(U'g'));
  EXPECT_FALSE(w.chrome->open);
  w.press(key(U'l'));
  EXPECT_TRUE(w.chrome->names);
  w.press(key(U'l', false, false, false, true));  // a held key does not flicker the switch
  EXPECT_TRUE(w.chrome->names);
  w.press(key(U'm'));
  EXPECT_EQ(w.chrome->settings.murk, 0);
  w.press(key(U't'));
  EXPECT_GT(w.sim.rainN, 0);
  w.press(key(U'w'));
  EXPECT_TRUE(w.sim.slosh.on);
  w.press(key(U'b'));
  EXPECT_TRUE(w.sim.efxBub);
  w.press(key(U'r'));  // bare r is no command
  EXPECT_EQ(w.reshuffles, 0);
  w.press(key(U'r', true));
  EXPECT_EQ(w.reshuffles, 1);
  w.press(key(U',', true));
  EXPECT_EQ(w.chrome->open, PondPanel::settings);
  w.press(special(In::Special::escape));
  EXPECT_FALSE(w.chrome->open);
  w.press(key(U'q'));
  EXPECT_EQ(w.quits, 0);
  w.press(key(U'q', true));
  EXPECT_EQ(w.quits, 1);
  w.press(special(In::Special::f11));
  EXPECT_EQ(w.fulls, 1);
  w.press(special(In::Special::alt));
  EXPECT_TRUE(w.bar.summoned());
  w.press(special(In::Special::alt));
  EXPECT_FALSE(w.bar.summoned());
}

TEST(PondKeysTest, EscapeLeavesTheEntryFirstAndArrowsStep) {
  KeyWorld w;
  std::vector<std::string> keys;
  // Joins the groups into one list, as the arrows step across group borders and wrap at the ends
  // of the whole list.
  for (const auto& g : w.chrome->data().groups()) keys.insert(keys.end(), g.keys.begin(), g.keys.end());
  // keys[1] is read below, and with a single key the step right could not be told from a wrap.
  ASSERT_GE(keys.size(), 2u);
  w.chrome->show(keys[0]);
  w.press(special(In::Special::right));
  EXPECT_EQ(w.chrome->guideKey, keys[1]);
  // From keys[1] the first press returns to keys[0] and the second wraps to the last key.
  w.press(special(In::Special::left));
  w.press(special(In::Special::left));
  EXPECT_EQ(w.chrome->guideKey, keys.back());
  w.press(special(In::Special::escape));
  EXPECT_EQ(w.chrome->open, PondPanel::guide);
  EXPECT_FALSE(w.chrome->guideKey);
  w.press(special(In::Special::right));  // the list shows: nothing to step
  EXPECT_FALSE(w.chrome->guideKey);
  w.press(special(In::Special::escape));
  EXPECT_FALSE(w.chrome->open);
}

}  // namespace
}  // namespace velm::test
