// The toolbar, the sound control, the settings panel and the panel keys: which button fires what, the
// volume popover's mapping, the settings rows' ranges, steps and texts through ChromeState::set, the
// defaults button, and Escape and the arrows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/LinkOpener.h"
#include "tests/ui/ChromeTestWorld.h"
#include "ui/AboutPanel.h"
#include "ui/MenuBar.h"
#include "ui/PanelFonts.h"
#include "ui/PanelHeader.h"
#include "ui/PondCommands.h"
#include "ui/PondKeys.h"
#include "ui/SettingsPanel.h"
#include "ui/SoundButton.h"
#include "ui/SourceLine.h"
#include "ui/Toolbar.h"

namespace velm::test {
namespace {

// A chrome that counts what reaches the application.
struct Counted : ChromeTestWorld {
  int fish = 0, reshuffle = 0, full = 0;
  std::vector<VelmSettings> saved;
  std::vector<bool> named;
  // The hooks hold this, so the object has to stay where it is while the chrome can call them. The
  // counters stay at zero until a test installs callbacks for them, as the toolbar test does.
  Counted() {
    chrome->onSettings = [this](const VelmSettings& s) { saved.push_back(s); };
    chrome->onNames = [this](bool b) { named.push_back(b); };
  }
};

TEST(Toolbar, ButtonsInOrderWithTheirCommands) {
  Counted w;
  Toolbar bar(*w.chrome);
  // The callbacks are installed after the toolbar is made: a click calls the closure of that moment.
  w.chrome->onFish = [&] { ++w.fish; };
  w.chrome->onReshuffle = [&] { ++w.reshuffle; };
  w.chrome->onFull = [&] { ++w.full; };
  const std::vector<std::string> labels{"Field guide", "Settings",    "Send a fish",  "Sound: 15%",
                                        "Reshuffle",   "Full screen", "About Velmora"};
  for (int i = 0; i < Toolbar::kCount; ++i) EXPECT_EQ(bar.at(i).label, labels[static_cast<std::size_t>(i)]);
  EXPECT_EQ(Toolbar::width(), 7 * 42 + 6 * 8 + 20);
  EXPECT_EQ(Toolbar::height(), 62);

  bar.at(2).action();
  bar.at(4).action();
  bar.at(5).action();
  EXPECT_EQ(w.fish, 1);
  EXPECT_EQ(w.reshuffle, 1);
  EXPECT_EQ(w.full, 1);
  EXPECT_FALSE(w.chrome->open);

  // Refreshes before reading the flags, so the string shows the chrome as it is at that moment.
  // Character i belongs to button i: "0100000" means that button 1 alone is lit.
  auto lit = [&] {
    bar.refresh();
    std::string s;
    for (int i = 0; i < Toolbar::kCount; ++i) s += bar.at(i).lit ? '1' : '0';
    return s;
  };
  EXPECT_EQ(lit(), "0000000");
  bar.at(0).action();
  EXPECT_EQ(w.chrome->open, PondPanel::guide);
  EXPECT_EQ(lit(), "1000000");
  bar.at(1).action();  // from the guide straight to the settings
  EXPECT_EQ(w.chrome->open, PondPanel::settings);
  EXPECT_EQ(lit(), "0100000");
  bar.at(1).action();  // and closed again
  EXPECT_FALSE(w.chrome->open);
  bar.at(6).action();
  EXPECT_EQ(lit(), "0000001");
  bar.at(3).action();  // the sound control lights while its popover is open, and closes it again
  // Two digits are set because the popover opens beside the about panel, whereas one panel
  // replaces another.
  EXPECT_EQ(lit(), "0001001");
  bar.at(3).action();
  EXPECT_EQ(lit(), "0000001");
  // Buttons that are never lit still highlight under the pointer.
  bar.at(2).hover = true;
  EXPECT_TRUE(bar.at(2).highlighted());
  bar.at(2).hover = false;
  EXPECT_FALSE(bar.at(2).highlighted());
}

TEST(SoundButton, SymbolLabelAndPopoverText) {
  struct Row {
    double v;
    unsigned symbol;
    const char* label;
    const char* value;
  };
  // The rows sit at the edges: 0.01 already has the low symbol and the label 1% while the popover
  // text still says Off, 0.125 rounds up to 13% in both texts, and the high symbol begins
  // somewhere above 0.45 and no later than 0.5.
  for (const Row r : {Row{0, PanelFonts::kSoundOff, "Sound: off", "Off"},
                      Row{0.01, PanelFonts::kSoundLow, "Sound: 1%", "Off"},
                      Row{0.15, PanelFonts::kSoundLow, "Sound: 15%", "15%"},
                      Row{0.45, PanelFonts::kSoundLow, "Sound: 45%", "45%"},
                      Row{0.125, PanelFonts::kSoundLow, "Sound: 13%", "13%"},
                      Row{0.5, PanelFonts::kSoundHigh, "Sound: 50%", "50%"},
                      Row{1, PanelFonts::kSoundHigh, "Sound: 100%", "100%"}}) {
    EXPECT_EQ(SoundButton::symbolFor(r.v), r.symbol) << r.v;
    EXPECT_EQ(SoundButton::labelFor(r.v), r.label) << r.v;
    EXPECT_EQ(VelmSettings::volumeLabel(r.v), r.value) << r.v;
  }
}

TEST(SoundButton, SliderStepsOfAFiftiethAndOnlyRealChangesPublish) {
  struct Row {
    double x, v;
  };
  // Positions snap to the nearest multiple of 0.05. Dividing by 0.05 shows the rounding: 0.024
  // gives 0.48 and goes to 0, 0.026 gives 0.52 and goes to 0.05, and the half in 0.125, 2.5 steps,
  // goes up to 0.15.
  for (const Row r : {Row{0, 0}, Row{0.024, 0}, Row{0.026, 0.05}, Row{0.074, 0.05}, Row{0.125, 0.15},
                      Row{0.975, 1}, Row{1, 1}})
    EXPECT_DOUBLE_EQ(SoundButton::volumeFor(r.x), r.v) << r.x;
  Counted w;
  SoundButton::setVolume(*w.chrome, 0.16);  // still 0.15
  EXPECT_TRUE(w.saved.empty());
  // This is 3.6 steps, so it rounds to 4 steps and stores 0.2; 0.16 above was 3.2 steps and fell
  // back to the 0.15 already stored.
  SoundButton::setVolume(*w.chrome, 0.18);
  ASSERT_EQ(w.saved.size(), 1u);
  EXPECT_DOUBLE_EQ(w.chrome->settings.volume, 0.2);
  SoundButton::setWaterFx(*w.chrome, true);  // already on
  EXPECT_EQ(w.saved.size(), 1u);
  SoundButton::setWaterFx(*w.chrome, false);
  ASSERT_EQ(w.saved.size(), 2u);
  EXPECT_FALSE(w.saved.back().waterFx);
  EXPECT_DOUBLE_EQ(w.saved.back().volume, 0.2);
}

TEST(SettingsPanel, RowsStoreTheirStepsAndShowTheirTexts) {
  using R = SettingsPanel::Row;
  struct Row {
    R row;
    double x, stored;
    const char* text;
  };
  // Rounding differs by row. Density and murk keep the position as given and only the text rounds
  // or says Off: density 0.125 shows 0.13x, murk 0.02 shows Off. Size goes to tenths (2.25 to
  // 2.3), fish to whole minutes (4.5 to 5, 0.4 to 0) and volume to multiples of 0.05. Density 1.7
  // and size 1 lie outside their ranges and end at 1 and 1.5.
  for (const Row r :
       {Row{R::density, 0.333, 0.333, "0.33x"}, Row{R::density, 0.125, 0.125, "0.13x"},
        Row{R::density, 1.7, 1, "1.00x"}, Row{R::size, 2.34, 2.3, "2.3x"}, Row{R::size, 2.25, 2.3, "2.3x"},
        Row{R::size, 1, 1.5, "1.5x"}, Row{R::murk, 1.5, 1.5, "150%"}, Row{R::murk, 0.02, 0.02, "Off"},
        Row{R::fish, 4.5, 5, "5 min"}, Row{R::fish, 0.4, 0, "Off"}, Row{R::fish, 15, 15, "15 min"},
        Row{R::volume, 0.024, 0, "Off"}, Row{R::volume, 0.125, 0.15, "15%"},
        Row{R::volume, 0.6, 0.6, "60%"}}) {
    Counted w;
    // If a starting value equalled the stored one, move would publish nothing and the count below
    // would fail.
    w.chrome->settings.density = 0.9;  // away from every row's stored value
    w.chrome->settings.size = 2.9;
    w.chrome->settings.murk = 0.5;
    w.chrome->settings.fish = 9;
    w.chrome->settings.volume = 0.9;
    SettingsPanel::move(*w.chrome, r.row,
                        std::clamp(r.x, SettingsPanel::lo(r.row), SettingsPanel::hi(r.row)));
    const std::string what = std::string(SettingsPanel::label(r.row)) + " " + std::to_string(r.x);
    ASSERT_EQ(w.saved.size(), 1u) << what;
    EXPECT_NEAR(SettingsPanel::value(r.row, w.chrome->settings), r.stored, 1e-12) << what;
    EXPECT_EQ(w.saved.back(), w.chrome->settings) << what;
    EXPECT_EQ(SettingsPanel::valueText(r.row, w.chrome->settings), r.text) << what;
    // The same position again changes nothing and publishes nothing.
    SettingsPanel::move(*w.chrome, r.row, r.x);
    // The second move got x unclamped, so for density 1.7 and size 1 the count stays at one only
    // if move limits the value itself.
    EXPECT_EQ(w.saved.size(), 1u) << what;
  }
  EXPECT_EQ(SettingsPanel::lo(R::size), 1.5);
  EXPECT_EQ(SettingsPanel::hi(R::murk), 1.5);
  EXPECT_EQ(SettingsPanel::hi(R::fish), 15);
}

TEST(SettingsPanel, DefaultsPublishOnlyRealChangesAndKeepThePerformanceFlag) {
  Counted w;
  SettingsPanel::defaults(*w.chrome);  // already at the defaults, names hidden: nothing at all
  EXPECT_TRUE(w.saved.empty());
  EXPECT_TRUE(w.named.empty());

  // The defaults have to take perf over from the current settings: a reset of it would count as a
  // change and publish.
  w.chrome->settings.perf = true;  // read from the file, never a user setting
  SettingsPanel::defaults(*w.chrome);
  EXPECT_TRUE(w.saved.empty());
  EXPECT_TRUE(w.chrome->settings.perf);

  w.chrome->names = true;  // only the names change
  SettingsPanel::defaults(*w.chrome);
  EXPECT_TRUE(w.saved.empty());
  EXPECT_EQ(w.named, std::vector<bool>{false});
  EXPECT_STREQ(SettingsPanel::namesCaption(w.chrome->names), "Show names");

  w.chrome->settings.murk = 0;
  w.chrome->settings.waterFx = false;
  SettingsPanel::defaults(*w.chrome);
  ASSERT_EQ(w.saved.size(), 1u);
  EXPECT_EQ(w.saved[0].murk, 0.75);
  EXPECT_TRUE(w.saved[0].waterFx);
  EXPECT_TRUE(w.saved[0].perf);
  EXPECT_EQ(w.named.size(), 1u);
}

TEST(PanelKeys, EscapeGoesBackThenClosesAndArrowsWrapOnlyInAnEntry) {
  Counted w;
  PondCommands cmd = w.commands();
  MenuBar bar;
  const MenuBar::Actions actions;
  auto key = [&](SdlWindow::Input::Special sp, bool shift = false, bool repeat = false) {
    SdlWindow::Input in;
    in.kind = SdlWindow::Input::Kind::key;
    in.special = sp;
    in.shift = shift;
    in.repeat = repeat;
    PondKeys::handle(in, false, cmd, bar, actions);
  };
  using S = SdlWindow::Input::Special;
  const auto& groups = w.chrome->data().groups();
  ASSERT_FALSE(groups.empty());
  const std::string first = groups.front().keys.front(), last = groups.back().keys.back();
  // Stepping runs through the groups as one sequence, so when the first group holds a single key
  // the second entry is the first key of the next group.
  std::string second = groups.front().keys.size() > 1 ? groups.front().keys[1] : groups[1].keys[0];

  w.chrome->toggle(PondPanel::guide);
  key(S::left);  // the list: no stepping
  EXPECT_FALSE(w.chrome->guideKey);
  w.chrome->show(first);
  key(S::left);  // wraps to the end
  EXPECT_EQ(w.chrome->guideKey, last);
  // Two presses: the first wraps from the last entry back to the first, the next moves on to the
  // second.
  key(S::right);
  key(S::right);
  EXPECT_EQ(w.chrome->guideKey, second);
  key(S::right, true);         // with a modifier: nothing
  key(S::right, false, true);  // a held key repeats nothing
  EXPECT_EQ(w.chrome->guideKey, second);

  key(S::escape);
  EXPECT_FALSE(w.chrome->guideKey);
  EXPECT_EQ(w.chrome->open, PondPanel::guide);
  key(S::escape, false, true);  // held: not a second action
  EXPECT_EQ(w.chrome->open, PondPanel::guide);
  key(S::escape);
  EXPECT_FALSE(w.chrome->open);

  w.chrome->toggle(PondPanel::settings);
  key(S::right);
  key(S::escape);
  EXPECT_FALSE(w.chrome->open);
  w.chrome->toggle(PondPanel::about);
  key(S::escape);
  EXPECT_FALSE(w.chrome->open);

  // The header's own rule is the same.
  int backs = 0, closes = 0;
  PanelHeader h;
  // Only close is set for the first escape and both are set for the second, so the counts of one
  // each show that back takes precedence when it exists.
  h.close = [&] { ++closes; };
  h.escape();
  h.back = [&] { ++backs; };
  h.escape();
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(closes, 1);
}

TEST(AboutPanel, VersionLineWithAndWithoutAVersion) {
  EXPECT_EQ(AboutPanel::version(), "0.1");  // the build's project version
  // Without a version both the number and the separator drop out. The bytes C2 B7 below are the
  // middle dot in UTF-8.
  EXPECT_EQ(AboutPanel::versionLine(""), "Version " + std::string(AboutPanel::kRights));
  EXPECT_EQ(AboutPanel::versionLine("2.4"), "Version 2.4 \xC2\xB7 " + std::string(AboutPanel::kRights));
}

TEST(Links, OnlyHttpAndHttpsAddressesWithAHost) {
  for (const char* ok :
       {"https://example.org", "http://a.b/c?d=1#e", "HTTPS://Example.org/x", "https://h:8080/"})
    EXPECT_TRUE(LinkOpener::webAddress(ok)) << ok;
  // Besides other schemes and missing hosts, these cover a space or an empty label in the host, a
  // port that is not a number and a line break after the path.
  for (const char* bad : {"", "https://", "http:///path", "ftp://example.org", "file:///etc/passwd",
                          "example.org", "https://exa mple.org", "https://a..b", "https://.a", "https://a:b/",
                          "javascript:x", "https://a.org/\n", "https://-/"})
    EXPECT_FALSE(LinkOpener::webAddress(bad)) << bad;
  EXPECT_FALSE(LinkOpener::open("file:///etc/passwd"));
  // The second argument names the program to run; one that cannot be found makes open return
  // false.
  EXPECT_FALSE(LinkOpener::open("https://example.org", "velmora-no-such-opener"));
}

TEST(Links, TheOpenerGetsTheAddressAsItsOneArgumentWithoutAShell) {
  const auto dir = std::filesystem::temp_directory_path() / ("velm-links-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto script = dir / "opener", out = dir / "args", trap = dir / "trap";
  {
    // The enclosing block closes this stream, so the script is fully written and no longer open
    // for writing when it is started.
    std::ofstream f(script);
    // Written aside and renamed, so the file is whole once it exists.
    f << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << ".part' && mv '" << out.string()
      << ".part' '" << out.string() << "'\n";
  }
  // A file made by ofstream has no execute permission, and the script could not be started without
  // it.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // A shell that parsed this address would run touch and create the trap file. There ${IFS}
  // expands to white space, which separates touch from its argument without a literal space in the
  // address.
  const std::string url = "https://example.org/a;b/$(touch${IFS}" + trap.string() + ")";
  ASSERT_TRUE(LinkOpener::open(url, script.c_str()));
  // The opener writes its file from a process of its own, so the test polls for it, for at most 30
  // seconds; if it never appears, got stays empty and the comparison fails.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // printf repeats its format for each argument: first the argument count, then the arguments, so
  // a leading 1 followed by the address means exactly one argument, unchanged.
  EXPECT_EQ(got, "1|" + url + "|");
  EXPECT_FALSE(std::filesystem::exists(trap));
  std::filesystem::remove_all(dir);
}

TEST(SourceLine, AnAddressAtTheStartBecomesALink) {
  struct Row {
    const char* s;
    const char* url;
    const char* shown;
    const char* rest;
  };
  // wwwx.org keeps its name because only www followed by a dot is cut. An address later in the
  // line, even after one space, makes no link: url and shown stay empty and rest is the whole
  // line.
  for (const Row r : {Row{"https://www.example.org/a Smith 2004", "https://www.example.org/a",
                          "example.org/a", " Smith 2004"},
                      Row{"http://example.org", "http://example.org", "example.org", ""},
                      Row{"https://wwwx.org/p", "https://wwwx.org/p", "wwwx.org/p", ""},
                      Row{"Smith 2004, https://example.org", "", "", "Smith 2004, https://example.org"},
                      Row{" https://example.org", "", "", " https://example.org"},
                      Row{"https:// not a link", "", "", "https:// not a link"},
                      Row{"ftp://example.org x", "", "", "ftp://example.org x"}}) {
    const SourceLine l = SourceLine::of(r.s);
    EXPECT_EQ(l.url, r.url) << r.s;
    EXPECT_EQ(l.shown, r.shown) << r.s;
    EXPECT_EQ(l.rest, r.rest) << r.s;
  }
}

}  // namespace
}  // namespace velm::test
