// The field guide's data: the reading rules on small files made here, the failure paths, the refusal of
// photo paths that leave the guide folder, the shipped guide.json against the species catalogue, and a
// seeded fuzz of the reader.
#include "guide/GuideData.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/Species.h"
#include "model/SpeciesOrder.h"
#include "tests/support/ScratchDir.h"

namespace velm {
namespace {

namespace fs = std::filesystem;
constexpr const char* kMissing = "Velmora: the field guide's guide.json is missing from the bundle.";

class Guide : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshTestDir("velm_guide_");
    fs::create_directories(dir / "guide");
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& json) {
    std::ofstream(dir / "guide" / "guide.json", std::ios::binary) << json;
  }
  // Reads the guide folder and returns what it logged.
  std::string read(std::optional<GuideData>& out) {
    ::testing::internal::CaptureStderr();
    out.emplace(dir / "guide");
    return ::testing::internal::GetCapturedStderr();
  }
  // A small PNG of w × h pixels at a path inside the test folder.
  void png(const fs::path& p, int w, int h) {
    fs::create_directories(p.parent_path());
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 200);
    ASSERT_TRUE(stbi_write_png(p.c_str(), w, h, 4, px.data(), w * 4));
  }

  fs::path dir;
};

std::string joined(const std::vector<TitleRun>& runs) {
  std::string s;
  for (const TitleRun& r : runs) s += (r.italic ? "<i>" : "") + r.text + (r.italic ? "</i>" : "");
  return s;
}

TEST_F(Guide, EntriesFollowTheFormatAndLandInTheirGroups) {
  write(R"json({
    "para": {"name": "Paramecium", "group": "Ciliates (peniculids)", "it": 1, "size": "0.2 mm",
             "about": "A slipper.", "eats": "", "fact": "Fast.", "sources": ["A", "B"], "fr": [1, 2, 3, 4]},
    "amoe": {"name": "Amoeba", "group": "Ciliates", "it": "two", "sources": ["A", 3], "fr": [1, "x", 3, 4]},
    "eugl": {"name": "euglena", "group": "Ciliate"},
    "gone": {"name": "Hidden one", "group": "Ciliates", "hidden": true},
    "shown": {"name": "Shown", "group": "Bacteria", "hidden": "yes"},
    "helio": {"name": "Sun", "group": "Heliozoans"},
    "green": {"name": "Alga", "group": "Green algae"},
    "lower": {"name": "Zed", "group": "green algae"},
    "roti": {"name": "Wheel", "group": "Rotifers"},
    "anim": {"name": "Flea", "common": "Water flea", "group": "Animals (crustaceans)"},
    "ph1": {"name": "P", "group": "Animals", "photo": {"src": "guide/photos/p.png", "artist": "Me"}},
    "ph2": {"name": "Q", "group": "Animals", "photo": {"artist": "Me"}},
    "ph3": {"name": "R", "group": "Animals", "photo": {"src": "r.png", "page": 7}}
  })json");
  std::optional<GuideData> g;
  EXPECT_EQ(read(g), "");
  EXPECT_EQ(g->entries().size(), 12u);
  EXPECT_EQ(g->entry("gone"), nullptr);
  ASSERT_NE(g->entry("shown"), nullptr);  // "hidden" of another type reads the entry

  const GuideEntry& para = *g->entry("para");
  ASSERT_EQ(para.fields.size(), 3u);  // the empty "eats" gives no row; the rest in the table's order
  EXPECT_EQ(para.fields[0].label, "Size");
  EXPECT_FALSE(para.fields[1].label);
  EXPECT_EQ(para.fields[1].text, "A slipper.");
  EXPECT_EQ(para.fields[2].label, "Did you know?");
  EXPECT_EQ(para.sources, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(para.fr, (std::vector<double>{1, 2, 3, 4}));
  const GuideEntry& amoe = *g->entry("amoe");
  EXPECT_EQ(amoe.it, 0);
  EXPECT_TRUE(amoe.sources.empty() && amoe.fr.empty());  // one element of the wrong type empties the list

  EXPECT_EQ(g->entry("ph1")->photo->src, "guide/photos/p.png");
  EXPECT_EQ(g->entry("ph1")->photo->license, "");
  EXPECT_FALSE(g->entry("ph2")->photo);  // no "src"
  EXPECT_FALSE(g->entry("ph3")->photo);  // a member that is not a string

  std::vector<std::pair<std::string, std::vector<std::string>>> got;
  for (const GuideGroup& gr : g->groups()) got.push_back({gr.name, gr.keys});
  const std::vector<std::pair<std::string, std::vector<std::string>>> want = {
      {"Bacteria and algae", {"green", "shown"}},
      {"Ciliates", {"amoe", "para", "eugl"}},  // plain code-point order: upper case first
      {"Amoebae and sun animalcules", {"helio"}},
      {"Animals", {"anim", "ph1", "ph2", "ph3"}},
      {"Others", {"roti", "lower"}},
  };
  EXPECT_EQ(got, want);
}

