/*
 * Turns the four texts into vertex and index arrays, checking counts and lengths before any byte
 * is read and each index as it is stored.
 */
#include "render/FishMesh.h"

#include <algorithm>

#include "render/Base64.h"

namespace velm {

std::optional<FishMesh> FishMesh::decode(std::string_view pos, std::string_view nor, std::string_view col,
                                         std::string_view idx, int n, int t, float scale) {
  // A 16-bit index reaches 65535 at most, so no further vertex could be named.
  if (n <= 0 || t <= 0 || n > 65536) return std::nullopt;
  const auto p = base64Decode(pos), nr = base64Decode(nor), c = base64Decode(col), ix = base64Decode(idx);
  if (!p || !nr || !c || !ix) return std::nullopt;
  const auto N = static_cast<std::size_t>(n), T = static_cast<std::size_t>(t);
  // Bytes per entry: three 16-bit coordinates, three normal bytes, five colour bytes, three 16-bit
  // indices. Longer arrays pass and their tail is ignored.
  if (p->size() < 6 * N || nr->size() < 3 * N || c->size() < 5 * N || ix->size() < 6 * T) return std::nullopt;
  FishMesh m;
  m.vertices.resize(N);
  auto s16 = [](const std::uint8_t* b) {
    // Low byte first; the last cast brings back the sign, so bytes FF FF give -1, not 65535.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
  };
  auto unit = [](std::uint8_t b) {
    // The byte -128 would give about -1.008, hence the floor at -1.
    return std::max(static_cast<float>(static_cast<std::int8_t>(b)) / 127.f, -1.f);
  };
  for (std::size_t i = 0; i < N; ++i) {
    FishVertex& v = m.vertices[i];
    const std::uint8_t* q = p->data() + 6 * i;
    v.px = static_cast<float>(s16(q)) * scale / 32767.f;
    v.py = static_cast<float>(s16(q + 2)) * scale / 32767.f;
    v.pz = static_cast<float>(s16(q + 4)) * scale / 32767.f;
    const std::uint8_t* o = nr->data() + 3 * i;
    v.nx = unit(o[0]);
    v.ny = unit(o[1]);
    v.nz = unit(o[2]);
    const std::uint8_t* k = c->data() + 5 * i;
    v.r = k[0] / 255.f;
    v.g = k[1] / 255.f;
    v.b = k[2] / 255.f;
    v.glow = k[3] / 255.f;
    v.part = static_cast<float>(k[4]);
  }
  m.indices.resize(3 * T);
  for (std::size_t i = 0; i < 3 * T; ++i) {
    const std::uint16_t v = static_cast<std::uint16_t>((*ix)[2 * i] | ((*ix)[2 * i + 1] << 8));
    if (v >= N) return std::nullopt;
    m.indices[i] = v;
  }
  return m;
}

}  // namespace velm
