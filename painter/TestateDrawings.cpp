// Amoeboid protists with a shell or radiating pseudopodia: arcella (a brown disc-shaped test pitted with
// pores), difflugia (an urn of sand grains whose pseudopodia close round a prey), heliozoa (a sun
// animalcule whose axopods reach for a prey before the body forms a food cup) and vampyrella (an orange
// cell with fine filopodia that drains its prey through a feeding wedge).
#include <algorithm>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"
#include "painter/ProtistOutline.h"

namespace velm {

using draw::circlePath;
using draw::ellipsePath;

namespace {

// The held prey in the body frame at scale s, (0, 0) while nothing is held.
Vec2 preyPoint(const Obj& o, double s) {
  // The negated test also sends a NaN clock down the nothing-held path, which a plain gt < 0 would
  // let through.
  if (!(o.gt >= 0)) return {0, 0};
  // Turns the world offset by -a, so +x is the heading, and divides by s because the drawing is
  // scaled again afterwards. With a = PI/2, s = 1 and a prey 10 units along world +y, the result
  // is (10, 0), straight ahead.
  const double dx = o.gx - o.x, dy = o.gy - o.y, c = std::cos(o.a), sn = std::sin(o.a);
  return {(dx * c + dy * sn) / s, (dy * c - dx * sn) / s};
}

}  // namespace

void draw_arcella(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed), g = orz(o.gas, 0);
  ctx.fillStyle = pn.rgba(210, 215, 235, 0.12 * f);
  ctx.strokeStyle = pn.rgba(225, 230, 255, 0.45 * f);
  ctx.lineWidth = 1;
  for (int k = 0; k < 3; ++k) {
    // The lobes fan out at -0.6, 0 and 0.6 rad, each swaying by up to 0.2 rad.
    const double th = 0.6 * (k - 1) + 0.2 * std::sin(0.7 * ph + k);
    // Gas pulls the lobes in: at g = 1 only a quarter of L is left, at most 0.35 r, and the whole
    // lobe then lies under the disc.
    double L = (1.15 + 0.25 * std::sin(2 * k + 0.9 * ph)) * r * (1 - 0.75 * g);
    if (o.split > 0) L *= 0.55;
    // Centred at 0.6 L with half-length 0.55 L, a lobe runs from 0.05 L to 1.15 L, so its root
    // stays beneath the shell drawn next.
    ellipsePath(ctx, 0.6 * L * std::cos(th), 0.6 * L * std::sin(th), 0.55 * L, 0.18 * r, th);
    ctx.fill();
    ctx.stroke();
  }

