#include "render/FocalRaster.h"

#include <tbb/parallel_for.h>

#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "model/Fatal.h"

namespace velm {

namespace {

constexpr double kSub = 256;  // fixed-point steps a pixel
// Pixels from the origin beyond which a vertex is not drawn (far beyond any drawing): the edge values
// then stay whole numbers that a double holds exactly.
constexpr double kFar = 1 << 16;
constexpr double kSlack = 1e-6;                            // pixels
constexpr std::int64_t kSampleFx[4] = {96, 224, 32, 160};  // kSampleX and kSampleY in steps
constexpr std::int64_t kSampleFy[4] = {224, 160, 96, 32};

// The four samples of a pixel in one colour channel, and their lanes by a mask of the samples inside.
using Samples = float __attribute__((vector_size(16)));
constexpr Samples lanes(int mask) {
  return Samples{static_cast<float>(mask & 1), static_cast<float>(mask >> 1 & 1),
                 static_cast<float>(mask >> 2 & 1), static_cast<float>(mask >> 3 & 1)};
}
constexpr Samples kInside[16] = {lanes(0),  lanes(1),  lanes(2),  lanes(3), lanes(4),  lanes(5),
                                 lanes(6),  lanes(7),  lanes(8),  lanes(9), lanes(10), lanes(11),
                                 lanes(12), lanes(13), lanes(14), lanes(15)};

}  // namespace

void FocalRaster::setup(const VelmVertex* v, std::int64_t first, std::int64_t end, bool erase,
                        const Place& place) {
  const float halfW = static_cast<float>(place.w) * 0.5f, halfH = static_cast<float>(place.h) * 0.5f;
  for (std::int64_t t = first; t + 2 < end; t += 3) {
    Tri q;
    double px[3], py[3];
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      // The GPU's steps in single precision; rows counted from the top here, from the bottom there.
      const float cx = v[t + k].x * place.viewX - 1.f, cy = 1.f - v[t + k].y * place.viewY;
      const double x = cx * halfW + halfW, y = place.h - static_cast<double>(cy * halfH + halfH);
      // Also false for NaN.
      if (!(std::abs(x) < kFar && std::abs(y) < kFar)) ok = false;
      px[k] = x;
      py[k] = y;
    }
    if (!ok) continue;
    for (int k = 0; k < 3; ++k) {
      q.x[k] = std::llround(px[k] * kSub);
      q.y[k] = place.h * static_cast<std::int64_t>(kSub) - std::llround((place.h - py[k]) * kSub);
    }
    const std::int64_t area = (q.x[1] - q.x[0]) * (q.y[2] - q.y[0]) - (q.y[1] - q.y[0]) * (q.x[2] - q.x[0]);
    if (area == 0) continue;
    // The last vertex gives a triangle of one colour its colour, so it is found before any reordering.
    const VelmVertex& last = v[t + 2];
    const VelmVertex* c[3] = {&v[t], &v[t + 1], &v[t + 2]};
    if (area < 0) {
      std::swap(q.x[1], q.x[2]);
      std::swap(q.y[1], q.y[2]);
      std::swap(c[1], c[2]);
    }
    const std::int64_t bx0 = std::min({q.x[0], q.x[1], q.x[2]}), bx1 = std::max({q.x[0], q.x[1], q.x[2]});
    const std::int64_t by0 = std::min({q.y[0], q.y[1], q.y[2]}), by1 = std::max({q.y[0], q.y[1], q.y[2]});
    // Pixels whose samples the box can hold; none at all is a triangle off the image.
    q.x0 = static_cast<int>(std::max<std::int64_t>(bx0 >> 8, 0));
    q.y0 = static_cast<int>(std::max<std::int64_t>(by0 >> 8, 0));
    q.x1 = static_cast<int>(std::min<std::int64_t>(bx1 >> 8, w_ - 1));
    q.y1 = static_cast<int>(std::min<std::int64_t>(by1 >> 8, h_ - 1));
    if (q.x0 > q.x1 || q.y0 > q.y1) continue;
    q.erase = erase;
    const float ca[4] = {c[0]->r, c[0]->g, c[0]->b, c[0]->a};
    const float cb[4] = {c[1]->r, c[1]->g, c[1]->b, c[1]->a};
    const float cc[4] = {c[2]->r, c[2]->g, c[2]->b, c[2]->a};
    // Alike to the bit (a colour that is not a number is one colour too, and no plane).
    q.flat = true;
    for (int k = 0; k < 4; ++k)
      q.flat = q.flat && std::bit_cast<std::uint32_t>(ca[k]) == std::bit_cast<std::uint32_t>(cb[k]) &&
               std::bit_cast<std::uint32_t>(ca[k]) == std::bit_cast<std::uint32_t>(cc[k]);
    if (q.flat) {
      const float lc[4] = {last.r, last.g, last.b, last.a};
      for (int k = 0; k < 4; ++k) {
        q.c[k] = lc[k];
        q.dx[k] = q.dy[k] = 0;
      }
    } else {
      // The plane through the three snapped corners: colour = c + dx * x + dy * y.
      const double x0 = q.x[0] / kSub, y0 = q.y[0] / kSub;
      const double ex1 = q.x[1] / kSub - x0, ey1 = q.y[1] / kSub - y0;
      const double ex2 = q.x[2] / kSub - x0, ey2 = q.y[2] / kSub - y0;
      const double det = ex1 * ey2 - ey1 * ex2;
      for (int k = 0; k < 4; ++k) {
        const double d1 = static_cast<double>(cb[k]) - ca[k], d2 = static_cast<double>(cc[k]) - ca[k];
        const double gx = (d1 * ey2 - d2 * ey1) / det, gy = (d2 * ex1 - d1 * ex2) / det;
        q.dx[k] = static_cast<float>(gx);
        q.dy[k] = static_cast<float>(gy);
        q.c[k] = static_cast<float>(ca[k] - gx * x0 - gy * y0);
      }
    }
    tris_.push_back(q);
  }
}

