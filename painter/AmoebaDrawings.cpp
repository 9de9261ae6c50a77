// The naked amoebae: amoeba, a translucent ever-changing blob with up to six pseudopods that, while it
// engulfs prey, swells, pulls its pseudopods in and grows a food cup around the prey; and pelomyxa, the
// sausage-shaped giant amoeba with a clear front cap, a tufted tail knob and a crowd of streaming
// inclusions.
#include <algorithm>
#include <array>
#include <cmath>

#include "model/BodyShape.h"
#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"
#include "painter/ProtistOutline.h"

namespace velm {

using draw::circlePath;
using draw::ellipsePath;

namespace {

// Cubic ease from 0 to 1 with zero slope at both ends, so a movement starts and stops without a
// jerk; 0.5 maps to 0.5. It does not clamp, and x = 2 would give -4, so callers pass their ratio
// through clamp01 first.
double smooth(double x) {
  return (3 - 2 * x) * x * x;
}

// The prey ellipse as seen along the ray from the origin in direction (du, dv) of the ellipse's own axis
// frame: the quadratic's terms for an ellipse of semi-axes (p, q) centred at (u, v).
struct RayHit {
  // A point t along the ray lies on the ellipse when a*t*t - 2*b*t + c = 0, so the crossings are
  // (2b ± sqrt(disc)) / (2a). Here b is half the linear term with its sign turned. A negative disc
  // means the ray's line misses the ellipse, and the default of -1 stands for that.
  double a = 0, b = 0, disc = -1;
};
// The semi-axes p and q must not be zero, because their squares divide. For direction (1, 0),
// centre (5, 0) and semi-axes 2 and 1, a = 0.25, b = 1.25 and disc = 1, which gives crossings at 3
// and 7, the centre plus and minus 2.
RayHit rayEllipse(double du, double dv, double u, double v, double p, double q) {
  const double p2 = p * p, q2 = q * q;
  RayHit h;
  h.a = du * du / p2 + dv * dv / q2;
  h.b = du * u / p2 + dv * v / q2;
  // c is negative when the origin lies inside the ellipse; the near crossing is then behind the
  // origin and the far one ahead of it.
  const double c = u * u / p2 + v * v / q2 - 1;
  h.disc = 4 * h.b * h.b - 4 * h.a * c;
  return h;
}

}  // namespace

// The outline is a radius for each of 96 directions around the body's centre: a wobbling blob,
// plus the pseudopods, reshaped by the food cup during a meal. That outline then becomes the clip
// for everything drawn inside it. The first rotation assumes a canvas already turned by o.a, and
// it is made before the save, so it still holds on return and the caller has to restore its own
// state.
void draw_amoeba(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  ctx.rotate(ang(nz(o.a0, o.a) - o.a));
  const double al = nz(o.a0, o.a);

  const bool meal = o.gt >= 0;
  double bf = 1, ps = 1;
  // These values matter during a meal alone; the blocks that read them later test meal first.
  double px = 0, py = 0, thp = 0, D = 0, be = 0, A1 = 1, A2 = 1, u = 0, v = 0, S2 = 0, S3 = 1, R0 = 0;
  const double m = 0.3 * r;
  // The meal runs on o.gt. The cup reaches out until 2.5 (S2), and its mouth closes from 2.5 to
  // 6.5 (S3). The body swells until 3, to at most 1.6 times its size, and sinks back partly
  // between 4 and 20. The pseudopods shrink to 0.15 of their length by about 0.67 and grow out
  // again from 8.8 to 13.6.
  if (meal) {
    const double G = orz(o.gr, 4), gt = o.gt;
    const double dx = o.gx - o.x, dy = o.gy - o.y, ca = std::cos(al), sa = std::sin(al);
    // Turns the offset to the prey by -al into the rotated canvas frame, so that it can be
    // compared with the outline's angles.
    px = ca * dx + sa * dy;
    py = ca * dy - sa * dx;
    thp = std::atan2(py, px);
    D = std::hypot(px, py);
    be = nz(o.gax, al) - al;
    A1 = 0.12 * r + 1.15 * orz(o.gex, G);
    A2 = 0.14 * r + 1.5 * orz(o.gwd, G);
    u = std::cos(be) * px + std::sin(be) * py;
    v = std::cos(be) * py - std::sin(be) * px;
    const double e1 = clamp01((gt - 4) / 16), e4 = clamp01(gt / 3), e5 = clamp01((e1 - 0.3) / 0.3);
    S2 = smooth(clamp01(gt / 2.5));
    S3 = 1 - smooth(clamp01((gt - 2.5) / 4));
    bf = 1 + std::min(G / r, 1.5) * 0.4 * e4 * (1 - 0.6 * e1);
    ps = 1 - 0.85 * std::min(1.5 * gt, 1.0) * (1 - e5);
    const double sb = std::sin(be - thp), cb = std::cos(be - thp);
    // The square root is the prey ellipse's half-width across the line of sight, so R0 is the
    // half-width of the cup's mouth. Seen along the ellipse's own axis it is 0.8 * S3 * A2, and it
    // falls to 0 as S3 does.
    R0 = 0.8 * S3 * std::sqrt(A1 * A1 * sb * sb + A2 * A2 * cb * cb);
  }
  // As o.split runs from sdur down to 0, q goes from 0 to 1. The pseudopods are gone by q = 0.25,
  // stay away until 0.85 and are back at full length at 1. Multiplying ps lets this combine with a
  // meal's own shrinking.
  if (o.split > 0) {
    const double q = 1 - o.split / orz(o.sdur, 1);
    ps *= 1 - clamp01(4 * q) * clamp01((1 - q) / 0.15);
  }

  const std::array<Pod, 6> pods = amoebaPods(o);
  Vec2 S[96];
  double P[96];
  for (int i = 0; i < 96; ++i) {
    const double th = TAU * i / 96;
    // The angle enters with whole multiples, 3 and 5, so the wave meets itself where the loop
    // closes. Before bf the radius stays between 0.68r and 0.88r.
    double rho =
        bf * r * (0.78 + 0.06 * std::sin(0.5 * ph + 3 * th + seed) + 0.04 * std::sin(5 * th - 0.4 * ph));
    double p = 0;
    for (const Pod& pod : pods) {
      const double d = std::fabs(ang(th - pod.angle)) / pod.width;
      // d is the distance from the pseudopod's axis in units of its width. Staying below 1 keeps
      // the cosine positive, as a negative base with the power 0.7 would give NaN. The power
      // blunts the tip: at d = 0.5 the bulge still has about 0.78 of its length. Overlapping
      // pseudopods add up.
      if (d < 1) p += pod.length * ps * std::pow(std::cos(PI * d / 2), 0.7);
    }
    rho += p;
    if (meal) {  // the food cup reaching round the prey
      const double du = std::cos(th - be), dv = std::sin(th - be);
      const RayHit out = rayEllipse(du, dv, u, v, A1 + m, A2 + m);
      const double tFar = out.disc > 0 ? (2 * out.b + std::sqrt(out.disc)) / (2 * out.a) : -1;
      // A positive tFar rules out an ellipse lying wholly behind this direction, whose line
      // crosses it at negative distances.
      if (out.disc > 0 && tFar > 0) {
        // The reach grows with S2 from the plain outline to the outer ellipse, which lies m beyond
        // the prey's. The max stops the cup from pulling the body in where it already extends
        // further.
        const double rho1 = std::max(rho, rho + (tFar - rho) * S2);
        const RayHit in = rayEllipse(du, dv, u, v, A1, A2);
        double rin = rho;
        if (in.disc > 0) {
          const double tNear = (2 * in.b - std::sqrt(in.disc)) / (2 * in.a);
          // rin is the outline at the open mouth: it stops at the near side of the inner ellipse.
          // A negative tNear means the body's centre is inside that ellipse, and the membrane then
          // draws back to 0.
          rin = tNear >= 0 ? std::min(tNear, rho) : 0.0;
        }
        const double dl = ang(th - thp);
        // Goes from 0 inside the mouth to 1 in the wall, over a band 0.24r wide centred on R0. A
        // closed mouth needs its own case: with R0 = 0 the formula would still give 0.5 straight
        // ahead and leave a dent.
        const double wgt =
            S3 <= 0 ? 1.0 : clamp01((std::fabs(std::sin(dl)) * D - R0 + 0.12 * r) / (0.24 * r));
        // k blends the cup into the plain outline without a step. The first factor is full up to
        // about 66 degrees from the prey's direction and zero from 90 degrees on. The second is
        // half the chord through the outer ellipse over m, which falls to zero where the ray just
        // grazes it.
        const double k = clamp01(2.5 * std::cos(dl)) * clamp01(std::sqrt(out.disc) / (2 * out.a) / m);
        rho += k * (rin + (rho1 - rin) * wgt - rho);
      }
    }
    S[i] = {rho * std::cos(th), rho * std::sin(th)};
    // The pseudopod share is kept apart so that the inner layers can take part of it off again.
    P[i] = p;
  }

  ctx.beginPath();
  pdraw::smoothLoop(ctx, S, 96);
  ctx.fillStyle = pn.rgba(200, 210, 235, 0.12 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(225, 232, 255, 0.55 * f);
  ctx.lineWidth = 1.4;
  ctx.stroke();
  ctx.save();
  ctx.clip();

  // Endoplasm: ten faint nested layers that drift and breathe, drawn back from the pseudopods.
  ctx.fillStyle = pn.rgba(200, 210, 235, 0.022 * f);
  for (int k = 0; k < 10; ++k) {
    const double s = 0.82 - 0.066 * k;
    const Vec2 off = Vec2{std::sin(0.23 * ph + 0.85 * k + seed), std::cos(0.19 * ph + 1.15 * k + seed)} *
                     ((k + 1) * 0.012 * r);
    Vec2 Q[48];
    for (int j = 0; j < 96; j += 2) {
      // The outermost layer drops 0.55 of the pseudopod's length and the innermost 0.19. In the
      // cup's mouth the radius can be smaller than the share taken off, so the floor of 0.1r below
      // keeps a layer from turning inside out. Every second outline point is enough for these soft
      // shapes.
      const double th = TAU * j / 96, rj = pdraw::len(S[j]) - P[j] * (0.55 - 0.04 * k);
      const double rad =
          std::max(0.1 * r, s * rj *
                                (1 + 0.08 * std::sin((0.5 + 0.065 * k) * ph + 2 * th + 0.65 * k) +
                                 0.05 * std::sin(4 * th - 0.45 * ph + 1.05 * k)));
      Q[j / 2] = off + Vec2{std::cos(th), std::sin(th)} * rad;
    }
    ctx.beginPath();
    pdraw::smoothLoop(ctx, Q, 48);
    ctx.fill();
  }

  // Granules streaming out into each pseudopod.
  for (int i = 0; i < 80; ++i) {
    const Pod& pod = pods[i % 6];
    const double a = 2.3 * i + 0.1 * ph;
    const Vec2 B = Vec2{std::cos(a), std::sin(1.1 * a)} * (0.4 * r * ((i % 5) + 1) / 5);
    const double t = std::fmod(0.137 * i + 0.22 * ph, 1.0);
    const Vec2 T = Vec2{std::cos(pod.angle), std::sin(pod.angle)} * (0.75 * pod.length + 0.45 * r);
    // A granule goes from its start B towards the pseudopod and begins again when t wraps; with
    // ext at 0 it stays at B. The target uses the full pod.length without ps, so while the
    // pseudopods are drawn in it may lie outside the body, where the clip hides the granule.
    const Vec2 c = B + (T - B) * (pod.ext * t);
    circlePath(ctx, c.x, c.y, 0.45 + 0.25 * ((7 * i) % 3));
    ctx.fillStyle = pn.rgba(240, 240, 255, (0.16 + 0.18 * std::sin(PI * t)) * f);
    ctx.fill();
  }

  // The rim round the prey fades in as the mouth closes. Its opacity starts at 0 when S3 reaches
  // 0.6, at a gt of about 4.2, so it does not pop into view.
  if (meal && S3 < 0.6) {
    ctx.strokeStyle = pn.rgba(225, 238, 255, 0.35 * (1 - S3 / 0.6) * f);
    ctx.lineWidth = 1;
    ellipsePath(ctx, px, py, A1, A2, be);
    ctx.stroke();
  }

  circlePath(ctx, -0.12 * r, 0.08 * r, 0.17 * r);
  ctx.fillStyle = pn.rgba(230, 225, 255, 0.14 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(240, 240, 255, 0.24 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.fillStyle = pn.rgba(240, 240, 255, 0.35 * f);
  for (int k = 0; k < 5; ++k) {
    circlePath(ctx, -0.12 * r + 0.08 * r * std::cos(1.3 * k), 0.08 * r + 0.08 * r * std::sin(1.3 * k), 0.8);
    ctx.fill();
  }

  // The max holds c at 0.6 for half of each cycle, then lets it rise to 1 and fall back. It scales
  // both the ring's radius and its opacity, so the ring pulses with rests in between.
  const double c = 0.6 + 0.4 * std::max(0.0, std::sin(0.9 * ph + seed));
  ctx.strokeStyle = pn.rgba(220, 235, 255, 0.4 * c * f);
  circlePath(ctx, 0.3 * r, -0.28 * r, 0.1 * r * c);
  ctx.stroke();

  for (const Vec2 q : {Vec2{0.25 * r, 0.3 * r}, Vec2{-0.4 * r, -0.25 * r}}) {
    circlePath(ctx, q.x, q.y, 0.09 * r);
    ctx.strokeStyle = pn.rgba(255, 225, 180, 0.35 * f);
    ctx.stroke();
    circlePath(ctx, q.x + 1, q.y, 0.04 * r);
    ctx.fillStyle = pn.rgba(255, 210, 150, 0.35 * f);
    ctx.fill();
  }
  ctx.restore();
}

// The body lies along the x axis and is described by u, which runs from 0 at the front (x = HL) to
// 1 at the tail (x = -HL). X gives the position and h the half-width as a share of W, and the
// outline, inclusions and tail hairs all use this pair, so a change to either moves them together.
void draw_pelomyxa(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  const double HL = 1.6 * r, W = 0.62 * r * (1 + 0.04 * std::sin(0.8 * ph));
  auto X = [&](double u) { return HL * (1 - 2 * u); };
  // The front 0.3 is a quarter ellipse rising from 0 to 1; at u = 0.15 it is about 0.87. The
  // middle narrows evenly to 0.88 at u = 0.7, where the tail curve starts at the same value, so
  // there is no step.
  auto h = [](double u) {
    if (u < 0.3) {
      const double e = 1 - u / 0.3;
      return std::sqrt(std::max(0.0, 1 - e * e));
    }
    if (u < 0.7) return 1 - 0.3 * (u - 0.3);
    const double a = (u - 0.7) / 0.245, b = (u - 0.95) / 0.05;
    // The larger of two arcs: the body tapering to nothing at u = 0.945, and a knob of height 0.3
    // centred on 0.95. The inner max calls keep the square roots from negative values outside each
    // arc's span.
    return std::max(0.88 * std::sqrt(std::max(0.0, 1 - a * a)), 0.3 * std::sqrt(std::max(0.0, 1 - b * b)));
  };

  ctx.beginPath();
  for (int i = 0; i <= 90; ++i) {
    // The ripple turns about 1.56 radians per outline point, roughly four points to a wave, which
    // makes the tail edge jagged. The other side is shifted by 1 so that the two edges do not
    // mirror each other.
    const double u = i / 90.0, w1 = u > 0.9 ? 1 + 0.15 * std::sin(140 * u + ph) : 1.0;
    if (i == 0)
      ctx.moveTo(X(u), -W * h(u) * w1);
    else
      ctx.lineTo(X(u), -W * h(u) * w1);
  }
  for (int i = 90; i >= 0; --i) {
    const double u = i / 90.0, w2 = u > 0.9 ? 1 + 0.15 * std::sin(140 * u + ph + 1) : 1.0;
    ctx.lineTo(X(u), W * h(u) * w2);
  }
  ctx.closePath();
  ctx.fillStyle = pn.rgba(205, 180, 140, 0.22 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(240, 225, 200, 0.62 * f);
  ctx.lineWidth = 1.1;
  ctx.stroke();
  ctx.save();
  ctx.clip();

  ellipsePath(ctx, 0.82 * HL, 0, 0.2 * HL, 0.85 * W);
  ctx.fillStyle = pn.rgba(220, 235, 245, 0.12 * f);
  ctx.fill();

  // Inclusions stream forward along the middle and back along the sides. The flow position is the
  // fractional part of the phase sum, which stays in [0, 1) however far the phase has run, so every
  // inclusion stays between u = 0.1 and 0.88.
  for (int i = 0; i < 120; ++i) {
    // The three hashes depend on i and the seed alone, so an inclusion keeps its lane, starting
    // point, kind and size from frame to frame.
    const double h1 = fract(43758.5 * std::sin(12.9898 * i + seed));
    const double h2 = fract(12345.6 * std::sin(78.233 * i + seed));
    const double h3 = fract(24634.6 * std::sin(39.425 * i + seed));
    const double s = 2 * h2 - 1, v = std::fabs(s) < 0.45 ? 1.0 : -0.6;
    const double q = fract(h1 + 0.03 * ph * v + 10);
    // A rising q moves an inclusion towards the front. With h1 = 0.5 and ph = 10, one in the
    // middle has q = 0.8 and u = 0.256, while one at the side runs the other way, with q = 0.32
    // and u = 0.63.
    const double u = 0.1 + 0.78 * (1 - q);
    // Scaling the lane by h(u) makes the paths follow the body's contour, and the factor 0.82
    // keeps their centres inside its edge.
    const double x = X(u), y = 0.82 * s * W * h(u), z = (0.025 + 0.03 * h3) * r;
    ctx.beginPath();
    // h3 sets the size as well as the kind, so the triangles are the smallest in z and the hollow
    // rings the largest.
    if (h3 < 0.35) {
      ctx.moveTo(x + z, y);
      ctx.lineTo(x - 0.4 * z, y + z);
      ctx.lineTo(x - z, y - 0.5 * z);
      ctx.closePath();
      ctx.fillStyle = pn.rgba(165, 155, 140, 0.5 * f);
      ctx.fill();
    } else if (h3 < 0.6) {
      ctx.arc(x, y, 1.2 * z, 0, TAU);
      ctx.fillStyle = pn.rgba(150, 115, 70, 0.4 * f);
      ctx.fill();
    } else if (h3 < 0.75) {
      ctx.arc(x, y, 1.1 * z, 0, TAU);
      ctx.fillStyle = pn.rgba(245, 248, 255, 0.5 * f);
      ctx.fill();
    } else if (h3 < 0.85) {
      ctx.ellipse(x, y, 2.4 * z, 0.7 * z, 9 * h3, 0, TAU);
      ctx.fillStyle = pn.rgba(200, 150, 60, 0.45 * f);
      ctx.fill();
    } else {
      ctx.arc(x, y, 0.9 * z, 0, TAU);
      ctx.strokeStyle = pn.rgba(225, 235, 245, 0.35 * f);
      ctx.lineWidth = 0.5;
      ctx.stroke();
    }
  }
  // The clip has to end here, because the tail hairs and the mouth reach beyond the outline.
  ctx.restore();

  ctx.strokeStyle = pn.rgba(240, 225, 200, 0.32 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int k = 0; k <= 12; ++k) {
    const double u = 0.885 + 0.0095 * k, e = W * h(u), x = X(u);
    // The hairs fan out from almost straight sideways at the start of the knob to straight back at
    // its tip. Subtracting sa on one side and adding it on the other mirrors them.
    const double a = PI - 1.4 * (1 - (u - 0.9) / 0.1), ca = 0.18 * r * std::cos(a),
                 sa = 0.18 * r * std::sin(a);
    ctx.moveTo(x, -e);
    ctx.lineTo(x + ca, -e - sa);
    ctx.moveTo(x, e);
    ctx.lineTo(x + ca, e + sa);
  }
  ctx.stroke();

  const double g = orz(o.gape, 0);
  if (o.gt >= 0 && g > 0) {
    const double G = orz(o.gr, 4);
    ctx.strokeStyle = pn.rgba(225, 238, 250, 0.6 * g * f);
    ctx.lineWidth = 1;
    // The mouth widens with g at the front end. With r = 34, G = 10 and g = 0.5, its half-length
    // is 3.54 and its half-height 5.5; for small prey the 0.2r term sets the least height.
    ellipsePath(ctx, 0.98 * HL, 0, 0.06 * r + 0.3 * G * g, g * std::max(0.2 * r, 1.1 * G));
    ctx.stroke();
  }
}

}  // namespace velm