TEST(GuideEntryText, TitlesAndSubtitles) {
  struct Case {
    std::string name;
    int it;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"Daphnia magna", 2, "<i>Daphnia magna</i>"},
      {"Daphnia magna", 1, "<i>Daphnia</i> magna"},
      {"Daphnia magna", 5, "<i>Daphnia magna</i>"},
      {"Daphnia magna", 0, "Daphnia magna"},
      {"Daphnia  magna", 1, "<i>Daphnia</i> magna"},
      {"  Cyclops   nauplius ", 1, "<i>Cyclops</i> nauplius"},
      {"Girardia tigrina (adult)", 2, "<i>Girardia tigrina</i> (adult)"},
      {"Hydra", -3, "Hydra"},
      {"", 2, ""},
  };
  for (const Case& c : cases) {
    GuideEntry e;
    e.name = c.name;
    e.it = c.it;
    EXPECT_EQ(joined(e.title()), c.want) << c.name << " / " << c.it;
  }
  GuideEntry e;
  e.group = "Animals (crustaceans)";
  EXPECT_EQ(e.subtitle(), "Animals (crustaceans)");
  e.common = "Water flea";
  EXPECT_EQ(e.subtitle(), "Water flea \u00b7 Animals (crustaceans)");
}

TEST_F(Guide, TheIntegerPartOfItCounts) {
  write(
      R"json({"a": {"name": "A b c", "it": 2.9}, "b": {"name": "A b", "it": -1}, "c": {"name": "A", "it": 1e300}})json");
  std::optional<GuideData> g;
  read(g);
  EXPECT_EQ(g->entry("a")->it, 2);
  EXPECT_EQ(g->entry("b")->it, 0);
  EXPECT_EQ(joined(g->entry("c")->title()), "<i>A</i>");
}

