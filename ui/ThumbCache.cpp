/*
 * Separates asking for a thumbnail from making it: a request only queues the key and returns 0,
 * and a later pump does the work. A key is either queued, made or failed, which keeps it from
 * being queued twice. Photos skip the queue and share a single slot.
 */
#include "ui/ThumbCache.h"

namespace velm {

ThumbCache::ThumbCache(ChromeState& state, Upload upload, Release release)
    : state_(state), upload_(std::move(upload)), release_(std::move(release)) {}

ThumbCache::~ThumbCache() {
  if (!release_) return;
  for (const auto& [key, tex] : tex_) release_(tex);
  if (photo_.tex) release_(photo_.tex);
}

std::uintptr_t ThumbCache::thumb(std::string_view key) {
  if (const auto it = tex_.find(key); it != tex_.end()) return it->second;
  if (queued_.contains(key) || failed_.contains(key)) return 0;
  // Made elsewhere already (the state keeps them for the run): only the upload is left.
  queued_.emplace(key);
  queue_.emplace_back(key);
  return 0;
}

int ThumbCache::pump(int n) {
  int done = 0;
  while (done < n && !queue_.empty()) {
    const std::string key = std::move(queue_.front());
    queue_.pop_front();
    queued_.erase(key);
    state_.makeThumb(key);
    const auto it = state_.thumbs.find(key);
    std::uintptr_t tex = 0;
    // The buffer must hold all the pixels the size promises, or the upload would read past its
    // end.
    if (it != state_.thumbs.end() && it->second.width > 0 && it->second.height > 0 &&
        it->second.rgba.size() >= static_cast<std::size_t>(it->second.width * it->second.height * 4) &&
        upload_)
      tex = upload_(it->second.rgba.data(), it->second.width, it->second.height);
    if (tex)
      tex_.emplace(key, tex);
    else
      failed_.insert(key);
    // Failures count towards n too.
    ++done;
  }
  return done;
}

ThumbCache::Photo ThumbCache::photo(const GuideEntry& e) {
  // The flag also remembers an entry without a photo, so it is not read again on each call.
  if (photoRead_ && photoKey_ == e.key) return photo_;
  // Frees the previous photo's texture, so ids returned earlier for another key must no longer be
  // used.
  if (photo_.tex && release_) release_(photo_.tex);
  photo_ = {};
  photoKey_ = e.key;
  photoRead_ = true;
  if (const auto img = state_.data().image(e); img && img->width > 0 && img->height > 0 && upload_) {
    const std::uintptr_t tex = upload_(img->rgba.data(), img->width, img->height);
    if (tex) photo_ = {tex, img->width, img->height};
  }
  return photo_;
}

}  // namespace velm