void FocalRaster::draw(const VelmVertex* v, std::int64_t n, const std::vector<ModeRun>* runs,
                       const TileCover& cover, const Place& place, float light) {
  tile_ = cover.tile();
  if (tile_ > kMaxTile) fatal("FocalRaster: tiles of more than 32 pixels");
  cols_ = cover.columns();
  rows_ = cover.rows();
  w_ = cols_ * tile_;
  h_ = rows_ * tile_;
  light_ = light;
  tris_.clear();
  if (v && n > 0)
    forEachRun(runs, n, [&](std::int64_t first, std::int64_t end, bool erase) {
      // Each run's triangles from its own first vertex, as a draw of the run takes them.
      setup(v, first, end, erase, place);
    });
  const std::size_t tiles = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_);
  image_.resize(tiles * static_cast<std::size_t>(tile_) * tile_ * 4);
  // Each triangle into the tiles its box meets, in drawing order: counted, then placed.
  start_.assign(tiles + 1, 0);
  for (const Tri& q : tris_)
    for (int r = q.y0 / tile_; r <= q.y1 / tile_; ++r)
      for (int c = q.x0 / tile_; c <= q.x1 / tile_; ++c)
        ++start_[static_cast<std::size_t>(r * cols_ + c) + 1];
  for (std::size_t k = 1; k <= tiles; ++k) start_[k] += start_[k - 1];
  binned_.resize(start_[tiles]);
  {
    // start_ counts up as entries are placed and is moved back after.
    for (std::size_t k = 0; k < tris_.size(); ++k) {
      const Tri& q = tris_[k];
      for (int r = q.y0 / tile_; r <= q.y1 / tile_; ++r)
        for (int c = q.x0 / tile_; c <= q.x1 / tile_; ++c)
          binned_[start_[static_cast<std::size_t>(r * cols_ + c)]++] = static_cast<std::uint32_t>(k);
    }
    for (std::size_t k = tiles; k > 0; --k) start_[k] = start_[k - 1];
    start_[0] = 0;
  }
  covered_.clear();
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c)
      if (cover.at(c, r)) covered_.push_back(r * cols_ + c);
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, covered_.size(), 8),
                    [&](const tbb::blocked_range<std::size_t>& range) {
                      // A tile's samples: 4 a pixel, three channels each. Small enough for the stack.
                      alignas(16) float samples[kMaxTile * kMaxTile * 4 * 3];
                      for (std::size_t k = range.begin(); k < range.end(); ++k)
                        drawTile(covered_[k] % cols_, covered_[k] / cols_, samples, image_.data());
                    });
}

