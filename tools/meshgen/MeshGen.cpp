// meshgen: builds the sunfish and the tadpole procedurally and writes render/FishMeshData.cpp, the two
// meshes as Base64 text of their quantised arrays. The build uses the committed output and never runs
// this tool; run it again after changing a shape:
//
//   meshgen OUT.cpp
//
// Every part is a closed surface (a loft or an ellipsoid between two poles) or a sheet (a grid), so the
// vertex and triangle counts follow from the ring, segment and grid sizes chosen below. The closed parts
// come first in both meshes, the sheets (fins) after them, so a renderer may cull the back faces of the
// closed ones and draw the translucent fins over them. The tool checks
// the counts, the parts, the index range and the extents, and fails without writing when one is off.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "render/Base64.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
  double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, double k) {
  return {a.x * k, a.y * k, a.z * k};
}
double dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector has no direction, so it gives +z instead of dividing by zero. faceNormals relies
// on this for a vertex whose triangles have no area or cancel out.
Vec unit(Vec a) {
  const double l = std::sqrt(dot(a, a));
  return l > 0 ? a * (1 / l) : Vec{0, 0, 1};
}

// Channels run from 0 to 1. glow is blended by mix together with the colour, so painting a plain
// patch over a glowing one also dims the glow.
struct Colour {
  double r = 0, g = 0, b = 0, glow = 0;
};

// part is the number stored with each vertex, 0 to 4. pack counts the vertices of each part and
// rejects a triangle whose corners differ in it.
struct Vertex {
  Vec p, n;
  Colour c;
  int part = 0;
};

// Triangle indices count from the start of the whole mesh, not of a part. Each added part appends
// its own vertices, so parts may overlap in space but never share a vertex or a normal.
struct Mesh {
  std::vector<Vertex> v;
  std::vector<std::array<int, 3>> t;
};

double clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}
// Eases from 0 at a to 1 at b and stays flat outside. a must differ from b, or the division has no
// meaning. For example smooth(0.12, 0.5, 0.31) has t = 0.5 and gives 0.5.
double smooth(double a, double b, double x) {
  const double t = clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}
Colour mix(Colour a, Colour b, double k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
          a.glow + (b.glow - a.glow) * k};
}
// A fixed pseudo-random value in [0, 1) for a lattice cell.
double hash(int i, int j, int k = 0) {
  // The value depends on the cell's numbers alone, so all vertices in a cell agree on its spot and
  // every run gives the same mesh. A different k gives the same cell another value.
  const double s = std::sin(i * 127.1 + j * 311.7 + k * 74.7) * 43758.5453;
  // Subtracting the floor keeps the result non-negative for a negative s too: -3.25 gives 0.75.
  return s - std::floor(s);
}

