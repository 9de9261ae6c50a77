// Damaged, odd and foreign settings files through the real loader and the real save: NUL bytes in strings
// and keys (XML and binary), a FIFO, links to endless devices, a folder, files at and over the size
// limit, entries of every property-list kind, and links to files elsewhere. Loading never aborts or
// blocks; a save either keeps every entry the program does not own exactly as it was, or writes nothing
// (and says so once). Also: a save replaces the file whole, never in place, and never with one too large
// to read again; binary files whose shared references expand beyond bounds; temporary files a crash left
// behind neither block a save nor outlive the next start by long.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/PlistCheck.h"
#include "platform/PrefsFile.h"
#include "settings/VelmSettings.h"
#include "tests/settings/BinaryPlist.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/ScratchDir.h"

namespace velm {
namespace {

namespace fs = std::filesystem;

const fs::path kData = VELM_SETTINGS_DATA;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every top-level entry but the program's own settings dictionary.
PrefValue foreignOf(const fs::path& p) {
  PrefsFile::Contents c = PrefsFile::read(p.string());
  EXPECT_NE(c.state, PrefsFile::State::Unreadable) << p;
  PrefValue out = PrefValue::dictionary();
  for (const auto& [k, v] : c.root.dict)
    if (k != "velmora.settings") out.set(k, v);
  return out;
}

// A valid XML file of exactly `bytes` bytes: perf on, size 2.5, padded with whitespace.
std::string paddedXml(std::size_t bytes) {
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>perf</key><true/>"
      "<key>velmora.settings</key><dict><key>size</key><real>2.5</real></dict></dict>";
  const std::string tail = "</plist>\n";
  return head + std::string(bytes - head.size() - tail.size(), ' ') + tail;
}

// perf on and {"deep": [[[...]]]} nested `levels` arrays deep, in XML.
std::string deepXml(int levels) {
  std::string x = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>perf</key><true/><key>deep</key>";
  for (int i = 0; i < levels; ++i) x += "<array>";
  for (int i = 0; i < levels; ++i) x += "</array>";
  return x + "</dict></plist>";
}

// The same as a binary file: object 0 the dictionary {"perf": true, "deep": object 4}, then the keys,
// true, and the chain of one-element arrays.
std::string deepBinary(int levels) {
  using test::BinaryPlist;
  BinaryPlist p;
  p.add(BinaryPlist::dict({1, 2}, {3, 4}));
  p.add(BinaryPlist::ascii("perf"));
  p.add(BinaryPlist::ascii("deep"));
  p.add(BinaryPlist::boolean(true));
  for (int i = 0; i < levels; ++i)
    p.add(i + 1 < levels ? BinaryPlist::array({static_cast<std::uint32_t>(5 + i)}) : BinaryPlist::array({}));
  return p.bytes();
}

class SettingsDamage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshTestDir("velm_damage_");
    fs::create_directories(dir / "velmora");
    path = dir / "velmora" / "defaults.plist";
  }
  void TearDown() override { fs::remove_all(dir); }
  int entries(const fs::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
  }
  fs::path dir, path;
};

VelmSettings with(std::function<void(VelmSettings&)> f) {
  VelmSettings s;
  f(s);
  return s;
}