namespace {

// One row's span of a triangle in a tile: its samples' edge values at the span's first pixel (two vectors
// an edge, a lane a sample), stepped pixel by pixel, and the light added (or, erasing, the share kept)
// where a sample is inside. Flat: one colour; else its plane at each pixel's centre.
template <bool kErase, bool kFlat>
void span(Samples* px, int from, int to, int y, const __m128d (&lo0)[3], const __m128d (&hi0)[3],
          const __m128d (&step)[3], const float (&c0)[4], const float (&dx)[4], const float (&dy)[4]) {
  __m128d lo[3] = {lo0[0], lo0[1], lo0[2]}, hi[3] = {hi0[0], hi0[1], hi0[2]};
  Samples light[3] = {};
  float take = 0;
  if constexpr (kFlat) {
    for (int k = 0; k < 3; ++k) light[k] = Samples{} + std::max(0.f, c0[k]);
    take = c0[3] > 0 ? std::min(c0[3], 1.f) : 0.f;  // also nothing taken for NaN
  }
  for (int x = from; x <= to; ++x, px += 3) {
    // The samples outside: the sign of any edge's value.
    const int out = _mm_movemask_pd(_mm_or_pd(_mm_or_pd(lo[0], lo[1]), lo[2])) |
                    _mm_movemask_pd(_mm_or_pd(_mm_or_pd(hi[0], hi[1]), hi[2])) << 2;
    for (int k = 0; k < 3; ++k) {
      lo[k] = _mm_add_pd(lo[k], step[k]);
      hi[k] = _mm_add_pd(hi[k], step[k]);
    }
    if (out == 15) continue;
    const Samples in = kInside[out ^ 15];
    if constexpr (!kFlat) {
      const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
      float c[4];
      for (int k = 0; k < 4; ++k) c[k] = c0[k] + dx[k] * cx + dy[k] * cy;
      for (int k = 0; k < 3; ++k) light[k] = Samples{} + std::max(0.f, c[k]);
      take = c[3] > 0 ? std::min(c[3], 1.f) : 0.f;
    }
    if constexpr (kErase) {
      const Samples keep = 1.f - take * in;
      for (int k = 0; k < 3; ++k) px[k] *= keep;
    } else {
      for (int k = 0; k < 3; ++k) px[k] += light[k] * in;
    }
  }
}

}  // namespace