// A Catmull-Rom curve through (x, value) points, x falling or rising; clamped at its ends.
class Curve {
 public:
  // The points are stored with x rising, which the search in operator() needs. There must be at
  // least one point, and no two neighbours may have the same x, since their distance is a divisor.
  explicit Curve(std::vector<std::array<double, 2>> pts) : p_(std::move(pts)) {
    if (p_.front()[0] > p_.back()[0]) std::reverse(p_.begin(), p_.end());
  }
  double operator()(double x) const {
    // These two returns also bound the search below: past them x lies strictly inside the table,
    // so the loop stops before i + 1 runs off the end.
    if (x <= p_.front()[0]) return p_.front()[1];
    if (x >= p_.back()[0]) return p_.back()[1];
    std::size_t i = 0;
    while (x > p_[i + 1][0]) ++i;
    const double x0 = p_[i][0], x1 = p_[i + 1][0];
    const double t = (x - x0) / (x1 - x0);
    const double y0 = p_[i][1], y1 = p_[i + 1][1];
    // An end segment lacks one neighbour, so one is extrapolated in a straight line. With ym = 2 *
    // y0 - y1 the tangent m0 becomes y1 - y0, the segment's own rise.
    const double ym = i > 0 ? p_[i - 1][1] : 2 * y0 - y1;
    const double yp = i + 2 < p_.size() ? p_[i + 2][1] : 2 * y1 - y0;
    const double m0 = (y1 - ym) / 2, m1 = (yp - y0) / 2;
    const double t2 = t * t, t3 = t2 * t;
    // Hermite blend: t = 0 gives y0 and t = 1 gives y1, so the curve passes through every point.
    // Halfway it is the mean of y0 and y1 plus (m0 - m1) / 8, so it can swing slightly beyond the
    // two values.
    return (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * y1 + (t3 - t2) * m1;
  }

 private:
  std::vector<std::array<double, 2>> p_;
};

using Surface = std::function<Vec(double u, double phi)>;
using Paint = std::function<Colour(Vec p, double u, double v)>;

// Area-weighted face normals of the triangles from `t0` on, for the vertices from `v0` on.
void faceNormals(Mesh& m, std::size_t v0, std::size_t t0) {
  // The sums below start from zero. The triangles from t0 on must use only vertices from v0 on,
  // otherwise they would add to normals of earlier parts that are already normalised.
  for (std::size_t i = v0; i < m.v.size(); ++i) m.v[i].n = {};
  for (std::size_t k = t0; k < m.t.size(); ++k) {
    const auto& tri = m.t[k];
    // The cross product is twice as long as the triangle's area, which gives the weighting without
    // a separate factor. A triangle of no area adds nothing.
    const Vec n = cross(m.v[tri[1]].p - m.v[tri[0]].p, m.v[tri[2]].p - m.v[tri[0]].p);
    for (int i : tri) m.v[i].n = m.v[i].n + n;
  }
  for (std::size_t i = v0; i < m.v.size(); ++i) m.v[i].n = unit(m.v[i].n);
}

// Swapping two corners reverses a triangle's winding. The normals are negated in the same call so
// that winding and normals keep agreeing; doing one without the other would light or cull the part
// the wrong way round.
void flipFrom(Mesh& m, std::size_t v0, std::size_t t0) {
  for (std::size_t k = t0; k < m.t.size(); ++k) std::swap(m.t[k][1], m.t[k][2]);
  for (std::size_t i = v0; i < m.v.size(); ++i) m.v[i].n = m.v[i].n * -1;
}

// A closed surface between two poles: `rings` rings of `segs` vertices at u in (0, 1), the poles at
// u = 0 and 1. Triangles face outwards.
void addClosed(Mesh& m, int rings, int segs, const Surface& s, const std::function<double(double)>& spacing,
               int part, const Paint& paint) {
  // The part's first vertex and triangle are noted before anything is appended, so the normals and
  // the flip touch this part only.
  const std::size_t v0 = m.v.size(), t0 = m.t.size();
  // The surface and the paint both get u after spacing, so colour bands stay at their place on the
  // shape when the rings are spaced differently.
  auto put = [&](double u, double phi, double pv) {
    Vertex x;
    x.p = s(u, phi);
    x.part = part;
    x.c = paint(x.p, u, pv);
    m.v.push_back(x);
  };
  // A pole is a single vertex taken at phi = 0, so the surface should shrink to a point there, and
  // spacing has to map 0 to 0 and 1 to 1.
  put(spacing(0), 0, 0);
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segs; ++j)
      put(spacing((i + 1.0) / (rings + 1)), 2 * kPi * j / segs, double(j) / segs);
  put(spacing(1), 0, 0);
  // Vertex order is first pole a, the rings one after another, last pole b, which makes rings *
  // segs + 2 vertices. The fish's hull has 88 * 56 + 2 = 4930.
  const int a = static_cast<int>(v0), b = a + 1 + rings * segs;
  // The column wraps round, so the last segment joins the first column again. No vertices are
  // doubled along that seam and the normals stay smooth across it.
  auto ring = [&](int i, int j) { return a + 1 + i * segs + (j % segs); };
  // A fan closes each pole. Together with the two triangles per quad between rings, a closed part
  // has 2 * rings * segs triangles: 9856 for the fish's hull.
  for (int j = 0; j < segs; ++j) m.t.push_back({a, ring(0, j + 1), ring(0, j)});
  for (int i = 0; i + 1 < rings; ++i)
    for (int j = 0; j < segs; ++j) {
      m.t.push_back({ring(i, j), ring(i, j + 1), ring(i + 1, j)});
      m.t.push_back({ring(i, j + 1), ring(i + 1, j + 1), ring(i + 1, j)});
    }
  for (int j = 0; j < segs; ++j) m.t.push_back({b, ring(rings - 1, j), ring(rings - 1, j + 1)});
  faceNormals(m, v0, t0);
  // The direction of phi differs between surfaces, so the winding may come out inwards. The
  // normals are compared with the direction away from the mean vertex, and the sign of the sum
  // turns the whole part at once. This needs the normals from faceNormals first.
  Vec c{};
  for (std::size_t i = v0; i < m.v.size(); ++i) c = c + m.v[i].p;
  c = c * (1.0 / double(m.v.size() - v0));
  double d = 0;
  for (std::size_t i = v0; i < m.v.size(); ++i) d += dot(m.v[i].n, m.v[i].p - c);
  if (d < 0) flipFrom(m, v0, t0);
}

// A sheet of rows x cols vertices at (r / (rows - 1), c / (cols - 1)); normals turned towards `facing`.
void addSheet(Mesh& m, int rows, int cols, const std::function<Vec(double, double)>& s, Vec facing, int part,
              const Paint& paint) {
  const std::size_t v0 = m.v.size(), t0 = m.t.size();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // Both parameters reach exactly 0 and 1 at the borders, which the fins use to place their
      // tips. rows and cols must be at least 2, or this divides by zero.
      const double u = double(r) / (rows - 1), w = double(c) / (cols - 1);
      Vertex x;
      x.p = s(u, w);
      x.part = part;
      x.c = paint(x.p, u, w);
      m.v.push_back(x);
    }
  const int a = static_cast<int>(v0);
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < cols; ++c) {
      // i is the quad's corner at row r and column c; i + 1 is the next column and i + cols the
      // next row. A sheet has 2 * (rows - 1) * (cols - 1) triangles, so 8 rows of 66 give 910.
      const int i = a + r * cols + c;
      m.t.push_back({i, i + 1, i + cols});
      m.t.push_back({i + 1, i + cols + 1, i + cols});
    }
  faceNormals(m, v0, t0);
  // A sheet has no inside, so the caller's direction decides. Only the sum counts: single normals
  // of a curved sheet may still lean away from `facing`.
  double d = 0;
  for (std::size_t i = v0; i < m.v.size(); ++i) d += dot(m.v[i].n, facing);
  if (d < 0) flipFrom(m, v0, t0);
}

// An ellipsoid with radii (ra along `axis`, rb, rc across it), poles on the axis.
Surface ellipsoid(Vec c, Vec axis, Vec across, double ra, double rb, double rc) {
  axis = unit(axis);
  // Removing the part along the axis makes `across` perpendicular, so callers can pass a rough
  // direction. It must not be parallel to the axis, as nothing useful would remain.
  across = unit(across - axis * dot(across, axis));
  const Vec third = cross(axis, across);
  // The vectors and radii are captured by value because the returned function is used after this
  // call has ended.
  return [=](double u, double phi) {
    // u is the angle from the first pole as a fraction of half a turn: 0 is the end the axis
    // points to, 0.5 the widest ring and 1 the opposite end.
    const double th = kPi * u;
    return c + axis * (ra * std::cos(th)) + across * (rb * std::sin(th) * std::cos(phi)) +
           third * (rc * std::sin(th) * std::sin(phi));
  };
}

