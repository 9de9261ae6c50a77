// Two attached ciliates: the suctorian, a pear-shaped cell on a short stalk with four bundles of knobbed
// tentacles that fasten onto a caught prey and suck its cytoplasm in, and stentor, the blue trumpet that
// stretches out and opens a crown of membranelles when relaxed and pulls into a pear when it contracts.
#include <algorithm>
#include <array>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"
#include "painter/ProtistOutline.h"

namespace velm {

using draw::circlePath;
using draw::ellipsePath;

namespace {

// Slow filling and quick emptying of a contractile vacuole, 0 to 1, at cycle position u.
double pulse(double u) {
  // Both branches give 1 at u = 0.85, so there is no jump: u = 0.425 and u = 0.925 both give 0.5.
  // The caller has to keep u between 0 and 1.
  return u < 0.85 ? u / 0.85 : (1 - u) / 0.15;
}

// One tentacle as a quadratic curve in body coordinates. tipA is the free direction of the tip; it
// is not updated when the tip is pulled onto a prey, and it goes on setting the knob's tilt and
// the droplets' timing.
struct Tentacle {
  Vec2 base, ctrl, tip;
  double tipA = 0;
  int bundle = 0;
};

// A drop of cytoplasm in transit. k scales its alpha, and a drop with k at or below 0 is not
// drawn.
struct Droplet {
  Vec2 p;
  double k = 0;
};

}  // namespace

// The foot of the stalk is the origin, the stalk runs along +x to S, and the cell fills S to S +
// B. All tentacles are computed first, because a caught prey may still move one fan; then they are
// stroked, the cell is painted over their roots, and droplets and knobs come last on top.
void adraw_suctorian(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), S = 1.8 * r, B = 1.45 * r, q = 1 + 0.06 * orz(o.gulp, 0);
  // Sideways sway of the stalk. It moves only the middle control point, so the foot and the joint
  // with the cell stay put and the stalk's middle shifts by half of w.
  const double s = draw::seedOf(o.seed), w = 0.08 * r * std::sin(0.4 * ph + s);

