/*
 * Plays a looped lake recording on player 0 and short water sounds on the players above it, all
 * through one audio graph and engine. The world's sound hook only puts events in a locked mailbox;
 * pump(), called regularly with the current time, empties it, plays the events and moves the
 * swell, which follows the fish and shapes the loop's filters and loudness. Engine start and stop
 * go through update(), driven by permission and volume, and running_ gates both the effects and
 * the swell's target.
 */
#include "sound/LakeSound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/AudioFile.h"
#include "platform/Log.h"

namespace velm {
namespace {

// nextTick_ has three states: infinity while no world is followed, NaN when the next pump must set
// the first due time, and otherwise the time the next tick is due.
constexpr double kNever = std::numeric_limits<double>::infinity();
// Easing per tick: time constants of 0.4 s rising and 1.2 s falling.
const double kRise = 1 - std::exp(-LakeSound::kTick / 0.4);
const double kFall = 1 - std::exp(-LakeSound::kTick / 1.2);

std::uint64_t systemSeed() {
  std::random_device rd;
  return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace

// Only channel 0 decides what is quiet, but whole frames are cut. With five frames of which 0, 1
// and 4 are quiet, s = 2 and e = 3, so frames 2 and 3 remain. An entirely quiet buffer keeps its
// last frame, so a non-empty input never becomes empty.
AudioBuffer LakeSound::trimmed(AudioBuffer buf) {
  const std::size_t n = buf.frames();
  if (n == 0) return buf;
  const auto quiet = [&](std::size_t i) { return std::abs(buf.at(i, 0)) < kSilence; };
  std::size_t s = 0;
  while (s < n - 1 && quiet(s)) ++s;
  std::size_t e = n - 1;
  if (s < n - 1)
    while (e > s && quiet(e)) --e;
  if (s == 0 && e == n - 1) return buf;
  const auto ch = static_cast<std::size_t>(buf.channels);
  AudioBuffer out;
  out.channels = buf.channels;
  out.rate = buf.rate;
  out.samples.assign(buf.samples.begin() + static_cast<std::ptrdiff_t>(s * ch),
                     buf.samples.begin() + static_cast<std::ptrdiff_t>((e + 1) * ch));
  return out;
}

// A seed of 0 asks for a random one. Nothing starts here, and after a failed load loop_ stays
// null, which keeps update() from ever starting the engine.
LakeSound::LakeSound(const std::string& loopPath, double volume, Options options)
    : graph_(std::make_unique<AudioGraph>(kEffects)),
      engine_(std::make_unique<AudioEngine>(*graph_, options.output)),
      nextTick_(kNever),
      volume_(volume),
      rng_(options.seed ? options.seed : systemSeed()) {
  std::string error;
  auto buf = AudioFile::read(loopPath, AudioGraph::kRate, error);
  // A loop without frames would have nothing to repeat: it counts as a file that did not load.
  if (!buf || buf->frames() == 0) {
    logLine("Velmora: could not load lake-loop.m4a; the lake will be silent.");
    return;
  }
  loop_ = std::make_shared<const AudioBuffer>(trimmed(std::move(*buf)));
  graph_->setLowPass(18000);
  graph_->setLowShelf(0);
  applyAmbienceVolume();
  for (int p = 1; p <= kEffects; ++p) graph_->setVolume(p, static_cast<float>(volume_));
}

// The world's hook may outlive this object: it holds the mailbox weakly and then does nothing.
LakeSound::~LakeSound() {
  engine_->stop();
}

void LakeSound::applyAmbienceVolume() {
  graph_->setVolume(0, static_cast<float>((1 + 0.4 * swell_) * volume_));
}

void LakeSound::setAllowed(bool on) {
  allowed_ = on;
  update();
}

void LakeSound::setVolume(double v) {
  volume_ = v;
  applyAmbienceVolume();
  for (int p = 1; p <= kEffects; ++p) graph_->setVolume(p, static_cast<float>(volume_));
  update();
}

void LakeSound::setWaterFx(bool on) {
  waterFx_ = on;
  if (!on) setSwell(0);
}

// Safe to repeat: running_ makes each start or stop happen once. A failed start leaves it false,
// so the next call tries again, but only the first failure in a row is logged.
void LakeSound::update() {
  if (allowed_ && volume_ > 0) {
    if (loop_ && !running_) {
      std::string error;
      if (!engine_->start(error)) {
        if (!startFailureSaid_) logLine("Velmora: the audio engine could not start: " + error);
        startFailureSaid_ = true;
        return;
      }
      startFailureSaid_ = false;
      graph_->schedule(0, loop_, true);
      for (int p = 0; p <= kEffects; ++p) graph_->play(p);
      running_ = true;
    }
  } else if (running_) {
    for (int p = 0; p <= kEffects; ++p) graph_->stop(p);
    engine_->stop();
    running_ = false;
  }
}

// The cutoff falls geometrically, from 18000 at x = 0 to 450 at x = 1, while the low shelf rises
// from 0 to 7 and the loop's gain from 1 to 1.4 times the volume.
void LakeSound::setSwell(double x) {
  swell_ = x;
  graph_->setLowPass(18000 * std::pow(0.025, x));
  graph_->setLowShelf(7 * x);
  applyAmbienceVolume();
}

// The pointer is kept and used by later ticks, so call follow(nullptr) before the followed world
// is destroyed.
void LakeSound::follow(VelmSim* sim) {
  if (followed_) followed_->onSound = {};
  followed_ = sim;
  nextTick_ = kNever;
  if (!sim) return;
  sim->onSound = [box = std::weak_ptr<Mailbox>(mail_)](std::string_view name, double value) {
    const auto m = box.lock();
    if (!m) return;
    const std::lock_guard<std::mutex> lock(m->m);
    if (m->events.size() < kMaxPending) m->events.push_back({name == "gloop", value});
  };
  // The first tick comes one period after the first pump.
  nextTick_ = std::numeric_limits<double>::quiet_NaN();
}

void LakeSound::pump(double now) {
  if (engine_->lost()) {
    logLine("Velmora: the audio device went away; the lake is silent until the volume changes.");
    for (int p = 0; p <= kEffects; ++p) graph_->stop(p);
    engine_->stop();
    running_ = false;
  }
  {
    // Swapping keeps the lock short: sounds are rendered after it is released, and the mailbox
    // gets back the emptied vector.
    const std::lock_guard<std::mutex> lock(mail_->m);
    std::swap(drained_, mail_->events);
  }
  for (const Event& e : drained_) {
    if (e.gloop)
      gloop();
    else
      plink(e.value);
  }
  drained_.clear();
  graph_->collect();
  if (!followed_) return;
  if (std::isnan(nextTick_)) {
    nextTick_ = now + kTick;
  } else if (now >= nextTick_) {
    swellTick();
    // A late tick is not repeated: the next one is a period on, from now when far behind.
    nextTick_ += kTick;
    // A tick run 0.3 periods late keeps the original rhythm; one run 2.5 periods late puts the
    // next at 3.5 periods after its due time.
    if (nextTick_ <= now) nextTick_ = now + kTick;
  }
}

void LakeSound::swellTick() {
  if (!followed_) return;
  const FishState& f = followed_->fish;
  double t = 0;
  // The target is 1 with the fish at mid-width and reaches 0 at half + 0.55 * f.s from there. With
  // W = 1000 and f.s = 200, a fish at x = 1000 gives (1 - 500 / 610)^0.7, about 0.3.
  if (f.body && waterFx_ && running_) {
    const double half = followed_->W / 2;
    t = std::pow(std::max(0.0, 1 - std::abs(f.x - half) / (0.55 * f.s + half)), 0.7);
    // swell_ feeds its own next value, so one non-finite target would spoil every later tick.
    if (!std::isfinite(t)) t = 0;
  }
  const double k = t > swell_ ? kRise : kFall;
  setSwell(swell_ + (t - swell_) * k);
}

std::uint64_t LakeSound::gloop() {
  if (!running_ || !waterFx_) return 0;
  return play(WaterSounds::gloop(rng_), WaterSounds::kGloopSeconds);
}

std::uint64_t LakeSound::plink(double size) {
  if (!running_ || !waterFx_) return 0;
  return play(WaterSounds::plink(size, rng_), WaterSounds::kPlinkSeconds);
}

std::uint64_t LakeSound::play(const std::vector<SoundPart>& parts, double duration) {
  auto buf = std::make_shared<AudioBuffer>();
  buf->channels = 1;
  buf->rate = WaterSounds::kRate;
  buf->samples = WaterSounds::render(parts, duration, rng_);
  if (buf->samples.empty()) return 0;
  // Effects take players 1 to kEffects in turn, leaving 0 to the loop; an empty render returns
  // earlier and uses up no turn.
  const int player = 1 + static_cast<int>(fxI_ % kEffects);
  ++fxI_;
  const std::uint64_t id = graph_->schedule(player, std::move(buf), false);
  if (!graph_->playing(player)) graph_->play(player);
  return id;
}

}  // namespace velm