double linear(double u) {
  return u;
}

// Largest k in [0, hi] with f(k) <= target (f rising in k), by bisection.
double solveScale(const std::function<double(double)>& f, double target, double hi = 4) {
  // lo is either still 0 or a value that was tested and did not exceed the target, so returning it
  // never overshoots. If even hi stays below the target, the result closes in on hi.
  double lo = 0;
  // Eighty halvings shrink the interval far below a double's resolution, so the result is as exact
  // as the type allows.
  for (int i = 0; i < 80; ++i) {
    const double mid = (lo + hi) / 2;
    (f(mid) <= target ? lo : hi) = mid;
  }
  return lo;
}

// ---------------------------------------------------------------------------------------------------------
// The sunfish: head towards +x, back towards +z, the eye on the +y side.

constexpr double kFishNose = 0.49, kFishRear = -0.42;

const Curve& fishTop() {
  // Built on the first call and kept, since the hull, the skin and the fins look the curve up for
  // every vertex. Its ends match kFishRear and kFishNose; beyond them the curve stays constant.
  static const Curve c({{-0.42, 0.05},
                        {-0.36, 0.065},
                        {-0.28, 0.12},
                        {-0.15, 0.205},
                        {-0.02, 0.245},
                        {0.08, 0.24},
                        {0.2, 0.2},
                        {0.3, 0.15},
                        {0.4, 0.085},
                        {0.46, 0.04},
                        {0.49, 0.012}});
  return c;
}
const Curve& fishBottom() {
  static const Curve c({{-0.42, -0.045},
                        {-0.36, -0.06},
                        {-0.28, -0.11},
                        {-0.15, -0.19},
                        {-0.02, -0.215},
                        {0.1, -0.2},
                        {0.2, -0.165},
                        {0.3, -0.12},
                        {0.4, -0.07},
                        {0.46, -0.035},
                        {0.49, -0.01}});
  return c;
}
const Curve& fishWidth() {
  // Half-widths, measured from the middle plane to one side: 0.115 at x = 0.18 is a body about
  // 0.23 thick.
  static const Curve c({{-0.42, 0.012},
                        {-0.36, 0.02},
                        {-0.25, 0.045},
                        {-0.1, 0.08},
                        {0.05, 0.105},
                        {0.18, 0.115},
                        {0.3, 0.105},
                        {0.4, 0.075},
                        {0.46, 0.045},
                        {0.49, 0.02}});
  return c;
}

// A factor of 1 along the body that falls to 0 at both ends, which closes the hull at its poles.
// The square root makes the ends blunt: at x = 0.47 it is the root of 0.02 / 0.045, about 0.67.
// The clamp keeps rounding at the ends from giving the root of a negative number.
double fishEnvelope(double x) {
  return std::sqrt(clamp01((kFishNose - x) / 0.045)) * std::sqrt(clamp01((x - kFishRear) / 0.02));
}

Vec fishHull(double u, double phi) {
  // u runs from the nose at 0 to the rear at 1.
  const double x = kFishNose - u * (kFishNose - kFishRear);
  const double zt = fishTop()(x), zb = fishBottom()(x);
  const double env = fishEnvelope(x);
  // The envelope scales height and width but not the centre zc, so the section shrinks onto the
  // body's middle line. phi = 0 is the back and phi = pi / 2 the +y flank.
  const double zc = (zt + zb) / 2, h = (zt - zb) / 2 * env, w = fishWidth()(x) * env;
  const double c = std::cos(phi), s = std::sin(phi);
  // Laterally flattened, fullest a little below the middle.
  return {x, w * s * (1 - 0.12 * c), zc + h * c};
}

