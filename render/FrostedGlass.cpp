/*
 * Filters the overlay's panes and keeps the effect's images from frame to frame, so that textures
 * are not made anew while the size stays the same. Both allocating methods share the quarter-size
 * pair.
 */
#include "render/FrostedGlass.h"

#include <algorithm>

namespace velm {

int FrostedGlass::usablePanes(const std::vector<GlassPane>& glass,
                              std::array<GlassPane, slot::GLASS_MAX_PANES>& out) {
  int n = 0;
  const int k = std::min<int>(slot::GLASS_MAX_PANES, static_cast<int>(glass.size()));
  for (int i = 0; i < k; ++i)
    if (glass[i].w > 1 && glass[i].h > 1) out[n++] = glass[i];
  return n;
}

const GpuTexture* FrostedGlass::targets(int w, int h) {
  // The returned pointer stays owned here and dies when a call with another size replaces the
  // image.
  if (final_ && final_->width() == w && final_->height() == h) return final_.get();
  final_ = GpuTexture::make(GpuFormat::RGBA8, w, h);
  q_ = GpuTexture::make(GpuFormat::RGBA16F, (w + 3) / 4, (h + 3) / 4);
  b_ = GpuTexture::make(GpuFormat::RGBA16F, (w + 3) / 4, (h + 3) / 4);
  return final_.get();
}

bool FrostedGlass::quarterTargets(int w, int h) {
  // Rounded up so a partial block still gets a texel: 1001 pixels give 251.
  const int qw = (w + 3) / 4, qh = (h + 3) / 4;
  if (!q_ || q_->width() != qw || q_->height() != qh) {
    q_ = GpuTexture::make(GpuFormat::RGBA16F, qw, qh);
    b_ = GpuTexture::make(GpuFormat::RGBA16F, qw, qh);
  }
  return q_ && b_;
}

}  // namespace velm
