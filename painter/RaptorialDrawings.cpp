// Raptorial ciliates whose feeding shows: the lacrymaria, a teardrop cell on a long neck that opens a
// lipped mouth and swallows its prey down the neck, and the didinium, a barrel with two ciliary girdles
// whose snout shoots capture threads and then gapes to engulf the prey.
#include <algorithm>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"

namespace velm {

using draw::circlePath;
using draw::ellipsePath;
using draw::ratio;

namespace {

// Plain point for the curve arithmetic below. The scalar product takes its factor on the left
// only, so the expressions read k * v throughout.
struct V2 {
  double x = 0, y = 0;
};
V2 operator+(V2 a, V2 b) {
  return {a.x + b.x, a.y + b.y};
}
V2 operator-(V2 a, V2 b) {
  return {a.x - b.x, a.y - b.y};
}
V2 operator*(double k, V2 a) {
  return {k * a.x, k * a.y};
}
V2 dir(double psi) {
  return {std::cos(psi), std::sin(psi)};
}
// dir(psi) turned a quarter turn toward +y: at psi = 0 it is (0, 1), so a positive offset along it
// lies on the body's +Y side.
V2 normal(double psi) {
  return {-std::sin(psi), std::cos(psi)};
}

}  // namespace

// Works in the body's own frame, front toward +x. The neck is a Bézier curve given a half-width at
// each point; its two sides and the body contour are joined into one path. Interior, travelling
// prey and head are then drawn over that path. The size guards come before any drawing, so a
// broken record leaves the canvas untouched.
void draw_lacrymaria(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  if (!draw::drawable(r)) return;
  // A NaN gt compares false and counts as not catching. The catch fields are then replaced by
  // neutral values, so leftovers from an earlier catch cannot shape the neck.
  const bool catching = o.gt >= 0;
  const double gp = catching ? orz(o.gape, 0) : 0.0;
  const double b = orz(o.bulge, 0), bq = 1 + 0.4 * b;
  const double fb = catching ? orz(o.fb, 0) : 0.0, rg = catching ? orz(0.3 * o.ring, 0) : 0.0;
  const double fn = catching ? orz(o.fun, 0) : 0.0, vc = catching ? orz(o.vac, 0) : 0.0;
  // -99 lies far beyond the head end of the neck, where distances start at 0, so prey of ordinary
  // length makes no swelling there.
  const double pc = catching ? nz(o.pc, -99) : -99.0;
  const double pl = orz(o.plen, 1), pw = orz(o.pwid, 1), lp = orz(o.lip, 2);
  const double na = nz(o.na, o.a);
  const double theta = std::isfinite(na - o.a) ? ang(na - o.a) : 0.0;
  // L1 is the length used for distances along the neck. Its floor of 1 keeps the later division pc
  // / L1 finite for a fully drawn-in neck.
  const double L = nz(o.nl, r), L1 = std::max(L, 1.0);
  if (!draw::drawable(L) || !draw::drawable(pl) || !draw::drawable(pw) || !draw::drawable(pc)) return;

  // The neck's centre line, a quadratic Bézier from the body (t = 0) to the head (t = 1).
  const double x0 = 0.6 * r * bq, wig = catching ? 0.0 : 0.08 * L * std::sin(6 * ph);
  // The control point sits half a neck length out at half the bend angle, which spreads the bend
  // along the neck. Its sideways wiggle of up to 0.08 L moves the middle of the curve by half
  // that, since C has weight 0.5 at t = 0.5.
  const V2 P0{x0, 0}, C{x0 + 0.5 * L * std::cos(theta / 2), 0.5 * L * std::sin(theta / 2) + wig};
  const V2 H{x0 + L * std::cos(theta), L * std::sin(theta)};
  // The second derivative of a quadratic curve is constant, so it is computed once and reused for
  // the curvature at each side point.
  const V2 B2 = 2 * (P0 - 2 * C + H);
  auto B = [&](double t) { return (1 - t) * (1 - t) * P0 + 2 * t * (1 - t) * C + t * t * H; };
  auto B1 = [&](double t) { return 2 * (1 - t) * (C - P0) + 2 * t * (H - C); };
  // Half-width of the neck at t, built up in order: a taper from 0.17 r to 0.9, the prey's
  // swelling, the squeeze, then the flares at the root. The squeeze multiplies, so it must come
  // before the flares or it would shrink them too.
  auto width = [&](double t) {
    // Distance from the head, the measure pc uses: 0 at t = 1 and L1 at the body.
    const double s = L1 * (1 - t);
    double w = 0.17 * r * (1 - t) + 0.9 * t;
    const double q = (s - pc) / (1.08 * pl);
    // An elliptical bulge centred on the prey. The test on q keeps the root real, and max means
    // that prey thinner than the neck never narrows it.
    if (std::fabs(q) < 1) w = std::max(w, (0.9 + pw) * std::sqrt(1 - q * q));
    // The squeeze is centred 2 units past the prey's end on the head side, so the narrowing
    // follows the prey as it moves toward the body. With ring = 1 the neck loses 30% of its width
    // there, fading to about 11% two units away.
    const double behind = s - (pc - 1.1 * pl - 2);
    w *= 1 - rg * std::exp(-0.25 * behind * behind);
    if (t < 0.12) w += 0.07 * r * bq * std::pow(1 - t / 0.12, 2);
    if (t < 0.3) w += 0.8 * fn * std::min(0.3 * r, pw + 1) * std::pow(1 - t / 0.3, 2);
    return w;
  };
  // A side point; on the inside of a tight bend the offset is held within the radius of curvature.
  auto side = [&](double t, double sign) {
    // The tangent length is floored at 0.001 so that a degenerate curve, such as a neck of length
    // 0, does not divide by zero in kappa.
    const V2 d1 = B1(t);
    const double phi = std::atan2(d1.y, d1.x), sp = std::max(std::hypot(d1.x, d1.y), 0.001);
    const double kappa = (d1.x * B2.y - d1.y * B2.x) / (sp * sp * sp);
    double off = sign * width(t);
    // off and kappa share a sign on the inside of the bend. An offset beyond the radius of
    // curvature would fold the side back over itself, hence the cap at 85% of it: kappa = 0.1
    // gives a radius of 10 and at most 8.5.
    if (off * kappa > 0) off = std::copysign(std::min(std::fabs(off), 0.85 / std::fabs(kappa)), off);
    return B(t) + off * normal(phi);
  };
  // X and Y are the cubic Bézier of the body written out as polynomials, from the front (s = 0, at
  // the neck's root) to the rear (s = 1). The same control points appear in the bezierCurveTo
  // calls of the interior; change both together or the contour and the interior part.
  auto X = [&](double s) {
    const double u = 1 - s;
    return bq * r * (0.6 * u * u * u + 1.8 * (1 + 0.45 * fb) * u * u * s - 3.9 * u * s * s - 1.3 * s * s * s);
  };
  auto Y = [&](double s) {
    const double u = 1 - s;
    return bq * r * (2.7 * (1 + 0.6 * fb) * u * u * s + 2.1 * u * s * s);
  };
  const double w0 = width(0);
  // Finds where the body becomes as wide as the neck's root, so the two join without a step; 0.6
  // stands if no sample is wide enough. At rest with no meal the root is 0.17 r + 0.07 r = 0.24 r;
  // Y(0.10) is about 0.238 r and Y(0.12) about 0.277 r, so m = 0.12.
  double m = 0.6;
  for (int i = 1; i <= 30; ++i)
    if (Y(0.02 * i) >= w0) {
      m = 0.02 * i;
      break;
    }

  // One path runs out along the -1 side, back along the +1 side, over the body's +Y half to the
  // rear and home along -Y. A single path matters because the fill is translucent: separate neck
  // and body shapes would show a darker overlap.
  ctx.beginPath();
  for (int k = 0; k <= 40; ++k) {
    const V2 p = side(k / 40.0, -1);
    if (k == 0)
      ctx.moveTo(p.x, p.y);
    else
      ctx.lineTo(p.x, p.y);
  }
  for (int k = 0; k <= 40; ++k) {
    const V2 p = side(1 - k / 40.0, 1);
    ctx.lineTo(p.x, p.y);
  }
  for (int k = 0; k <= 24; ++k) {
    const double s = m + (1 - m) * k / 24;
    ctx.lineTo(X(s), Y(s));
  }
  for (int k = 0; k <= 24; ++k) {
    const double s = 1 - (1 - m) * k / 24;
    ctx.lineTo(X(s), -Y(s));
  }
  ctx.closePath();
  ctx.fillStyle = pn.rgba(170, 225, 255, 0.12 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(200, 235, 255, 0.55 * f);
  ctx.lineWidth = 0.9;
  ctx.stroke();

  // The body's interior, swollen by a meal.
  ctx.save();
  // From here on lengths are in the unswollen body's units. Line widths are divided by bq where
  // they should stay the same on screen as the body swells.
  ctx.scale(bq, bq);
  ctx.beginPath();
  ctx.moveTo(0.6 * r, 0);
  ctx.bezierCurveTo(0.6 * r * (1 + 0.45 * fb), -0.9 * r * (1 + 0.6 * fb), -1.3 * r, -0.7 * r, -1.3 * r, 0);
  ctx.bezierCurveTo(-1.3 * r, 0.7 * r, 0.6 * r * (1 + 0.45 * fb), 0.9 * r * (1 + 0.6 * fb), 0.6 * r, 0);
  // The inner save limits the clip to the body's contents. Its restore drops the clip but keeps
  // the scale, which the meal drawn afterwards still needs.
  ctx.save();
  ctx.clip();
  ctx.strokeStyle = pn.rgba(200, 235, 255, 0.2 * f);
  ctx.lineWidth = 1 / bq;
  ctx.beginPath();
  for (int k = -2; k <= 2; ++k) {
    ctx.moveTo(-1.1 * r, 0.15 * k * r);
    ctx.quadraticCurveTo(-0.3 * r, (0.35 * k + 0.2) * r, 0.5 * r, 0.12 * k * r);
  }
  ctx.stroke();
  ctx.fillStyle = pn.rgba(210, 240, 255, 0.28 * f);
  ellipsePath(ctx, -0.4 * r, -0.18 * r, 0.2 * r, 0.13 * r, -0.3);
  ctx.fill();
  ellipsePath(ctx, -0.4 * r, 0.18 * r, 0.2 * r, 0.13 * r, 0.3);
  ctx.fill();
  ctx.fillStyle = pn.rgba(230, 250, 255, 0.5 * f);
  circlePath(ctx, -0.4 * r, 0, 0.06 * r);
  ctx.fill();
  ctx.fillStyle = pn.rgba(230, 195, 130, 0.38 * f);
  for (const auto& [off, rad] : {std::pair{0.0, 0.08}, std::pair{2.1, 0.11}, std::pair{4.2, 0.14}}) {
    const double a = seed + off + 0.15 * ph;
    circlePath(ctx, 0.45 * r * std::cos(a) - 0.2 * r, 0.35 * r * std::sin(a), rad * r);
    ctx.fill();
  }
  ctx.strokeStyle = pn.rgba(225, 245, 255, 0.45 * f);
  // The max with 0 holds the circle at its smallest, 0.063 r, for half of each cycle; in the other
  // half it swells to 0.14 r and back.
  circlePath(ctx, -1.08 * r, 0, 0.14 * r * (0.45 + 0.55 * std::max(std::sin(1.4 * ph), 0.0)));
  ctx.stroke();
  ctx.restore();
  if (b > 0.05) {  // the last meal
    const double c = std::min(b, 1.0);
    circlePath(ctx, -0.35 * r, 0, 0.42 * r * c);
    ctx.fillStyle = pn.rgba(150, 200, 230, 0.1 * c * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(200, 235, 255, 0.25 * c * f);
    ctx.lineWidth = 0.8 / bq;
    ctx.stroke();
  }
  ctx.restore();

  // The prey on its way down the neck.
  if (vc > 0.02 && pc > 0 && pc < L1) {
    // Inverts the distance used in width, so the prey sits in its own bulge: L1 = 40 and pc = 10
    // give tp = 0.75. The strict bounds on pc keep tp inside the curve.
    const double tp = 1 - pc / L1;
    const V2 c = B(tp), d1 = B1(tp);
    ellipsePath(ctx, c.x, c.y, 1.05 * pl, pw + 0.5, std::atan2(d1.y, d1.x));
    ctx.fillStyle = pn.rgba(150, 210, 190, 0.1 * vc * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(190, 240, 220, 0.45 * vc * f);
    ctx.lineWidth = 0.7;
    ctx.stroke();
  }

  // The head: lips opening with the gape, the closed head and its cilia fading out as they open.
  const V2 hd = H - C;
  // H - C is the direction of the curve's tangent at t = 1, so the head continues the neck's line,
  // wiggle included.
  const double psi = std::atan2(hd.y, hd.x);
  const V2 d = dir(psi), n = normal(psi);
  // Between gapes of 0.02 and 0.3 both heads are drawn and cross-fade: at 0.15 the lips have
  // weight 0.15 and the closed head 0.5.
  if (gp > 0.02) {
    const double e = 2 + (lp - 2) * gp;
    const V2 M = H + (0.5 * e * gp) * d;
    V2 p = H - 2 * d + 0.8 * n;
    ctx.beginPath();
    ctx.moveTo(p.x, p.y);
    V2 c1 = H + 1.1 * e * n, e1 = M + 0.9 * e * n + 0.8 * d;
    ctx.quadraticCurveTo(c1.x, c1.y, e1.x, e1.y);
    c1 = M + 1.6 * d;
    e1 = M - 0.9 * e * n + 0.8 * d;
    ctx.quadraticCurveTo(c1.x, c1.y, e1.x, e1.y);
    c1 = H - 1.1 * e * n;
    e1 = H - 2 * d - 0.8 * n;
    ctx.quadraticCurveTo(c1.x, c1.y, e1.x, e1.y);
    ctx.closePath();
    ctx.fillStyle = pn.rgba(170, 225, 255, 0.14 * gp * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(210, 240, 255, 0.35 * gp * f);
    ctx.lineWidth = 0.8;
    ctx.stroke();
    ctx.strokeStyle = pn.rgba(220, 245, 255, 0.18 * gp * f);
    ctx.lineWidth = 0.6;
    ctx.beginPath();
    for (int k = 0; k <= 9; ++k) {
      // The first five cilia belong to one lip and the last five to the other, with j stepping
      // from 0 to 1 along each: k = 7 gives sg = 1, j = 0.5.
      const double sg = k < 5 ? -1 : 1, j = 0.25 * (k % 5);
      const V2 base = M - (0.6 * (0.5 * e * gp) * j) * d + (sg * e * (1 - 0.15 * j)) * n;
      const V2 tip = base + (1.3 + 0.4 * std::sin(9 * ph + k)) * ((0.8 * sg) * n + 0.6 * d);
      ctx.moveTo(base.x, base.y);
      ctx.lineTo(tip.x, tip.y);
    }
    ctx.stroke();
  }
  if (gp < 0.3) {
    const double h = 1 - gp / 0.3;
    V2 p = H - 3.2 * d - 0.9 * n;
    ctx.beginPath();
    ctx.moveTo(p.x, p.y);
    V2 c1 = H - 1.2 * d - 1.955 * n, e1 = H - 1.7 * n;
    ctx.quadraticCurveTo(c1.x, c1.y, e1.x, e1.y);
    // The half circle starts at H - 1.7 n, exactly where the previous curve ended, so no
    // connecting line appears.
    ctx.arc(H.x, H.y, 1.7, psi - PI / 2, psi + PI / 2);
    c1 = H - 1.2 * d + 1.955 * n;
    e1 = H - 3.2 * d + 0.9 * n;
    ctx.quadraticCurveTo(c1.x, c1.y, e1.x, e1.y);
    ctx.fillStyle = pn.rgba(200, 238, 255, 0.45 * h * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(220, 245, 255, 0.6 * h * f);
    ctx.lineWidth = 0.7;
    ctx.stroke();
    ctx.strokeStyle = pn.rgba(225, 248, 255, 0.5 * h * f);
    ctx.lineWidth = 0.5;
    ctx.beginPath();
    for (int k = 0; k <= 10; ++k) {
      const double a = psi - 1.25 + 0.25 * k, w = std::sin(14 * ph - 0.9 * k);
      // The tip direction is pulled 45% of the way toward the head's axis, so the outermost cilia,
      // rooted 1.25 rad off it, lean forward to about 0.69 rad before the beat is added.
      const V2 base = H + 1.7 * dir(a), tip = base + (2.2 + 0.5 * w) * dir(0.55 * a + 0.45 * psi + 0.25 * w);
      ctx.moveTo(base.x, base.y);
      ctx.lineTo(tip.x, tip.y);
    }
    ctx.stroke();
  }
}

// Moves the prey into the body frame, derives the snout from prey size and gape, and builds every
// later part on the same contour functions X and Y. The interior is drawn under a clip; girdles,
// lip and threads follow once it is lifted, because they reach outside the cell.
void draw_didinium(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  if (!draw::drawable(r)) return;
  const bool catching = o.gt >= 0;
  // The prey point in the body frame, at the body's size factor.
  const double sz = (0.12 * o.z + 1) * (1 + 0.3 * orz(o.bulge, 0));
  double px = 0, py = 0;
  if (catching) {
    const double dx = o.gx - o.x, dy = o.gy - o.y, ca = std::cos(o.a), sa = std::sin(o.a);
    // Rotates the world offset by minus the body's angle and divides by the size factor. A body
    // facing a = PI / 2 with prey 10 units along +y and sz = 1 gets px = 10, py = 0.
    px = ratio(dx * ca + dy * sa, sz);
    py = ratio(dy * ca - dx * sa, sz);
    if (!std::isfinite(px) || !std::isfinite(py)) px = py = 0;
  }
  const double pr = ratio(orz(o.gr, 4), sz), gp = catching ? orz(o.gape, 0) : 0.0;
  if (!draw::drawable(pr) || !draw::drawable(gp)) return;

  // The snout shortens and widens to the prey's size as the mouth opens.
  const double tx = 1.3 * r * (1 - gp) + (0.9 * r + 0.1 * pr) * gp;
  // Half-width of the mouth, blended by the gape like tx. For r = 20, pr = 8 and gp = 0.5, tx = 13
  // + 9.4 = 22.4 and W = 1.1 + 8.1 * 0.5 = 5.15.
  const double W = 1.1 + (std::max(1.15 * pr, 1.4) - 1.1) * gp;
  auto X = [&](double be) {
    const double c = std::cos(be);
    // The front half uses a power below 1 for a blunt shoulder. The branch also keeps pow away
    // from negative bases, which would give NaN. The small sine term makes the contour ripple with
    // the phase.
    return (c > 0 ? 0.8 * r * std::pow(c, 0.55) : r * c) + 0.025 * r * std::sin(1.3 * ph + 3 * be);
  };
  auto Y = [&](double be) {
    return 0.8 * r * std::sin(be) * (1 + 0.08 * std::cos(be)) + 0.02 * r * std::sin(2 * be - 1.1 * ph + seed);
  };
  // The snout leaves the barrel at angle al, which grows from 0.27 to 0.67 rad with the gape. The
  // barrel is traced from al round to TAU - al, leaving the front to the snout curves.
  const double al = 0.27 + 0.4 * gp, Gx = X(al), Gy = Y(al);
  const double Qx = (tx + Gx) / 2, Qy = Gy + 0.45 * (W - Gy);
  // Runs from one lip round the rear to the other and leaves the front edge open, so the stroke
  // can omit it; closedOutline adds that edge, bowed forward by the gape, for filling and
  // clipping.
  auto outline = [&] {
    ctx.beginPath();
    ctx.moveTo(tx, W);
    ctx.quadraticCurveTo(Qx, Qy, Gx, Gy);
    for (int k = 1; k <= 40; ++k) {
      const double be = al + (TAU - 2 * al) * k / 40;
      ctx.lineTo(X(be), Y(be));
    }
    ctx.quadraticCurveTo(Qx, -Qy, tx, -W);
  };
  auto closedOutline = [&] {
    outline();
    if (gp > 0) ctx.quadraticCurveTo(tx + 0.5 * W * gp, 0, tx, W);
    ctx.closePath();
  };
  closedOutline();
  ctx.fillStyle = pn.rgba(240, 165, 85, 0.2 * f);
  ctx.fill();
  outline();
  if (gp < 0.05) ctx.closePath();  // an open mouth leaves the front edge unstroked
  ctx.strokeStyle = pn.rgba(255, 205, 145, 0.7 * f);
  ctx.lineWidth = 1.1;
  ctx.stroke();
  // Rebuilt because the stroke replaced the path with the open one, and the clip needs the front
  // edge.
  closedOutline();
  ctx.save();
  ctx.clip();

  ctx.fillStyle = pn.rgba(255, 220, 175, 0.22 * f);
  for (const double be : {0.55, 1.9}) {
    for (int k = 1; k <= 11; ++k) {
      // Runs from -10/12 to 10/12, so the dots stop short of the contour. The middle ones are
      // shifted forward, which makes each row look wrapped round the barrel. The rows use the same
      // two angles as the girdles below.
      const double v = 2.0 * k / 12 - 1;
      circlePath(ctx, X(be) + 0.1 * r * (1 - v * v), v * Y(be), 0.55);
      ctx.fill();
    }
  }
  for (int k = 0; k <= 39; ++k) {
    // The grains' places come from sines of the seed and the index, so a cell keeps its own
    // pattern from frame to frame without storing it. The square root in rho spreads grains over
    // the area instead of crowding the centre.
    const double h1 = 0.5 + 0.5 * std::sin(7.1 * seed + 12.9898 * k);
    const double h2 = 0.5 + 0.5 * std::sin(3.7 * seed + 78.233 * k);
    const double a = TAU * h1 + 0.15 * ph, rho = 0.82 * std::sqrt(h2);
    ctx.fillStyle = pn.rgba(255, 200, 130, (0.15 + 0.1 * ((7 * k) % 3)) * f);
    circlePath(ctx, 0.85 * r * rho * std::cos(a), 0.8 * r * rho * std::sin(a), 0.45 + 0.65 * h1 * h2);
    ctx.fill();
  }
  // The horseshoe macronucleus, open toward the front, and the contractile vacuole.
  ctx.strokeStyle = pn.rgba(255, 195, 120, 0.18 * f);
  ctx.lineWidth = 0.096 * r;
  ctx.beginPath();
  ctx.arc(-0.12 * r, 0, 0.288 * r, 0.9, TAU - 0.9);
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(255, 230, 200, 0.35 * f);
  ctx.lineWidth = 0.6;
  circlePath(ctx, -0.82 * r, 0, 0.4 + 0.09 * r * (0.5 + 0.5 * std::max(std::sin(0.9 * ph + seed), 0.0)));
  ctx.stroke();
  // The rods of the snout, fading toward the rear.
  const double wt = 1.2 + (0.8 * W - 1.2) * gp, wr = 0.9 + (std::max(0.7 * pr, 0.9) - 0.9) * gp;
  auto rodX = [&](double u) { return tx + (0.15 * r - tx) * u; };
  auto rodW = [&](double u) { return wt + (wr - wt) * u; };
  ctx.lineWidth = 0.5;
  // Each third of the rods is stroked separately because a stroke has one colour: the alphas are
  // 0.2, 0.14 and 0.08 times f.
  for (int q = 0; q <= 2; ++q) {
    const double u0 = q / 3.0, u1 = (q + 1) / 3.0;
    ctx.strokeStyle = pn.rgba(255, 215, 165, (0.2 - 0.06 * q) * f);
    ctx.beginPath();
    for (const double k : {1.0, -1.0, 0.33, -0.33}) {
      ctx.moveTo(rodX(u0), k * rodW(u0));
      ctx.lineTo(rodX(u1), k * rodW(u1));
    }
    ctx.stroke();
  }
  const double gv = catching ? orz(o.gvac, 0) : 0.0;
  if (gv > 0.01) {  // the prey inside, only its part within the cell showing
    const double s = 0.45 * r * (0.5 + 0.5 * std::min(orz(o.bulge, 0), 1.0));
    ellipsePath(ctx, px, py, 1.2 * s, s);
    ctx.fillStyle = pn.rgba(255, 200, 140, 0.12 * gv * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(255, 220, 170, 0.5 * gv * f);
    ctx.lineWidth = 0.8;
    ctx.stroke();
  }
  // Ends the clip; the cilia drawn next would otherwise be cut off at the contour.
  ctx.restore();

  // The two girdles of cilia swept toward the rear; the front one follows the opening mouth.
  ctx.strokeStyle = pn.rgba(255, 220, 175, 0.5 * f);
  ctx.lineWidth = 0.6;
  ctx.beginPath();
  for (const double b0 : {0.55, 1.9}) {
    const bool front = b0 == 0.55;
    for (const double sg : {-1.0, 1.0}) {
      for (int q = 0; q <= 5; ++q) {
        const double be = sg * (b0 + 0.05 * (q - 2.5));
        double bx = X(be), by = Y(be);
        if (front) {
          // As the gape grows, the front girdle's roots slide from the barrel to just behind the
          // lip, spaced 0.6 apart. At a full gape they no longer depend on X and Y.
          bx += (tx - 0.15 * W - 0.6 * (q - 2.5) - bx) * gp;
          by += (sg * W - by) * gp;
        }
        // Neighbouring cilia lag by 0.9 rad, so the beat travels along the girdle, and the b0 term
        // sets the two girdles out of step.
        const double w = std::sin(14 * ph - 0.9 * q + 3 * b0);
        const double len = (0.2 + 0.05 * w) * r * (front ? 1 + 0.3 * gp : 1.0);
        const double an = be + sg * (-0.6 + 0.35 * w);
        ctx.moveTo(bx, by);
        ctx.lineTo(bx + len * std::cos(an), by + len * std::sin(an));
      }
    }
  }
  ctx.stroke();
  if (gp > 0.05) {
    ctx.strokeStyle = pn.rgba(255, 220, 170, 0.6 * gp * f);
    ctx.lineWidth = 1;
    ellipsePath(ctx, tx, 0, std::max(0.28 * W, 0.6), W);
    ctx.stroke();
  }
  // Capture threads shot at a prey still in front of the closed snout, whipping with the catch clock.
  const double xe = px - 0.85 * pr;
  // xe is the prey's near side, 0.85 of its radius short of the centre. Threads need it more than
  // 0.5 ahead of the snout, so none are drawn backward into the cell.
  if (catching && gp < 0.05 && xe > tx + 0.5) {
    const double gt = std::isfinite(o.gt) ? o.gt : 0.0;
    ctx.strokeStyle = pn.rgba(255, 235, 200, 0.55 * f);
    ctx.lineWidth = 0.5;
    ctx.beginPath();
    for (int k = -1; k <= 1; ++k) {
      const double ye = py + 0.25 * k * pr;
      ctx.moveTo(tx, 0.4 * k);
      // Only the control point swings, so each thread whips in the middle while its ends stay on
      // the snout and the prey; the 2 * k term puts the three out of step.
      ctx.quadraticCurveTo((xe + tx) / 2, 0.5 * ye + 0.6 * std::sin(9 * gt + 2 * k), xe, ye);
    }
    ctx.stroke();
  }
}

}  // namespace velm