TEST_F(Guide, EveryFailureLogsOnceAndLeavesTheGuideEmpty) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const fs::path file = dir / "guide" / "guide.json";
  const std::vector<Case> cases = {
      {"no file", [] {}},
      {"invalid JSON", [&] { write("{\"a\": {\"name\": "); }},
      {"an array", [&] { write("[{\"name\": \"A\"}]"); }},
      {"a member that is not an object", [&] { write(R"json({"a": {"name": "A"}, "b": 3})json"); }},
      {"a folder", [&] { fs::create_directory(file); }},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
      {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", file); }},
      {"too deep", [&] { write(std::string(100000, '[') + std::string(100000, ']')); }},
      {"too large",
       [&] { write("{\"a\": {\"about\": \"" + std::string(GuideData::kMaxFileBytes, 'x') + "\"}}"); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(file);
    c.make();
    std::optional<GuideData> g;
    EXPECT_EQ(read(g), std::string(kMissing) + "\n") << c.what;
    EXPECT_TRUE(g->entries().empty() && g->groups().empty()) << c.what;
  }
  ::testing::internal::CaptureStderr();
  const GuideData none(std::nullopt);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(kMissing) + "\n");
  EXPECT_TRUE(none.entries().empty());
}

TEST_F(Guide, PhotosAreReadOnlyFromInsideTheGuideFolder) {
  png(dir / "guide" / "photos" / "p.png", 3, 2);
  png(dir / "outside.png", 3, 2);
  fs::create_symlink(dir / "outside.png", dir / "guide" / "photos" / "link.png");
  fs::create_symlink(dir / "guide" / "photos" / "p.png", dir / "guide" / "inner.png");
  std::ofstream(dir / "guide" / "photos" / "bad.png") << "not a picture";
  const std::vector<std::pair<std::string, bool>> cases = {
      {"guide/photos/p.png", true},  // the "guide/" prefix is dropped
      {"photos/p.png", true},
      {"inner.png", true},  // a link that stays inside
      {"photos/../photos/p.png", true},
      {"../outside.png", false},
      {"photos/../../outside.png", false},
      {(dir / "outside.png").string(), false},  // absolute
      {"photos/link.png", false},               // a link that leads outside
      {"photos/missing.png", false},
      {"photos/bad.png", false},
      {"photos", false},  // a folder
      {"", false},
  };
  write("{}");
  std::optional<GuideData> g;
  read(g);
  for (const auto& [src, ok] : cases) {
    GuideEntry e;
    e.photo = GuidePhoto{src, "", "", ""};
    const auto img = g->image(e);
    EXPECT_EQ(img.has_value(), ok) << src;
    if (img) {
      EXPECT_EQ(img->width, 3);
      EXPECT_EQ(img->height, 2);
      EXPECT_EQ(img->rgba.size(), 24u);
    }
  }
  GuideEntry noPhoto;
  EXPECT_FALSE(g->image(noPhoto));
}

// A photo is decoded only up to 4 megapixels (and 8192 pixels a side), judged from its header: a small
// file may claim a picture far larger than what it holds.
TEST_F(Guide, PhotosOfMoreThanFourMegapixelsAreNotDecoded) {
  write("{}");
  std::optional<GuideData> g;
  read(g);
  struct Row {
    int w, h;
    bool ok;
  };
  for (const Row r : {Row{4096, 1024, true}, Row{4097, 1024, false}, Row{1024, 4097, false},
                      Row{8192, 512, true}, Row{8193, 1, false}, Row{1, 8193, false}}) {
    const std::string name = std::to_string(r.w) + "x" + std::to_string(r.h) + ".png";
    png(dir / "guide" / name, r.w, r.h);
    GuideEntry e;
    e.photo = GuidePhoto{name, "", "", ""};
    const auto img = g->image(e);
    EXPECT_EQ(img.has_value(), r.ok) << name;
    if (img) {
      EXPECT_EQ(img->rgba.size(), static_cast<std::size_t>(r.w) * r.h * 4) << name;
    }
    fs::remove(dir / "guide" / name);
  }
}

// Texts are cut at 64 KB when read, never inside a character; shorter ones stay whole.
TEST_F(Guide, LongTextsAreCutOnACharacterBoundary) {
  struct Row {
    std::string in;
    std::size_t limit;
    std::string out;
  };
  const std::string e2 = "\xc3\xa9", e3 = "\xe2\x82\xac", e4 = "\xf0\x9f\x90\x9f";  // é € and a fish
  for (const Row& r : std::vector<Row>{{"abc", 3, "abc"},
                                       {"abcd", 3, "abc"},
                                       {"ab" + e2, 3, "ab"},
                                       {"ab" + e2, 4, "ab" + e2},
                                       {"a" + e3 + "b", 2, "a"},
                                       {"a" + e3 + "b", 3, "a"},
                                       {"a" + e3 + "b", 4, "a" + e3},
                                       {"a" + e4, 4, "a"},
                                       {"a" + e4, 5, "a" + e4},
                                       {e2, 1, ""},
                                       {"", 0, ""}})
    EXPECT_EQ(GuideData::capped(r.in, r.limit), r.out) << r.in << " at " << r.limit;

  // Through the reader: every kind of text, at the limit and beyond it, with a character across the cut.
  const std::string big(GuideData::kMaxText - 1, 'x');
  const std::string longest(GuideData::kMaxText, 'y');
  write(R"({"k": {"name": ")" + big + R"(\u00e9z", "common": ")" + longest + R"(", "eats": ")" + big + big +
        R"(", "sources": [")" + longest + R"(y", "short"]}})");
  std::optional<GuideData> g;
  EXPECT_EQ(read(g), "");
  const GuideEntry* e = g->entry("k");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->name, big);  // the two bytes of é would end past the limit
  EXPECT_EQ(e->common, longest);
  ASSERT_EQ(e->fields.size(), 1u);
  EXPECT_EQ(e->fields[0].text.size(), GuideData::kMaxText);
  EXPECT_EQ(e->sources, (std::vector<std::string>{longest, "short"}));
}

