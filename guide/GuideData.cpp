/*
 * Loads the field guide once at construction, turning guide.json into entries by key and then
 * sorting their keys into named groups. Grouping reads the finished entries, so it has to follow
 * reading. Malformed data is dropped or replaced by empty values, and a guide that cannot be read
 * is simply empty. Pictures are not loaded up front: each request finds the entry's photo inside
 * the guide folder, checks its size and decodes it.
 */
#include "guide/GuideData.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "platform/ResourceDir.h"

namespace velm {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kMissing = "Velmora: the field guide's guide.json is missing from the bundle.";

struct FieldRow {
  const char* label;  // nullptr: the opening text, without a label
  const char* key;
};
// Row order is the order in which an entry's fields are stored.
constexpr std::array<FieldRow, 7> kFields{{{"Size", "size"},
                                           {nullptr, "about"},
                                           {"What it eats", "eats"},
                                           {"How it moves", "moves"},
                                           {"How it reproduces", "reproduces"},
                                           {"What to watch for", "watch"},
                                           {"Did you know?", "fact"}}};

struct GroupRow {
  const char* name;
  std::array<const char*, 5> prefixes;  // unused slots are nullptr
};
// Rows are tried from the top and an entry stays with the first that matches, so a group text
// starting with "Ciliate" never reaches the later rows. Matching is case-sensitive.
constexpr std::array<GroupRow, 5> kGroups{
    {{"Bacteria and algae", {"Bacteri", "Cyano", "Green", "Diatom", "Desmid"}},
     {"Euglenoids", {"Euglen"}},
     {"Ciliates", {"Ciliate"}},
     {"Amoebae and sun animalcules", {"Amoeba", "Heliozo"}},
     {"Animals", {"Animal"}}}};

// The bytes of a regular file (links followed) of at most `limit` bytes; nothing for anything else, so a
// FIFO, a device or a folder never blocks or floods the reader.
std::optional<std::string> readRegular(const fs::path& p, std::uintmax_t limit) {
  RegularFile::Result r = RegularFile::read(p.string(), static_cast<std::size_t>(limit));
  if (r.status != RegularFile::Status::Ok) return std::nullopt;
  return std::move(r.bytes);
}

// The deepest nesting of arrays and objects in a JSON text, strings skipped; the parser recurses, so a
// text nested deeper than any guide needs is refused before it is parsed.
int nesting(std::string_view text) {
  // Surplus closing brackets can take this below zero, but such text is not valid JSON and the
  // parser rejects it. Brackets within strings do not count: [{"a":"[["}] gives 2.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// A missing key and a value of another type both give an empty string, which callers treat as
// absent.
std::string stringOr(const json& o, const char* key) {
  const auto it = o.find(key);
  return it != o.end() && it->is_string() ? GuideData::capped(it->get<std::string>()) : std::string();
}

GuideEntry makeEntry(const std::string& key, const json& o) {
  GuideEntry e;
  e.key = key;
  e.name = stringOr(o, "name");
  e.common = stringOr(o, "common");
  e.group = stringOr(o, "group");
  if (const auto it = o.find("it"); it != o.end() && it->is_number()) {
    const double v = it->get<double>();  // the integer part; a negative count reads as none
    // The cap comes before the cast because converting a double beyond the range of int is
    // undefined. 3.9 gives 3 and 1e12 gives 1000000.
    e.it = std::isfinite(v) && v > 0 ? static_cast<int>(std::min(v, 1e6)) : 0;
  }
  for (const FieldRow& row : kFields) {
    std::string text = stringOr(o, row.key);
    if (text.empty()) continue;
    e.fields.push_back({row.label ? std::optional<std::string>(row.label) : std::nullopt, std::move(text)});
  }
  if (const auto it = o.find("sources"); it != o.end() && it->is_array()) {
    // One element of the wrong type discards the whole list, not just that element. The numbers in
    // "fr" follow the same rule.
    if (std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_string(); }))
      for (const json& v : *it) e.sources.push_back(GuideData::capped(v.get<std::string>()));
  }
  if (const auto it = o.find("fr"); it != o.end() && it->is_array()) {
    if (std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); }))
      for (const json& v : *it) e.fr.push_back(v.get<double>());
  }
  if (const auto it = o.find("photo"); it != o.end() && it->is_object() && it->contains("src")) {
    // Any member that is not a string drops the photo, even one that is not used here. Missing
    // credits merely stay empty.
    if (std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_string(); }))
      e.photo = GuidePhoto{stringOr(*it, "src"), stringOr(*it, "artist"), stringOr(*it, "license"),
                           stringOr(*it, "page")};
  }
  return e;
}

// Removes every occurrence of "guide/" from a photo path.
std::string withoutGuidePrefix(std::string s) {
  const std::string_view tag = "guide/";
  // The search restarts at the beginning after each removal, so a tag formed by joining the
  // remains goes too: "guguide/ide/x" becomes "guide/x", then "x".
  for (std::size_t i; (i = s.find(tag)) != std::string::npos;) s.erase(i, tag.size());
  return s;
}

}  // namespace

GuideData::GuideData() : GuideData(bundleFolder()) {}

// Without a folder the object is still usable: it has no entries, no groups and no images.
GuideData::GuideData(std::optional<fs::path> base) : base_(std::move(base)) {
  read();
  group();
}

