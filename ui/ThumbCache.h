// The textures of the field guide's pictures. Thumbnails are made lazily: a tile that shows asks for its
// key, the key joins a queue once, and each frame makes at most a few of the queued thumbnails (a full
// paint and rasterisation each) and uploads them, so opening the guide never stalls a frame. A key that
// cannot be made (no such species, a refused upload) is marked failed and never retried. Each texture is
// made once per key; the entry's photo is cached for its key and freed when the key changes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "ui/ChromeState.h"

namespace velm {

class ThumbCache {
 public:
  // Uploads straight-alpha RGBA pixels, returning a texture id (0: failed), and frees one.
  using Upload = std::function<std::uintptr_t(const unsigned char* rgba, int w, int h)>;
  using Release = std::function<void(std::uintptr_t)>;

  ThumbCache(ChromeState& state, Upload upload, Release release);
  ~ThumbCache();
  ThumbCache(const ThumbCache&) = delete;
  ThumbCache& operator=(const ThumbCache&) = delete;

  // The key's thumbnail texture, or 0 while it is not made; asks for it when it is neither made, queued
  // nor failed.
  std::uintptr_t thumb(std::string_view key);
  // Makes up to `n` queued thumbnails; returns how many it made or failed.
  int pump(int n);
  bool failed(std::string_view key) const { return failed_.contains(key); }
  std::size_t pending() const { return queue_.size(); }

  struct Photo {
    std::uintptr_t tex = 0;
    int w = 0, h = 0;
  };
  // The entry's photo (tex 0: none), read once for its key.
  Photo photo(const GuideEntry& e);

 private:
  ChromeState& state_;
  Upload upload_;
  Release release_;
  std::deque<std::string> queue_;
  std::set<std::string, std::less<>> queued_, failed_;
  std::map<std::string, std::uintptr_t, std::less<>> tex_;
  std::string photoKey_;
  bool photoRead_ = false;
  Photo photo_;
};

}  // namespace velm