TEST_F(SettingsDamage, EachFileLoadsSafelyAndASaveKeepsWhatIsNotOurs) {
  const VelmSettings defaults;
  const VelmSettings foreignXml = with([](VelmSettings& s) {
    s.density = 0.25;
    s.size = 3;
    s.murk = 0;
    s.perf = true;
  });
  const VelmSettings foreignBin = with([](VelmSettings& s) {
    s.density = 0.75;
    s.fish = 9;
    s.waterFx = false;
    s.perf = true;
  });
  const VelmSettings sized = with([](VelmSettings& s) {
    s.size = 2.5;
    s.perf = true;
  });
  const auto copy = [](const char* name) {
    return [name](const fs::path& p) { fs::copy_file(kData / name, p); };
  };
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    VelmSettings loaded;
    bool written;
  } cases[] = {
      {"XML, NUL in a string", copy("nul-in-string.plist"), defaults, false},
      {"XML, NUL in a key", copy("nul-in-key.plist"), defaults, false},
      {"binary, NUL in a string", copy("nul-in-string.bplist"), defaults, false},
      {"binary, NUL in a key", copy("nul-in-key.bplist"), defaults, false},
      {"binary, NUL in a UTF-16 key", copy("nul-in-utf16-key.bplist"), defaults, false},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, defaults, false},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, defaults, false},
      {"link to /dev/urandom", [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); }, defaults,
       false},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, defaults, false},
      {"over the limit",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << paddedXml(PrefsFile::kMaxBytes + 1); },
       defaults, false},
      {"at the limit",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << paddedXml(PrefsFile::kMaxBytes); },
       sized, true},
      {"XML nested 65,000 deep",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << deepXml(65000); }, defaults, false},
      {"binary nested 100,000 deep",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << deepBinary(100000); }, defaults, false},
      {"binary nested 20 deep",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << deepBinary(20); },
       with([](VelmSettings& s) { s.perf = true; }), true},
      {"binary, arrays holding the next one twice, 30 deep",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << test::doublingPlist(30); }, defaults,
       false},
      {"not a dictionary",
       [](const fs::path& p) {
         std::ofstream(p) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><true/></array></plist>";
       },
       defaults, false},
      {"empty file", [](const fs::path& p) { std::ofstream{p}; }, defaults, true},
      {"XML, arrays, data, dates and integers", copy("foreign-entries.plist"), foreignXml, true},
      {"binary, arrays, data, dates, integers and a UID", copy("foreign-entries.bplist"), foreignBin, true},
      {"link to a file elsewhere",
       [](const fs::path& p) {
         fs::create_directories(p.parent_path().parent_path() / "elsewhere");
         fs::copy_file(kData / "foreign-entries.plist",
                       p.parent_path().parent_path() / "elsewhere" / "real.plist");
         fs::create_symlink("../elsewhere/real.plist", p);
       },
       foreignXml, true},
      {"dangling link",
       [](const fs::path& p) {
         fs::create_directories(p.parent_path().parent_path() / "elsewhere");
         fs::create_symlink("../elsewhere/real.plist", p);
       },
       defaults, true},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder per case: the refusal is logged once per file.
    path = dir / std::to_string(++round) / "velmora" / "defaults.plist";
    fs::create_directories(path.parent_path());
    c.make(path);
    const fs::path real = fs::is_symlink(path) ? fs::weakly_canonical(path) : path;
    const bool regular = fs::is_regular_file(fs::symlink_status(real));
    const std::string before = regular ? slurp(real) : "";
    const PrefValue foreignBefore = c.written && regular ? foreignOf(real) : PrefValue::dictionary();
    const bool wasLink = fs::is_symlink(path);
    const fs::path linkText = wasLink ? fs::read_symlink(path) : fs::path();

    std::vector<std::string> loadLines;
    const VelmSettings s = [&] {
      const LogSink sink([&](const std::string& l) { loadLines.push_back(l); });
      return VelmSettings::load(path.string());
    }();
    EXPECT_EQ(s, c.loaded);
    // A file passed over is said at once, not only at the first change.
    ASSERT_EQ(loadLines.size(), c.written ? 0u : 1u);
    if (!c.written) {
      EXPECT_EQ(loadLines[0],
                "Velmora: the settings file " + path.string() +
                    " could not be read; the pond starts with the default settings and the file "
                    "is left as it is.");
    }

    VelmSettings changed = s;
    changed.density = 0.6;
    changed.volume = 0.4;
    std::vector<std::string> lines;
    {
      const LogSink sink([&](const std::string& l) { lines.push_back(l); });
      EXPECT_EQ(changed.save(path.string()), c.written);
      EXPECT_EQ(changed.save(path.string()), c.written);  // a second change: no second line
    }
    // Links stay links, pointing where they pointed.
    EXPECT_EQ(fs::is_symlink(path), wasLink);
    if (wasLink) {
      EXPECT_EQ(fs::read_symlink(path), linkText);
    }
    if (!c.written) {
      EXPECT_EQ(lines.size(), 1u);
      if (!lines.empty()) {
        EXPECT_EQ(lines[0].rfind("Velmora: the settings file " + path.string() + " could not be read", 0), 0u)
            << lines[0];
      }
      if (regular) {
        EXPECT_EQ(slurp(real), before);
      }
      EXPECT_EQ(entries(path.parent_path()), 1);  // no temporary file left behind
      continue;
    }
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(VelmSettings::load(path.string()), changed);
    ASSERT_TRUE(fs::is_regular_file(real));
    EXPECT_EQ(foreignOf(real), foreignBefore);
    EXPECT_EQ(entries(real.parent_path()), 1);
    if (before.rfind("bplist00", 0) == 0) {
      EXPECT_EQ(slurp(real).rfind("bplist00", 0), 0u);  // binary stays binary
    }
  }
}

