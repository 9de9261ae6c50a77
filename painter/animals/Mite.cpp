// The red water mite, and the legs and palps every mite shares: eight jointed legs that row (the rear
// pairs in a hair-spread power stroke and a folded recovery), and the mouth cone with two pedipalps that
// reach for a prey and pass food to the mouth. A shield mite picks the leg and palp colours of its
// colour variant.
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"
#include "painter/animals/LimbList.h"
#include "painter/animals/MiteColours.h"

namespace velm {

namespace {

using animal::dir;
using animal::kSides;
using animal::line;

// One row of the leg table, shared by the left and right leg: draw_mitelegs multiplies by and
// angle by the side s, so a row holds values for the positive-y side.
struct Leg {
  double bx, by;   // base point, × r (y × side)
  double angle;    // base angle, rad (× side)
  double len;      // × r
  // True gives a small sine swing of the whole leg; false gives the two-part stroke with a
  // changing hair spread.
  bool front;      // gait
  int hairs;       // per hair-bearing segment
  double hairLen;  // × r
};
// Rows run from front to rear, and the angle grows from 0.7 to 2.5 rad, passing a right angle
// between the second and third row. The order matters: draw_mitelegs uses the row index for phase
// offsets and tests rows 2 and 3 by number.
constexpr std::array<Leg, 4> kLegs = {{{0.38, 0.48, 0.7, 1.25, true, 0, 0},
                                       {0.18, 0.60, 1.25, 1.45, true, 2, 0.36},
                                       {-0.06, 0.64, 1.95, 1.65, false, 4, 0.36},
                                       {-0.30, 0.56, 2.5, 1.95, false, 5, 0.46}}};
// Shares of a leg's length from base to claw. They sum to 1, so len stays the true length along
// the leg; keep that sum when changing one.
constexpr std::array<double, 6> kSegFrac = {0.1, 0.2, 0.18, 0.16, 0.19, 0.17};

// Palp rest profile, x × r and y × r × side.
constexpr std::array<double, 6> kPalpX = {0.92, 1.08, 1.3, 1.5, 1.66, 1.76};
constexpr std::array<double, 6> kPalpY = {0.2, 0.3, 0.38, 0.35, 0.27, 0.2};

// Both sides are listed here, whereas kGlands holds one side and is mirrored when drawn.
constexpr std::array<Vec2, 4> kPatches = {{{0.35, 0.35}, {0.35, -0.35}, {-0.4, 0.33}, {-0.4, -0.33}}};
constexpr std::array<Vec2, 7> kGlands = {
    {{0.5, 0.42}, {0.15, 0.55}, {-0.2, 0.6}, {-0.5, 0.48}, {0.25, 0.22}, {-0.25, 0.25}, {-0.65, 0.2}}};

// Limits a brightened channel at the top only, which is enough because its callers just add to a
// colour.
double cap(double v) {
  return std::min(v, 255.0);
}

// The mite member of the limb ribbon for a base colour: fill at 0.8, a lighter highlight at 0.55,
// joint lines black at 0.35 and 0.2 of the segment width.
RibbonLook miteLook(const Painter& p, Rgb L) {
  return {
      p.rgba(L.r, L.g, L.b, 1), 0.8, p.rgba(cap(L.r + 60), cap(L.g + 70), cap(L.b + 70), 1), 0.55, 0.35, 0.2};
}

// Eases from 0 to 1 with zero slope at both ends. It does not clamp, so the caller must pass a
// value within 0 to 1.
double smooth(double v) {
  return v * v * (3 - 2 * v);
}

}  // namespace

// Walks each leg outward from its base, turning th at every joint. The stroke sets three values: w
// swings the whole leg, p opens and lengthens the hairs, and b is the extra bend per joint.
void draw_mitelegs(Painter& pn, const Obj& o, double f) {
  const double r = o.r, ph = o.ph;
  const Rgb L = mite::legColour(o);
  Canvas& c = pn.ctx;
  LimbList limbs(miteLook(pn, L), r, f);
  const Rgba hairCol = pn.rgba(cap(L.r + 20), cap(L.g + 60), cap(L.b + 60), 1);
  const Rgba clawCol = pn.rgba(cap(L.r + 20), cap(L.g + 50), cap(L.b + 50), 0.7 * f);
  for (int i = 0; i < 4; ++i) {
    const Leg& leg = kLegs[static_cast<std::size_t>(i)];
    for (const double s : kSides) {
      double phi, w, p, b;
      if (leg.front) {
        phi = 0.7 * ph + 0.3 * i + (s > 0 ? 0.5 : 0.0);
        w = 0.15 * std::sin(TAU * phi);
        p = 0.3;
        b = -0.1;
      } else {
        // This pairs the legs diagonally: row 2 on one side beats together with row 3 on the
        // other.
        const bool off = (i == 2 && s > 0) || (i == 3 && s < 0);  // the two rear pairs in counter-phase
        phi = 1.6 * ph + (off ? 0.5 : 0.0);
        const double u = fract(phi);
        if (u < 0.35) {
          // Power stroke, 35% of the cycle: w goes from -0.45 to 0.6, which swings the leg
          // rearward, and p peaks at 1 halfway. The recovery takes w back from 0.6 to -0.45, so
          // the swing angle has no jump at either change.
          w = -0.45 + 1.05 * smooth(u / 0.35);
          p = 0.4 + 0.6 * std::sin(PI * u / 0.35);
          b = 0.04;
        } else {
          w = 0.6 - 1.05 * smooth((u - 0.35) / 0.65);
          p = 0.15;
          b = 0.22;
        }
      }
      double th = (w + leg.angle) * s, width = 0.09 * r;
      Vec2 a{leg.bx * r, leg.by * s * r};
      // At p = 1 the hairs stand 1.37 rad off the segment at full hairLen; in recovery, p = 0.15
      // gives about 0.39 rad and 0.66 of the length.
      const double spread = 1.15 * p + 0.22, reach = (0.4 * p + 0.6) * leg.hairLen * r;
      Rgba hair = hairCol;
      hair.a = pn.rgba(0, 0, 0, (0.12 * p + 0.22) * f).a;
      for (int j = 0; j < 6; ++j) {
        const Vec2 e = a + dir(th) * (kSegFrac[static_cast<std::size_t>(j)] * leg.len * r);
        // Alpha drops by 0.04 per segment, so LimbList never joins them and each becomes its own
        // ribbon. The add therefore flushes the previous segment and changes the stroke style,
        // which is why the hair style is set after it, inside the loop.
        limbs.add(c, a, e, width, 0.85 - 0.04 * j, j >= 1 ? 1 : 0);
        if (leg.hairs > 0 && j >= 3) {
          // The side is taken from the segment's own angle, so mirrored segments get mirrored
          // hairs.
          const double psi = std::sin(th) > 0 ? th + spread : th - spread;
          const Vec2 u = dir(psi);
          c.strokeStyle = hair;
          c.lineWidth = 0.012 * r;
          c.beginPath();
          for (int k = 0; k < leg.hairs; ++k) {
            // The roots sit at the middle of equal shares of the segment: with two hairs, at 0.25
            // and 0.75.
            const Vec2 q = a + (e - a) * ((k + 0.5) / leg.hairs);
            line(c, q + u * (0.6 * width), q + u * (reach * (0.8 + 0.25 * std::sin(2.3 * k + j))));
          }
          c.stroke();
        }
        th += b * s;
        width *= 0.84;
        a = e;
      }
      c.strokeStyle = clawCol;
      c.lineWidth = 0.015 * r;
      c.beginPath();
      line(c, a, a + dir(th - 0.45) * (0.07 * r));
      line(c, a, a + dir(th + 0.45) * (0.07 * r));
      c.stroke();
    }
  }
  // The last segment is still pending here and would be missing without this flush.
  limbs.flush(c);
}

// Each palp point is a blend, by g, of a resting profile and a curve towards the prey. The cone is
// drawn first, then the palps and, during a catch, the strokes and the moving food dot.
void draw_mitepalps(Painter& pn, const Obj& o, double f) {
  const double r = o.r, ph = o.ph;
  const Rgb P = mite::palpColour(o);
  const bool shield = mite::shielded(o);
  Canvas& c = pn.ctx;
  LimbList limbs(miteLook(pn, P), r, f);

  // The prey point is needed only while catching; otherwise the palps rest and the meal fields are not
  // read at all.
  const bool catching = animal::catching(o);
  double g = 0;
  animal::Prey q;
  if (catching) {
    q = animal::withinReach(animal::preyPoint(o, animal::depthScale(pn, o) * (0.3 * orz(o.bulge, 0) + 1), 4),
                            4 * r);
    // g rises to 1 over the first 0.4 of o.gt. For a point that is not finite, g = 0 is not
    // enough, since NaN times 0 is still NaN; q is reset as well so that the blend below stays
    // finite.
    g = animal::finite(q) ? clamp(o.gt / 0.4, 0.0, 1.0) : 0.0;
    if (!animal::finite(q)) q = {};
  }
  const double m0 = 1.12 * r;

  c.beginPath();
  c.moveTo(0.88 * r, -0.17 * r);
  c.quadraticCurveTo(1.12 * r, -0.1 * r, 1.14 * r, 0);
  c.quadraticCurveTo(1.12 * r, 0.1 * r, 0.88 * r, 0.17 * r);
  c.closePath();
  c.fillStyle = pn.rgba(P.r, P.g - 30, P.b - 30, 0.55 * f);
  c.fill();
  c.strokeStyle = pn.rgba(P.r, P.g, P.b, 0.8 * f);
  c.lineWidth = 0.9;
  c.stroke();

  const Rgba joint = pn.rgba(0, 0, 0, 0.35 * f);
  for (const double s : kSides) {
    // Keeps the two tips apart on either side of q.y. With r = 10, q.x = 20, q.y = 0 and q.r = 5,
    // cc is 1.5 and the fully extended tips end at (16, 1.5) and (16, -1.5).
    const double cc = std::min(0.3 * r, 0.3 * q.r);
    Vec2 prev{0.92 * r, 0.2 * r * s};
    for (int k = 1; k <= 5; ++k) {
      const double t = k / 5.0;
      // The sway grows with t, so the base stays still and the tip moves most.
      const Vec2 rest{kPalpX[static_cast<std::size_t>(k)] * r,
                      (kPalpY[static_cast<std::size_t>(k)] + 0.06 * std::sin(3 * ph) * t) * s * r};
      // A straight line from base to target, bowed outward by a sine that vanishes at both ends.
      const Vec2 reach{0.92 * r + (q.x - 0.8 * q.r - 0.92 * r) * t,
                       0.2 * r * s + (q.y + cc * s - 0.2 * r * s) * t + 0.25 * r * s * std::sin(PI * t)};
      const Vec2 cur = rest + (reach - rest) * g;
      // With constant alpha and shared end points, the five segments merge into one ribbon, unlike
      // those of a leg.
      limbs.add(c, prev, cur, 0.075 * r * std::pow(0.86, k - 1), 0.95, k >= 2 ? 1 : 0);
      prev = cur;
    }
    if (shield) {
      // The tip hook, dark: the joint lines' black, set here so that nothing depends on what was
      // stroked before.
      c.strokeStyle = joint;
      c.lineWidth = 0.03 * r;
      c.beginPath();
      c.moveTo(prev.x, prev.y);
      c.quadraticCurveTo(prev.x + 0.06 * r, prev.y - 0.01 * r * s, prev.x + 0.03 * r, prev.y - 0.07 * r * s);
      c.stroke();
    }
  }

  if (catching && g > 0) {
    const double pulse = 0.5 + 0.5 * std::sin(10 * o.gt);
    // The far end of the strokes pulls back by up to 15% of the gap to the mouth: with m0 = 11.2
    // and mx = 16.5 it moves between 16.5 and about 15.7.
    const double mx = q.x - 0.7 * q.r, e = mx - 0.15 * pulse * (mx - m0);
    c.strokeStyle = pn.rgba(255, 235, 210, 0.9 * f * g);
    c.lineWidth = 0.9;
    c.beginPath();
    line(c, {m0, -0.04 * r}, {e, q.y - 0.04 * q.r});
    line(c, {m0, 0.04 * r}, {e, q.y + 0.04 * q.r});
    c.stroke();
    const double v = fract(1.6 * o.gt);
    // As v runs from 0 to 1 the dot goes from the prey point to the mouth on the axis, then starts
    // again.
    animal::fillDot(c, pn.rgba(255, 235, 200, 0.7 * f * g), (m0 - q.x) * v + q.x, (1 - v) * q.y, 1.3);
  }
  // Draws the second palp, still pending, over the strokes and the dot.
  limbs.flush(c);
}

void draw_mite(Painter& pn, const Obj& o, double f) {
  const double r = o.r;
  Canvas& c = pn.ctx;
  c.save();
  c.rotate(0.05 * std::sin(3.2 * TAU * o.ph));
  draw_mitelegs(pn, o, f);

  c.beginPath();
  // This ellipse stays the current path for the dimming, fill and outline that follow, so no new
  // path may begin between them.
  c.ellipse(0, 0, r, 0.9 * r, 0, 0, TAU);
  animal::dimFill(pn, 0.95 * pn.lf(o));  // hides the inner ends of the legs
  c.fillStyle = pn.rgba(255, 55, 35, 0.55 * f);
  c.fill();
  c.strokeStyle = pn.rgba(255, 150, 120, 0.9 * f);
  c.lineWidth = 1.3;
  c.stroke();
  animal::clipAndDim(pn, 0.3 * f);

  for (int k = 0; k < 12; ++k) {
    // The ellipses shrink from 0.88 to about 0.37 of the body while their centres shift towards
    // negative x and y. Their faint layers overlap most there, giving an off-centre glow.
    const double l = 0.88 - 0.0464 * k;
    animal::fillEllipse(c, pn.rgba(255, 120, 95, 0.03 * f), -0.2 * r * (1 - l), -0.24 * r * (1 - l), r * l,
                        0.88 * r * l);
  }
  c.beginPath();
  c.ellipse(0, 0, 0.82 * r, 0.73 * r, 0, 0, TAU);
  animal::strokeWidths(c, pn.rgba(255, 80, 55, 0.07 * f), {0.4 * r, 0.27 * r, 0.14 * r});

  c.strokeStyle = pn.rgba(255, 80, 55, 0.13 * f);
  c.lineWidth = 0.16 * r;
  c.beginPath();
  c.moveTo(-0.8 * r, 0);
  c.quadraticCurveTo(0, 0.08 * r, 0.8 * r, 0);
  // A second subpath in the same stroke, so the translucent colour is laid once where the two
  // bands cross.
  c.moveTo(-0.05 * r, -0.72 * r);
  c.quadraticCurveTo(0.12 * r, 0, -0.05 * r, 0.72 * r);
  c.stroke();

  for (const Vec2 m : kPatches) {
    c.beginPath();
    c.ellipse(m.x * r, m.y * r, 0.26 * r, 0.2 * r, 0, 0, TAU);
    animal::dimFill(pn, 0.18 * f);
  }

  c.lineWidth = 0.012 * r;
  for (const Vec2 gl : kGlands) {
    for (const double s : kSides) {
      const double y = gl.y * s;
      animal::fillDot(c, pn.rgba(255, 225, 200, 0.45 * f), gl.x * r, y * r, 0.035 * r);
      c.strokeStyle = pn.rgba(255, 225, 205, 0.3 * f);
      c.beginPath();
      line(c, {(gl.x + 0.04) * r, y * r}, {(gl.x - 0.08) * r, (y + 0.06 * s) * r});
      c.stroke();
    }
  }

  animal::fillEllipse(c, pn.rgba(255, 200, 180, 0.5 * f), -0.25 * r, -0.32 * r, 0.35 * r, 0.18 * r, -0.4);
  animal::fillEllipse(c, pn.rgba(255, 245, 235, 0.55 * f), -0.32 * r, -0.4 * r, 0.14 * r, 0.07 * r, -0.4);

  for (const double s : kSides) {
    // Both the y position and the tilt take the side's sign, which makes the two sides mirror
    // images.
    c.beginPath();
    c.ellipse(0.66 * r, 0.5 * s * r, 0.11 * r, 0.07 * r, 0.6 * s, 0, TAU);
    animal::dimFill(pn, 0.6 * f);
    animal::fillDot(c, pn.rgba(255, 90, 70, 0.85 * f), 0.61 * r, 0.535 * s * r, 0.035 * r);
    animal::fillDot(c, pn.rgba(255, 90, 70, 0.85 * f), 0.71 * r, 0.465 * s * r, 0.035 * r);
    animal::fillDot(c, pn.rgba(255, 240, 225, 0.8 * f), 0.67 * r, 0.48 * s * r, 0.015 * r);
  }
  c.restore();

  draw_mitepalps(pn, o, f);
  c.restore();
}

}  // namespace velm