// The layers are painted one over another, so their order matters: bars, spots and cheek lines
// come before the gill spot, which covers them, and the snout comes last. The colour ignores y, so
// both flanks look alike.
Colour fishSkin(Vec p) {
  const double zt = fishTop()(p.x), zb = fishBottom()(p.x);
  // The lower bound on the height keeps the division defined where the top and bottom curves meet.
  const double q = clamp01((p.z - zb) / std::max(zt - zb, 1e-6));  // 0 belly, 1 back
  const Colour belly{0.78, 0.48, 0.15, 0}, flank{0.46, 0.46, 0.2, 0}, back{0.2, 0.27, 0.13, 0};
  Colour c = mix(belly, flank, smooth(0.12, 0.5, q));
  c = mix(c, back, smooth(0.55, 0.95, q));
  // Faint dark bars across the flanks.
  if (p.x < 0.16 && p.x > -0.34) {
    // Peaks at x = -0.3 and every 0.075 from there. The fourth power below narrows the peaks into
    // thin bars.
    const double bar = 0.5 + 0.5 * std::cos(2 * kPi * (p.x + 0.3) / 0.075);
    const double k = 0.3 * std::pow(bar, 4) * smooth(0.25, 0.55, q);
    c = mix(c, Colour{0.1, 0.12, 0.07, 0}, k);
  }
  // Orange spots scattered over the sides.
  {
    const double cx = 0.045, cz = 0.04;
    // floor, unlike a plain cast, rounds negative coordinates down, so the cells on both sides of
    // 0 stay distinct: x = -0.01 falls in cell -1, not 0.
    const int i = static_cast<int>(std::floor(p.x / cx)), j = static_cast<int>(std::floor(p.z / cz));
    // The spot's centre stays in the middle half of its cell. Cell 0 spans 0 to 0.045 in x, so its
    // centre lies between 0.01125 and 0.03375.
    const double sx = (i + 0.25 + 0.5 * hash(i, j)) * cx, sz = (j + 0.25 + 0.5 * hash(i, j, 1)) * cz;
    const double d = std::hypot(p.x - sx, p.z - sz);
    if (p.x < 0.18 && q > 0.2 && q < 0.85)
      c = mix(c, Colour{0.82, 0.46, 0.14, 0.15}, 0.7 * (1 - smooth(0.007, 0.014, d)));
  }
  // Turquoise wavy lines over the cheeks.
  if (p.x > 0.2 && p.x < 0.46 && q > 0.2 && q < 0.7) {
    // The inner sine bends the lines as x changes. The absolute value used below gives two lines
    // per wave, about 0.033 apart in z.
    const double wave = std::sin(p.z * 95 + 2.2 * std::sin(p.x * 40));
    const double k =
        smooth(0.75, 0.95, std::fabs(wave)) * smooth(0.2, 0.26, p.x) * (1 - smooth(0.42, 0.46, p.x));
    c = mix(c, Colour{0.16, 0.5, 0.58, 0.6}, k);
  }
  // The dark gill spot with its red rim at the back.
  {
    // Distances are divided by the spot's half-axes, so e = 1 is its elliptical edge, and a
    // smaller x, towards the tail, makes ex more negative.
    const double ex = (p.x - 0.205) / 0.032, ez = (p.z - 0.055) / 0.026;
    const double e = std::sqrt(ex * ex + ez * ez);
    if (e < 1.0) c = mix(c, Colour{0.03, 0.03, 0.03, 0}, 1 - smooth(0.75, 1.0, e));
    // The limit on ex keeps the rim off the front: it ends at x = 0.2114. Red is mixed after the
    // black and at full strength up to e = 1.1, so it covers the black's outer edge where both
    // apply.
    if (e >= 0.8 && e < 1.45 && ex < 0.2) c = mix(c, Colour{0.85, 0.18, 0.07, 0.8}, 1 - smooth(1.1, 1.45, e));
  }
  // Olive-brown snout.
  c = mix(c, Colour{0.3, 0.28, 0.14, 0}, smooth(0.42, 0.48, p.x) * 0.8);
  return c;
}