  circlePath(ctx, 0, 0, r);
  ctx.fillStyle = pn.rgba(180, 105, 35, 0.4 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(240, 190, 110, 0.8 * f);
  ctx.lineWidth = 1.3;
  ctx.stroke();
  // The clip takes the disc path still current here, so it must come before the pores start new
  // paths. The rim is stroked first and keeps its full width.
  ctx.save();
  ctx.clip();

  ctx.fillStyle = pn.rgba(235, 160, 75, 0.45 * f);
  const struct {
    int n;
    double rad, off;
  } rings[3] = {{14, 0.52, 1}, {22, 0.68, 2}, {30, 0.84, 3}};
  for (const auto& ring : rings)
    for (int k = 0; k < ring.n; ++k) {
      // The offset turns each ring by a different angle, so the pores do not line up in spokes.
      const double an = TAU * k / ring.n + ring.off;
      circlePath(ctx, ring.rad * r * std::cos(an), ring.rad * r * std::sin(an), 0.8);
      ctx.fill();
    }

  circlePath(ctx, 0, 0, 0.32 * r);
  ctx.strokeStyle = pn.rgba(250, 210, 140, 0.6 * f);
  ctx.lineWidth = 1;
  ctx.stroke();

  if (g > 0.02) {
    ctx.lineWidth = 0.7;
    for (int m = 0; m < 6; ++m) {
      // Six bubbles about a sixth of a turn apart. Their radius factor stays between 0.01 and
      // 0.13, so it never turns negative, and size and opacity both grow with g.
      const double an = 1.047 * m + seed;
      circlePath(ctx, 0.62 * r * std::cos(an), 0.62 * r * std::sin(an),
                 (0.07 + 0.06 * std::sin(2.3 * m + seed)) * r * g);
      ctx.fillStyle = pn.rgba(20, 30, 40, 0.35 * f * g);
      ctx.fill();
      ctx.strokeStyle = pn.rgba(240, 250, 255, 0.75 * f * g);
      ctx.stroke();
    }
  }
  ctx.restore();
}

void draw_difflugia(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed), X0 = 1.05 * r,
               s = 0.12 * o.z + 1;
  // Prey position and radius are both divided by s, so that they match the lengths in multiples of
  // r used below.
  const Vec2 P = preyPoint(o, s);
  const double G = orz(o.gr, 4) / s;
  ctx.fillStyle = pn.rgba(200, 220, 240, 0.13 * f);
  ctx.strokeStyle = pn.rgba(215, 232, 250, 0.5 * f);
  ctx.lineWidth = 0.9;
  const double gt = o.gt;
  // The grip closes fully by gt = 0.83, holds until 2 and lets go by 3.5. At gt = 2.75 it is 1 *
  // (1 - 0.5) = 0.5.
  const double grip = gt >= 0 ? clamp01(1.2 * gt) * (1 - clamp01((gt - 2) / 1.5)) : 0.0;
  double l = 0;
  if (o.split > 0) {
    // While splitting, l climbs to 0.7 over the first tenth of p, stays there until p = 0.8 and
    // returns to 0 at p = 1, so the pseudopodia shrink to 30 % and grow back without a jump.
    const double p = o.split / orz(o.sdur, 1);
    l = 0.7 * clamp01((1 - p) / 0.2) * clamp01(p / 0.1);
  }
  for (int k = 0; k < 3; ++k) {
    const int i = k - 1;
    // Reach swings between 0.4 r and 1.5 r, staggered by 0.37 of a cycle per pseudopod. The sine
    // is 0 at both ends of the cycle, so the fmod wrap does not show.
    const double e = (0.4 + 1.1 * std::sin(PI * std::fmod(0.37 * k + 0.35 * ph, 1.0))) * r * (1 - l);
    // The middle pseudopod shortens to 0.3 of its reach at full grip, leaving room for the outer
    // two.
    const double th = 0.35 * i + 0.12 * std::sin(2 * k + 0.5 * ph), h = i == 0 ? 1 - 0.7 * grip : 1.0;
    Vec2 E{X0 + e * h * std::cos(th), e * h * std::sin(th)};
    if (i != 0) {  // the outer two close round the prey, one above and one below
      // With nothing held P is the origin, but grip is then 0 and the target has no effect.
      const Vec2 T{P.x + 0.35 * G, P.y + 1.2 * i * G};
      E = E + (T - E) * grip;
    }
    // The direction is measured from the mouth at X0, not from the body centre, so the round cap
    // faces away from the urn.
    const double w = (0.25 - 0.05 * k) * r, phi = std::atan2(E.y, E.x - X0);
    const Vec2 M{X0 + 0.5 * (E.x - X0), 0.5 * E.y};
    ctx.beginPath();
    ctx.moveTo(X0, 0.05 * r * k - 1.3 * w);
    ctx.quadraticCurveTo(M.x, M.y - w, E.x, E.y - 0.8 * w);
    ctx.arc(E.x, E.y, 0.8 * w, phi - PI / 2, phi + PI / 2);
    ctx.quadraticCurveTo(M.x, M.y + w, X0, 0.05 * r * k + 1.3 * w);
    ctx.closePath();
    ctx.fill();
    ctx.stroke();
  }

