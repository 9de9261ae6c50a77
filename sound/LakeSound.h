// The pond's sound: the lake ambience in an endless loop, coloured by the "swell" (while the sunfish
// passes near the middle of the view the ambience grows darker and fuller), and the synthesised water
// sounds of the simulation's sound events, each on the next of six effect players.
//
// Everything here runs on the main thread. The simulation's hook only posts its events; `pump`, called
// by the run loop, plays them and runs the 0.05 s swell ticks. The device renders on its own thread and
// meets this object only through the audio graph.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/AudioBuffer.h"
#include "platform/AudioEngine.h"
#include "platform/AudioGraph.h"
#include "sim/VelmSim.h"
#include "sound/WaterSounds.h"

namespace velm {

class LakeSound {
 public:
  static constexpr int kEffects = 6;
  static constexpr double kTick = 0.05;            // seconds between swell ticks
  static constexpr double kSilence = 0.0001;       // trimming threshold
  static constexpr std::size_t kMaxPending = 256;  // sound events waiting for the main thread

  struct Options {
    AudioEngine::Output output = AudioEngine::Output::Device;
    std::uint64_t seed = 0;  // of the water sounds' own generator; 0: from the system
  };

  // Loads and trims the loop and sets up the graph; plays nothing yet. A loop that cannot be read (or has
  // no frames) is logged and leaves the object silent for good.
  LakeSound(const std::string& loopPath, double volume, Options options);
  LakeSound(const std::string& loopPath, double volume) : LakeSound(loopPath, volume, Options{}) {}
  ~LakeSound();
  LakeSound(const LakeSound&) = delete;
  LakeSound& operator=(const LakeSound&) = delete;

  // The shell's permission to play; each change re-applies the start and stop rule.
  void setAllowed(bool on);
  bool allowed() const { return allowed_; }
  // The ambience and water-sound volume, 0 to 1; 0 stops the engine, a later positive value restarts the
  // loop from its beginning (and retries an engine that would not start). An engine that will not start
  // is said once, not at every retry, until it has started again.
  void setVolume(double v);
  double volume() const { return volume_; }
  // Water sounds and swell; off drops the swell to 0 at once.
  void setWaterFx(bool on);
  bool waterFx() const { return waterFx_; }

  // Ties the sound to a world: installs its sound hook and starts the swell ticks. The world must outlive
  // the tie (follow(nullptr) unties); the hook left in a world holds this object weakly and does nothing
  // once it is gone.
  void follow(VelmSim* sim);
  // The main thread's share, called by the run loop: plays the posted sound events, runs the swell tick
  // when one is due by `now` (seconds on any steady clock) and stops a device that went away.
  void pump(double now);
  // When the next swell tick is due (infinity when nothing is followed).
  double nextTick() const { return nextTick_; }

  void setSwell(double x);
  double swell() const { return swell_; }
  // One swell tick: eases the swell towards the sunfish's target.
  void swellTick();

  // The water sounds; each returns the graph's id of the sound, 0 when it was not played.
  std::uint64_t gloop();
  std::uint64_t plink(double size);
  std::uint64_t play(const std::vector<SoundPart>& parts, double duration);

  bool running() const { return running_; }
  // The trimmed loop; null when it failed to load.
  const AudioBuffer* loop() const { return loop_.get(); }
  std::uint64_t fxIndex() const { return fxI_; }
  AudioGraph& graph() { return *graph_; }
  AudioEngine& engine() { return *engine_; }

  // Silence cut from both ends, judged on channel 0: the kept range runs from the first to the last sample
  // at or above kSilence; an all-silent buffer keeps only its last frame.
  static AudioBuffer trimmed(AudioBuffer buf);

 private:
  struct Event {
    bool gloop = false;
    double value = 0;
  };
  // Where the world's hook leaves its events; the hook holds it weakly.
  struct Mailbox {
    std::mutex m;
    std::vector<Event> events;
  };

  void update();
  void applyAmbienceVolume();

  std::unique_ptr<AudioGraph> graph_;
  std::unique_ptr<AudioEngine> engine_;
  std::shared_ptr<const AudioBuffer> loop_;
  std::uint64_t fxI_ = 0;
  double swell_ = 0;
  VelmSim* followed_ = nullptr;
  double nextTick_;
  bool waterFx_ = true;
  bool running_ = false;
  bool startFailureSaid_ = false;  // the engine's failure to start was logged; a start re-arms it
  bool allowed_ = false;
  double volume_;
  WaterSounds::Random rng_;
  std::shared_ptr<Mailbox> mail_ = std::make_shared<Mailbox>();
  std::vector<Event> drained_;
};

}  // namespace velm