// The fins' scales are solved against the very extents main passes to pack. Changing a target here
// means changing the matching extent there, and changing a ring, segment or grid size means new
// counts there.
Mesh buildFish() {
  Mesh m;
  // Body: the lofted hull (88 rings of 56) and the lips.
  addClosed(
      m, 88, 56, fishHull, [](double u) { return (1 - std::cos(kPi * u)) / 2; }, 0,
      [](Vec p, double, double) { return fishSkin(p); });
  // The centre at 0.484 plus the radius of 0.02 puts the front pole at x = 0.504, the largest x
  // that pack expects.
  addClosed(m, 11, 15, ellipsoid({0.504 - 0.02, 0, -0.004}, {1, 0, 0}, {0, 1, 0}, 0.02, 0.016, 0.012), linear,
            0, [](Vec, double, double) {
              return Colour{0.32, 0.27, 0.14, 0};
            });
  // Eye on the +y side, its pole (the pupil) looking out.
  addClosed(m, 20, 24, ellipsoid({0.335, 0.152 - 0.034, 0.07}, {0, 1, 0}, {1, 0, 0}, 0.034, 0.04, 0.04),
            linear, 4, [](Vec, double u, double) {
              // th is the angle from the outward pole. The rings lie pi / 21, about 0.15, apart,
              // so the pole and the first two rings take the pupil's colour. The pole sits at y =
              // 0.118 + 0.034 = 0.152, the mesh's largest y.
              const double th = kPi * u;
              if (th < 0.34) return Colour{0.02, 0.02, 0.025, 0};
              if (th < 0.42) return Colour{0.12, 0.08, 0.03, 0.1};
              if (th < 0.8) return Colour{0.78, 0.5, 0.14, 0.55};
              return Colour{0.2, 0.2, 0.12, 0};
            });

  // Dorsal fin along the back: spiny in front, a taller soft lobe behind; 8 rows of 66.
  const Curve dorsalH({{0.2, 0.0},
                       {0.17, 0.045},
                       {0.12, 0.065},
                       {0.05, 0.07},
                       {-0.01, 0.068},
                       {-0.05, 0.09},
                       {-0.12, 0.11},
                       {-0.2, 0.112},
                       {-0.27, 0.09},
                       {-0.32, 0.05},
                       {-0.34, 0.006}});
  // A height factor from 0.72 to 1 that notches the edge between spines. The tips lie at x = a and
  // every `pitch` behind it; outside the range from b to a the height is unchanged.
  auto spiny = [](double x, double a, double b, double pitch) {
    if (x > a || x < b) return 1.0;
    const double k = std::fabs(std::cos(kPi * (x - a) / pitch));
    return 0.72 + 0.28 * std::pow(k, 3);
  };
  auto dorsalAt = [&](double k) {
    // k is copied because it belongs to the outer call, which has ended when this function runs.
    // The curve and spiny are held by reference, so the function must not outlive buildFish.
    return [&, k](double r, double c) {
      const double x = 0.2 - c * 0.54;
      const double h = dorsalH(x) * spiny(x, 0.2, -0.01, 0.021) * k;
      // Row 0 lies 0.012 below the back's line, which sinks the fin's root into the body and
      // leaves no gap; row 1 stands h above the line.
      return Vec{x, 0, fishTop()(x) - 0.012 + (h + 0.012) * r};
    };
  };
  // The fin is stretched until its highest tip is at z = 0.356. The solver samples the 66 columns
  // the sheet will have, because a peak of the curve between two columns would never become a
  // vertex.
  const double dk = solveScale(
      [&](double k) {
        double top = -1;
        for (int c = 0; c < 66; ++c) top = std::max(top, dorsalAt(k)(1, c / 65.0).z);
        return top;
      },
      0.356);
  addSheet(m, 8, 66, dorsalAt(dk), {0, 1, 0}, 1, [&](Vec p, double r, double c) {
    Colour col = mix(Colour{0.24, 0.28, 0.14, 0}, Colour{0.4, 0.38, 0.2, 0}, r);
    const double x = p.x;
    if (x > -0.01) {  // dark spines
      // Same phase and pitch as in spiny, so the dark stripes run to the spines' tips.
      const double k = std::pow(std::fabs(std::cos(kPi * (x - 0.2) / 0.021)), 6);
      col = mix(col, Colour{0.1, 0.1, 0.06, 0}, 0.6 * k);
    } else {  // a dark spot at the base of the soft lobe, rays beyond
      const double ray = std::pow(std::fabs(std::cos(kPi * c * 40)), 8);
      col = mix(col, Colour{0.16, 0.16, 0.09, 0}, 0.35 * ray);
      // An ellipse in the fin's own coordinates, centred at x = -0.24 and a quarter of the way up.
      const double e = std::hypot((x + 0.24) / 0.04, (r - 0.25) / 0.35);
      col = mix(col, Colour{0.07, 0.07, 0.05, 0}, 0.7 * (1 - smooth(0.6, 1.0, e)));
    }
    return col;
  });

  // Anal fin under the rear half; 10 rows of 44.
  const Curve analH({{-0.04, 0.0},
                     {-0.07, 0.04},
                     {-0.12, 0.065},
                     {-0.2, 0.07},
                     {-0.27, 0.055},
                     {-0.32, 0.03},
                     {-0.34, 0.005}});
  auto analAt = [&](double k) {
    return [&, k](double r, double c) {
      const double x = -0.04 - c * 0.3;
      const double h = analH(x) * spiny(x, -0.04, -0.11, 0.023) * k;
      // The dorsal fin's layout turned over: row 0 is 0.012 inside the belly and row 1 hangs h
      // below it.
      return Vec{x, 0, fishBottom()(x) + 0.012 - (h + 0.012) * r};
    };
  };
  // solveScale needs a function that rises with k, while the lowest z falls. The sign is therefore
  // turned and the target 0.263 stands for z = -0.263.
  const double ak = solveScale(
      [&](double k) {
        double bottom = 1;
        for (int c = 0; c < 44; ++c) bottom = std::min(bottom, analAt(k)(1, c / 43.0).z);
        return -bottom;
      },
      0.263);
  addSheet(m, 10, 44, analAt(ak), {0, 1, 0}, 1, [&](Vec p, double r, double c) {
    Colour col = mix(Colour{0.42, 0.32, 0.14, 0}, Colour{0.5, 0.4, 0.22, 0.05}, r);
    const double ray = std::pow(std::fabs(std::cos(kPi * c * 22)), 8);
    col = mix(col, Colour{0.18, 0.15, 0.08, 0}, 0.35 * ray);
    if (p.x > -0.11)
      col = mix(col, Colour{0.12, 0.1, 0.06, 0},
                0.4 * std::pow(std::fabs(std::cos(kPi * (p.x + 0.04) / 0.023)), 6));
    return col;
  });

  // Tail fin: the rearmost 0.18 units, slightly forked; 33 rows (across) of 11 (front to rear edge).
  addSheet(
      m, 33, 11,
      [](double r, double c) {
        // zr runs from -1 at the lower edge to 1 at the upper one.
        const double zr = 2 * r - 1;
        // The rear edge lies at -0.545 in the middle and at -0.567 at both tips, which makes the
        // fork and sets the mesh's smallest x.
        const double rear = -0.567 + 0.022 * (1 - zr * zr);
        // The front edge at -0.387 is inside the body, which ends at -0.42, so the fin overlaps
        // it.
        const double x = -0.387 + c * (rear + 0.387);
        const double half = (0.05 + 0.14 * std::pow(c, 0.8)) * (1 - 0.08 * std::pow(c, 4));
        return Vec{x, 0, 0.004 + zr * half};
      },
      {0, 1, 0}, 2,
      [](Vec, double r, double c) {
        Colour col = mix(Colour{0.3, 0.3, 0.15, 0}, Colour{0.46, 0.4, 0.2, 0.05}, c);
        // With 33 rows r is i / 32 and the cosine is that of i * pi / 2, so even rows are fully
        // dark and odd ones not at all. Another row count would change the pattern. The factor c
        // below fades the rays out at the root.
        const double ray = std::pow(std::fabs(std::cos(kPi * r * 16)), 8);
        return mix(col, Colour{0.16, 0.15, 0.08, 0}, 0.4 * ray * c);
      });

  // Pectoral fins, one on each side: long, pointed, swept back; 11 rows (across) of 25 (along).
  for (int side : {-1, 1}) {
    // 0.82 of the body's half-width at x = 0.17 starts the fin beneath the skin.
    const double y0 = side * fishWidth()(0.17) * 0.82;
    const Vec dir = unit({-1, side * 0.35, 0.18});
    // Perpendicular to the fin's length and without a y part, so the fin's breadth lies in the x-z
    // plane.
    const Vec across = unit(cross(dir, {0, side * 1.0, 0}) * -1);
    auto fin = [=](double k) {
      return [=](double r, double c) {
        const double width = 0.05 * (1 - std::pow(c, 1.6)) + 0.006;
        Vec p = Vec{0.17, y0, -0.028} + dir * (0.2 * c) + across * ((r - 0.5) * width);
        // Bulges the middle rows outwards, by nothing at the root and by up to 0.012 at the tip;
        // the two long edges stay where they are.
        p.y += side * 0.012 * std::sin(kPi * r) * c;
        // Only the distance from the root in y is scaled, so solving for the reach leaves the
        // fin's length and breadth in x and z alone.
        p.y = y0 + (p.y - y0) * k;
        return p;
      };
    };
    // Multiplying by side measures the outward reach on both flanks, so the value rises with k for
    // the -y fin too and both stop at 0.148.
    const double pk = solveScale(
        [&](double k) {
          double out = 0;
          for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 25; ++c) out = std::max(out, side * fin(k)(r / 10.0, c / 24.0).y);
          return out;
        },
        0.148);
    addSheet(m, 11, 25, fin(pk), {0, double(side), 0}, 3, [](Vec, double, double c) {
      return mix(Colour{0.55, 0.45, 0.24, 0.05}, Colour{0.62, 0.52, 0.3, 0.1}, c);
    });
  }
  return m;
}

