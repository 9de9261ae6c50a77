/*
 * Rotates through three slots, waiting on a slot's earlier buffer before it is reused or freed.
 */
#include "render/BufferRing.h"

#include <algorithm>

namespace velm {

GpuBuffer* BufferRing::next(std::size_t need, std::size_t size) {
  if (unfenced_) unfenced_->fence();
  unfenced_ = nullptr;
  auto& slot = buffers_[static_cast<std::size_t>(index_)];
  index_ = (index_ + 1) % 3;
  if (slot) slot->waitIdle();
  if (!slot || slot->length() < need) {
    slot.reset();
    slot = GpuBuffer::make(std::max(need, size));
  }
  // Null when making failed, so the next call has nothing to fence and the empty slot is tried
  // again three calls later.
  unfenced_ = slot.get();
  return slot.get();
}

std::size_t BufferRing::length(int i) const {
  const auto& slot = buffers_[static_cast<std::size_t>(i)];
  return slot ? slot->length() : 0;
}

}  // namespace velm
