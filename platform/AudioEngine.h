// The audio device that plays an AudioGraph: SDL's default output, float stereo at 44,100 Hz, whose
// callback renders the graph. Starting opens the device; stopping closes it and resets the graph, so
// nothing of the last run lingers. With Output::None nothing is opened: the owner renders the graph by
// hand (offline renders in tests). While an engine lives, ALSA's own error messages (eight lines on standard
// error for every start on a machine without a sound card) are dropped: the failure's description comes
// back from `start`.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/AudioGraph.h"

namespace velm {

class AudioEngine {
 public:
  enum class Output { Device, None };

  explicit AudioEngine(AudioGraph& graph, Output output = Output::Device);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Opens and starts the device; false with a description in `error` when it cannot.
  bool start(std::string& error);
  void stop();
  bool running() const { return running_; }
  // True when the running device has stopped on its own (unplugged or lost); the owner should stop.
  bool lost() const;
  // Frames the device's callback has rendered since the engine was made.
  std::uint64_t framesRendered() const { return frames_.load(std::memory_order_relaxed); }

 private:
  static void callback(void* user, unsigned char* stream, int len);
  // Loads ALSA's library, if it is there, and gives it a handler that drops its messages.
  void quietAlsa();

  AudioGraph& graph_;
  Output output_;
  bool running_ = false;
  bool sdlAudio_ = false;
  std::uint32_t device_ = 0;
  void* alsa_ = nullptr;  // our own hold on libasound, so the handler stays while SDL loads and unloads it
  std::atomic<std::uint64_t> frames_{0};
};

}  // namespace velm