// ---------------------------------------------------------------------------------------------------------
// The tadpole, seen from above: head towards +x, its back towards +z, y across.

constexpr double kTadNose = 0.42, kTadTip = -0.86;

const Curve& tadWidth() {
  static const Curve c({{0.42, 0.0},
                        {0.40, 0.07},
                        {0.35, 0.13},
                        {0.25, 0.165},
                        {0.17, 0.172},
                        {0.08, 0.16},
                        {0.0, 0.12},
                        {-0.06, 0.075},
                        {-0.12, 0.055},
                        {-0.3, 0.045},
                        {-0.5, 0.032},
                        {-0.7, 0.018},
                        {-0.86, 0.002}});
  return c;
}
const Curve& tadTop() {
  static const Curve c({{0.42, 0.0},
                        {0.38, 0.06},
                        {0.3, 0.1},
                        {0.17, 0.125},
                        {0.05, 0.12},
                        {-0.03, 0.09},
                        {-0.1, 0.055},
                        {-0.3, 0.045},
                        {-0.5, 0.032},
                        {-0.7, 0.018},
                        {-0.86, 0.002}});
  return c;
}
const Curve& tadBottom() {
  static const Curve c({{0.42, 0.0},
                        {0.38, -0.05},
                        {0.3, -0.09},
                        {0.17, -0.115},
                        {0.05, -0.11},
                        {-0.03, -0.08},
                        {-0.1, -0.045},
                        {-0.3, -0.038},
                        {-0.5, -0.028},
                        {-0.7, -0.016},
                        {-0.86, -0.002}});
  return c;
}

Colour tadSkin(Vec p) {
  const double zt = tadTop()(p.x), zb = tadBottom()(p.x);
  // Height within the body as on the fish: 0 is the belly and 1 the back.
  const double q = clamp01((p.z - zb) / std::max(zt - zb, 1e-6));
  Colour c = mix(Colour{0.34, 0.3, 0.2, 0}, Colour{0.15, 0.12, 0.075, 0}, smooth(0.3, 0.7, q));
  if (p.x < -0.05) c = mix(c, Colour{0.24, 0.2, 0.12, 0}, 0.6);  // the paler muscular tail
  // Golden speckles over the back, darker blotches on the tail.
  const double cx = 0.03, cy = 0.03;
  // The cells lie in x and y here, because the pattern is meant to be seen from above; q in `spot`
  // then keeps it off the underside.
  const int i = static_cast<int>(std::floor(p.x / cx)), j = static_cast<int>(std::floor(p.y / cy));
  const double sx = (i + 0.3 + 0.4 * hash(i, j, 3)) * cx, sy = (j + 0.3 + 0.4 * hash(i, j, 4)) * cy;
  const double d = std::hypot(p.x - sx, p.y - sy);
  const double spot = (1 - smooth(0.006, 0.012, d)) * smooth(0.4, 0.7, q);
  // The cell's own value decides whether it has a speckle, so cells at or below 0.35 stay plain
  // and the pattern looks irregular.
  if (p.x > -0.05 && hash(i, j, 5) > 0.35) c = mix(c, Colour{0.6, 0.48, 0.2, 0.45}, spot);
  if (p.x <= -0.05 && hash(i, j, 6) > 0.5) c = mix(c, Colour{0.08, 0.06, 0.04, 0}, 0.7 * spot);
  return c;
}