void FocalRaster::drawTile(int col, int row, float* s, std::uint16_t* picture) const {
  const int t = tile_;
  std::fill(s, s + static_cast<std::size_t>(t) * t * 12, 0.f);
  // A pixel is three vectors of its four samples: red, green, blue.
  auto* px0 = reinterpret_cast<Samples*>(s);
  const int tx = col * t, ty = row * t;
  const std::size_t id = static_cast<std::size_t>(row * cols_ + col);
  for (std::uint32_t b = start_[id]; b < start_[id + 1]; ++b) {
    const Tri& q = tris_[binned_[b]];
    const int x0 = std::max(q.x0, tx), x1 = std::min(q.x1, tx + t - 1);
    const int y0 = std::max(q.y0, ty), y1 = std::min(q.y1, ty + t - 1);
    if (x0 > x1 || y0 > y1) continue;
    // Edge k runs from corner k to the next; a sample is inside where all three are positive, or zero on
    // an edge that leans one way (of two triangles sharing an edge, exactly one then has the sample):
    // kept less one, so that inside is where none is negative. Two vectors for each edge, a lane for each
    // sample; every value is a whole number well within a double's exact range.
    __m128d lo[3], hi[3], stepX[3], stepY[3];
    // Where in each row the samples can be inside, from each edge that leans: the first or last pixel
    // that its furthest-reaching sample allows, and its change from row to row.
    bool never = false;
    struct Bound {
      double at, step;
    };
    Bound lower[3], upper[3];
    int lowers = 0, uppers = 0;
    for (int k = 0; k < 3; ++k) {
      const int j = (k + 1) % 3;
      const std::int64_t dx = q.x[j] - q.x[k], dy = q.y[j] - q.y[k];
      const std::int64_t bias = (dy > 0 || (dy == 0 && dx < 0)) ? 1 : 0;
      const auto ex = static_cast<double>(-dy * 256), ey = static_cast<double>(dx * 256);
      stepX[k] = _mm_set1_pd(ex);
      stepY[k] = _mm_set1_pd(ey);
      double e[4];
      for (int m = 0; m < 4; ++m)
        e[m] = static_cast<double>(dx * (y0 * 256 + kSampleFy[m] - q.y[k]) -
                                   dy * (x0 * 256 + kSampleFx[m] - q.x[k]) + bias - 1);
      lo[k] = _mm_setr_pd(e[0], e[1]);
      hi[k] = _mm_setr_pd(e[2], e[3]);
      const double v = std::max(std::max(e[0], e[1]), std::max(e[2], e[3]));
      if (ex > 0)
        lower[lowers++] = {x0 - v / ex, -ey / ex};
      else if (ex < 0)
        upper[uppers++] = {x0 - v / ex, -ey / ex};
      else if (v < 0 && ey <= 0)
        never = true;  // a level edge with every sample of the box outside it and beyond
    }
    if (never) continue;
    const bool narrow = x1 - x0 < 2;
    for (int y = y0; y <= y1; ++y) {
      int from = x0, to = x1;
      if (!narrow) {
        // The pixels of this row any sample of which can be inside (a slanted triangle's box is mostly
        // empty), widened a little against the rounding of the bounds. Both are at least x0 here, so
        // truncation is the floor.
        double a = x0, z = x1;
        for (int k = 0; k < lowers; ++k) a = std::max(a, lower[k].at + lower[k].step * (y - y0));
        for (int k = 0; k < uppers; ++k) z = std::min(z, upper[k].at + upper[k].step * (y - y0));
        const int f = static_cast<int>(a - kSlack), l = static_cast<int>(z + kSlack);
        from = std::max(x0, f + (f < a - kSlack));
        to = std::min(x1, l);
      }
      if (from <= to) {
        __m128d l0[3], h0[3];
        for (int k = 0; k < 3; ++k) {
          const __m128d skip = _mm_mul_pd(stepX[k], _mm_set1_pd(from - x0));
          l0[k] = _mm_add_pd(lo[k], skip);
          h0[k] = _mm_add_pd(hi[k], skip);
        }
        Samples* px = px0 + (static_cast<std::size_t>(y - ty) * t + (from - tx)) * 3;
        if (q.erase)
          q.flat ? span<true, true>(px, from, to, y, l0, h0, stepX, q.c, q.dx, q.dy)
                 : span<true, false>(px, from, to, y, l0, h0, stepX, q.c, q.dx, q.dy);
        else
          q.flat ? span<false, true>(px, from, to, y, l0, h0, stepX, q.c, q.dx, q.dy)
                 : span<false, false>(px, from, to, y, l0, h0, stepX, q.c, q.dx, q.dy);
      }
      for (int k = 0; k < 3; ++k) {
        lo[k] = _mm_add_pd(lo[k], stepY[k]);
        hi[k] = _mm_add_pd(hi[k], stepY[k]);
      }
    }
  }
  // The four samples' mean, at the picture's share of the light, into the tile's place in the picture:
  // the three channels' vectors and a zero one transposed, their rows added.
  std::uint16_t* out = picture + id * static_cast<std::size_t>(t) * t * 4;
  const __m128 scale = _mm_set1_ps(light_ * 0.25f * 65535.f), top = _mm_set1_ps(65535.f);
  const __m128i half = _mm_set1_epi32(32768), flip = _mm_set1_epi16(static_cast<short>(0x8000));
  for (int p = 0; p < t * t; p += 2, out += 8) {
    __m128i two[2];
    for (int h = 0; h < 2; ++h) {
      const Samples* px = px0 + static_cast<std::size_t>(p + h) * 3;
      __m128 r = px[0], g = px[1], b = px[2], z = _mm_setzero_ps();
      _MM_TRANSPOSE4_PS(r, g, b, z);
      // Also 0 for NaN (infinite light erased): max gives its second operand then.
      const __m128 m = _mm_min_ps(
          _mm_max_ps(_mm_mul_ps(_mm_add_ps(_mm_add_ps(r, g), _mm_add_ps(b, z)), scale), _mm_setzero_ps()),
          top);
      two[h] = _mm_sub_epi32(_mm_cvtps_epi32(m), half);
    }
    // Unsigned 16-bit values through the signed pack: moved down by half the range, and back.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_xor_si128(_mm_packs_epi32(two[0], two[1]), flip));
  }
}

}  // namespace velm
