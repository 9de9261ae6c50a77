// Three GPU buffers used in turn, one for each frame in flight: the next one is taken only once the GPU
// is done with it (which stands for a frames-in-flight semaphore of three), and is made anew when it is
// too small. The buffer given out last is fenced when the next is taken, at the start of the next frame,
// not at the end of its own: the fence then stands behind that frame's every command all the same, and
// making it does not wait on a driver's GL thread while the frame is still being carried out (a fence is
// made at once; with Mesa's GL thread that means after every command queued before it).
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "platform/GpuBuffer.h"

namespace velm {

class BufferRing {
 public:
  // The next buffer, at least `need` bytes long; one made anew is `size` bytes long (at least `need`).
  // nullptr when it cannot be made. The one given out before is fenced first.
  GpuBuffer* next(std::size_t need, std::size_t size);
  // The length of buffer i of the three, 0 before it is made.
  std::size_t length(int i) const;

 private:
  std::array<std::unique_ptr<GpuBuffer>, 3> buffers_{};
  int index_ = 0;
  GpuBuffer* unfenced_ = nullptr;  // the one given out last
};

}  // namespace velm
