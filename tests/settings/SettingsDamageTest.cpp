// Damaged, odd and foreign settings files through the real loader and the real save: NUL bytes in strings
// and keys (XML and binary), a FIFO, links to endless devices, a folder, files at and over the size
// limit, entries of every property-list kind, and links to files elsewhere. Loading never aborts or
// blocks; a save either keeps every entry the program does not own exactly as it was, or writes nothing
// (and says so once). Also: a save replaces the file whole, never in place.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "settings/VelmSettings.h"
#include "platform/Log.h"
#include "platform/PrefsFile.h"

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

void bigEndian(std::string& s, std::uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>(v >> (8 * i) & 0xff);
}

// The same as a binary file: object 0 the dictionary {"perf": true, "deep": object 4}, then the keys,
// true, and the chain of one-element arrays; 4-byte references and offsets.
std::string deepBinary(int levels) {
  std::string s = "bplist00";
  std::vector<std::uint64_t> offsets;
  const auto object = [&] { offsets.push_back(s.size()); };
  object();
  s += '\xd2';
  for (const std::uint64_t ref : {1, 2, 3, 4}) bigEndian(s, ref, 4);
  object();
  s += "\x54"
       "perf";
  object();
  s += "\x54"
       "deep";
  object();
  s += '\x09';
  for (int i = 0; i < levels; ++i) {
    object();
    if (i + 1 < levels) {
      s += '\xa1';
      bigEndian(s, 5 + i, 4);
    } else {
      s += '\xa0';
    }
  }
  const std::uint64_t table = s.size();
  for (const std::uint64_t o : offsets) bigEndian(s, o, 4);
  s += std::string(6, '\0') + "\x04\x04";
  bigEndian(s, offsets.size(), 8);
  bigEndian(s, 0, 8);
  bigEndian(s, table, 8);
  return s;
}

class SettingsDamage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velm_damage_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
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

}  // namespace
}  // namespace velm