std::optional<fs::path> GuideData::bundleFolder() {
  const fs::path p = resourceDir() / "guide";
  std::error_code ec;
  if (!fs::is_directory(p, ec)) return std::nullopt;
  return p;
}

void GuideData::read() {
  std::optional<std::string> text;
  if (base_) text = readRegular(*base_ / "guide.json", kMaxFileBytes);
  // Starting as discarded lets an unread file, one nested too deeply and a failed parse all fail
  // the same object test below. The false passed to parse makes it return a discarded value
  // instead of throwing.
  json doc = json::value_t::discarded;
  if (text && nesting(*text) <= kMaxDepth) doc = json::parse(*text, nullptr, false);
  const bool objectOfObjects =
      doc.is_object() && std::all_of(doc.begin(), doc.end(), [](const json& v) { return v.is_object(); });
  if (!objectOfObjects) {
    logLine(kMissing);
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const json& o = it.value();
    // Only a boolean true hides an entry; a 1 or a "true" string does not. Hidden entries are
    // never stored, so lookups and groups do not see them.
    if (const auto h = o.find("hidden"); h != o.end() && h->is_boolean() && h->get<bool>()) continue;
    entries_[it.key()] = makeEntry(it.key(), o);
  }
}

void GuideData::group() {
  // Keys already placed, so that no entry lands in two groups.
  std::set<std::string, std::less<>> taken;
  auto collect = [&](const char* name, auto&& belongs) {
    // These pointers refer into entries_, which must not change while the groups are built.
    std::vector<const GuideEntry*> list;
    for (const auto& [key, e] : entries_)
      if (!taken.count(key) && belongs(e)) list.push_back(&e);
    // Plain code-point order: UTF-8 bytes compared unsigned sort as their code points do.
    std::stable_sort(list.begin(), list.end(), [](const GuideEntry* a, const GuideEntry* b) {
      return std::lexicographical_compare(
          a->name.begin(), a->name.end(), b->name.begin(), b->name.end(),
          [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    });
    // A group without entries is left out altogether.
    if (list.empty()) return;
    GuideGroup g{name, {}};
    for (const GuideEntry* e : list) {
      g.keys.push_back(e->key);
      taken.insert(e->key);
    }
    groups_.push_back(std::move(g));
  };
  for (const GroupRow& row : kGroups)
    collect(row.name, [&](const GuideEntry& e) {
      // rfind from position 0 can match only at the start, which makes this a prefix test.
      for (const char* p : row.prefixes)
        if (p && e.group.rfind(p, 0) == 0) return true;
      return false;
    });
  // This has to come last, since it accepts whatever the rows above left over.
  collect("Others", [](const GuideEntry&) { return true; });
}

std::string GuideData::capped(std::string s, std::size_t limit) {
  if (s.size() <= limit) return s;
  // s[n] is the first byte to be cut, and it exists because the string is longer than the limit.
  // With a limit of 4, "abcé" is five bytes and the cut falls inside the last character, so "abc"
  // remains.
  std::size_t n = limit;
  // Back off over continuation bytes (10xxxxxx) to the start of the character that would be cut.
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.resize(n);
  return s;
}

// The pointer refers into entries_ and lasts no longer than this object; an unknown key gives
// nullptr.
const GuideEntry* GuideData::entry(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

std::optional<GuideImage> GuideData::image(const GuideEntry& entry) const {
  if (!entry.photo || !base_) return std::nullopt;
  // Normalising folds inner ".." steps, so a path that climbs out shows it in its first component:
  // "a/../../x.jpg" becomes "../x.jpg" and is refused.
  const fs::path rel = fs::path(withoutGuidePrefix(entry.photo->src)).lexically_normal();
  if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") return std::nullopt;
  // The file, links resolved, must still lie inside the guide folder.
  std::error_code ec;
  // Both paths are resolved, since a link in the base folder's own path would otherwise make them
  // differ.
  const fs::path root = fs::canonical(*base_, ec);
  if (ec) return std::nullopt;
  const fs::path file = fs::canonical(*base_ / rel, ec);
  if (ec) return std::nullopt;
  // The comparison goes by path component, so a sibling folder "guide2" does not pass for "guide"
  // as it would in a plain string prefix test. A file path that ends together with the root is the
  // folder itself.
  const auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (r != root.end() || f == file.end()) return std::nullopt;
  const std::optional<std::string> bytes = readRegular(file, kMaxFileBytes);
  // The decoder takes the length as an int.
  if (!bytes || bytes->size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  int w = 0, h = 0, n = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
  const int len = static_cast<int>(bytes->size());
  // A small file can claim an enormous picture: look at its size before decoding it.
  if (!stbi_info_from_memory(data, len, &w, &h, &n) || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
      static_cast<long long>(w) * h > kMaxPixels)
    return std::nullopt;
  // Asking for 4 channels gives RGBA whatever the file holds; n still receives the file's own
  // channel count.
  stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &n, 4);
  if (!px) return std::nullopt;
  // The pixels are copied because the decoder's buffer is released just below. Widening w first
  // keeps the product out of int arithmetic.
  GuideImage img{w, h, std::vector<std::uint8_t>(px, px + static_cast<std::size_t>(w) * h * 4)};
  stbi_image_free(px);
  return img;
}

}  // namespace velm
