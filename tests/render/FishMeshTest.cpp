// The built-in sunfish and tadpole meshes: counts, parts, index range, scale, extents and outward normals
// of the decoded data; decoding refuses broken texts; the per-draw blocks of both shaders.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "render/Base64.h"
#include "render/FishMesh.h"
#include "render/FishMeshData.h"
#include "render/FishRenderer.h"
#include "render/MeshUniforms.h"
#include "sim/VelmSim.h"

namespace velm::test {
namespace {

// One built-in mesh and what its decoded form must show. The four texts are Base64; n counts
// vertices and t triangles.
struct MeshCase {
  const char* name;
  std::string_view pos, nor, col, idx;
  int n, t;
  float scale;
  // Vertices carrying each part number, 0 to 4. Since every vertex has one of these numbers, the
  // five counts add up to n.
  std::array<int, 5> parts;
  std::array<double, 6> extent;  // x, y, z: min and max
};

// The tadpole has no vertices in parts 2 and 3, so their counts are 0 there.
const MeshCase kMeshes[] = {
    {"sunfish",
     FISH_MESH_POS,
     FISH_MESH_NOR,
     FISH_MESH_COL,
     FISH_MESH_IDX,
     FISH_MESH_N,
     FISH_MESH_T,
     FISH_MESH_SCALE,
     {5097, 968, 363, 550, 482},
     {-0.567, 0.504, -0.148, 0.152, -0.263, 0.356}},
    {"tadpole",
     TAD_MESH_POS,
     TAD_MESH_NOR,
     TAD_MESH_COL,
     TAD_MESH_IDX,
     TAD_MESH_N,
     TAD_MESH_T,
     TAD_MESH_SCALE,
     {3074, 720, 0, 0, 280},
     {-0.880, 0.420, -0.172, 0.172, -0.132, 0.155}},
};

// Decodes each mesh, then measures the result itself: a tally per part, the bounding box, and the
// direction of the normals on the closed parts.
TEST(FishMesh, BuiltInMeshesDecodeWithTheirCountsPartsAndExtents) {
  for (const MeshCase& c : kMeshes) {
    SCOPED_TRACE(c.name);
    const auto m = FishMesh::decode(c.pos, c.nor, c.col, c.idx, c.n, c.t, c.scale);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->vertices.size(), static_cast<std::size_t>(c.n));
    ASSERT_EQ(m->indices.size(), static_cast<std::size_t>(c.t) * 3);
    // The stored arrays are exactly as long as the counts say.
    EXPECT_EQ(base64Decode(c.pos)->size(), 6u * c.n);
    // Three bytes a vertex, one signed byte for each axis of the normal.
    EXPECT_EQ(base64Decode(c.nor)->size(), 3u * c.n);
    // Five bytes a vertex: red, green, blue, glow and the part number.
    EXPECT_EQ(base64Decode(c.col)->size(), 5u * c.n);
    // Six bytes a triangle, which is three 16-bit indices.
    EXPECT_EQ(base64Decode(c.idx)->size(), 6u * c.t);
    std::array<int, 5> parts{};
    // Minima sit at even places and maxima at odd ones. They start inverted, at 1 and -1, so the
    // first vertex's coordinates replace both.
    std::array<double, 6> ext = {1, -1, 1, -1, 1, -1};
    for (const FishVertex& v : m->vertices) {
      ASSERT_GE(v.part, 0);
      ASSERT_LE(v.part, 4);
      ++parts[static_cast<std::size_t>(v.part)];
      const float p[3] = {v.px, v.py, v.pz};
      for (int a = 0; a < 3; ++a) {
        // The largest stored position stands for the scale itself, so no decoded coordinate may
        // lie beyond it.
        EXPECT_LE(std::fabs(p[a]), c.scale);
        ext[a * 2] = std::min(ext[a * 2], double(p[a]));
        ext[a * 2 + 1] = std::max(ext[a * 2 + 1], double(p[a]));
      }
      // Normals are rounded to a byte per axis, so their length is only close to 1.
      EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0, 0.02);
      EXPECT_TRUE(v.r >= 0 && v.r <= 1 && v.glow >= 0 && v.glow <= 1);
      EXPECT_EQ(v.pad, 0);
    }
    EXPECT_EQ(parts, c.parts);
    // The table gives the extents to three decimals, hence the small tolerance.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(ext[k], c.extent[k], 0.002) << "extent " << k;
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
      const auto& v = m->vertices;
      ASSERT_LT(m->indices[i], c.n);
      // No triangle joins two parts: its three corners must carry the same part number.
      ASSERT_EQ(v[m->indices[i]].part, v[m->indices[i + 1]].part) << "triangle " << i / 3;
      ASSERT_EQ(v[m->indices[i]].part, v[m->indices[i + 2]].part) << "triangle " << i / 3;
    }
    // The closed parts (body, eyes) have their normals pointing outwards.
    for (int part : {0, 4}) {
      // First the mean position of the part's vertices. Parts 0 and 4 have vertices in both
      // meshes, so k is not 0 when it divides.
      double cx = 0, cy = 0, cz = 0, k = 0;
      for (const FishVertex& v : m->vertices)
        if (v.part == part) {
          cx += v.px, cy += v.py, cz += v.pz, ++k;
        }
      cx /= k, cy /= k, cz /= k;
      // Then the mean of normal times offset from that middle. Outward normals make it positive
      // and flipped ones negative; being a mean, it lets single vertices in hollows point the
      // other way.
      double d = 0;
      for (const FishVertex& v : m->vertices)
        if (v.part == part) {
          d += v.nx * (v.px - cx) + v.ny * (v.py - cy) + v.nz * (v.pz - cz);
        }
      EXPECT_GT(d / k, 0.01) << "part " << part;
    }
  }
  // The sunfish's eye is on its +y side, the tail fin is the rearmost 0.18 units.
  const auto fish = FishMesh::decode(FISH_MESH_POS, FISH_MESH_NOR, FISH_MESH_COL, FISH_MESH_IDX, FISH_MESH_N,
                                     FISH_MESH_T, FISH_MESH_SCALE);
  for (const FishVertex& v : fish->vertices) {
    if (v.part == 4) {
      EXPECT_GT(v.py, 0);
    }
    if (v.part == 2) {
      // The rear end is at x = -0.567, so with the 0.002 tolerance the fin may reach forward to
      // -0.385.
      EXPECT_LE(v.px, -0.567 + 0.18 + 0.002);
    }
  }
}