// The shipped guide: one entry for every species of the catalogue and no other, each complete and named as
// the catalogue names it, in one of the guide's own groups, and no photographs.
TEST(ShippedGuide, DescribesEverySpeciesOfTheCatalogue) {
  ::testing::internal::CaptureStderr();
  const GuideData g(fs::path(VELMORA_GUIDE_DIR));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  std::set<std::string> keys, want(SPECIES_ORDER.begin(), SPECIES_ORDER.end());
  for (const auto& [k, e] : g.entries()) keys.insert(k);
  EXPECT_EQ(keys, want);
  std::map<std::string, std::string> labels;
  for (const auto& s : configuredSpecies()) labels[s->key] = s->label;
  for (const auto& [k, e] : g.entries()) {
    EXPECT_FALSE(e.name.empty() || e.group.empty()) << k;
    EXPECT_EQ(e.name, labels[k]) << k;
    ASSERT_GE(e.fields.size(), 2u) << k;
    EXPECT_EQ(e.fields[0].label, "Size") << k;
    EXPECT_FALSE(e.fields[1].label) << k;  // the opening text
    EXPECT_GE(e.sources.size(), 2u) << k;
    EXPECT_FALSE(e.photo) << k;
    ASSERT_EQ(e.fr.size(), 4u) << k;  // the frame measured on the species' picture
    EXPECT_GT(e.fr[2], 0) << k;
    EXPECT_GT(e.fr[3], 0) << k;
  }
  std::size_t listed = 0;
  for (const GuideGroup& gr : g.groups()) {
    EXPECT_FALSE(gr.keys.empty());
    EXPECT_NE(gr.name, "Others") << "every species belongs to a named group";
    listed += gr.keys.size();
  }
  EXPECT_EQ(listed, SPECIES_COUNT);
}

// Characters of a UTF-8 text (not its bytes: "µm" is two characters).
std::size_t characters(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Every entry of the shipped guide is written out: all seven sections, each at least one full sentence of
// 60 characters or more (the opening text 200 or more), and a common name that no other entry shares, so
// that two species never look alike in the list.
TEST(ShippedGuide, EveryEntryIsWrittenOutInFullSentences) {
  const GuideData g(fs::path(VELMORA_GUIDE_DIR));
  ASSERT_EQ(g.entries().size(), SPECIES_COUNT);
  std::map<std::string, std::string> commonOf;
  for (const auto& [k, e] : g.entries()) {
    EXPECT_EQ(e.fields.size(), 7u) << k;
    for (const GuideField& f : e.fields) {
      const std::string label = f.label.value_or("about");
      const std::size_t least = f.label ? 60 : 200;
      EXPECT_GE(characters(f.text), least) << k << " " << label << ": " << f.text;
      ASSERT_FALSE(f.text.empty());
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(f.text.front())))
          << k << " " << label << ": " << f.text;
      EXPECT_NE(std::string(".!?").find(f.text.back()), std::string::npos)
          << k << " " << label << ": " << f.text;
      EXPECT_EQ(f.text.find("  "), std::string::npos) << k << " " << label;
    }
    if (e.common.empty()) continue;
    const auto [it, fresh] = commonOf.emplace(e.common, k);
    EXPECT_TRUE(fresh) << k << " and " << it->second << " share the common name " << e.common;
  }
}

// Seeded mutations of the shipped file and random byte strings: the reader never crashes, and whatever it
// reads is well formed.
TEST_F(Guide, FuzzedFilesNeverBreakTheReader) {
  std::ifstream in(fs::path(VELMORA_GUIDE_DIR) / "guide.json", std::ios::binary);
  const std::string real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(real.empty());
  std::mt19937_64 rng(20261226);
  auto below = [&](std::size_t n) { return n ? static_cast<std::size_t>(rng() % n) : 0; };
  const std::string alphabet = "{}[]\":,0123456789.-eE tfnrul\\\x00\xc3\xa9\xff";
  for (int round = 0; round < 2000; ++round) {
    std::string s;
    if (round % 4 == 3) {
      s.resize(below(300));
      for (char& c : s) c = static_cast<char>(rng());
    } else {
      s = real;
      for (int m = 1 + static_cast<int>(below(8)); m > 0; --m) {
        const std::size_t at = below(s.size());
        switch (below(4)) {
          case 0:
            s[at] = alphabet[below(alphabet.size())];
            break;
          case 1:
            s.insert(at, 1 + below(3), alphabet[below(alphabet.size())]);
            break;
          case 2:
            s.erase(at, below(200));
            break;
          default:
            s.insert(at, s.substr(below(s.size()), below(400)));
            break;
        }
      }
    }
    write(s);
    std::optional<GuideData> g;
    read(g);
    std::size_t listed = 0;
    for (const GuideGroup& gr : g->groups()) listed += gr.keys.size();
    ASSERT_EQ(listed, g->entries().size()) << "round " << round;
  }
}

}  // namespace
}  // namespace velm
