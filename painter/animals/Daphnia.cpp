// The water flea in side view (−y the back, +y the belly): a glassy carapace with a tail spine and a
// honeycomb sculpture, beating thoracic limbs, the gut with drifting food, heart, brood, fat droplets,
// postabdomen, a compound eye of lenses, and the two swimming antennae whose stroke follows the kick,
// one behind the body and one in front of it.
#include <algorithm>
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"

namespace velm {

namespace {

using animal::dir;
using animal::line;

// Centres of the fat droplets in units of r.
constexpr std::array<Vec2, 4> kFat = {{{0.1, -0.02}, {-0.2, 0.02}, {-0.42, -0.1}, {0, 0.12}}};

// The point at t of the quadratic Bézier a, b, c.
Vec2 quadAt(Vec2 a, Vec2 b, Vec2 c, double t) {
  const double u = 1 - t;
  return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

// Eases from 0 to 1 with zero slope at both ends. It expects v within 0 to 1 and doesn't clamp;
// beyond that range the curve turns back.
double smooth(double v) {
  return v * v * (3 - 2 * v);
}

// The stroke state of a kick of strength b: antenna angle, recovery flick, setae fold and power.
struct Stroke {
  // The default angle is the resting one, used when b is 0.2 or less.
  double A = -1.9;
  double E = 0;
  double c1 = 0;
  double c2 = 0;
};

// Reads b as a clock that runs down from 1. From 1 to 0.55 the antenna sweeps from -1.75 to -3.75;
// from 0.55 to 0.2 it returns to the resting -1.9, so the pieces join at both limits. The flick E
// is zero at both ends of the return and peaks half-way: b = 0.375 gives A = -2.825 and E = 1.3.
Stroke strokeOf(double b) {
  Stroke s;
  if (b > 0.55) {
    s.A = -1.75 - 2 * smooth((1 - b) / 0.45);
  } else if (b > 0.2) {
    s.A = -3.75 + 1.85 * smooth((0.55 - b) / 0.35);
    s.E = 1.3 * std::sin(PI * (0.55 - b) / 0.35);
  }
  // c1 is 0 down to b = 0.3 and full from 0.15, while c2 is full at b = 1 and gone at 0.55. They
  // are never above zero together, so the resting spread and the power stroke don't mix.
  s.c1 = clamp((0.3 - b) / 0.15, 0.0, 1.0);
  s.c2 = clamp((b - 0.55) / 0.45, 0.0, 1.0);
  return s;
}

}  // namespace

void draw_daphnia(Painter& pn, const Obj& o, double f) {
  const double r = o.r, ph = o.ph, b = orz(o.boost, 0);
  const Stroke st = strokeOf(b);
  Canvas& c = pn.ctx;
  auto P = [r](double x, double y) { return Vec2{x * r, y * r}; };
  // Only traces the path, so the caller decides whether to fill, stroke or clip it. Other parts
  // repeat some of its coordinates, such as the belly curve under the marginal setae, and must be
  // changed with it.
  auto body = [&] {
    c.beginPath();
    c.moveTo(0.98 * r, 0.12 * r);
    c.quadraticCurveTo(1.02 * r, -0.24 * r, 0.8 * r, -0.4 * r);
    c.quadraticCurveTo(0.62 * r, -0.5 * r, 0.5 * r, -0.5 * r);
    c.quadraticCurveTo(0.44 * r, -0.5 * r, 0.4 * r, -0.56 * r);
    c.bezierCurveTo(0.15 * r, -0.8 * r, -0.55 * r, -0.72 * r, -0.82 * r, -0.24 * r);
    c.lineTo(-1.38 * r, -0.08 * r);
    c.lineTo(-0.86 * r, -0.06 * r);
    c.quadraticCurveTo(-0.9 * r, 0.36 * r, -0.55 * r, 0.52 * r);
    c.quadraticCurveTo(-0.05 * r, 0.64 * r, 0.4 * r, 0.42 * r);
    c.quadraticCurveTo(0.58 * r, 0.36 * r, 0.66 * r, 0.26 * r);
    c.quadraticCurveTo(0.8 * r, 0.42 * r, 0.9 * r, 0.42 * r);
    c.quadraticCurveTo(1.0 * r, 0.32 * r, 0.98 * r, 0.12 * r);
    c.closePath();
  };

  // A swimming antenna at base angle A0 and strength al: protopodite and two branches with their
  // plumed setae.
  auto antenna = [&](double A0, double al) {
    const Vec2 B = P(0.42, -0.22), Pp = B + dir(A0) * (0.42 * r);
    c.strokeStyle = pn.rgba(225, 240, 255, al * f);
    c.lineWidth = 0.07 * r;
    c.beginPath();
    line(c, B, Pp);
    c.stroke();
    for (const double s : animal::kSides) {
      const int n = s < 0 ? 4 : 3;
      // Dividing by n gives both branches the same length, 0.62 r, although one has four segments
      // and the other three. The second branch follows the recovery flick at only 0.8 of its
      // strength, so they separate on the way back.
      const double flick = s < 0 ? 1.0 : 0.8, seg = 0.62 * r / n;
      double th = A0 + s * (0.25 * st.c1 + 0.18) - flick * st.E;
      Vec2 p = Pp;
      for (int j = 0; j < n; ++j) {
        const Vec2 q = p + dir(th) * seg;
        const double w = (0.045 - 0.007 * j) * r;
        c.strokeStyle = pn.rgba(225, 240, 255, 0.8 * al * f);
        c.lineWidth = w;
        c.beginPath();
        line(c, p, q);
        c.stroke();
        const Vec2 sh{-0.01 * r * std::sin(th), -0.01 * r * std::cos(th)};
        c.strokeStyle = pn.rgba(245, 250, 255, 0.5 * al * f);
        c.lineWidth = 0.3 * w;
        c.beginPath();
        line(c, p + sh, q + sh);
        c.stroke();
        p = q;
        th += 0.06 * s;
      }
      for (int k = 0; k < 3; ++k) {
        // th still holds the direction after the last segment, so the setae continue the branch.
        // They are spread fully at rest and by half when c1 is 0: the third one stands off by 0.95
        // or 0.475 rad. c2 turns all three by up to 0.25 rad more in the power stroke.
        const double phi = th + (0.3 * k + 0.35) * s * (0.5 * st.c1 + 0.5) + 0.25 * st.c2;
        const double len = (0.55 - 0.08 * k) * r;
        const Vec2 u = dir(phi);
        c.strokeStyle = pn.rgba(230, 242, 255, 0.7 * al * f);
        c.lineWidth = 0.012 * r;
        c.beginPath();
        line(c, p, p + u * len);
        for (int m = 1; m <= 6; ++m) {
          // Dividing by 7 with m from 1 to 6 keeps the hairs off the base and the tip of the seta.
          const Vec2 q = p + u * (len * m / 7);
          for (const double d : {0.7, -0.7}) {
            const Vec2 v = dir(phi + d);
            line(c, q + v * (0.012 * r), q + v * (0.05 * r));
          }
        }
        c.stroke();
      }
    }
  };

  // The outer save holds the pitch rotation, which applies to both antennae and the body until the
  // last restore().
  c.save();
  c.rotate(-0.14 * b);  // the body pitches with the kick
  // Painted before the body so that the carapace covers it, and made paler and set 0.25 rad apart
  // from the near one to read as the far side.
  antenna(st.A - 0.25, 0.35);

  body();
  c.fillStyle = pn.rgba(225, 240, 255, 0.12 * f);
  c.fill();
  c.strokeStyle = pn.rgba(235, 245, 255, 0.8 * f);
  c.lineWidth = 1.2;
  c.stroke();

  // Tail-spine denticles and ventral marginal setae.
  c.strokeStyle = pn.rgba(235, 245, 255, 0.35 * f);
  c.lineWidth = 0.01 * r;
  c.beginPath();
  for (int k = 0; k <= 11; ++k) {
    const double u = k / 11.0 * r;
    const Vec2 p{-0.86 * r - 0.5 * u, -0.24 * r + 0.16 * u};
    line(c, p + P(-0.008, -0.008), p + P(-0.03, -0.03));
    line(c, p + P(-0.008, 0.028), p + P(-0.03, 0.05));
  }
  for (int k = 0; k <= 13; ++k) {
    // Walks along the same curve that body() uses for the belly, so the setae stand on the margin.
    const Vec2 q = quadAt(P(-0.55, 0.52), P(-0.05, 0.64), P(0.4, 0.42), k / 13.0);
    line(c, q + P(-0.006, 0.01), q + P(-0.025, 0.04));
  }
  c.stroke();

  // The inner save limits the clip to the organs and the sculpture. It must be undone before the
  // antennule and the near antenna, which reach outside the carapace.
  c.save();
  body();
  c.clip();
  body();
  animal::strokeWidths(c, pn.rgba(225, 240, 255, 0.05 * f), {0.06 * r, 0.13 * r, 0.2 * r});

  // Honeycomb sculpture: jittered flat-topped hexagons, shrunk towards a dome, shown only in a ring
  // between the middle and the margin, in four strengths.
  {
    const double h = 0.12 * r, S = 97.3 * o.seed;
    const Vec2 C = P(-0.15, -0.05);
    auto jitter = [&](Vec2 p) {
      // Snaps the corner to a grid of h / 4 before hashing. Neighbouring hexagons compute a shared
      // corner with slightly different rounding; after snapping they get the same shift, of at
      // most 0.225 h along either axis, and their edges still meet. S varies the pattern with the
      // seed.
      const double qx = std::floor(4 * p.x / h + 0.5), qy = std::floor(4 * p.y / h + 0.5);
      const double nx = std::sin(12.9898 * qx + 78.233 * qy + S) * 43758.5453;
      const double ny = std::sin(12.9898 * (qy + 7.1) + 78.233 * (qx - 3.3) + S) * 43758.5453;
      return p + Vec2{fract(nx) - 0.5, fract(ny) - 0.5} * (0.45 * h);
    };
    auto dome = [&](Vec2 p) {
      const Vec2 d = p - C;
      const double ex = d.x / (0.95 * r), ey = d.y / (0.62 * r);
      // Pulls points towards C by a share that grows with distance, up to 18 percent at the
      // ellipse and beyond, so cells look narrower near the margin as on a curved surface.
      return C + d * (1 - 0.18 * std::min(ex * ex + ey * ey, 1.0));
    };
    // The edges are found once and stroked band by band.
    struct Edge {
      Vec2 a, b;
      int band;
    };
    // Room for 19 columns, 15 rows and three edges per cell. The store below has no bounds check,
    // so this size must follow the loop limits.
    std::array<Edge, 19 * 15 * 3> edges;
    std::size_t ne = 0;
    // jitter() divides by h, so a zero or non-finite size skips the whole pattern and leaves ne at
    // 0.
    if (h > 0 && std::isfinite(h)) {
      for (int i = -9; i <= 9; ++i) {
        for (int j = -7; j <= 7; ++j) {
          // Columns are 1.5 h apart and rows about the square root of 3 times h, with odd columns
          // shifted by half a row. For negative odd i the remainder is -1, which still counts as
          // true.
          const Vec2 cc{1.5 * h * i - 0.15 * r, 1.732 * h * (j + (i % 2 ? 0.5 : 0.0)) - 0.05 * r};
          Vec2 prev = jitter(cc + dir(0) * h);
          // Only the three edges between 0 and 180 degrees are taken; the other three belong to
          // neighbouring cells, and drawing them here too would double their opacity.
          for (int v = 1; v <= 3; ++v) {
            const Vec2 cur = jitter(cc + dir(v * PI / 3) * h);
            const Vec2 m = animal::mid(prev, cur);
            const double ex = (m.x + 0.15 * r) / (0.95 * r), ey = (m.y + 0.05 * r) / (0.62 * r);
            const double e = ex * ex + ey * ey;
            // e is 0 in the middle and 1 on the ellipse. The weight rises from e = 0.3 to 0.7 and
            // falls from 0.85 to 1. For e = 0.55 it is 0.625, which gives band 2 and an opacity of
            // 0.095 f.
            const double w = clamp((e - 0.3) / 0.4, 0.0, 1.0) * clamp((1 - e) / 0.15, 0.0, 1.0);
            if (w > 0.1)
              edges[ne++] = {dome(prev), dome(cur), std::min(static_cast<int>(std::floor(4 * w)), 3)};
            prev = cur;
          }
        }
      }
    }
    // A path has one stroke colour, so edges are grouped by band and the pattern needs at most
    // four strokes.
    for (int band = 0; band < 4 && ne > 0; ++band) {
      c.strokeStyle = pn.rgba(225, 240, 255, (0.035 + 0.03 * band) * f);
      c.lineWidth = 0.45;
      c.beginPath();
      for (std::size_t k = 0; k < ne; ++k)
        if (edges[k].band == band) line(c, edges[k].a, edges[k].b);
      c.stroke();
    }
  }

  // Head ridge.
  c.strokeStyle = pn.rgba(225, 240, 255, 0.25 * f);
  c.lineWidth = 0.8;
  c.beginPath();
  c.moveTo(0.42 * r, -0.54 * r);
  c.quadraticCurveTo(0.34 * r, -0.05 * r, 0.6 * r, 0.3 * r);
  c.stroke();

  // Thoracic limbs, beating fast.
  for (int k = 0; k < 5; ++k) {
    // Each limb lags the one in front by 0.9 rad, so the beat travels backwards as a wave.
    const double X = (0.34 - 0.17 * k) * r, w = 0.05 * r * std::sin(14 * ph - 0.9 * k);
    c.strokeStyle = pn.rgba(225, 240, 255, 0.4 * f);
    c.lineWidth = 0.025 * r;
    c.beginPath();
    c.moveTo(X + w, 0.06 * r);
    c.quadraticCurveTo(X + w - 0.12 * r, 0.28 * r, X + w - 0.02 * r, 0.48 * r);
    c.stroke();
    c.strokeStyle = pn.rgba(225, 240, 255, 0.18 * f);
    c.lineWidth = 0.008 * r;
    c.beginPath();
    for (int m = 1; m <= 5; ++m) {
      const double u = m / 6.0;
      line(c, {X + w - 0.08 * r * u - 0.02 * r, 0.065 * r + 0.4 * r * u},
           {X + w - 0.08 * r * u - 0.08 * r, 0.08 * r + 0.4 * r * u});
    }
    c.stroke();
  }

  // Gut with its front branches, and the food drifting back along it.
  c.strokeStyle = pn.rgba(150, 175, 90, 0.42 * f);
  c.lineWidth = 0.1 * r;
  c.beginPath();
  c.moveTo(0.62 * r, 0.22 * r);
  c.quadraticCurveTo(0.52 * r, -0.08 * r, 0.3 * r, -0.14 * r);
  c.quadraticCurveTo(-0.3 * r, -0.12 * r, -0.55 * r, 0.08 * r);
  c.quadraticCurveTo(-0.66 * r, 0.2 * r, -0.6 * r, 0.32 * r);
  c.stroke();
  c.lineWidth = 0.05 * r;
  c.beginPath();
  c.moveTo(0.42 * r, -0.12 * r);
  c.quadraticCurveTo(0.55 * r, -0.21 * r, 0.62 * r, -0.15 * r);
  c.moveTo(0.42 * r, -0.12 * r);
  c.quadraticCurveTo(0.55 * r, -0.15 * r, 0.62 * r, -0.05 * r);
  c.stroke();
  for (int k = 0; k < 8; ++k) {
    // Eight grains an eighth of the way apart. fract() brings a grain that reaches the rear back
    // to the front, and the spacing is kept.
    const double u = fract(0.05 * ph + 0.125 * k);
    animal::fillDot(c, pn.rgba(110, 130, 60, 0.6 * f), 0.3 * r - 0.85 * r * u, -0.14 * r + 0.3 * r * u * u,
                    0.025 * r);
  }

  // Heart.
  const double hb = 1 + 0.35 * std::max(std::sin(16 * ph), 0.0);
  animal::fillEllipse(c, pn.rgba(255, 220, 220, 0.3 * f), 0.28 * r, -0.42 * r, 0.07 * r * hb, 0.05 * r * hb,
                      0.2);

  // Brood: three embryos with eyes, or four eggs.
  const int n = o.vr ? 3 : 4;
  for (int k = 0; k < n; ++k) {
    const Vec2 e = P(0.08 - 0.18 * k, -0.42 + 0.04 * std::sin(2.1 * k));
    c.beginPath();
    c.ellipse(e.x, e.y, 0.1 * r, 0.075 * r, 0.2, 0, TAU);
    c.fillStyle = o.vr ? pn.rgba(210, 225, 245, 0.22 * f) : pn.rgba(180, 200, 120, 0.3 * f);
    c.fill();
    c.strokeStyle = pn.rgba(225, 240, 255, 0.35 * f);
    c.lineWidth = 0.6;
    c.stroke();
    if (o.vr) {
      c.beginPath();
      {
        const animal::CoarseCurves coarse(c);
        c.arc(e.x + 0.05 * r, e.y - 0.01 * r, 0.018 * r, 0, TAU);
      }
      animal::dimFill(pn, 0.6 * f);
    }
  }

  for (const Vec2 d : kFat) animal::fillDot(c, pn.rgba(255, 200, 110, 0.45 * f), d.x * r, d.y * r, 0.028 * r);

  // Postabdomen with teeth, claws and bristles.
  const Rgba pa = pn.rgba(225, 240, 255, 0.55 * f);
  c.strokeStyle = pa;
  c.lineWidth = 0.05 * r;
  c.beginPath();
  c.moveTo(-0.62 * r, 0.05 * r);
  c.quadraticCurveTo(-0.78 * r, 0.25 * r, -0.6 * r, 0.4 * r);
  c.stroke();
  c.lineWidth = 0.02 * r;
  c.beginPath();
  for (int k = 0; k < 6; ++k) {
    // Uses the same three points as the curve stroked above. The last tooth is at 5/6, which
    // leaves the tip free for the two claws.
    const Vec2 q = quadAt(P(-0.62, 0.05), P(-0.78, 0.25), P(-0.6, 0.4), k / 6.0);
    line(c, q, q + P(-0.05, 0.02));
  }
  c.moveTo(-0.6 * r, 0.4 * r);
  c.quadraticCurveTo(-0.5 * r, 0.44 * r, -0.44 * r, 0.4 * r);
  c.moveTo(-0.6 * r, 0.4 * r);
  c.quadraticCurveTo(-0.52 * r, 0.48 * r, -0.46 * r, 0.46 * r);
  line(c, P(-0.56, 0.04), P(-0.6, -0.03));
  line(c, P(-0.61, 0.02), P(-0.65, -0.05));
  line(c, P(-0.66, 0), P(-0.7, -0.07));
  c.stroke();

  // Two plumed setae.
  c.strokeStyle = pn.rgba(230, 242, 255, 0.3 * f);
  c.lineWidth = 0.01 * r;
  c.beginPath();
  for (int v = 0; v < 2; ++v) {
    const Vec2 a = P(-0.72, 0.12 + 0.04 * v), e = P(-1, 0.06 + 0.08 * v);
    line(c, a, e);
    for (const double t : {0.55, 0.7, 0.85, 1.0}) {
      const Vec2 q = a + (e - a) * t;
      line(c, q, q + P(-0.03, -0.025));
      line(c, q, q + P(-0.03, 0.025));
    }
  }
  c.stroke();

  // Compound eye: a dark disc ringed by lenses, trembling.
  const double tremor = 0.06 * std::sin(100 * ph) + 0.1 * std::sin(25 * ph);
  c.beginPath();
  c.arc(0.76 * r, -0.1 * r, 0.12 * r, 0, TAU);
  animal::dimFill(pn, 0.85 * f);
  c.beginPath();
  c.arc(0.68 * r, 0.06 * r, 0.03 * r, 0, TAU);
  animal::dimFill(pn, 0.85 * f);
  for (int k = 0; k < 22; ++k) {
    // Lenses alternate between two radii. Their number is even, so the alternation also holds
    // where the ring closes.
    const double an = k / 22.0 * TAU + tremor, d = 0.12 * r * (k % 2 ? 0.95 : 0.75);
    animal::fillDot(c, pn.rgba(220, 235, 255, 0.75 * f), 0.76 * r + d * std::cos(an),
                    -0.1 * r + d * std::sin(an), 0.016 * r);
  }
  c.strokeStyle = pn.rgba(225, 240, 255, 0.2 * f);
  c.lineWidth = 0.02 * r;
  c.beginPath();
  c.moveTo(0.64 * r, -0.1 * r);
  c.quadraticCurveTo(0.58 * r, -0.14 * r, 0.52 * r, -0.24 * r);
  c.stroke();
  // Ends the clip but keeps the pitch rotation of the outer save.
  c.restore();

  // Antennule with its sensory hairs.
  c.strokeStyle = pn.rgba(235, 245, 255, 0.5 * f);
  c.lineWidth = 0.02 * r;
  c.beginPath();
  line(c, P(0.9, 0.36), P(0.92, 0.46));
  for (const double x : {0.9, 0.915, 0.93, 0.945}) line(c, P(0.92, 0.46), P(x, 0.52));
  c.stroke();

  // Painted last, over the body, with the unshifted stroke angle and the stronger opacity of the
  // near side.
  antenna(st.A, 0.75);
  c.restore();
}

}  // namespace velm