// One vertex, one triangle: the smallest mesh, to break in one place at a time.
struct Tiny {
  // Values are stored low byte first: ff 7f is 32767 and 01 80 is -32767. The normal bytes are
  // -128, 127 and 0.
  std::vector<std::uint8_t> pos{0xff, 0x7f, 0x01, 0x80, 0, 0}, nor{0x80, 0x7f, 0}, col{255, 0, 51, 128, 4},
      idx{0, 0, 0, 0, 0, 0};
};

TEST(FishMesh, TinyMeshDecodesEveryField) {
  Tiny t;
  const auto m = FishMesh::decode(base64Encode(t.pos), base64Encode(t.nor), base64Encode(t.col),
                                  base64Encode(t.idx), 1, 1, 0.7f);
  ASSERT_TRUE(m);
  const FishVertex& v = m->vertices[0];
  // 32767 is full scale, so it decodes to exactly the scale passed in, 0.7.
  EXPECT_FLOAT_EQ(v.px, 0.7f);
  EXPECT_FLOAT_EQ(v.py, -0.7f);  // -32767
  EXPECT_EQ(v.pz, 0);
  EXPECT_EQ(v.nx, -1.f);  // -128 is held at -1, not -1.008
  EXPECT_EQ(v.ny, 1.f);
  // Colour bytes are divided by 255: 51 / 255 = 0.2. The part number after them is taken as it is.
  EXPECT_FLOAT_EQ(v.b, 0.2f);
  EXPECT_NEAR(v.glow, 128 / 255.f, 1e-6);
  EXPECT_EQ(v.part, 4);
}

