// Settings: defaults, clamping, the old murk flag, foreign and NaN values, labels, the zoom rule, and the
// user-defaults file (round trip, corrupt files, atomic replacement keeping "perf") and where it lives.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/PrefsFile.h"
#include "settings/VelmSettings.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/ScratchDir.h"

namespace velm {
namespace {

namespace fs = std::filesystem;

// Nests a settings dictionary under the root key the loader reads. No "perf" entry is added beside
// it, so loads from such a root report perf as false.
PrefValue rootWith(PrefValue dict) {
  PrefValue root = PrefValue::dictionary();
  root.set("velmora.settings", std::move(dict));
  return root;
}

// Builds a dictionary with a single entry; all the other settings are absent and fall back to
// their defaults, which isolates the field under test.
PrefValue one(const char* key, PrefValue v) {
  PrefValue d = PrefValue::dictionary();
  d.set(key, std::move(v));
  return d;
}

TEST(SettingsLoad, DefaultsWithoutStoredSettings) {
  const VelmSettings d;
  // A null root is valid input and means that nothing was stored.
  EXPECT_EQ(VelmSettings::fromDefaults(nullptr), d);
  PrefValue root = PrefValue::dictionary();
  // perf sits at the root, beside the settings dictionary and not inside it, so it must load even
  // when that dictionary is empty.
  root.set("perf", PrefValue::boolean(true));
  root.set("velmora.settings", PrefValue::dictionary());  // empty: defaults
  const VelmSettings s = VelmSettings::fromDefaults(&root);
  EXPECT_TRUE(s.perf);
  EXPECT_EQ(s.density, 0.5);
  EXPECT_EQ(s.size, 2.0);
  EXPECT_TRUE(s.blur);
  EXPECT_EQ(s.murk, 0.75);
  EXPECT_EQ(s.fish, 5.0);
  EXPECT_EQ(s.volume, 0.15);
  EXPECT_TRUE(s.waterFx);
}

TEST(SettingsLoad, ClampsOldMurkForeignAndNaNValues) {
  // The text would be a valid density if it were parsed. Expecting 0.5 below shows that strings
  // are rejected, not converted.
  PrefValue str;
  str.kind = PrefValue::Kind::String;
  str.str = "0.9";
  struct Case {
    const char* name;
    PrefValue dict;
    // A pointer to member lets one loop check a different field in each row.
    double VelmSettings::*field;
    double expect;
  };
  // The old flag alone would give 0, so reading 0.4 proves that the amount takes precedence over
  // it.
  PrefValue murkBoth = one("murkAmt", PrefValue::number(0.4));
  murkBoth.set("murk", PrefValue::boolean(false));
  // Out-of-range numbers move to the nearest bound: size 7 becomes 3 and size 1 becomes 1.5.
  // Negative infinity is clamped the same way, but NaN has no nearest bound and gives the default.
  // A boolean counts as a number for volume, so true reads as 1.
  const Case cases[] = {
      {"size 7", one("size", PrefValue::number(7)), &VelmSettings::size, 3},
      {"size 1", one("size", PrefValue::number(1)), &VelmSettings::size, 1.5},
      {"density -1", one("density", PrefValue::number(-1)), &VelmSettings::density, 0},
      {"fish 30", one("fishMin", PrefValue::number(30)), &VelmSettings::fish, 15},
      {"volume true", one("volume", PrefValue::boolean(true)), &VelmSettings::volume, 1},
      {"murk false", one("murk", PrefValue::boolean(false)), &VelmSettings::murk, 0},
      {"murk true", one("murk", PrefValue::boolean(true)), &VelmSettings::murk, 0.75},
      {"murkAmt wins", murkBoth, &VelmSettings::murk, 0.4},
      {"murkAmt 9", one("murkAmt", PrefValue::number(9)), &VelmSettings::murk, 1.5},
      {"density string", one("density", str), &VelmSettings::density, 0.5},
      {"density NaN", one("density", PrefValue::number(NAN)), &VelmSettings::density, 0.5},
      {"size NaN", one("size", PrefValue::number(NAN)), &VelmSettings::size, 2},
      {"size -inf", one("size", PrefValue::number(-INFINITY)), &VelmSettings::size, 1.5},
  };
  for (const Case& c : cases) {
    const PrefValue root = rootWith(c.dict);
    const VelmSettings s = VelmSettings::fromDefaults(&root);
    EXPECT_EQ(s.*c.field, c.expect) << c.name;
    EXPECT_EQ(s.perf, false) << c.name;
  }
  // A bad value spoils only its own field; blur loads on whatever is stored.
  PrefValue mixed = one("density", str);
  // 2.5 lies within 1.5 to 3, so it must come through unchanged although the density beside it is
  // unusable.
  mixed.set("size", PrefValue::number(2.5));
  mixed.set("blur", PrefValue::boolean(false));
  // A numeric zero is accepted as false here, in contrast to blur, whose stored false is ignored.
  mixed.set("waterFx", PrefValue::number(0));
  const PrefValue root = rootWith(mixed);
  const VelmSettings s = VelmSettings::fromDefaults(&root);
  EXPECT_EQ(s.density, 0.5);
  EXPECT_EQ(s.size, 2.5);
  EXPECT_TRUE(s.blur);
  EXPECT_FALSE(s.waterFx);
}

TEST(SettingsRules, ZoomFishAndLabels) {
  // The expected values fit a reference area of 1,600,000. 1280 x 720 is 921,600, a ratio of
  // 0.576, and the zoom stays at 2 instead of shrinking. 2560 x 1440 is 3,686,400, a ratio of
  // 2.304, so 2 grows by its square root to about 3.04. An empty window leaves the zoom alone.
  EXPECT_EQ(VelmSettings::fitZoom(2, 1280, 720), 2);
  EXPECT_NEAR(VelmSettings::fitZoom(2, 2560, 1440), 2 * std::sqrt(2.304), 1e-12);
  EXPECT_EQ(VelmSettings::fitZoom(2, 0, 0), 2);
  struct Fish {
    double m, every;
    const char* label;
  };
  // Minutes round to the nearest whole number, halves upward, before becoming seconds: 2.5 gives 3
  // minutes, or 180, while 0.49 rounds to 0 and means off. NaN also means off.
  for (const Fish f : {Fish{0.49, 0, "Off"}, Fish{0.5, 60, "1 min"}, Fish{2.5, 180, "3 min"},
                       Fish{4.4, 240, "4 min"}, Fish{14.6, 900, "15 min"}, Fish{NAN, 0, "Off"}}) {
    EXPECT_EQ(VelmSettings::fishEvery(f.m), f.every) << f.m;
    EXPECT_EQ(VelmSettings::fishLabel(f.m), f.label) << f.m;
  }
  EXPECT_EQ(VelmSettings::volumeLabel(0.02), "Off");
  EXPECT_EQ(VelmSettings::volumeLabel(0.15), "15%");
  EXPECT_EQ(VelmSettings::murkLabel(1.5), "150%");
  VelmSettings a;
  EXPECT_EQ(a, VelmSettings(a));
  VelmSettings b = a;
  b.perf = true;
  EXPECT_NE(a, b);
  b = a;
  // NaN compares unequal even to itself, so settings holding one differ from themselves. This is
  // why the loader's replacement of NaN matters to any equality check.
  b.murk = NAN;
  EXPECT_NE(b, b);
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshTestDir("velm_settings_");
    // Only the path is formed here; neither the subfolder nor the file is created, so a test can
    // start from a missing file.
    path = (dir / "velmora" / "defaults.plist").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  void writeRaw(const std::string& text) {
    // An output stream does not create missing folders, so this has to come first.
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream is closed at the end of the statement, so the bytes are on file before
    // a test loads them.
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string readRaw() {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
  std::string path;
};

TEST_F(SettingsFile, RoundTripKeepsPerfAndDropsTheOldMurkKey) {
  writeRaw(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>perf</key><true/>"
      "<key>velmora.settings</key><dict><key>murk</key><false/><key>size</key><integer>7</integer>"
      "<key>density</key><integer>-1</integer></dict></dict></plist>");
  VelmSettings s = VelmSettings::load(path);
  EXPECT_TRUE(s.perf);
  EXPECT_EQ(s.murk, 0);
  EXPECT_EQ(s.size, 3);
  EXPECT_EQ(s.density, 0);
  s.volume = 0.4;
  s.fish = 2.5;
  ASSERT_TRUE(s.save(path));
  const VelmSettings back = VelmSettings::load(path);
  // Equality covers perf too, so this also shows that saving kept the root flag.
  EXPECT_EQ(back, s);
  const PrefsFile::Contents file = PrefsFile::read(path);
  ASSERT_EQ(file.state, PrefsFile::State::Ok);
  const PrefValue* d = file.root.find("velmora.settings");
  ASSERT_TRUE(d);
  // Seven entries are the settings without perf, which stays at the root.
  EXPECT_EQ(d->dict.size(), 7u);
  EXPECT_FALSE(d->find("murk"));
  EXPECT_EQ(d->find("blur")->kind, PrefValue::Kind::Bool);
  // Only the final file remains: the temporary one was renamed over it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(fs::path(path).parent_path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsFile, MissingOrCorruptFilesGiveDefaultsAndAreNotTouchedByLoading) {
  EXPECT_EQ(VelmSettings::load(path), VelmSettings{});
  EXPECT_FALSE(fs::exists(path));
  // The four cases fail at different depths: XML cut off inside a key, bytes that are no property
  // list, a well-formed list whose root is an array, and a binary header with a broken body.
  for (const std::string& bad :
       {std::string("<?xml version=\"1.0\"?><plist><dict><key>velm"), std::string("\x01\x02garbage"),
        std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"),
        std::string("bplist00\xff\xff")}) {
    writeRaw(bad);
    EXPECT_EQ(VelmSettings::load(path), VelmSettings{});
    EXPECT_EQ(readRaw(), bad);
  }
}

TEST_F(SettingsFile, DefaultPathFollowsXdgConfigHome) {
  const test::EnvGuard home("XDG_CONFIG_HOME", dir.c_str());
  EXPECT_EQ(PrefsFile::defaultPath(), (dir / "velmora" / "defaults.plist").string());
  VelmSettings s;
  // 2.75 is in range and differs from the default of 2, so reading it back proves it came from the
  // file.
  s.size = 2.75;
  s.save();
  EXPECT_EQ(VelmSettings::load().size, 2.75);
}

// These two replace the password database lookup, so the table does not depend on the account
// running the tests. An empty string stands for no home folder.
std::string passwdHome() {
  return "/pw/home";
}
std::string noPasswdHome() {
  return "";
}

// Where the file lives for each environment: XDG_CONFIG_HOME only when absolute, else HOME's .config,
// else that of the password database's home folder; nowhere without any.
TEST(SettingsPath, FollowsTheEnvironmentThenThePasswordDatabase) {
  const char* const unset = nullptr;
  // Empty variables act like unset ones, and "~/cfg" counts as relative because no shell expands
  // it. The second row shows that an absolute XDG path needs no home at all.
  const struct {
    const char* xdg;
    const char* home;
    PrefsFile::HomeLookup lookup;
    std::string path;
  } cases[] = {
      {"/x/cfg", "/h", passwdHome, "/x/cfg/velmora/defaults.plist"},
      {"/x/cfg", unset, noPasswdHome, "/x/cfg/velmora/defaults.plist"},
      {unset, "/h", passwdHome, "/h/.config/velmora/defaults.plist"},
      {"", "/h", passwdHome, "/h/.config/velmora/defaults.plist"},
      {"rel/cfg", "/h", passwdHome, "/h/.config/velmora/defaults.plist"},
      {"~/cfg", "/h", passwdHome, "/h/.config/velmora/defaults.plist"},
      {unset, unset, passwdHome, "/pw/home/.config/velmora/defaults.plist"},
      {unset, "", passwdHome, "/pw/home/.config/velmora/defaults.plist"},
      {"cfg", unset, passwdHome, "/pw/home/.config/velmora/defaults.plist"},
      {unset, unset, noPasswdHome, ""},
      {"cfg", "", noPasswdHome, ""},
  };
  for (const auto& c : cases) {
    // The null checks are needed because appending a null pointer to a string is undefined.
    SCOPED_TRACE(std::string("XDG_CONFIG_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                 " HOME=" + (c.home ? c.home : "(unset)"));
    const test::EnvGuard xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(PrefsFile::defaultPath(c.lookup), c.path);
  }
  // The real lookup: the account's own home folder.
  const test::EnvGuard xdg("XDG_CONFIG_HOME", unset), home("HOME", unset);
  const passwd* pw = getpwuid(getuid());
  // Stops here if the account has no usable entry, since the next line reads through the pointer.
  ASSERT_TRUE(pw && pw->pw_dir && *pw->pw_dir);
  EXPECT_EQ(PrefsFile::defaultPath(), std::string(pw->pw_dir) + "/.config/velmora/defaults.plist");
}

// Without any home folder the pond runs on the defaults, and one line says the settings will not be
// kept, however often they are loaded or saved.
TEST(SettingsPath, WithoutAHomeFolderItSaysOnceThatSettingsAreNotKept) {
  const test::EnvGuard xdg("XDG_CONFIG_HOME", nullptr), home("HOME", nullptr);
  const std::string path = PrefsFile::defaultPath(noPasswdHome);
  ASSERT_EQ(path, "");
  std::vector<std::string> lines;
  // The sink writes into lines by reference, so the vector is declared first and outlives it.
  const LogSink sink([&](const std::string& l) { lines.push_back(l); });
  VelmSettings s = VelmSettings::load(path);
  EXPECT_EQ(s, VelmSettings{});
  s.density = 0.9;
  EXPECT_FALSE(s.save(path));
  EXPECT_FALSE(s.save(path));
  EXPECT_EQ(VelmSettings::load(path), VelmSettings{});
  // Two loads and two failed saves share a single message. Asserting the count also protects the
  // indexing below.
  ASSERT_EQ(lines.size(), 1u);
  // Searching backward from position 0 can match only at the very start, which makes this a prefix
  // test.
  EXPECT_EQ(lines[0].rfind("Velmora: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("settings will not be kept"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace velm
