// Reads a whole sound file (any container and codec FFmpeg knows: m4a/AAC, WAV, ...) into float PCM in the
// file's own channel count. The decoder's trailing padding is cut to the stream's stated duration, so a
// loop stays gapless; the result is resampled once when the file's rate differs from the one asked for.
#pragma once

#include <optional>
#include <string>

#include "platform/AudioBuffer.h"

namespace velm {

class AudioFile {
 public:
  // Files longer than this are refused rather than decoded into memory.
  static constexpr double kMaxSeconds = 600;

  // nullopt with a description in `error` when the file is missing, not a sound, damaged or too long. A
  // file without any frame reads as an empty buffer.
  static std::optional<AudioBuffer> read(const std::string& path, int rate, std::string& error);
};

}  // namespace velm
