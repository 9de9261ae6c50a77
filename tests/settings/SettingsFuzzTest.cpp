// Seeded mutations of a valid XML and a valid binary settings file through the loader: nothing aborts,
// every loaded value lies in its range, and a save of what was loaded either is refused (the file could
// not be read) or gives a file that loads to the same settings with every other entry unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/PrefsFile.h"
#include "settings/VelmSettings.h"

namespace velm {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Equal values, NaN equal to NaN.
bool same(const PrefValue& a, const PrefValue& b) {
  if (a.kind != b.kind || a.b != b.b || a.integer != b.integer || a.str != b.str) return false;
  if (!(a.num == b.num || (std::isnan(a.num) && std::isnan(b.num)))) return false;
  if (a.list.size() != b.list.size() || a.dict.size() != b.dict.size()) return false;
  for (std::size_t i = 0; i < a.list.size(); ++i)
    if (!same(a.list[i], b.list[i])) return false;
  for (std::size_t i = 0; i < a.dict.size(); ++i)
    if (a.dict[i].first != b.dict[i].first || !same(a.dict[i].second, b.dict[i].second)) return false;
  return true;
}

// A readable rendering for failure messages.
std::string show(const PrefValue& v) {
  switch (v.kind) {
    case PrefValue::Kind::Bool:
      return v.b ? "true" : "false";
    case PrefValue::Kind::Number:
      return (v.integer ? "int " : "real ") + std::to_string(v.num);
    case PrefValue::Kind::String:
      return '"' + v.str + '"';
    case PrefValue::Kind::Data:
      return "data[" + std::to_string(v.str.size()) + "]";
    case PrefValue::Kind::Date:
      return "date " + std::to_string(v.num);
    case PrefValue::Kind::Array: {
      std::string out = "[";
      for (const auto& i : v.list) out += show(i) + ", ";
      return out + "]";
    }
    case PrefValue::Kind::Dict: {
      std::string out = "{";
      for (const auto& [k, i] : v.dict) out += k + ": " + show(i) + ", ";
      return out + "}";
    }
    case PrefValue::Kind::Other:
      break;
  }
  return "?";
}

std::string mutate(std::string s, std::mt19937_64& rng) {
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits && !s.empty(); ++e) {
    const std::size_t at = rng() % s.size();
    switch (rng() % 6) {
      case 0:  // a random byte
        s[at] = static_cast<char>(rng());
        break;
      case 1:  // a boundary byte
        s[at] = "\x00\xff\x7f\x80<>&"[rng() % 7];
        break;
      case 2:  // one bit
        s[at] = static_cast<char>(s[at] ^ (1 << (rng() % 8)));
        break;
      case 3:  // cut a span
        s.erase(at, 1 + rng() % 16);
        break;
      case 4:  // repeat a span
        s.insert(at, s.substr(rng() % s.size(), 1 + rng() % 16));
        break;
      default:  // cut the end
        s.resize(at);
        break;
    }
  }
  return s;
}

void expectInRange(const VelmSettings& s) {
  EXPECT_TRUE(s.density >= 0 && s.density <= 1) << s.density;
  EXPECT_TRUE(s.size >= 1.5 && s.size <= 3) << s.size;
  EXPECT_TRUE(s.murk >= 0 && s.murk <= 1.5) << s.murk;
  EXPECT_TRUE(s.fish >= 0 && s.fish <= 15) << s.fish;
  EXPECT_TRUE(s.volume >= 0 && s.volume <= 1) << s.volume;
  EXPECT_TRUE(s.blur);
}

void fuzz(const std::string& seedFile, std::uint64_t seed, int rounds) {
  const std::string valid = slurp(fs::path(VELM_SETTINGS_DATA) / seedFile);
  ASSERT_EQ(PrefsFile::parse(valid).state, PrefsFile::State::Ok);
  std::mt19937_64 rng(seed);
  int readable = 0;
  for (int i = 0; i < rounds; ++i) {
    const std::string bytes = mutate(valid, rng);
    const PrefsFile::Contents c = PrefsFile::parse(bytes);
    const VelmSettings s = VelmSettings::fromDefaults(c.state == PrefsFile::State::Ok ? &c.root : nullptr);
    expectInRange(s);
    const auto saved = PrefsFile::withEntry(bytes, "velmora.settings", s.toDict());
    if (c.state == PrefsFile::State::Unreadable) {
      EXPECT_FALSE(saved) << "round " << i;
      continue;
    }
    readable += c.state == PrefsFile::State::Ok;
    ASSERT_TRUE(saved) << "round " << i;
    const PrefsFile::Contents back = PrefsFile::parse(*saved);
    ASSERT_EQ(back.state, PrefsFile::State::Ok) << "round " << i;
    EXPECT_EQ(VelmSettings::fromDefaults(&back.root), s) << "round " << i;
    // Every entry but the settings dictionary is as it was.
    PrefValue was = c.root, now = back.root;
    was.set("velmora.settings", PrefValue());
    now.set("velmora.settings", PrefValue());
    if (c.state == PrefsFile::State::Missing) was = now;
    EXPECT_TRUE(same(was, now)) << "round " << i << "\nbefore " << show(was) << "\nafter  " << show(now);
    if (::testing::Test::HasFailure()) return;
  }
  // The mutations must leave enough files readable for the round trip to be exercised.
  EXPECT_GT(readable, rounds / 20);
}

TEST(SettingsFuzz, MutatedXmlFiles) {
  fuzz("foreign-entries.plist", 0x5eed1, 4000);
}

TEST(SettingsFuzz, MutatedBinaryFiles) {
  fuzz("foreign-entries.bplist", 0x5eed2, 4000);
}

}  // namespace
}  // namespace velm