Mesh buildTadpole() {
  Mesh m;
  // Body and tail: one loft (92 rings of 32), widest exactly at 0.172.
  auto hullAt = [](double k) {
    return [k](double u, double phi) {
      const double x = kTadNose - u * (kTadNose - kTadTip);
      // Only the nose is rounded by an envelope. The tail needs none, as the three curves taper to
      // 0.002 at its tip.
      const double env = std::sqrt(clamp01((kTadNose - x) / 0.035));
      const double zt = tadTop()(x), zb = tadBottom()(x);
      const double zc = (zt + zb) / 2, h = (zt - zb) / 2 * env, w = tadWidth()(x) * env * k;
      return Vec{x, w * std::sin(phi), zc + h * std::cos(phi)};
    };
  };
  // Mixes even steps with cosine steps: the rings are closer at nose and tail tip, while the long
  // middle keeps enough of them. 0 and 1 map to themselves, as addClosed needs, and 0.25 maps to
  // about 0.203.
  auto spacing = [](double u) { return 0.55 * u + 0.45 * (1 - std::cos(kPi * u)) / 2; };
  // Measured on the vertices addClosed will make, with the same spacing and angles, since no ring
  // need fall on the width curve's peak. Changing 92 or 32 in one place means changing it in the
  // other.
  const double wk = solveScale(
      [&](double k) {
        double out = 0;
        for (int i = 0; i < 92; ++i)
          for (int j = 0; j < 32; ++j)
            out = std::max(out, std::fabs(hullAt(k)(spacing((i + 1.0) / 93), 2 * kPi * j / 32).y));
        return out;
      },
      0.172);
  addClosed(m, 92, 32, hullAt(wk), spacing, 0, [](Vec p, double, double) { return tadSkin(p); });
  // The mouth under the snout.
  addClosed(m, 9, 14, ellipsoid({0.39, 0, -0.05}, {1, 0, 0}, {0, 1, 0}, 0.02, 0.04, 0.012), linear, 0,
            [](Vec, double, double) {
              return Colour{0.1, 0.08, 0.06, 0};
            });

  // Two eyes on the back: a bronze eyeball and a black pupil looking up and out.
  for (int side : {-1, 1}) {
    const Vec c{0.26, side * 0.085, 0.092};
    const Vec axis = unit({0.2, side * 0.55, 1});
    addClosed(m, 8, 12, ellipsoid(c, axis, {1, 0, 0}, 0.032, 0.032, 0.032), linear, 4,
              [](Vec, double u, double) {
                // The pole and the first two of the eight rings, at u = 1/9 and 2/9, are bronze;
                // the rest is the darker socket side.
                return u < 0.3 ? Colour{0.62, 0.48, 0.2, 0.5} : Colour{0.3, 0.24, 0.12, 0.1};
              });
    // The pupil is a flatter ellipsoid pushed out along the same axis. It reaches 0.024 + 0.012 =
    // 0.036 from the eye's centre, 0.004 beyond the eyeball, so it shows in front of it.
    addClosed(m, 5, 8, ellipsoid(c + axis * 0.024, axis, {1, 0, 0}, 0.012, 0.016, 0.016), linear, 4,
              [](Vec, double, double) {
                return Colour{0.02, 0.02, 0.02, 0};
              });
  }
  // Tail fin: one flat sheet in the x-z plane through the tail, 5 rows (bottom edge to top) of 144.
  const Curve hi({{-0.02, 0.08},
                  {-0.12, 0.115},
                  {-0.3, 0.15},
                  {-0.42, 0.155},
                  {-0.6, 0.13},
                  {-0.75, 0.085},
                  {-0.85, 0.03},
                  {-0.88, 0.003}});
  const Curve lo({{-0.02, -0.07},
                  {-0.12, -0.08},
                  {-0.3, -0.12},
                  {-0.42, -0.132},
                  {-0.6, -0.11},
                  {-0.75, -0.07},
                  {-0.85, -0.025},
                  {-0.88, -0.003}});
  // The largest height and depth are taken over the sheet's own 144 columns, so that after scaling
  // a vertex lies exactly at 0.155 and at -0.132.
  double hiMax = 0, loMin = 0;
  for (int c = 0; c < 144; ++c) {
    const double x = -0.02 - 0.86 * c / 143.0;
    hiMax = std::max(hiMax, hi(x));
    loMin = std::min(loMin, lo(x));
  }
  addSheet(
      m, 5, 144,
      [&](double r, double c) {
        const double x = -0.02 - 0.86 * c;
        // lo and loMin are both negative, so their quotient is positive and the factor -0.132 puts
        // the edge back below zero.
        const double top = hi(x) * 0.155 / hiMax, bottom = lo(x) * -0.132 / loMin;
        return Vec{x, 0, bottom + (top - bottom) * r};
      },
      {0, 1, 0}, 1,
      [](Vec, double r, double) {
        // Paler towards the edges; the shader speckles it.
        Colour c = mix(Colour{0.36, 0.34, 0.26, 0}, Colour{0.46, 0.43, 0.33, 0.05}, std::fabs(2 * r - 1));
        return c;
      });

  return m;
}

// ---------------------------------------------------------------------------------------------------------
// Quantising, checking and writing.

std::uint8_t byteOf(double v) {
  // Values outside 0 to 1 are clamped before the conversion, which would otherwise wrap; 0.5
  // becomes 128.
  return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255));
}

// Base64 texts of the byte arrays: six bytes of position, three of normal and five of colour per
// vertex, and two bytes per triangle corner.
struct Packed {
  std::string pos, nor, col, idx;
};