  ctx.strokeStyle = pn.rgba(200, 220, 245, 0.16 * f);
  ctx.lineWidth = 0.12 * r;
  ctx.beginPath();
  ctx.moveTo(0, 0);
  ctx.quadraticCurveTo(0.5 * S, w, S, 0);
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(225, 238, 255, 0.4 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (const double e : {-0.025 * r, 0.025 * r}) {
    ctx.moveTo(0, e);
    ctx.quadraticCurveTo(0.5 * S, w + e, S, e);
  }
  ctx.stroke();
  ellipsePath(ctx, 0, 0, 0.06 * r, 0.18 * r);
  ctx.fillStyle = pn.rgba(210, 228, 250, 0.3 * f);
  ctx.fill();

  // Four fans of nine tentacles.
  const struct {
    // Root point, mean direction and length factor of a fan. Entries 0 and 1 mirror each other
    // across the x axis, as do 2 and 3. The y value is used again later to put the growing food
    // vacuole on the feeding side.
    double x, y, dir, lf;
  } bundles[4] = {{S + 0.84 * B, -0.55 * r, -1, 1},
                  {S + 0.84 * B, 0.55 * r, 1, 1},
                  {S + 0.97 * B, -0.2 * r, -0.35, 0.8},
                  {S + 0.97 * B, 0.2 * r, 0.35, 0.8}};
  // Four fans of nine, stored fan after fan, so tentacle t of fan b is entry 9 * b + t.
  std::array<Tentacle, 36> ten{};
  for (int b = 0; b < 4; ++b) {
    const Vec2 X{bundles[b].x, bundles[b].y};
    for (int t = 0; t < 9; ++t) {
      // The hash gives each tentacle a length that stays the same from frame to frame, between
      // 0.55 r and r before the fan's factor.
      const double h = fract(43758.5 * std::sin(3.7 * t + 7.1 * b + 31 * s));
      const double th = bundles[b].dir + 0.075 * (t - 4) + 0.03 * std::sin(0.7 * ph + t + b);
      // The bend, at most 0.1 radians. The control point takes 0.4 of it and the tip all of it,
      // which curves the tentacle instead of merely turning it.
      const double l = (0.55 + 0.45 * h) * r * bundles[b].lf, om = 0.1 * std::sin(1.3 * t + 0.5 * ph + b);
      Tentacle& T = ten[static_cast<std::size_t>(9 * b + t)];
      T.base = X + Vec2{std::cos(th), std::sin(th)} * (0.04 * r);
      T.ctrl = X + Vec2{std::cos(th + 0.4 * om), std::sin(th + 0.4 * om)} * (0.55 * l);
      T.tip = X + Vec2{std::cos(th + om), std::sin(th + om)} * l;
      T.tipA = th + om;
      T.bundle = b;
    }
  }

  // A held prey: the nearest fan fastens onto it and droplets run down its tentacles.
  const double gt = o.gt;
  double k = 0;
  int grip = 0;
  std::array<Droplet, 18> drops{};
  int nd = 0;
  if (gt >= 0) {
    const double dx = o.gx - o.ax, dy = o.gy - o.ay, ca = std::cos(o.a), sa = std::sin(o.a);
    // Rotates the offset from the anchor by -a into the frame the cell is drawn in. With a = PI /
    // 2 and a prey 10 units along +y, dx = 0 and dy = 10 give P = (10, 0), straight ahead of the
    // foot.
    const Vec2 P{dx * ca + dy * sa, dy * ca - dx * sa};
    // The grip closes over the first 0.8 of gt: at 0.4 the tips are halfway, and from 0.8 on they
    // stay attached.
    k = clamp01(gt / 0.8);
    const double G = 0.7 * orz(o.gr, 4);
    double best = pdraw::len(P - Vec2{bundles[0].x, bundles[0].y});
    for (int b = 1; b < 4; ++b) {
      const double d = pdraw::len(P - Vec2{bundles[b].x, bundles[b].y});
      // The strict comparison leaves a tie with the lower-numbered fan, so the choice does not
      // flicker between two equal ones.
      if (d < best) {
        best = d;
        grip = b;
      }
    }
    if (k > 0) {
      const Vec2 X{bundles[grip].x, bundles[grip].y};
      const double phi = std::atan2(P.y - X.y, P.x - X.x);
      for (int t = 0; t < 9; ++t) {
        Tentacle& T = ten[static_cast<std::size_t>(9 * grip + t)];
        // Triples each tentacle's deviation from the line to the prey, so a tip 0.1 radians off
        // lands 0.3 radians round the prey and the knobs spread out. Taking G away from P puts the
        // contact points on the side facing the cell. ang is applied to the difference before it
        // is tripled, because a leftover full turn would be tripled too.
        const double psi = phi + 3 * ang(T.tipA - phi);
        // Blends from the free tip to the contact point, so at k = 0 nothing has moved and the
        // grip begins without a jump.
        T.tip = T.tip + (Vec2{P.x - G * std::cos(psi), P.y - G * std::sin(psi)} - T.tip) * k;
        // The bend has to be rebuilt from the moved tip; the old control point would leave a kink
        // in the stretched tentacle.
        T.ctrl = pdraw::mid(T.base, T.tip) + Vec2{std::cos(T.tipA), std::sin(T.tipA)} * (0.1 * r);
        for (const double off : {0.0, 0.5}) {
          // Position along the tentacle, 0 at the tip and 1 at the root, with two drops half a
          // cycle apart. tipA can be negative, and fmod keeps that sign: gt = 1 and tipA = -1 give
          // -0.3, whose sine is negative, so the drop gets a negative k and is passed over when
          // drawing.
          const double u = std::fmod(0.7 * gt + 3 * T.tipA + off, 1.0);
          drops[static_cast<std::size_t>(nd++)] = {
              T.tip * ((1 - u) * (1 - u)) + T.ctrl * (2 * u * (1 - u)) + T.base * (u * u),
              std::sin(PI * u) * k};
        }
      }
    }
  }

  // A single path with all the tentacles is stroked twice, first wide and faint as a halo, then
  // thin and brighter as the core.
  ctx.beginPath();
  for (const Tentacle& T : ten) {
    ctx.moveTo(T.base.x, T.base.y);
    ctx.quadraticCurveTo(T.ctrl.x, T.ctrl.y, T.tip.x, T.tip.y);
  }
  ctx.strokeStyle = pn.rgba(200, 220, 250, 0.16 * f);
  ctx.lineWidth = 0.07 * r;
  ctx.stroke();
  ctx.strokeStyle = pn.rgba(225, 240, 255, 0.42 * f);
  ctx.lineWidth = 0.45;
  ctx.stroke();

  // The pear's outline, kept as a function because it is needed again after other shapes have
  // replaced the path. q widens the body by 6% per unit of gulp, while the neck at the stalk keeps
  // its 0.1 r.
  auto cell = [&] {
    ctx.beginPath();
    ctx.moveTo(S - 0.02 * r, -0.1 * r);
    ctx.bezierCurveTo(S + 0.3 * B, -0.18 * r * q, S + 0.55 * B, -0.64 * r * q, S + 0.82 * B, -0.62 * r * q);
    ctx.quadraticCurveTo(S + 1.02 * B, -0.55 * r * q, S + B, 0);
    ctx.quadraticCurveTo(S + 1.02 * B, 0.55 * r * q, S + 0.82 * B, 0.62 * r * q);
    ctx.bezierCurveTo(S + 0.55 * B, 0.64 * r * q, S + 0.3 * B, 0.18 * r * q, S - 0.02 * r, 0.1 * r);
    ctx.closePath();
  };
  cell();
  ctx.fillStyle = pn.rgba(195, 212, 250, 0.15 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(225, 238, 255, 0.6 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.save();
  ctx.clip();
  pn.dimOn();
  ctx.fillStyle = pn.rgba(0, 0, 0, 0.14 * f);
  ctx.fill();
  pn.dimOff();

  ctx.fillStyle = pn.rgba(215, 228, 255, 0.05 * f);
  // Four ellipses, shrinking and shifting towards -y, overlap so that their faint alphas add up to
  // a soft sheen off the centre.
  for (int n = 0; n < 4; ++n) {
    const double t = 0.1 + 0.18 * n;
    ellipsePath(ctx, S + 0.62 * B - 0.15 * B * t, -0.2 * r * t, (1 - t) * 0.55 * B, (1 - t) * 0.6 * r);
    ctx.fill();
  }
  // Sets the outline again, as the ellipses above took over the path. Under the clip only the
  // inner half of each stroke shows, and the three widths add up to a glow that is strongest at
  // the edge.
  cell();
  ctx.strokeStyle = pn.rgba(220, 235, 255, 0.05 * f);
  for (const double lw : {0.05, 0.1, 0.15}) {
    ctx.lineWidth = lw * r;
    ctx.stroke();
  }

  ctx.fillStyle = pn.rgba(230, 236, 255, 0.22 * f);
  for (int j = 0; j < 40; ++j) {
    const double h = fract(43758.5 * std::sin(12.9898 * j + 13 * s));
    // Stepping by 0.618 and keeping the fraction spreads the grains evenly along the cell without
    // clumps. The y range narrows with u below 0.55 to follow the neck: at u = 0.275 it is half as
    // wide.
    const double u = 0.15 + 0.8 * std::fmod(0.618 * j, 1.0);  // along the cell, so (x - S) / B
    circlePath(ctx, S + u * B, (2 * h - 1) * 0.55 * r * std::min(u / 0.55, 1.0),
               (0.012 + 0.01 * (j % 3)) * r);
    ctx.fill();
  }

  if (o.vr) {  // a ciliated internal bud
    const Vec2 E{S + 0.42 * B, 0.12 * r};
    ellipsePath(ctx, E.x, E.y, 0.22 * r, 0.16 * r, 0.2);
    ctx.fillStyle = pn.rgba(220, 232, 255, 0.12 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(235, 242, 255, 0.35 * f);
    ctx.lineWidth = 0.5;
    ctx.stroke();
    ctx.strokeStyle = pn.rgba(235, 242, 255, 0.25 * f);
    ctx.lineWidth = 0.35;
    ctx.beginPath();
    for (int n = 0; n < 3; ++n) {
      // e is the distance from the bud's centre as a share of its half-length, and v the ellipse's
      // height there. The outer lines have e = 0.45 and v = 0.89, so they end a little sooner than
      // the middle one.
      const double x = E.x - 0.1 * r + 0.1 * r * n, e = (x - E.x) / (0.22 * r);
      const double v = std::sqrt(std::max(0.0, 1 - e * e));
      ctx.moveTo(x, 0.12 * r - 0.13 * r * v);
      ctx.quadraticCurveTo(x + 0.03 * r * std::sin(9 * ph + n), 0.12 * r, x, 0.12 * r + 0.13 * r * v);
    }
    ctx.stroke();
  }

  const Vec2 N{S + 0.6 * B, -0.05 * r};
  ellipsePath(ctx, N.x, N.y, 0.3 * r, 0.26 * r, 0.2);
  ctx.fillStyle = pn.rgba(200, 212, 255, 0.18 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(215, 225, 255, 0.35 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();
  ctx.fillStyle = pn.rgba(225, 232, 255, 0.3 * f);
  for (int j = 0; j < 11; ++j) {
    // Successive grains turn by the golden angle and move out with the square root of the index,
    // which fills the disc evenly. The outermost lies at about 0.215 r, inside the nucleus.
    const double al = 2.39996 * j + 2 * s, d = 0.22 * r * std::sqrt((j + 0.5) / 11);
    circlePath(ctx, N.x + d * std::cos(al), N.y + 0.85 * d * std::sin(al), 0.022 * r);
    ctx.fill();
  }

  for (int v = 0; v < 2; ++v) {
    const double rad = 0.12 * r * pulse(std::fmod(0.16 * ph + s + 0.5 * v, 1.0));
    // Skips a vacuole that is nearly empty, that is while pulse is below about one sixth, so no
    // speck is left at the end of its cycle.
    if (!(rad > 0.02 * r)) continue;
    circlePath(ctx, S + 0.8 * B, (v == 0 ? -0.32 : 0.32) * r, rad);
    ctx.fillStyle = pn.rgba(10, 18, 30, 0.3 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(225, 240, 255, 0.38 * f);
    ctx.lineWidth = 0.5;
    ctx.stroke();
  }

  if (k > 0) {
    // The meal collects on the side of the gripping fan. Its radius stays at 0.05 r until gt =
    // 0.8, then grows with gt and stops at 0.25 r when gt reaches 4.
    circlePath(ctx, S + 0.72 * B, 0.4 * bundles[grip].y, 0.25 * r * clamp(0.25 * gt, 0.2, 1.0));
    ctx.fillStyle = pn.rgba(255, 220, 170, 0.22 * f * k);
    ctx.fill();
  }
  ctx.restore();

  ctx.fillStyle = pn.rgba(255, 225, 175, 0.7 * f);
  for (int i = 0; i < nd; ++i) {
    const Droplet& d = drops[static_cast<std::size_t>(i)];
    if (!(d.k > 0)) continue;  // a droplet whose cycle has not begun yet
    circlePath(ctx, d.p.x, d.p.y, 0.04 * r);
    ctx.fillStyle = pn.rgba(255, 225, 175, 0.7 * f * d.k);
    ctx.fill();
  }

  // Drawn last so that the knobs cover the ends of the tentacles, including those already pulled
  // onto the prey.
  for (const Tentacle& T : ten) {
    ellipsePath(ctx, T.tip.x, T.tip.y, 0.045 * r, 0.035 * r, T.tipA);
    ctx.fillStyle = pn.rgba(225, 238, 255, 0.4 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(245, 250, 255, 0.7 * f);
    ctx.lineWidth = 0.45;
    ctx.stroke();
  }
}

// The foot is the origin and the body runs along +x to L. Parts are placed by t, 0 at the foot and
// 1 at the rim, with hw(t) as the half-width, so the shape taken from c carries the innards along.
// The crown, the rim and the outer cilia follow after the clip is lifted.
void adraw_stentor(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed), c = nz(o.c, 1);
  // ct is the degree of contraction and op how far the crown is open. c = 1 gives ct = 0, op = 1
  // and L = 4 r; at c = 0.6 the crown has just closed with ct at 0.62; c = 0.35 gives ct = 1 and L
  // = 1.4 r.
  const double ct = clamp01((1 - c) / 0.65), op = clamp01((c - 0.6) / 0.3), L = 4 * r * c;
  const double W = 0.85 * r * (0.55 + 0.45 * c), e = 2.2 - 1.5 * ct;
  auto hw = [&](double t) {
    const double u = clamp01(t);
    // The exponent makes the shape: at t = 0.5 it gives 0.26 W when relaxed, a slender trumpet,
    // and 0.86 W when contracted, a full pear. At the ends the sine vanishes, so the foot stays at
    // 0.05 W and the rim at W. Clamping t keeps pow off negative bases.
    return (0.05 + 0.95 * std::pow(u, e)) * W * (1 + 0.35 * ct * std::sin(PI * u));
  };

  ctx.strokeStyle = pn.rgba(150, 190, 255, 0.35 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int m = -2; m <= 2; ++m) {
    const double a = PI + 0.35 * m, ca = std::cos(a), sa = std::sin(a);
    ctx.moveTo(0.04 * r * ca, 0.04 * r * sa);
    ctx.lineTo(0.16 * r * ca, 0.16 * r * sa);
  }
  ctx.stroke();

  ctx.beginPath();
  ctx.moveTo(0, -hw(0));
  for (int j = 1; j <= 30; ++j) ctx.lineTo(L * j / 30, -hw(j / 30.0));
  // Closes the wide end with a shallow bulge between the two rim points instead of a straight
  // edge.
  ctx.quadraticCurveTo(L + 0.12 * W, 0, L, hw(1));
  for (int j = 30; j >= 0; --j) ctx.lineTo(L * j / 30, hw(j / 30.0));
  ctx.closePath();
  ctx.fillStyle = pn.rgba(70, 130, 255, 0.17 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(140, 185, 255, 0.55 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.save();
  ctx.clip();
  pn.dimOn();
  ctx.fillStyle = pn.rgba(0, 0, 0, 0.12 * f);
  ctx.fill();
  pn.dimOff();

  ctx.fillStyle = pn.rgba(150, 195, 255, 0.05 * f);
  for (const double t : {0.1, 0.3, 0.5}) {
    ellipsePath(ctx, 0.62 * L, -0.22 * W * t - 0.1 * W, (1 - t) * 0.45 * L, (1 - t) * 0.75 * W);
    ctx.fill();
  }

  // Clear and pigmented stripes, twisting slightly along the body and held inside the outline.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0) {
      ctx.strokeStyle = pn.rgba(150, 200, 255, 0.12 * f);
      ctx.lineWidth = 0.02 * r;
    } else {
      ctx.strokeStyle = pn.rgba(60, 120, 255, 0.28 * f);
      ctx.lineWidth = 0.035 * r;
    }
    ctx.beginPath();
    for (int i = 0; i < 9; ++i) {
      // The second pass is shifted by half a stripe, so the pigmented stripes fall between the
      // clear ones.
      const double sg = 0.2 * (i + 0.5 * pass) - 0.9;
      for (int n = 0; n <= 20; ++n) {
        const double t = 0.04 + 0.94 * n / 20;
        // Stripes are a share of the half-width, so they fan out with the trumpet. The twist adds
        // up to 0.15 towards the rim, and the clamp at 0.97 holds the outermost ones inside.
        const double y = hw(t) * clamp(sg + 0.15 * t * (1 - 0.5 * ct), -0.97, 0.97);
        if (n == 0)
          ctx.moveTo(t * L, y);
        else
          ctx.lineTo(t * L, y);
      }
    }
    ctx.stroke();
  }

  ctx.strokeStyle = pn.rgba(200, 220, 255, 0.18 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int n = 0; n <= 20; ++n) {
    const double t = 0.25 + 0.03 * n, y = 0.25 * hw(t) * std::sin(9 * t + seed);
    if (n == 0)
      ctx.moveTo(t * L, y);
    else
      ctx.lineTo(t * L, y);
  }
  ctx.stroke();
  for (int k = 0; k <= 10; ++k) {
    // The beads use the strand's own sine formula, and every second strand point is a bead; change
    // the two formulas together. The floor of 0.05 r keeps beads visible where the body is thin.
    const double t = 0.25 + 0.06 * k, rho = std::max(0.05 * r, 0.12 * hw(t));
    ellipsePath(ctx, t * L, 0.25 * hw(t) * std::sin(9 * t + seed), rho * (1.2 - 0.3 * ct), rho);
    ctx.fillStyle = pn.rgba(200, 222, 255, 0.24 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(220, 235, 255, 0.4 * f);
    ctx.lineWidth = 0.45;
    ctx.stroke();
  }

  for (int m = 0; m < 6; ++m) {  // food vacuoles travelling from the mouth toward the foot
    // One trip runs from t = 0.8 down to 0.25, with the vacuole losing 40% of its radius and
    // fading on the way.
    const double u = std::fmod(m / 6.0 + 0.02 * ph + 0.1 * seed, 1.0), t = 0.8 - 0.55 * u;
    circlePath(ctx, t * L, 0.45 * hw(t) * std::sin(2.4 * m + seed),
               (0.05 + 0.03 * (m % 3)) * r * (1 - 0.4 * u));
    ctx.fillStyle = pn.rgba(150, 220, 140, (0.28 - 0.12 * u) * f);
    ctx.fill();
  }

  const double pv = 0.45 + 0.55 * std::max(std::sin(1.2 * ph), 0.0);
  ctx.strokeStyle = pn.rgba(215, 235, 255, 0.42 * f);
  ctx.fillStyle = pn.rgba(200, 225, 255, 0.06 * f);
  ctx.lineWidth = 0.6;
  circlePath(ctx, 0.86 * L, -0.55 * hw(0.86), std::max(0.03 * r, 0.13 * W * pv));
  ctx.fill();
  ctx.stroke();
  ctx.beginPath();
  ctx.moveTo(0.84 * L, -0.6 * hw(0.84));
  for (int j = 1; j <= 16; ++j) {
    // The line runs at the same share of the half-width, -0.6, from t = 0.84 down to 0.2, and so
    // follows the body's flare.
    const double t = 0.84 - 0.04 * j;
    ctx.lineTo(t * L, -0.6 * hw(t));
  }
  ctx.stroke();

  ctx.strokeStyle = pn.rgba(200, 225, 255, 0.4 * f);
  ctx.lineWidth = 0.05 * r;
  ctx.beginPath();
  ctx.moveTo(L - 0.02 * W, 0.8 * hw(1));
  // Leads from the rim to the point where the dark mouth is drawn next; both use 0.86 L and 0.15
  // of the half-width there.
  ctx.quadraticCurveTo(0.94 * L, 0.3 * hw(0.94), 0.86 * L, 0.15 * hw(0.86));
  ctx.stroke();
  ellipsePath(ctx, 0.86 * L, 0.15 * hw(0.86), 0.1 * r, 0.07 * r, 0.6);
  ctx.fillStyle = pn.rgba(10, 20, 40, 0.25 * f);
  ctx.fill();
  ctx.restore();

  // The rim seen at a slant, exactly as high as the end of the outline. Half of it lies beyond L,
  // which is why it comes after the restore.
  ellipsePath(ctx, L, 0, 0.14 * W, hw(1));
  ctx.strokeStyle = pn.rgba(170, 205, 255, 0.5 * f);
  ctx.lineWidth = 0.8;
  ctx.stroke();

  if (op > 0) {  // the crown of membranelles, with a wave running round it, and the feeding current
    ctx.strokeStyle = pn.rgba(210, 230, 255, 0.55 * f * op);
    ctx.lineWidth = 0.5;
    ctx.beginPath();
    for (int n = 0; n < 40; ++n) {
      // Five wave crests share the 40 membranelles, one for every eight, and the phase term moves
      // them round the rim.
      const double phi = TAU * n / 40, b = 0.5 + 0.5 * std::sin(5 * phi - 14 * ph);
      const double lam = (0.12 + 0.08 * b) * r * op, x0 = L + 0.14 * W * std::cos(phi);
      // Foreshortening: the reach along x is full at the front of the ring and 0.4 of that at the
      // back.
      const double k = 0.7 + 0.3 * std::cos(phi), y0 = hw(1) * std::sin(phi);
      ctx.moveTo(x0 + 0.02 * r, y0);
      ctx.lineTo(x0 + k * lam, y0 + 0.5 * lam * std::sin(phi) + 0.25 * lam * b);
    }
    ctx.stroke();
    if (!pn.MEAS)
      for (int i = 0; i < 10; ++i) {
        // A particle starts 3 W away and ends at the centre of the rim, with its angle narrowing
        // on the way and odd and even ones coming from opposite sides. The alpha is 0 at u = 0 and
        // u = 1, so the jump back to the start does not show.
        const double u = std::fmod(0.37 * i + 0.45 * ph, 1.0), sg = i % 2 == 1 ? 1.0 : -1.0;
        const double be = sg * (0.4 + 0.35 * (i % 3)) * (1 - u) * 1.6, d = 3 * W * (1 - u);
        circlePath(ctx, L + d * std::cos(be), d * std::sin(be), 0.03 * r);
        ctx.fillStyle = pn.rgba(200, 220, 255, 0.5 * f * op * std::min(4 * u * (1 - u), 1.0));
        ctx.fill();
      }
  }

  ctx.strokeStyle = pn.rgba(170, 205, 255, 0.2 * f);
  ctx.lineWidth = 0.35;
  ctx.beginPath();
  for (int j = 2; j <= 27; ++j) {
    // Both sides share the swaying x of the tip, so the cilia beat as mirror images. The range of
    // j leaves the foot and the rim bare.
    const double t = j / 30.0, x = t * L + 0.03 * r * std::sin(0.8 * j + 10 * ph), h = hw(t);
    ctx.moveTo(t * L, -(h + 0.02 * r));
    ctx.lineTo(x, -(h + 0.09 * r));
    ctx.moveTo(t * L, h + 0.02 * r);
    ctx.lineTo(x, h + 0.09 * r);
  }
  ctx.stroke();
}

}  // namespace velm
