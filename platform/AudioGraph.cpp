/*
 * Mixes scheduled buffers into clamped stereo, block by block. The main thread's calls queue
 * commands or store atomics; `render` applies the queued commands, then for each block glides the
 * equaliser, mixes and filters player 0 and adds the other players. A buffer that ends, is
 * replaced or is stopped goes back as a raw pointer through `released_`, and `collect` drops its
 * owner from `held_`. `playing_` follows the main thread's requests, while `soundingId_` tells
 * what the last render left sounding.
 */
#include "platform/AudioGraph.h"

#include <algorithm>
#include <cmath>

namespace velm {
namespace {

constexpr int kBlock = 64;                // frames per step of the equaliser's glide
constexpr double kShelfHz = 250;          // the low shelf's corner
constexpr double kLowPassQ = 0.70710678;  // Butterworth
constexpr double kPi = 3.14159265358979323846;
// Per-frame glide of a volume towards its target: a 5 ms time constant.
const float kGainGlide = static_cast<float>(1 - std::exp(-1.0 / (0.005 * AudioGraph::kRate)));
// Per-block glide of the equaliser's parameters: a 20 ms time constant.
const double kEqGlide = 1 - std::exp(-double(kBlock) / (0.02 * AudioGraph::kRate));

// Keeps the corner above zero for the logarithms and below half the sample rate for the filter;
// the upper limit is 0.45 × 44,100 = 19,845 Hz.
double clampHz(double hz) {
  if (!std::isfinite(hz)) return 18000;
  return std::clamp(hz, 10.0, 0.45 * AudioGraph::kRate);
}

}  // namespace

AudioGraph::AudioGraph(int effects) : players_(std::clamp(effects + 1, 1, kMaxPlayers)) {
  for (auto& v : volume_) v.store(1);
  // Forced, because current and target values already agree and an ordinary update would return
  // without computing coefficients.
  updateEqualiser(true);
}

std::uint64_t AudioGraph::schedule(int player, std::shared_ptr<const AudioBuffer> buf, bool loop) {
  collect();
  if (player < 0 || player >= players_ || !buf || buf->frames() == 0 || buf->channels < 1 ||
      buf->rate != kRate)
    return 0;
  Command c;
  c.op = Op::Schedule;
  c.loop = loop;
  c.player = player;
  c.buf = buf.get();
  c.id = nextId_.fetch_add(1);
  // Held before the render thread can see it, so it is never freed under a playing voice.
  held_.push_back(std::move(buf));
  // The render thread never saw the pointer, so its owner can go at once.
  if (!commands_.push(c)) {
    held_.pop_back();
    return 0;
  }
  return c.id;
}

void AudioGraph::play(int player) {
  if (player < 0 || player >= players_) return;
  Command c;
  c.op = Op::Play;
  c.player = player;
  if (commands_.push(c)) playing_[player] = true;
}

void AudioGraph::stop(int player) {
  if (player < 0 || player >= players_) return;
  Command c;
  c.op = Op::Stop;
  c.player = player;
  commands_.push(c);
  playing_[player] = false;
}

bool AudioGraph::playing(int player) const {
  return player >= 0 && player < players_ && playing_[player];
}

void AudioGraph::setVolume(int player, float v) {
  if (player < 0 || player >= players_) return;
  volume_[player].store(std::isfinite(v) ? std::max(v, 0.0f) : 0.0f, std::memory_order_relaxed);
}

void AudioGraph::setLowPass(double hz) {
  lpHz_.store(static_cast<float>(clampHz(hz)));
}

void AudioGraph::setLowShelf(double db) {
  shelfDb_.store(static_cast<float>(std::isfinite(db) ? std::clamp(db, -24.0, 24.0) : 0.0));
}

bool AudioGraph::sounding(std::uint64_t id) const {
  // Idle players publish 0, which would otherwise match.
  if (id == 0) return false;
  for (int p = 0; p < players_; ++p)
    if (soundingId_[p].load(std::memory_order_acquire) == id) return true;
  return false;
}

void AudioGraph::collect() {
  const AudioBuffer* b = nullptr;
  while (released_.pop(b)) {
    // A buffer scheduled twice has two entries here. Each return erases one, so the other still
    // keeps it alive.
    const auto it = std::find_if(held_.begin(), held_.end(), [b](const auto& h) { return h.get() == b; });
    if (it != held_.end()) held_.erase(it);
  }
}

void AudioGraph::reset() {
  Command c;
  while (commands_.pop(c)) {
  }
  // Stale pointers must go too: once `held_` is cleared, a new buffer could get an old address and
  // `collect` would drop it early.
  const AudioBuffer* b = nullptr;
  while (released_.pop(b)) {
  }
  for (int p = 0; p < players_; ++p) {
    voices_[p] = Voice{};
    voices_[p].gain = volume_[p].load();
    soundingId_[p].store(0);
    playing_[p] = false;
  }
  held_.clear();
  lowPass_ = Biquad{};
  shelf_ = Biquad{};
  updateEqualiser(true);
}

void AudioGraph::release(Voice& v) noexcept {
  // A full return queue leaves the buffer held on the main side: kept too long, never freed too early.
  if (v.buf) released_.push(v.buf);
  v.buf = nullptr;
  v.pos = 0;
  v.id = 0;
}

void AudioGraph::apply(const Command& c) noexcept {
  Voice& v = voices_[c.player];
  switch (c.op) {
    case Op::Schedule:
      // Also rewinds the position. The playing flag stays as it is, so a running player goes
      // straight on with the new buffer.
      release(v);
      v.buf = c.buf;
      v.loop = c.loop;
      v.id = c.id;
      break;
    case Op::Play:
      // A player starting from silence starts at its volume; only changes while it plays glide.
      if (!v.playing) v.gain = volume_[c.player].load(std::memory_order_relaxed);
      v.playing = true;
      break;
    case Op::Stop:
      release(v);
      v.playing = false;
      break;
  }
}

void AudioGraph::mixVoice(Voice& v, float target, float* dst, int frames) noexcept {
  int i = 0;
  if (v.playing && v.buf) {
    const AudioBuffer& b = *v.buf;
    const std::size_t n = b.frames();
    const std::size_t ch = static_cast<std::size_t>(b.channels);
    const float* s = b.samples.data();
    while (i < frames) {
      v.gain += (target - v.gain) * kGainGlide;
      const float* f = s + v.pos * ch;
      dst[2 * i] += v.gain * f[0];
      dst[2 * i + 1] += v.gain * f[ch > 1 ? 1 : 0];
      ++i;
      // At its end a one-shot buffer is released but the player keeps playing, so the next one
      // scheduled sounds without another `play`.
      if (++v.pos == n) {
        if (!v.loop) {
          release(v);
          break;
        }
        v.pos = 0;
      }
    }
  }
  // The gain glides on through silence, so a later buffer does not start at an outdated volume.
  for (; i < frames; ++i) v.gain += (target - v.gain) * kGainGlide;
}

void AudioGraph::updateEqualiser(bool snap) noexcept {
  const double lpT = clampHz(lpHz_.load(std::memory_order_relaxed));
  const double shT = shelfDb_.load(std::memory_order_relaxed);
  const bool same = std::abs(std::log(lpT / lpCur_)) < 1e-5 && std::abs(shT - shelfCur_) < 1e-4;
  if (same && !snap) return;
  if (snap || same) {
    lpCur_ = lpT;
    shelfCur_ = shT;
  } else {
    // Glides in the logarithm, so steps are even in pitch. Each block covers about 7% of the way:
    // from 18,000 Hz towards 1,125 Hz the first step lands near 14,800 Hz.
    lpCur_ = std::exp(std::log(lpCur_) + (std::log(lpT) - std::log(lpCur_)) * kEqGlide);
    shelfCur_ += (shT - shelfCur_) * kEqGlide;
  }
  {
    const double w0 = 2 * kPi * lpCur_ / kRate, c = std::cos(w0), alpha = std::sin(w0) / (2 * kLowPassQ);
    const double a0 = 1 + alpha;
    lowPass_.b0 = (1 - c) / 2 / a0;
    lowPass_.b1 = (1 - c) / a0;
    lowPass_.b2 = (1 - c) / 2 / a0;
    lowPass_.a1 = -2 * c / a0;
    lowPass_.a2 = (1 - alpha) / a0;
  }
  {
    // Low shelf with slope 1.
    const double A = std::pow(10.0, shelfCur_ / 40), w0 = 2 * kPi * kShelfHz / kRate;
    const double c = std::cos(w0), alpha = std::sin(w0) / 2 * std::sqrt(2.0), sa = 2 * std::sqrt(A) * alpha;
    const double a0 = (A + 1) + (A - 1) * c + sa;
    // A is the square root of the shelf's gain: 6 dB gives A ≈ 1.41 and about doubles the lows. At
    // 0 dB A is 1, the b and a coefficients match, and the signal passes unchanged.
    shelf_.b0 = A * ((A + 1) - (A - 1) * c + sa) / a0;
    shelf_.b1 = 2 * A * ((A - 1) - (A + 1) * c) / a0;
    shelf_.b2 = A * ((A + 1) - (A - 1) * c - sa) / a0;
    shelf_.a1 = -2 * ((A - 1) + (A + 1) * c) / a0;
    shelf_.a2 = ((A + 1) + (A - 1) * c - sa) / a0;
  }
}

void AudioGraph::filter(Biquad& q, float* buf, int frames) noexcept {
  for (int ch = 0; ch < 2; ++ch) {
    // Each channel's last two inputs and outputs carry over between blocks, so the filter runs on
    // without a seam.
    double x1 = q.x1[ch], x2 = q.x2[ch], y1 = q.y1[ch], y2 = q.y2[ch];
    for (int i = 0; i < frames; ++i) {
      const double x = buf[2 * i + ch];
      const double y = q.b0 * x + q.b1 * x1 + q.b2 * x2 - q.a1 * y1 - q.a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      buf[2 * i + ch] = static_cast<float>(y);
    }
    // A non-finite input would otherwise ring in the state for ever.
    if (!std::isfinite(y1) || !std::isfinite(y2) || !std::isfinite(x1) || !std::isfinite(x2))
      x1 = x2 = y1 = y2 = 0;
    q.x1[ch] = x1;
    q.x2[ch] = x2;
    q.y1[ch] = y1;
    q.y2[ch] = y2;
  }
}

void AudioGraph::render(float* out, int frames) noexcept {
  // Commands take effect at the start of a call, while volumes and equaliser targets are read anew
  // for each block.
  Command c;
  while (commands_.pop(c)) apply(c);
  float amb[2 * kBlock];
  for (int at = 0; at < frames; at += kBlock) {
    // The last block may be short: 1,000 frames make 15 blocks of 64 and one of 40.
    const int n = std::min(kBlock, frames - at);
    float* dst = out + 2 * at;
    std::fill(dst, dst + 2 * n, 0.0f);
    std::fill(amb, amb + 2 * n, 0.0f);
    updateEqualiser(false);
    mixVoice(voices_[0], volume_[0].load(std::memory_order_relaxed), amb, n);
    filter(lowPass_, amb, n);
    filter(shelf_, amb, n);
    for (int i = 0; i < 2 * n; ++i) dst[i] = amb[i];
    for (int p = 1; p < players_; ++p)
      mixVoice(voices_[p], volume_[p].load(std::memory_order_relaxed), dst, n);
    for (int i = 0; i < 2 * n; ++i) {
      const float s = dst[i];
      dst[i] = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    }
  }
  // Published after mixing, so a buffer that ended during this call already reads as silent.
  for (int p = 0; p < players_; ++p)
    soundingId_[p].store(voices_[p].playing && voices_[p].buf ? voices_[p].id : 0, std::memory_order_release);
}

}  // namespace velm