// Every tail length (no padding, one "=", two) and every byte value come back as they went in.
TEST(Base64, EncodingRoundTripsEveryTailLengthAndByte) {
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(255 - i);
  // Lengths 0 to 5 meet each remainder by three twice; 256 brings in every byte value.
  for (std::size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 256u}) {
    const std::vector<std::uint8_t> b(all.begin(), all.begin() + n);
    const std::string text = base64Encode(b);
    EXPECT_EQ(text.size() % 4, 0u) << n;
    EXPECT_EQ(base64Decode(text), b) << n;
  }
  // A fixed text pins the alphabet and the padding, which a round trip alone would not: three
  // bytes give Zm9v, the one left over Yg==.
  EXPECT_EQ(base64Encode({'f', 'o', 'o', 'b'}), "Zm9vYg==");
}

TEST(FishMesh, BrokenDataGivesNothing) {
  struct Case {
    const char* what;
    std::string pos, nor, col, idx;
    int n, t;
  };
  Tiny ok;
  const std::string P = base64Encode(ok.pos), N = base64Encode(ok.nor), C = base64Encode(ok.col),
                    I = base64Encode(ok.idx);
  Tiny two = ok;
  // Low byte first, these are the indices 0, 1, 0.
  two.idx = {0, 0, 1, 0, 0, 0};  // index 1 with one vertex
  // Each row but the last spoils one text or count and keeps the others good, so a refusal points
  // to that one check.
  const Case cases[] = {
      {"not Base64", "@@@@" + P.substr(4), N, C, I, 1, 1},
      {"broken padding", P, "A=AA", C, I, 1, 1},
      {"length not a multiple of four", P, N, C.substr(1), I, 1, 1},
      {"positions shorter than N", base64Encode({1, 2, 3, 4}), N, C, I, 1, 1},
      {"normals shorter than N", P, base64Encode({1, 2}), C, I, 1, 1},
      {"colours shorter than N", P, N, base64Encode({1, 2, 3, 4}), I, 1, 1},
      {"fewer than T x 3 indices", P, N, C, base64Encode({0, 0, 0, 0}), 1, 1},
      {"more triangles than indices", P, N, C, I, 1, 2},
      {"an index not below N", P, N, C, base64Encode(two.idx), 1, 1},
      {"no vertices", P, N, C, I, 0, 1},
      {"empty texts", "", "", "", "", 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(FishMesh::decode(c.pos, c.nor, c.col, c.idx, c.n, c.t, 0.7f)) << c.what;
  // The unspoilt texts do decode, so the rows above fail for their own fault and not for a shared
  // one.
  EXPECT_TRUE(FishMesh::decode(P, N, C, I, 1, 1, 0.7f));
}

TEST(MeshUniforms, FishBlockMirrorsLeftSwimmersAndReducesPhases) {
  // Clip units per world unit, for a view 320 x 180 units in size. The fish at (160, 90) is thus
  // at its centre, where both clip coordinates are 0.
  const std::array<float, 4> view = {2 * 4.f / 1280, 2 * 4.f / 720, 0.5f, 0.5f};
  FishState f;
  f.x = 160;
  f.y = 90;
  f.s = 2000 / 1.14;
  f.dir = 1;
  f.ph = 7000;
  f.fin = -7000;
  f.tilt = -0.35;
  f.pit = 0.1;
  const FishUniforms right = FishUniforms::from(f, view);
  // Only the direction differs between the two blocks, so whatever differs in them comes from
  // mirroring.
  f.dir = -1;
  const FishUniforms left = FishUniforms::from(f, view);
  EXPECT_NEAR(right.ck[0], 160 * view[0] - 1, 1e-6);
  EXPECT_NEAR(right.ck[1], 1 - 90 * view[1], 1e-6);
  EXPECT_GT(right.ck[2], 0);
  // Mirroring negates the horizontal scale alone; the vertical one stays.
  EXPECT_FLOAT_EQ(left.ck[2], -right.ck[2]);
  EXPECT_FLOAT_EQ(left.ck[3], right.ck[3]);
  // Taking off 2000 pi removes 1000 whole turns, so the sine of the phase is unchanged while the
  // number stays small enough for a float.
  EXPECT_NEAR(right.anim[0], 7000 - 2000 * M_PI, 1e-3);     // about 716.81
  EXPECT_NEAR(right.anim[2], -(7000 - 2000 * M_PI), 1e-3);  // keeps the sign
  EXPECT_FLOAT_EQ(right.anim[1], -0.35f);
  EXPECT_EQ(right.anim[3], 1);
  EXPECT_EQ(left.anim[3], -1);
  EXPECT_FLOAT_EQ(right.more[0], 0.1f);
  EXPECT_EQ(right.more[1], 0);
  EXPECT_NEAR(phaseMod(2000 * M_PI * 3 + 1), 1, 1e-6);
  // A phase already within the range comes back exactly, not merely close.
  EXPECT_EQ(phaseMod(5), 5);
}

// The heading goes in as cosine and sine, with a separate sign that follows the cosine: -2.5 has a
// cosine of about -0.8 and gives -1.
TEST(MeshUniforms, TadpoleBlockTable) {
  const std::array<float, 4> view = {0.01f, 0.02f, 0.5f, 0.5f};
  struct Case {
    double a;
    float headZ;
  };
  // Straight up or down (cos a = 0, or as near as a double gets) counts as rightwards.
  const Case cases[] = {{0, 1}, {M_PI / 2, 1}, {-M_PI / 2, 1}, {M_PI / 2 + 1e-9, -1}, {M_PI, -1}, {-2.5, -1}};
  for (const Case& c : cases) {
    Tadpole t;
    t.a = c.a;
    t.x = 100;
    t.y = 50;
    t.sc = 1.1;
    t.amp = 0.6;
    t.rec = -0.05;
    t.crv = 0.2;
    t.ph = 7000;
    const TadUniforms u = TadUniforms::from(t, view);
    EXPECT_EQ(u.head[2], c.headZ) << c.a;
    EXPECT_FLOAT_EQ(u.head[0], static_cast<float>(std::cos(c.a)));
    EXPECT_FLOAT_EQ(u.head[1], static_cast<float>(std::sin(c.a)));
    EXPECT_FLOAT_EQ(u.head[3], 0.2f);
    // 100 x 0.01 - 1 and 1 - 50 x 0.02 are both 0, the middle of the view.
    EXPECT_NEAR(u.ck[0], 0.0, 1e-6);
    EXPECT_NEAR(u.ck[1], 0.0, 1e-6);
    // Unlike the sunfish's, this scale stays positive for a leftward tadpole; the side is told by
    // head[2] alone.
    EXPECT_NEAR(u.ck[2], 1.1 * VelmSim::TAD_MS * 0.01, 1e-4);
    EXPECT_NEAR(u.ck[3], 1.1 * VelmSim::TAD_MS * 0.02, 1e-4);
    EXPECT_NEAR(u.anim[0], 716.81469, 1e-3);
    // For an amplitude of 0.6 this is 0.74.
    EXPECT_FLOAT_EQ(u.anim[1], 0.65f * 0.6f + 0.35f);
    EXPECT_FLOAT_EQ(u.anim[2], -0.05f);
    EXPECT_FLOAT_EQ(u.anim[3], 0.7f);
  }
}

// The second argument counts three times over: 2 gives 6, squared 36, and 3 gives 9, squared 81.
// The first argument scales the whole result to pixels.
TEST(FishBlur, SigmaIsTheFarLayersBlurAndAPointAndAHalfInQuadrature) {
  EXPECT_NEAR(FishRenderer::blurSigma(2, 2), 2 * std::sqrt(36 + 2.25), 1e-5);  // about 12.37 pixels
  EXPECT_NEAR(FishRenderer::blurSigma(2, 2), 12.369, 1e-3);
  // With no layer blur only the point and a half remains.
  EXPECT_NEAR(FishRenderer::blurSigma(1, 0), 1.5, 1e-6);
  EXPECT_NEAR(FishRenderer::blurSigma(1.5, 3), 1.5 * std::sqrt(81 + 2.25), 1e-5);
}

}  // namespace
}  // namespace velm::test
