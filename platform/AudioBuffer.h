// A block of float PCM in memory: interleaved frames of one or more channels at one sample rate. Players
// of the audio graph read it from the audio thread, so once handed to the graph it is never changed.
#pragma once

#include <cstddef>
#include <vector>

namespace velm {

struct AudioBuffer {
  int channels = 1;
  int rate = 44100;
  std::vector<float> samples;  // interleaved, frames × channels

  std::size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  float at(std::size_t frame, int channel) const {
    return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
  }
};

}  // namespace velm