TEST_F(SettingsDamage, ForeignXmlValuesSurviveASaveToTheLetter) {
  fs::copy_file(kData / "foreign-entries.plist", path);
  VelmSettings s = VelmSettings::load(path.string());
  s.fish = 12;
  ASSERT_TRUE(s.save(path.string()));
  const std::string after = slurp(path);
  // Values a detour through a double or a string would change: an integer beyond 2^53, a negative one,
  // integers inside arrays, a date and data.
  for (const char* kept :
       {"<integer>9007199254740993</integer>", "<integer>-7</integer>", "<integer>42</integer>",
        "<date>2024-05-17T08:30:00Z</date>", "<date>2001-01-01T00:00:00Z</date>", "AAECA/8="})
    EXPECT_NE(after.find(kept), std::string::npos) << kept << "\n" << after;
  const PrefValue foreign = foreignOf(path);
  ASSERT_TRUE(foreign.find("launches"));
  EXPECT_TRUE(foreign.find("launches")->integer);
  EXPECT_EQ(foreign.find("thumbnail")->str, std::string("\x00\x01\x02\x03\xff", 5));
  EXPECT_EQ(foreign.find("recent")->list.size(), 3u);
}

TEST_F(SettingsDamage, ASaveReplacesTheFileWholeAndAFailedOneLeavesItIntact) {
  fs::copy_file(kData / "foreign-entries.plist", path);
  chmod(path.c_str(), 0640);
  struct stat st0 {};
  ASSERT_EQ(stat(path.c_str(), &st0), 0);
  VelmSettings s = VelmSettings::load(path.string());
  s.density = 0.9;
  ASSERT_TRUE(s.save(path.string()));
  struct stat st1 {};
  ASSERT_EQ(stat(path.c_str(), &st1), 0);
  EXPECT_NE(st1.st_ino, st0.st_ino);  // a new file renamed over the old one
  EXPECT_EQ(st1.st_mode & 07777, 0640u);
  EXPECT_EQ(VelmSettings::load(path.string()).density, 0.9);

  // A write that fails half-way (here: the file-size limit) must leave the old file as it was.
  const std::string before = slurp(path);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldSig = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  s.density = 0.1;
  const bool saved = s.save(path.string());
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSig);
  EXPECT_FALSE(saved);
  EXPECT_EQ(slurp(path), before);
  EXPECT_EQ(entries(path.parent_path()), 1);
}

// A binary file is read as a tree in which every reference is a copy of its own: it may hold
// kMaxPlistNodes objects and kMaxPlistCopiedBytes bytes of strings and data counted so, and not one more,
// however the sharing is nested. The check itself visits each object once.
TEST(SettingsExpansion, SharedReferencesCountOncePerReference) {
  using State = PrefsFile::State;
  // 15 levels, each last array holding true 61 times: 2^14 × 63 + pad + 5 objects.
  const std::uint32_t padToBound = kMaxPlistNodes - (1u << 14) * 63 - 5;
  // {"perf": true, <a key of keyBytes>: [a data object of dataBytes, shared `refs` times]}.
  const auto sharedData = [](std::size_t dataBytes, std::uint32_t refs, std::size_t keyBytes) {
    test::BinaryPlist p;
    p.add(test::BinaryPlist::dict({1, 2}, {3, 4}));
    p.add(test::BinaryPlist::ascii("perf"));
    p.add(test::BinaryPlist::ascii(std::string(keyBytes, 'k')));
    p.add(test::BinaryPlist::boolean(true));
    p.add(test::BinaryPlist::array(std::vector<std::uint32_t>(refs, 5)));
    p.add(test::BinaryPlist::data(std::string(dataBytes, 'd')));
    return p.bytes();
  };
  // 1023 copies of 64 KiB, "perf" and the key: 2^26 - 2^16 + 4 + key bytes.
  const std::size_t keyAtBound = kMaxPlistCopiedBytes - 1023 * (std::size_t{1} << 16) - 4;
  // The most objects an XML file within the size limit holds: an array of <true/>.
  const std::string head =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>perf</key><true/><key>a</key><array>";
  const std::string foot = "</array></dict></plist>";
  std::string xml = head;
  while (xml.size() + 7 + foot.size() <= PrefsFile::kMaxBytes) xml += "<true/>";
  xml += foot;
  const struct {
    const char* name;
    std::string bytes;
    State state;
  } cases[] = {
      {"doubling 15 deep, filled to the bound", test::doublingPlist(15, padToBound, 61), State::Ok},
      {"one object more", test::doublingPlist(15, padToBound + 1, 61), State::Unreadable},
      {"doubling 30 deep", test::doublingPlist(30), State::Unreadable},
      {"doubling 64 deep", test::doublingPlist(64), State::Unreadable},
      {"doubling 500 deep", test::doublingPlist(500), State::Unreadable},
      {"shared data at the byte bound", sharedData(1 << 16, 1023, keyAtBound), State::Ok},
      {"one byte more", sharedData(1 << 16, 1023, keyAtBound + 1), State::Unreadable},
      {"XML, as many objects as the size limit holds", xml, State::Ok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.bytes.size(), PrefsFile::kMaxBytes);
    const auto t0 = std::chrono::steady_clock::now();
    const PrefsFile::Contents r = PrefsFile::parse(c.bytes);
    EXPECT_EQ(r.state, c.state);
    if (c.state == State::Ok) {
      EXPECT_TRUE(VelmSettings::fromDefaults(&r.root).perf);
    } else {
      EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    }
  }
}

