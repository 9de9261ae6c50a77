// How a looped sound's seam (its last frame followed by its first) stands out: the high-frequency energy
// (second difference, every channel) of the 1024 frames centred on the seam against the median of the
// 1024-frame windows through the rest of the loop. About 1 for a seamless loop; a click gives far more.
#pragma once

#include "platform/AudioBuffer.h"

namespace velm {

// 0 for a buffer shorter than two windows.
double loopSeamHighFrequencyRatio(const AudioBuffer& b);

}  // namespace velm