// ext holds the expected minimum and maximum of x, then y, then z. A failed check is printed and
// the work goes on, so one run reports all mismatches; the result is false if there was one.
bool pack(const Mesh& m, const char* name, int n, int t, double scale, std::array<double, 6> ext,
          const std::vector<int>& partCounts, Packed& out) {
  bool ok = true;
  auto fail = [&](const std::string& what) {
    std::fprintf(stderr, "meshgen: %s: %s\n", name, what.c_str());
    ok = false;
  };
  if (static_cast<int>(m.v.size()) != n) fail("vertex count " + std::to_string(m.v.size()));
  if (static_cast<int>(m.t.size()) != t) fail("triangle count " + std::to_string(m.t.size()));
  std::vector<int> parts(5, 0);
  for (const Vertex& v : m.v) ++parts[static_cast<std::size_t>(v.part)];
  for (std::size_t i = 0; i < partCounts.size(); ++i)
    if (parts[i] != partCounts[i]) fail("part " + std::to_string(i) + " has " + std::to_string(parts[i]));
  for (const auto& tri : m.t) {
    for (int i : tri)
      if (i < 0 || i >= n) fail("index out of range");
    // Parts have vertices of their own, so a triangle across two parts means an index was offset
    // wrongly.
    if (m.v[tri[0]].part != m.v[tri[1]].part || m.v[tri[0]].part != m.v[tri[2]].part) fail("mixed triangle");
  }
  std::vector<std::uint8_t> pos, nor, col, idx;
  std::array<double, 6> got = {1e9, -1e9, 1e9, -1e9, 1e9, -1e9};
  for (const Vertex& v : m.v) {
    const double c[3] = {v.p.x, v.p.y, v.p.z};
    for (int a = 0; a < 3; ++a) {
      // `scale` is the coordinate that maps to 32767. On the fish, with 0.7, x = 0.504 becomes
      // 23592. Whoever decodes the array has to multiply by the same scale.
      const long q = std::lround(c[a] * 32767 / scale);
      // -32768 is refused too, which keeps the range symmetric; a larger value would wrap in the
      // cast below.
      if (q < -32767 || q > 32767) fail("position beyond the scale");
      // The unsigned form makes the shift well defined for negative values; the bytes go out low
      // first.
      const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(q));
      pos.push_back(static_cast<std::uint8_t>(u & 0xff));
      pos.push_back(static_cast<std::uint8_t>(u >> 8));
      // Extents are measured on the decoded value, so the check covers the rounded mesh and not
      // just the computed one.
      const double d = static_cast<double>(q) * scale / 32767;
      got[a * 2] = std::min(got[a * 2], d);
      got[a * 2 + 1] = std::max(got[a * 2 + 1], d);
    }
    // One signed byte per axis, with 127 standing for 1. The clamp catches a unit vector that
    // rounding made slightly too long.
    const double nn[3] = {v.n.x, v.n.y, v.n.z};
    for (double x : nn)
      nor.push_back(
          static_cast<std::uint8_t>(static_cast<std::int8_t>(std::lround(std::clamp(x, -1.0, 1.0) * 127))));
    col.push_back(byteOf(v.c.r));
    col.push_back(byteOf(v.c.g));
    col.push_back(byteOf(v.c.b));
    col.push_back(byteOf(v.c.glow));
    // The part is stored as its plain number, not scaled like the four colour bytes before it.
    col.push_back(static_cast<std::uint8_t>(v.part));
  }
  for (const auto& tri : m.t)
    for (int i : tri) {
      // Two bytes per index allow at most 65536 vertices in a mesh; the larger one here has 7460.
      idx.push_back(static_cast<std::uint8_t>(i & 0xff));
      idx.push_back(static_cast<std::uint8_t>(i >> 8));
    }
  for (int k = 0; k < 6; ++k)
    if (std::fabs(got[k] - ext[k]) > 0.0015)
      fail("extent " + std::to_string(k) + " is " + std::to_string(got[k]));
  std::printf("%s: %zu vertices, %zu triangles; x %.4f .. %.4f, y %.4f .. %.4f, z %.4f .. %.4f; parts", name,
              m.v.size(), m.t.size(), got[0], got[1], got[2], got[3], got[4], got[5]);
  for (int p : parts) std::printf(" %d", p);
  std::printf("\n");
  out = {velm::base64Encode(pos), velm::base64Encode(nor), velm::base64Encode(col), velm::base64Encode(idx)};
  return ok;
}

// The text is split into adjacent string literals, which C++ joins into one. s must not be empty,
// because the semicolon is written with the last piece: 250 characters give pieces of 100, 100 and
// 50, the third ending the statement.
void writeText(std::FILE* f, const char* name, const std::string& s) {
  std::fprintf(f, "const std::string_view %s =\n", name);
  constexpr std::size_t kLine = 100;
  for (std::size_t i = 0; i < s.size(); i += kLine)
    std::fprintf(f, "    \"%s\"%s\n", s.substr(i, kLine).c_str(), i + kLine >= s.size() ? ";" : "");
  std::fprintf(f, "\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: meshgen OUT.cpp\n");
    return 2;
  }
  Packed fish, tad;
  // The single & evaluates both sides, so the tadpole is built and reported even when the sunfish
  // fails. The counts follow from the grids: the fish's 968 vertices of part 1 are 8 * 66 for the
  // dorsal and 10 * 44 for the anal fin.
  const bool ok = pack(buildFish(), "sunfish", 7460, 14430, 0.7,
                       {-0.567, 0.504, -0.148, 0.152, -0.263, 0.356}, {5097, 968, 363, 550, 482}, fish) &
                  pack(buildTadpole(), "tadpole", 4074, 7828, 0.9,
                       {-0.880, 0.420, -0.172, 0.172, -0.132, 0.155}, {3074, 720, 0, 0, 280}, tad);
  // Leaving before the file is opened keeps an existing output intact, since opening it with "w"
  // empties it.
  if (!ok) return 1;
  std::FILE* f = std::fopen(argv[1], "w");
  if (!f) {
    std::fprintf(stderr, "meshgen: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(f,
               "// The sunfish and tadpole meshes as Base64 text of their quantised arrays. Generated by "
               "tools/meshgen\n// (MeshGen.cpp): change the shapes there and run it again, never edit this "
               "file.\n#include \"render/FishMeshData.h\"\n\nnamespace velm {\n\n// clang-format off\n");
  writeText(f, "FISH_MESH_POS", fish.pos);
  writeText(f, "FISH_MESH_NOR", fish.nor);
  writeText(f, "FISH_MESH_COL", fish.col);
  writeText(f, "FISH_MESH_IDX", fish.idx);
  writeText(f, "TAD_MESH_POS", tad.pos);
  writeText(f, "TAD_MESH_NOR", tad.nor);
  writeText(f, "TAD_MESH_COL", tad.col);
  writeText(f, "TAD_MESH_IDX", tad.idx);
  std::fprintf(f, "// clang-format on\n\n}  // namespace velm\n");
  // Buffered text may reach the disk only on closing, so a full disk can show up here first and
  // has to reach the exit code.
  const bool closed = std::fclose(f) == 0;
  return closed ? 0 : 1;
}
