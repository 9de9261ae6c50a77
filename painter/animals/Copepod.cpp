// The cyclopoid copepod seen from above: an amber teardrop with four pairs of two-branched swimming legs
// that sweep back with the stroke, long jointed antennules, beating second antennae, a forked tail with
// feathered setae, egg sacs on females, and mouthparts that reach for a prey being caught.
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"
#include "painter/animals/LimbList.h"

namespace velm {

namespace {

using animal::dir;
using animal::kSides;
using animal::line;

// Half-profile of the body, head first, in units of r.
constexpr std::array<Vec2, 10> kProfile = {{{0.98, 0.13},
                                            {0.8, 0.31},
                                            {0.5, 0.4},
                                            {0.2, 0.42},
                                            {-0.1, 0.38},
                                            {-0.33, 0.26},
                                            {-0.45, 0.15},
                                            {-0.62, 0.13},
                                            {-0.8, 0.11},
                                            {-0.93, 0.06}}};
// Segment rings: x and half-height.
constexpr std::array<Vec2, 7> kRings = {
    {{0.3, 0.43}, {0.08, 0.41}, {-0.13, 0.36}, {-0.33, 0.27}, {-0.47, 0.16}, {-0.64, 0.14}, {-0.78, 0.12}}};
// Caudal setae, outer to inner.
constexpr std::array<double, 4> kCaudal = {0.3, 1.05, 0.8, 0.28};

// Nine spans between the ten profile points, at six samples each, plus the closing point make 55.
// Adding a profile point means changing this 9 and the ones used as limits in outline().
constexpr int kOutline = 9 * 6 + 1;

// The smoothed half-profile: six samples per span (x straight, y on a Catmull-Rom spline), then the
// last profile point.
std::array<Vec2, kOutline> outline() {
  std::array<Vec2, kOutline> p{};
  int n = 0;
  for (int i = 0; i < 9; ++i) {
    // A spline span needs a neighbour on both sides. The first and last spans lack one, so the
    // index is held within 0 to 9 and the end point is used twice.
    const double y0 = kProfile[i > 0 ? i - 1 : 0].y, y1 = kProfile[i].y, y2 = kProfile[i + 1].y,
                 y3 = kProfile[i + 2 <= 9 ? i + 2 : 9].y;
    for (int k = 0; k < 6; ++k) {
      // t runs from 0 to 5/6 and leaves out 1, because that would repeat the first sample of the
      // next span. The tail point is therefore still missing after the loops and is stored
      // separately, at index 54.
      const double t = k / 6.0;
      p[n++] = {kProfile[i].x + (kProfile[i + 1].x - kProfile[i].x) * t,
                animal::catmullRom(y0, y1, y2, y3, t)};
    }
  }
  p[n] = kProfile[9];
  return p;
}

// Worked out once and shared by all copepods: the points stay in units of r, and body() scales
// them for the animal being drawn.
const std::array<Vec2, kOutline> kOutlinePts = outline();

}  // namespace

// Draws around the origin with the head towards +x; f scales the opacity of the colours. kick
// reaches 1 at a boost of 2/3, so a stronger boost changes nothing more. Paired parts are built
// once and mirrored by multiplying y offsets and angles by the side s, so a new angle needs that
// factor too.
void draw_copepod(Painter& pn, const Obj& o, double f) {
  const double r = o.r, kick = clamp(1.5 * o.boost, 0.0, 1.0), ph = o.ph;
  Canvas& c = pn.ctx;
  auto P = [r](double x, double y) { return Vec2{x * r, y * r}; };
  LimbList limbs({pn.rgba(250, 220, 165, 1), 0.75, pn.rgba(255, 245, 225, 1), 0.5, 0.3, 0.18}, r, f);

  // Egg sacs.
  if (o.vr) {
    for (const double s : kSides) {
      const Vec2 C = P(-0.98, 0.3 * s);
      const double ca = std::cos(0.3 * s), sa = std::sin(0.3 * s);
      c.beginPath();
      c.ellipse(C.x, C.y, 0.46 * r, 0.2 * r, 0.3 * s, 0, TAU);
      c.fillStyle = pn.rgba(150, 115, 70, 0.22 * f);
      c.fill();
      c.strokeStyle = pn.rgba(225, 200, 160, 0.3 * f);
      c.lineWidth = 0.6;
      c.stroke();
      const Rgba eggFill = pn.rgba(120, 95, 60, 0.45 * f), eggRim = pn.rgba(215, 185, 135, 0.22 * f);
      c.lineWidth = 0.4;
      for (int i = 0; i < 4; ++i) {
        // Four rows of eggs laid out in a unit disc, odd rows shifted by half a step so that they
        // pack closely. Row 0 has v = -0.71, and the test below keeps only j from -2 to 2, five
        // eggs; row 2 has v = 0.24 and keeps all nine.
        const double oi = i % 2 ? 0.5 : 0.0, v = (i - 1.5) / 2.1;
        for (int j = -4; j <= 4; ++j) {
          const double u = (j + oi) / 4.6;
          if (!(u * u + v * v < 0.92)) continue;
          // Stretches the disc to 0.4 r by 0.16 r, a little less than the sac's 0.46 r by 0.2 r,
          // so that whole eggs fit inside the rim. The arc's centre is then turned by the sac's
          // own tilt through ca and sa.
          const double ex = 0.4 * u * r, ey = 0.16 * v * r;
          c.beginPath();
          {
            const animal::CoarseCurves coarse(c);
            c.arc(C.x + ex * ca - ey * sa, C.y + ex * sa + ey * ca, 0.045 * r, 0, TAU);
          }
          c.fillStyle = eggFill;
          c.fill();
          c.strokeStyle = eggRim;
          c.stroke();
        }
      }
      c.strokeStyle = pn.rgba(225, 200, 160, 0.3 * f);
      c.lineWidth = 0.7;
      c.beginPath();
      line(c, P(-0.55, 0.12 * s), P(-0.58, 0.22 * s));
      c.stroke();
    }
  }

  // Swimming legs: at rest forward and out at 0.6 rad, swept back to 2.2 rad by a full stroke, the
  // hindmost pair leading.
  const Rgba legSetae = pn.rgba(245, 230, 200, 0.28 * f);
  for (int k = 0; k < 4; ++k) {
    for (const double s : kSides) {
      // k = 0 is the foremost pair. The term 0.12 * (3 - k) delays the pairs in front: at kick 0.2
      // the hindmost has ak 0.26, the next 0.14, then 0.02, and the foremost is held at 0. The
      // factor 1.3 makes up for the delay, so that the foremost still reaches 0.94 at full kick.
      const double x0 = 0.42 - 0.2 * k, ak = clamp(1.3 * kick - 0.12 * (3 - k), 0.0, 1.0);
      const double th = (0.6 + 1.6 * ak) * s;
      const Vec2 A = P(x0, 0.16 * s), B = A + dir(th) * (0.13 * r);
      limbs.add(c, A, B, 0.045 * r, 0.4, 0);
      for (const int j : {-1, 1}) {
        const double phi = th + 0.18 * j * s;
        const Vec2 C = B + dir(phi) * (0.15 * r), M = animal::mid(B, C);
        limbs.add(c, B, M, 0.026 * r, 0.4, 1);
        limbs.add(c, M, C, 0.02 * r, 0.38, 1);
        // The setae are turned against the sweep by up to 0.25 rad, so they trail behind the leg
        // as if dragged through water.
        const double cs = 0.25 * ak * s;
        c.strokeStyle = legSetae;
        c.lineWidth = 0.35;
        c.beginPath();
        for (const double d : {-0.3, 0.0, 0.3}) {
          const Vec2 u = dir(phi + d - cs);
          line(c, C + u * (0.02 * r), C + u * (0.15 * r));
        }
        c.stroke();
      }
    }
  }

  // Antennae: the antennule curves gently back at rest and lies straight back in a full stroke; the
  // second antenna beats with the phase.
  const Rgba antSetae = pn.rgba(245, 230, 200, 0.3 * f);
  for (const double s : kSides) {
    Vec2 Pi = P(0.86, 0.18 * s);
    // All 17 segments start from this angle. The step added to psi after each one bends the
    // antennule by about 1.09 rad in total at rest, from 0.6 to 1.69. At full kick the factor (1 -
    // kick) removes the bend and the whole chain points along 2.5 rad.
    double psi = (0.6 + 1.9 * kick) * s;
    for (int i = 0; i < 17; ++i) {
      const Vec2 next = Pi + dir(psi) * (0.072 * r);
      limbs.add(c, Pi, next, (0.04 - 0.025 * i / 17) * r, 0.7, i > 0 ? 1 : 0);
      // Holds for i = 2, 5, 8, 11 and 14, which gives five side setae, placed at the far end of
      // their segments.
      if (i % 3 == 2) {
        const Vec2 u = dir(psi + 1.2 * s);
        c.strokeStyle = antSetae;
        c.lineWidth = 0.35;
        c.beginPath();
        line(c, next + u * (0.025 * r), next + u * (0.13 * r));
        c.stroke();
      }
      psi += (0.05 + 0.03 * i / 17) * s * (1 - kick);
      Pi = next;
    }
    c.strokeStyle = pn.rgba(245, 235, 210, 0.35 * f);
    c.lineWidth = 0.35;
    c.beginPath();
    for (const double d : {-0.25, 0.25}) {
      // psi has already been advanced past the last segment, so the two end setae spread around
      // the direction in which the curve would continue.
      const Vec2 u = dir(psi + d);
      line(c, Pi + u * (0.02 * r), Pi + u * (0.12 * r));
    }
    c.stroke();

    // Adding s inside the sine puts the two sides 2 rad apart in the beat, so they don't move as
    // mirror images. The angle swings between 0.45 and 1.05 rad before s mirrors it.
    const double chi = s * (0.75 + 0.3 * std::sin(6 * ph + s));
    Vec2 Q = P(0.82, 0.1 * s);
    for (int j = 0; j < 3; ++j) {
      const Vec2 next = Q + dir(chi + 0.45 * j * s) * (0.1 * r);
      limbs.add(c, Q, next, (0.04 - 0.008 * j) * r, 0.55, j > 0 ? 1 : 0);
      Q = next;
    }
    c.strokeStyle = antSetae;
    c.lineWidth = 0.35;
    c.beginPath();
    for (const double d : {1.0, 1.3, 1.6}) {
      const Vec2 u = dir(chi + d * s);
      line(c, Q + u * (0.02 * r), Q + u * (0.12 * r));
    }
    c.stroke();
  }

  // Furca with its caudal setae; the middle two are long and feathered.
  for (const double s : kSides) {
    // The rami point to the tail, near PI, where a smaller angle leans towards +y. Subtracting
    // 0.12 * s therefore splays both away from the midline.
    const double beta = PI - 0.12 * s;
    const Vec2 S = P(-0.9, 0.04 * s), E = S + dir(beta) * (0.17 * r);
    limbs.add(c, S, E, 0.045 * r, 0.7, 0);
    for (int m = 0; m < 4; ++m) {
      const bool middle = m == 1 || m == 2;
      const double g = beta + s * (0.32 - 0.2 * m) + 0.04 * std::sin(2 * ph + s) - 0.1 * kick * s;
      const double L = kCaudal[m] * r;
      const Vec2 u = dir(g), T = E + u * (0.015 * r);
      c.strokeStyle = pn.rgba(245, 230, 200, (middle ? 0.45 : 0.3) * f);
      c.lineWidth = middle ? 0.6 : 0.4;
      c.beginPath();
      const Vec2 ctl = T + u * (0.5 * L) + Vec2{0, 0.05 * L * s}, end = T + u * L + Vec2{0, 0.12 * L * s};
      c.moveTo(T.x, T.y);
      c.quadraticCurveTo(ctl.x, ctl.y, end.x, end.y);
      c.stroke();
      if (middle) {
        c.strokeStyle = pn.rgba(245, 230, 200, 0.16 * f);
        c.lineWidth = 0.3;
        c.beginPath();
        for (int q = 1; q <= 7; ++q) {
          const double uq = q / 8.0, sg = q % 2 ? 1.0 : -1.0;
          // The 0.12 repeats the sideways shift of the seta's tip in end; change both together, or
          // the outer barbs drift off the seta. Barbs sit at eighths of the length, none at the
          // base or tip, and sg alternates their side.
          const Vec2 Pq = T + u * (uq * L) + Vec2{0, 0.12 * L * s * uq * uq};
          const Vec2 n{-sg * std::sin(g), sg * std::cos(g)};
          line(c, Pq + n * (0.012 * r), Pq + n * (0.06 * r) - u * (0.03 * r));
        }
        c.stroke();
      }
    }
    const Vec2 G = S + (E - S) * 0.6;
    c.strokeStyle = legSetae;
    c.lineWidth = 0.35;
    c.beginPath();
    line(c, G + P(0, 0.03 * s), G + P(-0.12, 0.12 * s));
    c.stroke();
  }

  // Body outline from the smoothed half-profile.
  auto body = [&] {
    const auto& p = kOutlinePts;
    c.beginPath();
    // Goes tailwards along the -y side, round the tail, and back along the +y side. The two
    // quadratic curves close the gaps at the ends, with control points beyond the profile so that
    // tail and snout are rounded.
    c.moveTo(p[0].x * r, -p[0].y * r);
    for (int i = 1; i < kOutline; ++i) c.lineTo(p[i].x * r, -p[i].y * r);
    const Vec2 last = p[kOutline - 1];
    c.quadraticCurveTo(-0.97 * r, 0, last.x * r, last.y * r);
    // Starts at index 53, because the tail curve has already reached the last point.
    for (int i = kOutline - 1; i-- > 0;) c.lineTo(p[i].x * r, p[i].y * r);
    c.quadraticCurveTo(1.06 * r, 0, p[0].x * r, -p[0].y * r);
    c.closePath();
  };
  body();
  c.fillStyle = pn.rgba(235, 190, 105, 0.2 * f);
  c.fill();
  c.strokeStyle = pn.rgba(255, 225, 160, 0.8 * f);
  c.lineWidth = 1.1;
  c.stroke();
  // Uses the path that body() has just traced. What follows, down to restore(), is confined to the
  // body outline.
  animal::clipAndDim(pn, 0.16 * f);

  // Each smaller ellipse lies on top of the larger ones and is shifted tailwards and towards -y,
  // so the faint fills add up to an off-centre glow.
  for (const double g : {0.9, 0.72, 0.54, 0.36})
    animal::fillEllipse(c, pn.rgba(255, 215, 150, 0.06 * f), (0.25 - 0.2 * (1 - g)) * r, -0.16 * (1 - g) * r,
                        0.72 * g * r, 0.4 * g * r);
  // The ellipses have replaced the path, so the outline is traced again. Only the inner half of
  // the three wide strokes survives the clip, which shades the rim inwards.
  body();
  animal::strokeWidths(c, pn.rgba(255, 235, 190, 0.05 * f), {0.05 * r, 0.11 * r, 0.17 * r});

  // Segment rings, bowed towards the tail.
  c.strokeStyle = pn.rgba(255, 235, 205, 0.28 * f);
  c.lineWidth = 0.8;
  c.beginPath();
  for (const Vec2 q : kRings) {
    c.moveTo(q.x * r, -q.y * r);
    // A quadratic curve passes half-way to its control point: the first ring's control lies at x =
    // 0.19, so its middle reaches about 0.25 instead of 0.3.
    c.quadraticCurveTo((q.x - 0.25 * q.y) * r, 0, q.x * r, q.y * r);
  }
  c.stroke();

  c.strokeStyle = pn.rgba(255, 230, 190, 0.1 * f);
  c.lineWidth = 0.05 * r;
  c.beginPath();
  for (const double s : kSides) {
    c.moveTo(0.75 * r, 0.17 * s * r);
    c.bezierCurveTo(0.3 * r, 0.3 * s * r, -0.2 * r, 0.24 * s * r, -0.42 * r, 0.08 * s * r);
  }
  c.stroke();

  if (o.vr) {
    // dimOn() and dimOff() must stay paired around these dark lines, so that the gut is painted in
    // the normal mode again.
    pn.dimOn();
    c.strokeStyle = pn.rgba(0, 0, 0, 0.22 * f);
    c.lineWidth = 0.05 * r;
    c.beginPath();
    for (const double s : kSides) {
      c.moveTo(0.45 * r, 0.05 * s * r);
      c.quadraticCurveTo(0.1 * r, 0.3 * s * r, -0.45 * r, 0.1 * s * r);
      line(c, P(0.32, 0.2 * s), P(0.27, 0.3 * s));
      line(c, P(-0.13, 0.19 * s), P(-0.18, 0.28 * s));
      line(c, P(-0.04, 0.18 * s), P(-0.09, 0.26 * s));
      line(c, P(-0.22, 0.17 * s), P(-0.27, 0.24 * s));
    }
    c.stroke();
    pn.dimOff();
  }

  // Gut, hindgut, food and oil drops.
  c.strokeStyle = pn.rgba(200, 140, 60, 0.4 * f);
  c.lineWidth = 0.15 * r;
  c.beginPath();
  c.moveTo(0.68 * r, 0);
  Vec2 gutEnd{};
  for (int q = 1; q <= 8; ++q) {
    // The last step leaves gutEnd at x = -0.36. The hindgut starts from that same point, so the
    // two stay joined while the gut wriggles with the phase.
    gutEnd = P(0.68 - 0.13 * q, 0.025 * std::sin(0.8 * ph + 1.3 * q));
    c.lineTo(gutEnd.x, gutEnd.y);
  }
  c.stroke();
  c.lineWidth = 0.05 * r;
  c.beginPath();
  line(c, gutEnd, P(-0.9, 0));
  c.stroke();
  for (int q = 0; q < 5; ++q)
    animal::fillDot(c, pn.rgba(150, 175, 90, 0.35 * f), (0.5 - 0.2 * q + 0.02 * std::sin(0.6 * ph + q)) * r,
                    0.035 * std::sin(2.2 * q) * r, 0.035 * r);
  for (int q = 0; q < 4; ++q) {
    const double sg = q % 2 ? 1.0 : -1.0, x = (0.38 - 0.2 * q) * r, y = sg * (0.16 + 0.03 * q) * r;
    // (3 * q) % 4 yields 0, 3, 2, 1, which varies the drop sizes without a random source: 0.075,
    // 0.12, 0.105 and 0.09 of r.
    const double rho = (0.075 + 0.015 * ((3 * q) % 4)) * r;
    animal::fillCircle(c, pn.rgba(240, 95, 40, 0.45 * f), x, y, rho);
    animal::fillCircle(c, pn.rgba(255, 170, 110, 0.25 * f), x - 0.25 * rho, y - 0.25 * rho, 0.55 * rho);
  }

  // Eye.
  animal::fillEllipse(c, pn.rgba(230, 40, 35, 0.85 * f), 0.84 * r, 0, 0.045 * r, 0.06 * r);
  for (const double s : kSides)
    animal::fillDot(c, pn.rgba(255, 120, 100, 0.5 * f), 0.87 * r, 0.035 * s * r, 0.022 * r);

  // Mouthparts reaching for a prey, cut at the body outline.
  if (animal::catching(o)) {
    const animal::Prey q = animal::withinReach(animal::preyPoint(o, animal::depthScale(pn, o), 3), 4 * r);
    const double w = 0.8 * std::sin(12 * o.gt);
    // A prey position or time that isn't finite would put bad coordinates into the path, so the
    // mouthparts are left out for that frame.
    if (animal::finite(q) && std::isfinite(w)) {
      c.strokeStyle = pn.rgba(255, 235, 205, 0.75 * f);
      c.lineWidth = 0.8;
      c.beginPath();
      for (const double s : kSides) {
        for (const bool outer : {true, false}) {
          const Vec2 st = outer ? P(0.7, 0.18 * s) : P(0.58, 0.18 * s);
          // w enters with opposite signs for the outer and inner pair, so they work against each
          // other at the prey. It isn't scaled by r, so the movement is equally large for small
          // and big animals.
          const Vec2 end = outer ? Vec2{q.x - 0.5 * q.r + w, q.y + 0.55 * q.r * s}
                                 : Vec2{q.x - 0.3 * q.r - w, q.y + 0.7 * q.r * s};
          c.moveTo(st.x, st.y);
          c.quadraticCurveTo((st.x + end.x) / 2 + 0.1 * r, 0.18 * r * s + 0.6 * q.r * s, end.x, end.y);
        }
      }
      c.stroke();
    }
  }
  // Ends the clip to the body; without this the limbs flushed below would be cut at the outline.
  c.restore();

  limbs.flush(c);  // the side +1 furca ramus, on top of the body
}

}  // namespace velm
