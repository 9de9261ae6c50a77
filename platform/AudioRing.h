// A fixed-size queue between exactly one producer thread and one consumer thread, without locks or
// allocation after construction: the audio graph's commands to its render thread and the buffers the
// render thread hands back.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace velm {

template <typename T, std::size_t N>
class AudioRing {
  static_assert(N >= 2 && (N & (N - 1)) == 0, "capacity must be a power of two");

 public:
  // Producer side; false when the queue is full (the value is not queued).
  bool push(const T& v) {
    const std::size_t w = write_.load(std::memory_order_relaxed);
    if (w - read_.load(std::memory_order_acquire) >= N) return false;
    slots_[w & (N - 1)] = v;
    write_.store(w + 1, std::memory_order_release);
    return true;
  }
  // Consumer side; false when the queue is empty.
  bool pop(T& v) {
    const std::size_t r = read_.load(std::memory_order_relaxed);
    if (r == write_.load(std::memory_order_acquire)) return false;
    v = slots_[r & (N - 1)];
    read_.store(r + 1, std::memory_order_release);
    return true;
  }
  static constexpr std::size_t capacity() { return N; }

 private:
  std::array<T, N> slots_{};
  alignas(64) std::atomic<std::size_t> write_{0};
  alignas(64) std::atomic<std::size_t> read_{0};
};

}  // namespace velm
