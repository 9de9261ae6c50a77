/*
 * Lets SDL's audio thread pull samples from the graph and keeps the subsystem, the device and the
 * running flag in step. `start` takes the ALSA handler, the subsystem and the device in that
 * order; `stop` gives back the device, then the subsystem, and resets the graph last, because a
 * reset must not overlap a render. The callback touches only the graph and an atomic frame
 * counter.
 */
#include "platform/AudioEngine.h"

#include <SDL.h>
#include <dlfcn.h>

namespace velm {
namespace {

// libasound's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AudioEngine::AudioEngine(AudioGraph& graph, Output output) : graph_(graph), output_(output) {}

AudioEngine::~AudioEngine() {
  stop();
  if (alsa_) dlclose(alsa_);
}

void AudioEngine::quietAlsa() {
  if (alsa_) return;
  // SDL opens the same library by the same name at run time; without it there is nothing to quieten.
  alsa_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa_) return;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa_, "snd_lib_error_set_handler")))
    set(&dropAlsaMessage);
}

void AudioEngine::callback(void* user, unsigned char* stream, int len) {
  auto* self = static_cast<AudioEngine*>(user);
  // SDL counts in bytes and a stereo float frame takes 8, so a len of 8192 means 1024 frames.
  const int frames = len / static_cast<int>(sizeof(float) * AudioGraph::kChannels);
  self->graph_.render(reinterpret_cast<float*>(stream), frames);
  self->frames_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

bool AudioEngine::start(std::string& error) {
  if (running_) return true;
  // Counts as running without a device, so `stop` still resets the graph and `lost` stays false.
  if (output_ == Output::None) {
    running_ = true;
    return true;
  }
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  sdlAudio_ = true;
  SDL_AudioSpec want{};
  want.freq = AudioGraph::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioGraph::kChannels;
  want.samples = 1024;
  want.callback = &AudioEngine::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    // Copied before the subsystem shuts down, since later SDL calls may replace the message.
    error = SDL_GetError();
    if (error.empty()) error = "no audio output device";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
    return false;
  }
  // SDL opens a device paused; the callback starts running from here.
  SDL_PauseAudioDevice(device_, 0);
  running_ = true;
  return true;
}

void AudioEngine::stop() {
  if (device_ != 0) {
    // Returns once the callback has finished for good.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (sdlAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
  }
  if (running_) graph_.reset();
  running_ = false;
}

bool AudioEngine::lost() const {
  return running_ && device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

}  // namespace velm