  // The urn: a half-ellipse behind, narrowing toward the mouth in front, with a fixed wobble.
  auto taper = [](double c) { return c > 0 ? 0.55 + 0.45 * std::pow(1 - c, 0.7) : 1.0; };
  ctx.beginPath();
  for (int j = 0; j <= 48; ++j) {
    // The wobble depends on seed and j but not on ph, so the outline keeps its shape from frame to
    // frame. At j = 8, c = 0.5 and the taper is about 0.83, which brings y from 0.69 r down to
    // about 0.57 r.
    const double t = TAU * j / 48, c = std::cos(t), B = 1 + 0.03 * std::sin(3 * seed + 7.3 * j);
    const double x = 1.05 * r * c * B, y = 0.8 * r * taper(c) * std::sin(t) * B;
    if (j == 0)
      ctx.moveTo(x, y);
    else
      ctx.lineTo(x, y);
  }
  ctx.closePath();
  ctx.fillStyle = pn.rgba(170, 125, 70, 0.38 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(230, 195, 140, 0.75 * f);
  ctx.lineWidth = 1.2;
  ctx.stroke();
  ctx.save();
  ctx.clip();

  for (int j = 0; j < 60; ++j) {
    // Three repeatable pseudo-random values per grain, from the index and seed alone; anything
    // that changed per frame would make the sand flicker.
    const double h1 = fract(43758.5 * std::sin(12.9898 * j + seed));
    const double h2 = fract(12345.6 * std::sin(78.233 * j + seed));
    const double h3 = fract(24634.6 * std::sin(39.425 * j + seed));
    // The square root spreads grains evenly over the area: a quarter of them (h2 < 0.25) fall
    // within half the radius, which holds a quarter of the area.
    const double t = TAU * h1, rho = std::sqrt(h2);
    // Uses the same taper as the outline, so the grains follow the narrowing toward the mouth.
    const double cx = rho * r * std::cos(t), cy = 0.78 * rho * r * std::sin(t) * taper(std::cos(t));
    if (h3 < 0.15)
      ctx.fillStyle = pn.rgba(235, 240, 245, 0.35 * f);
    else if (h3 < 0.6)
      ctx.fillStyle = pn.rgba(205, 165, 105, 0.45 * f);
    else
      ctx.fillStyle = pn.rgba(150, 120, 85, 0.45 * f);
    // h3 sets colour, size and rotation together, so the palest grains are also the smallest.
    const double S = (0.07 + 0.07 * h3) * r;
    ctx.beginPath();
    for (int n = 0; n < 5; ++n) {
      const double an = 5 * h3 + 1.2566 * n, d = (0.7 + 0.3 * std::sin(2.1 * n + j)) * S;
      if (n == 0)
        ctx.moveTo(cx + d * std::cos(an), cy + d * std::sin(an));
      else
        ctx.lineTo(cx + d * std::cos(an), cy + d * std::sin(an));
    }
    ctx.closePath();
    ctx.fill();
  }

  ctx.strokeStyle = pn.rgba(210, 230, 240, 0.4 * f);
  ctx.lineWidth = 0.8;
  ctx.beginPath();
  ctx.moveTo(-0.6 * r, -0.2 * r);
  ctx.lineTo(-0.1 * r, -0.35 * r);
  ctx.stroke();
  ellipsePath(ctx, 0.75 * r, 0, 0.28 * r, 0.3 * r);
  ctx.fillStyle = pn.rgba(200, 225, 240, 0.2 * f);
  ctx.fill();
  ctx.restore();

  // Drawn after the restore, since this rim reaches 1.11 r and the urn's clip would cut its front.
  ellipsePath(ctx, 1.03 * r, 0, 0.08 * r, 0.38 * r);
  ctx.strokeStyle = pn.rgba(240, 215, 170, 0.7 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
}

void draw_heliozoa(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed), R0 = 0.55 * r, gt = o.gt;
  // The bulge is part of the scale, so dividing by s keeps the prey in place while the body
  // swells.
  const double s = (0.12 * o.z + 1) * (0.3 * orz(o.bulge, 0) + 1);
  const Vec2 P = preyPoint(o, s);
  const double G = orz(o.gr, 4) / s, psi = std::atan2(P.y, P.x), D = pdraw::len(P);
  const bool held = gt >= 0;
  const double k0 = held ? clamp01(gt / 0.8) : 0.0;
  // The food cup starts at gt = 2.05 and is full at 3.4. Its full height ends 0.1 G past the far
  // side of the prey, and the max keeps it at 0 when the prey already lies within R0.
  const double w =
      held ? clamp01((clamp01((gt - 1) / 3) - 0.35) / 0.45) * std::max(0.0, 1.1 * G + D - R0) : 0.0;
  const double Lp = std::max(R0, D);

  double len[32];
  ctx.strokeStyle = pn.rgba(230, 240, 255, 0.35 * f);
  ctx.lineWidth = 0.7;
  ctx.beginPath();
  for (int m = 0; m < 32; ++m) {
    // q is k0 for an axopod aimed straight at the prey and falls to about 0.37 k0 at 0.35 rad to
    // the side, so only the nearest few change length to meet it.
    const double t = TAU * m / 32, a = ang(t - psi) / 0.35, q = std::exp(-a * a) * k0;
    len[m] = (1 - q) * 1.6 * r + q * Lp;
    ctx.moveTo(R0 * std::cos(t), R0 * std::sin(t));
    ctx.lineTo(len[m] * std::cos(t), len[m] * std::sin(t));
  }
  ctx.stroke();

  ctx.fillStyle = pn.rgba(240, 245, 255, 0.6 * f);
  for (int m = 0; m < 32; ++m) {
    // Reuses the stored lengths, so the granules stay on their axopods while these bend to the
    // catch. Each runs from the surface to the tip and starts over.
    const double t = TAU * m / 32, u = std::fmod(0.37 * m + 0.15 * ph, 1.0), d = R0 + (len[m] - R0) * u;
    circlePath(ctx, d * std::cos(t), d * std::sin(t), 0.8);
    ctx.fill();
  }

  // The cup's angular width follows the prey's apparent size with a margin: G = 10 at D = 30 gives
  // about 0.44 rad. The floor of 0.3 keeps a distant or tiny prey from drawing a spike.
  const double v = std::max(std::atan2(1.4 * G, std::max(D, 1.0)), 0.3);
  ctx.beginPath();
  for (int j = 0; j <= 72; ++j) {
    // With w = 0 this is a plain circle of radius R0.
    const double t = TAU * j / 72, a = ang(t - psi) / v, rad = R0 + w * std::exp(-a * a);
    if (j == 0)
      ctx.moveTo(rad * std::cos(t), rad * std::sin(t));
    else
      ctx.lineTo(rad * std::cos(t), rad * std::sin(t));
  }
  ctx.closePath();
  ctx.fillStyle = pn.rgba(210, 225, 255, 0.12 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(225, 235, 255, 0.5 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.save();
  ctx.clip();
  ctx.strokeStyle = pn.rgba(225, 235, 255, 0.2 * f);
  ctx.beginPath();
  for (int i = 0; i < 6; ++i) {
    const double an = seed + 1.1 * i, cx = 0.5 * R0 * std::cos(an), cy = 0.5 * R0 * std::sin(an);
    // Moving to each circle's starting point keeps the six from being joined by lines in their
    // shared path.
    ctx.moveTo(cx + 1.6, cy);
    ctx.arc(cx, cy, 1.6, 0, TAU);
  }
  ctx.stroke();
  ctx.restore();
}

void draw_vampyrella(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double ph = draw::phaseOf(o.ph), R = o.r * (1 + orz(o.swl, 0)), gt = o.gt;
  const double k = gt >= 0 ? clamp01(gt / 0.8) : 0.0;

  ctx.strokeStyle = pn.rgba(255, 210, 180, 0.35 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int l = 0; l < 26; ++l) {
    const double t = TAU * l / 26 + 0.05 * std::sin(0.7 * ph + l);
    const double lam = (0.55 + 0.25 * std::sin(2.3 * l + 0.9 * ph)) * R;
    ctx.moveTo(R * std::cos(t), R * std::sin(t));
    ctx.lineTo((R + lam) * std::cos(t), (R + lam) * std::sin(t));
  }
  ctx.stroke();

  if (gt >= 0) {  // the feeding wedge to the prey, and a green droplet running back along it
    const Vec2 P = preyPoint(o, 0.12 * o.z + 1);
    const double psi = std::atan2(P.y, P.x);
    ctx.fillStyle = pn.rgba(255, 140, 90, 0.28 * f * k);
    ctx.beginPath();
    ctx.moveTo(0.9 * R * std::cos(psi + 0.5), 0.9 * R * std::sin(psi + 0.5));
    // The tip travels from the body surface at k = 0 to the prey's centre at k = 1, reached at gt
    // = 0.8.
    ctx.lineTo(k * P.x + (1 - k) * R * std::cos(psi), k * P.y + (1 - k) * R * std::sin(psi));
    ctx.lineTo(0.9 * R * std::cos(psi - 0.5), 0.9 * R * std::sin(psi - 0.5));
    ctx.closePath();
    ctx.fill();
    // u runs from 0 to 1 every 0.83 of gt, carrying the droplet from the wedge's tip to the body
    // centre.
    const double u = std::fmod(1.2 * gt, 1.0);
    circlePath(ctx, (1 - u) * k * P.x, (1 - u) * k * P.y, 1.4);
    ctx.fillStyle = pn.rgba(120, 220, 120, 0.7 * f * k);
    ctx.fill();
  }

  circlePath(ctx, 0, 0, R);
  ctx.fillStyle = pn.rgba(255, 190, 150, 0.12 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(255, 210, 185, 0.55 * f);
  ctx.lineWidth = 0.8;
  ctx.stroke();
  circlePath(ctx, 0, 0, 0.72 * R);
  ctx.fillStyle = pn.rgba(240, 95, 45, 0.55 * f);
  ctx.fill();

  ctx.fillStyle = pn.rgba(255, 170, 110, 0.5 * f);
  for (int t = 0; t < 10; ++t) {
    // d stays below 0.45 R, so the circling granules remain inside the orange core of 0.72 R.
    const double an = 0.2 * ph + 2.4 * t, d = (0.3 + 0.7 * std::fmod(0.37 * t, 1.0)) * 0.45 * R;
    circlePath(ctx, d * std::cos(an), d * std::sin(an), 0.9);
    ctx.fill();
  }

  circlePath(ctx, -0.15 * R, 0.1 * R, 0.25 * R);
  // The green vacuole shows as soon as feeding starts, through k, and remains afterwards by o.vac;
  // the sum is capped at 1, so 0.6 + 0.8 counts as 1.
  ctx.fillStyle = pn.rgba(110, 200, 100, 0.45 * f * std::min(orz(o.vac, 0) + k, 1.0));
  ctx.fill();
}

}  // namespace velm
