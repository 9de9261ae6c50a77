// The sound graph the audio device pulls from: one ambience player through a two-band equaliser (a
// low-pass and a low shelf), a number of effect players straight into the mixer, a volume per player, and
// the mixer that sums them into interleaved stereo at 44,100 Hz. Mono buffers play on both channels.
//
// Two threads use it. The main thread schedules buffers, starts and stops players and sets volumes and
// the equaliser; the render thread (the device's callback, or a test rendering offline) calls `render`.
// They meet only through atomics and fixed queues: `render` never locks, allocates or frees. Buffers are
// owned by shared pointers on the main thread until the render thread hands them back, so a buffer is
// never freed while it plays. Volume and equaliser changes glide over a few milliseconds, without clicks.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioBuffer.h"
#include "platform/AudioRing.h"

namespace velm {

class AudioGraph {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kMaxPlayers = 16;

  // Player 0 is the ambience player (through the equaliser); players 1 to `effects` go straight to the
  // mixer. Every player starts stopped at volume 1; the equaliser starts flat (low-pass at 18 kHz, shelf at
  // 250 Hz with 0 dB).
  explicit AudioGraph(int effects);
  AudioGraph(const AudioGraph&) = delete;
  AudioGraph& operator=(const AudioGraph&) = delete;

  int players() const { return players_; }

  // ---- Main thread ----
  // Replaces whatever the player holds (interrupting it) with `buf` from its first frame, looping endlessly
  // when `loop` is set; it sounds at once if the player plays. Returns an id for `sounding`, or 0 when the
  // buffer was refused: empty, not at kRate, or the command queue full because nothing renders.
  std::uint64_t schedule(int player, std::shared_ptr<const AudioBuffer> buf, bool loop);
  void play(int player);
  // Stops the player and lets go of its buffer.
  void stop(int player);
  bool playing(int player) const;
  void setVolume(int player, float v);
  void setLowPass(double hz);
  void setLowShelf(double db);
  // Whether the buffer scheduled under `id` is still sounding, as of the last rendered block.
  bool sounding(std::uint64_t id) const;
  // Frees the buffers the render thread has let go of.
  void collect();
  // Stops every player and drops every buffer and pending command at once. Only while nothing renders.
  void reset();

  // ---- Render thread ----
  // Fills `frames` interleaved stereo frames. The sum is clamped to [-1, 1]; a non-finite sample comes out
  // as 0.
  void render(float* out, int frames) noexcept;

 private:
  enum class Op : std::uint8_t { Schedule, Play, Stop };
  struct Command {
    Op op = Op::Stop;
    bool loop = false;
    int player = 0;
    const AudioBuffer* buf = nullptr;
    std::uint64_t id = 0;
  };
  // What the render thread keeps of one player.
  struct Voice {
    const AudioBuffer* buf = nullptr;
    std::size_t pos = 0;
    bool loop = false;
    bool playing = false;
    float gain = 1;
    std::uint64_t id = 0;
  };
  // Direct-form-I biquad over two channels, in double precision.
  struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    std::array<double, 2> x1{}, x2{}, y1{}, y2{};
  };

  void apply(const Command& c) noexcept;
  void release(Voice& v) noexcept;
  void mixVoice(Voice& v, float target, float* dst, int frames) noexcept;
  void updateEqualiser(bool snap) noexcept;
  static void filter(Biquad& q, float* buf, int frames) noexcept;

  int players_;
  std::atomic<std::uint64_t> nextId_{1};
  std::array<std::atomic<float>, kMaxPlayers> volume_{};
  std::array<bool, kMaxPlayers> playing_{};  // the main thread's view
  std::atomic<float> lpHz_{18000}, shelfDb_{0};
  std::vector<std::shared_ptr<const AudioBuffer>> held_;  // main thread: every buffer the render side may use

  AudioRing<Command, 64> commands_;
  AudioRing<const AudioBuffer*, 256> released_;

  // Render thread only.
  std::array<Voice, kMaxPlayers> voices_{};
  std::array<std::atomic<std::uint64_t>, kMaxPlayers> soundingId_{};
  double lpCur_ = 18000, shelfCur_ = 0;
  Biquad lowPass_{}, shelf_{};
};

}  // namespace velm
