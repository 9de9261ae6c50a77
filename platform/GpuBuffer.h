// One GPU vertex buffer of a fixed byte length, filled by plain copies, with the fence of the last frame
// that read it: waiting on the fence before overwriting stands for the frames-in-flight semaphore.
#pragma once

#include <cstddef>
#include <memory>

namespace velm {

class GpuBuffer {
  // Only the factories can name the key, so only they construct.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit GpuBuffer(Key) {}
  static std::unique_ptr<GpuBuffer> make(std::size_t bytes);
  ~GpuBuffer();
  GpuBuffer(const GpuBuffer&) = delete;
  GpuBuffer& operator=(const GpuBuffer&) = delete;

  std::size_t length() const { return bytes_; }
  unsigned id() const { return id_; }
  // Copies bytes into the buffer at the offset; writes beyond the end are cut off.
  void upload(std::size_t offset, const void* data, std::size_t bytes);
  // Marks the end of the commands that read the buffer this frame.
  void fence();
  // Blocks until the GPU has finished the commands before the last fence (at most one second).
  void waitIdle();
  // Whether a fence is set and not yet waited on.
  bool fenced() const { return sync_ != nullptr; }

 private:
  unsigned id_ = 0;
  std::size_t bytes_ = 0;
  void* sync_ = nullptr;  // GLsync
};

}  // namespace velm