// A file within the size limit that the writer would spell out beyond it (here XML indented on writing)
// is not replaced: the next start could not read it and would never write it again.
TEST_F(SettingsDamage, ASaveThatWouldBeTooLargeToReadAgainKeepsTheOldFile) {
  std::string xml =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>perf</key><true/><key>a</key><array>";
  while (xml.size() + 7 + 30 <= PrefsFile::kMaxBytes) xml += "<true/>";
  xml += "</array></dict></plist>";
  std::ofstream(path, std::ios::binary) << xml;
  VelmSettings s = VelmSettings::load(path.string());
  ASSERT_TRUE(s.perf);
  std::vector<std::string> lines;
  const LogSink sink([&](const std::string& l) { lines.push_back(l); });
  s.density = 0.9;
  EXPECT_FALSE(s.save(path.string()));
  EXPECT_EQ(slurp(path), xml);
  EXPECT_EQ(entries(path.parent_path()), 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("could not be written"), std::string::npos) << lines[0];
}

// Each save writes a temporary file of its own: one a crash left behind (under the old fixed name of
// this process, or under the new pattern) does not stop it, and stays as it was.
TEST_F(SettingsDamage, ALeftoverTemporaryFileDoesNotBlockASave) {
  fs::copy_file(kData / "foreign-entries.plist", path);
  const std::vector<fs::path> leftovers = {path.string() + ".tmp." + std::to_string(getpid()),
                                           path.string() + ".tmp.AbC123"};
  for (const fs::path& l : leftovers) std::ofstream(l) << "half a file";
  VelmSettings s = VelmSettings::load(path.string());
  for (const double density : {0.3, 0.7}) {
    s.density = density;
    ASSERT_TRUE(s.save(path.string()));
    EXPECT_EQ(VelmSettings::load(path.string()).density, density);
  }
  for (const fs::path& l : leftovers) EXPECT_EQ(slurp(l), "half a file") << l;
  EXPECT_EQ(entries(path.parent_path()), 3);
}

// At start-up the temporary files of our own writes go once they are more than a minute old; younger
// ones (a save of another copy of the program may be under way), other files and folders or links of
// that name stay.
TEST_F(SettingsDamage, StartUpRemovesOnlyOurOwnStaleTemporaryFiles) {
  const test::EnvGuard config("XDG_CONFIG_HOME", dir.c_str());
  std::ofstream(path) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>velmora.settings</key>"
                         "<dict><key>density</key><real>0.2</real></dict></dict></plist>";
  fs::create_directories(dir / "elsewhere");
  std::ofstream(dir / "elsewhere" / "kept") << "x";
  enum Kind { File, Folder, Link };
  const struct {
    std::string name;
    double ageS;
    Kind kind;
    bool removed;
  } cases[] = {
      {"defaults.plist.tmp.123", 120, File, true},
      {"defaults.plist.tmp.Ab9xYz", 120, File, true},
      {"defaults.plist.tmp.4567", 61, File, true},
      {"defaults.plist.tmp.Qq1Ww2", 59, File, false},
      {"defaults.plist.tmp.890", 0, File, false},
      {"defaults.plist.tmp.777", -3600, File, false},  // from the future
      {"defaults.plist", 7200, File, false},
      {"defaults.plist.bak", 7200, File, false},
      {"defaults.plist.tmp.", 7200, File, false},
      {"defaults.plist.tmp.12.old", 7200, File, false},
      {"defaults.plist.tmp.12-3", 7200, File, false},
      {"other.plist.tmp.123", 7200, File, false},
      {"xdefaults.plist.tmp.123", 7200, File, false},
      {"defaults.plist.tmp.55", 7200, Folder, false},
      {"defaults.plist.tmp.66", 7200, Link, false},
  };
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  for (const auto& c : cases) {
    const fs::path p = path.parent_path() / c.name;
    if (c.kind == File && c.name != "defaults.plist") std::ofstream(p) << "x";
    if (c.kind == Folder) fs::create_directory(p);
    if (c.kind == Link) fs::create_symlink(dir / "elsewhere" / "kept", p);
    const timespec t{now.tv_sec - static_cast<time_t>(c.ageS), now.tv_nsec};
    const timespec times[2] = {t, t};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.name;
  }
  EXPECT_EQ(VelmSettings::load().density, 0.2);
  for (const auto& c : cases)
    EXPECT_EQ(fs::exists(fs::symlink_status(path.parent_path() / c.name)), !c.removed) << c.name;
  EXPECT_TRUE(fs::exists(dir / "elsewhere" / "kept"));
}

}  // namespace
}  // namespace velm
