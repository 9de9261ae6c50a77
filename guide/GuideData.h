// The field guide's data: guide.json of the resource folder "guide" read once into one entry per species
// key, sorted into the headings of the guide list, and each entry's photo decoded on request.
//
// Reading never fails: a missing folder, an unreadable, oversized, invalid or too deeply nested file, or a
// top level that is not an object of objects logs one line and leaves the guide empty; a member of the
// wrong type takes its default, and a text longer than kMaxText is cut. Photos are read only from regular
// files inside the guide folder: a path that leaves it (through "..", an absolute path or a symbolic link)
// gives no image.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "guide/GuideEntry.h"
#include "guide/GuideGroup.h"
#include "guide/GuideImage.h"

namespace velm {

class GuideData {
 public:
  // Reads the guide of the resource folder beside the executable.
  GuideData();
  // Reads the guide of the given folder (none: no folder), for tests and tools.
  explicit GuideData(std::optional<std::filesystem::path> base);

  // Largest guide.json and photo read, in bytes, and the deepest nesting of guide.json accepted.
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
  static constexpr int kMaxDepth = 64;
  // Largest photo decoded: each side, and the whole picture (4 megapixels, far more than the panel's
  // width of photo needs; a small file can claim a picture of hundreds of megabytes).
  static constexpr int kMaxSide = 8192;
  static constexpr long long kMaxPixels = 4ll << 20;
  // Longest text kept of any string member, in bytes: longer ones are cut at the last whole character
  // before it. No real entry comes near; a text of megabytes would be laid out again every frame.
  static constexpr std::size_t kMaxText = 64u << 10;

  const std::map<std::string, GuideEntry, std::less<>>& entries() const { return entries_; }
  const std::vector<GuideGroup>& groups() const { return groups_; }
  const std::optional<std::filesystem::path>& base() const { return base_; }

  // `s` cut to at most `limit` bytes, never inside a UTF-8 sequence.
  static std::string capped(std::string s, std::size_t limit = kMaxText);

  // The entry of a key, or nullptr.
  const GuideEntry* entry(std::string_view key) const;
  // The entry's photo, or nothing (no photo, no folder, a path outside the folder, an unreadable image).
  std::optional<GuideImage> image(const GuideEntry& entry) const;

  // The folder "guide" of the resource folder beside the executable, when it exists.
  static std::optional<std::filesystem::path> bundleFolder();

 private:
  void read();
  void group();

  std::map<std::string, GuideEntry, std::less<>> entries_;
  std::vector<GuideGroup> groups_;
  std::optional<std::filesystem::path> base_;
};

}  // namespace velm
