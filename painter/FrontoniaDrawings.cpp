// Frontonia, a broad oval ciliate with an oral groove and a ring of food vacuoles, and nassula, a plump
// rose-coloured ciliate that rolls as it swims, with its fan-shaped pharyngeal basket. Both open their
// mouth while they swallow.
#include <algorithm>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"
#include "painter/ProtistOutline.h"

namespace velm {

using draw::circlePath;
using draw::ellipsePath;

namespace {

// RGB rows picked by i % 4. With seven vacuoles the first three colours appear twice and the last
// once.
constexpr double kFrontoniaVac[4][3] = {{90, 200, 120}, {205, 150, 60}, {110, 210, 120}, {80, 190, 140}};
constexpr double kNassulaVac[5][3] = {
    {150, 90, 210}, {110, 80, 200}, {70, 185, 165}, {175, 110, 75}, {185, 95, 190}};

// Mouth opening while a meal is swallowed, 0 otherwise.
double gapeOf(const Obj& o) {
  // A negative or NaN gt gives 0, and both drawings skip their open-mouth ring at 0.
  return o.gt >= 0 ? orz(o.gape, 0) : 0.0;
}

}  // namespace

// Works in body coordinates with the front at +x. The cilia come first, then a clip to the body
// holds everything internal, and the open mouth comes last with the clip lifted.
void draw_frontonia(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), g = gapeOf(o);
  ellipsePath(ctx, 0, 0, 1.15 * r, 0.62 * r);
  ctx.fillStyle = pn.rgba(140, 190, 100, 0.18 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(195, 235, 165, 0.7 * f);
  ctx.lineWidth = 1;
  ctx.stroke();

  ctx.strokeStyle = pn.rgba(195, 235, 165, 0.4 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int i = 0; i < 40; ++i) {
    const double t = i * TAU / 40, px = 1.15 * r * std::cos(t), py = 0.62 * r * std::sin(t);
    // Each cilium lags its neighbour by 0.6 radians, so the beat runs round the body as a wave.
    // Only the tip's x moves, by at most 0.6 units whatever the size.
    const double w = 0.6 * std::sin(10 * ph - 0.6 * i);
    ctx.moveTo(px, py);
    ctx.lineTo(1.08 * px + w, 1.12 * py);
  }
  ctx.stroke();

  // The cilia replaced the current path, so the body ellipse has to be built again before it can
  // serve as the clip.
  ellipsePath(ctx, 0, 0, 1.15 * r, 0.62 * r);
  ctx.save();
  ctx.clip();
  ctx.strokeStyle = pn.rgba(220, 245, 200, 0.28 * f);
  ctx.beginPath();
  for (int i = 0; i < 36; ++i) {
    const double t = i * TAU / 36, c = std::cos(t), s = std::sin(t);
    ctx.moveTo(1.1 * r * c, 0.58 * r * s);
    ctx.lineTo(0.95 * r * c, 0.48 * r * s);
  }
  ctx.stroke();

  ctx.strokeStyle = pn.rgba(240, 245, 235, 0.5 * f);
  ctx.lineWidth = 0.8;
  ctx.beginPath();
  ctx.moveTo(0.85 * r, -0.3 * r);
  ctx.quadraticCurveTo(0.65 * r, -0.2 * r, 0.45 * r, -0.25 * r);
  ctx.stroke();

  for (int i = 0; i < 7; ++i) {
    // Seven steps of 0.9 radians make 6.3, almost exactly one turn, so the vacuoles space
    // themselves evenly while ph carries the ring slowly round. Their radii cycle through 0.08,
    // 0.11 and 0.14 r.
    const double a = 0.9 * i + draw::seedOf(o.seed) + 0.15 * ph;
    const double* c = kFrontoniaVac[i % 4];
    circlePath(ctx, -0.2 * r + 0.65 * r * std::cos(a), 0.32 * r * std::sin(a), (0.08 + 0.03 * (i % 3)) * r);
    ctx.fillStyle = pn.rgba(c[0], c[1], c[2], 0.55 * f);
    ctx.fill();
  }

  ctx.strokeStyle = pn.rgba(225, 245, 210, 0.45 * f);
  ellipsePath(ctx, -0.15 * r, 0.1 * r, 0.28 * r, 0.18 * r, 0.2);
  ctx.stroke();
  // The vesicle swells only while the sine is positive and rests at 0.6 for the other half of the
  // cycle, so its radius runs from 0.048 r to 0.08 r.
  const double k = 0.6 + 0.4 * std::max(0.0, std::sin(1.2 * ph));
  circlePath(ctx, -0.7 * r, -0.15 * r, 0.08 * r * k);
  ctx.stroke();
  ctx.restore();

  // Drawn after the restore so the clip cannot cut it, at the inner end of the groove. g scales
  // both size and opacity, and the long half-axis follows the meal size once 1.1 G exceeds 0.12 r:
  // with r = 20, G = 4 and g = 1 it is 4.4 rather than 2.4.
  if (g > 0) {
    const double G = orz(o.gr, 4);
    ctx.strokeStyle = pn.rgba(240, 245, 235, 0.75 * g * f);
    ctx.lineWidth = 1;
    ellipsePath(ctx, 0.45 * r, -0.25 * r, 0.3 * G * g + 0.06 * r, g * std::max(0.12 * r, 1.1 * G), -0.5);
    ctx.stroke();
  }
}

// The outline points P are shared by the cilia, the body path and the granule rows, so they must
// be ready before any of these. The mouth ring again waits until the clip is gone.
void draw_nassula(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  if (!(o.r > 0) || !draw::drawable(o.r)) return;  // no size, or a broken one: nothing to show
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed), g = gapeOf(o);
  // One roll angle b drives the specks, granule rows, nucleus and vacuoles. Keeping them on the
  // same b makes them turn as one body.
  const double A = 1.12 * r, B = 0.74 * r, b = orz(o.rollPh, 0) + 0.3 * ph;
  Vec2 P[64];
  for (int i = 0; i < 64; ++i) {
    const double t = i * TAU / 64, c = std::cos(t), s = std::sin(t);
    // Exponents below 1 push the points outward from a plain ellipse, giving blunter ends: at 45
    // degrees the cosine 0.707 becomes about 0.785. P[0] is the front tip, P[32] the rear one, and
    // P[64 - k] mirrors P[k] across the long axis, which the granule rows rely on.
    double y = jsSign(s) * std::pow(std::fabs(s), 0.85) * B;
    if (c <= 0) y *= 1 + 0.06 * c;
    P[i] = {jsSign(c) * std::pow(std::fabs(c), 0.7) * A, y};
  }

  ctx.strokeStyle = pn.rgba(255, 190, 210, 0.3 * f);
  ctx.lineWidth = 0.5;
  ctx.beginPath();
  for (int i = 0; i < 64; ++i) {
    const Vec2 d = P[(i + 1) % 64] - P[i];
    const double L = orz(pdraw::len(d), 1), ux = d.x / L, uy = d.y / L;
    const double w = 0.035 * r * std::sin(11 * ph - 0.6 * i);
    ctx.moveTo(P[i].x, P[i].y);
    // (uy, -ux) is the outward normal because the points run from +x towards +y: at the front tip
    // the edge heads along +y and the normal along +x. w slides the cilium's tip along the edge to
    // make it beat.
    ctx.lineTo(P[i].x + 0.09 * r * uy + w * ux, P[i].y - 0.09 * r * ux + w * uy);
  }
  ctx.stroke();

  ctx.beginPath();
  pdraw::smoothLoop(ctx, P, 64);
  ctx.fillStyle = pn.rgba(240, 120, 150, 0.17 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(255, 180, 200, 0.65 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.save();
  ctx.clip();

  for (int i = 0; i < 45; ++i) {
    // Both hashes depend only on i and the seed, so a speck keeps its place on the body from frame
    // to frame and moves only through b. The cut at -0.4 also keeps the opacity factor positive,
    // from about 0.124 up to 0.32.
    const double u = fract(12345.6 * std::sin(78.233 * i + seed)), a = TAU * u + b, sa = std::sin(a);
    if (sa <= -0.4) continue;  // on the far side
    const double x = (1.8 * fract(43758.5 * std::sin(12.9898 * i + seed)) - 0.9) * A;
    circlePath(ctx, x, 0.85 * std::sqrt(u) * std::cos(a) * B, 0.03 * r);
    ctx.fillStyle = pn.rgba(255, 200, 215, (0.18 + 0.14 * sa) * f);
    ctx.fill();
  }

  for (int j = 0; j < 16; ++j) {
    const double c = j * TAU / 16 + b, sc = std::sin(c);
    if (sc <= -0.2) continue;
    ctx.fillStyle = pn.rgba(255, 205, 220, (0.07 + 0.11 * sc) * f);
    // s slides a row between the two flanks: c = 0 puts it on the -y flank, c = PI / 2 on the
    // midline, where it is brightest, and c = PI on the +y flank.
    const double s = 0.5 + 0.5 * std::cos(c);
    // Starting at 2 keeps 64 - k inside the array, since k = 0 would read P[64]. It also leaves
    // out the two tips, where all rows would meet.
    for (int k = 2; k <= 30; k += 2) {
      const Vec2 p = P[k], q = P[64 - k];
      circlePath(ctx, 0.96 * (p.x + s * (q.x - p.x)), 0.95 * (p.y + s * (q.y - p.y)), 0.025 * r);
      ctx.fill();
    }
  }

  circlePath(ctx, -0.12 * A, 0.12 * B + 0.08 * B * std::cos(b), 0.24 * r);
  ctx.fillStyle = pn.rgba(255, 205, 220, 0.07 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(255, 215, 230, 0.15 * f);
  ctx.lineWidth = 0.6;
  ctx.stroke();

  for (int i = 0; i < 10; ++i) {
    // p stands in for depth, falling from 1 on the near side to 0.1 on the far side, and fades the
    // fill, rim and highlight together.
    const double a = 0.83 * i + b + seed, p = 0.55 + 0.45 * std::sin(a);
    const double* C = kNassulaVac[i % 5];
    const double x = (1.4 * std::fmod(0.618 * i + 0.13, 1.0) - 0.75) * A, y = 0.55 * B * std::cos(a);
    const double rho = (0.08 + 0.03 * (i % 3)) * r;
    circlePath(ctx, x, y, rho);
    ctx.fillStyle = pn.rgba(C[0], C[1], C[2], 0.3 * p * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(C[0], C[1], C[2], 0.3 * p * f);
    ctx.lineWidth = 0.4;
    ctx.stroke();
    circlePath(ctx, x - 0.3 * rho, y - 0.25 * rho, 0.3 * rho);
    // The lightened highlight is capped at 255; the first colour's blue would otherwise reach 260.
    ctx.fillStyle = pn.rgba(std::min(C[0] + 70, 255.0), std::min(C[1] + 70, 255.0),
                            std::min(C[2] + 50, 255.0), 0.4 * p * f);
    ctx.fill();
  }

  // The pharyngeal basket: nine rods from the mouth on the -y flank into the cell.
  const double Mx = 0.3 * A, My = -0.82 * B, W = 0.15 * r * (1 + 0.8 * g);
  ctx.strokeStyle = pn.rgba(255, 230, 240, 0.3 * f);
  ctx.lineWidth = 0.4;
  ctx.beginPath();
  for (int i = 0; i < 9; ++i) {
    // u runs from -1 to 1 across the mouth. The rods start up to W apart from the centre but end
    // within 0.07 r of it, so the basket narrows inward, and a full gape widens only the mouth
    // end, by 1.8 times.
    const double u = i / 4.0 - 1, sx = Mx + W * u, sy = My + 0.03 * r * std::fabs(u);
    ctx.moveTo(sx, sy);
    ctx.quadraticCurveTo(sx + 0.4 * (0.05 * A - sx) + 0.06 * r * u, sy + 0.45 * (-0.05 * B - sy),
                         0.05 * A + 0.07 * r * u, -0.05 * B);
  }
  ctx.stroke();
  ellipsePath(ctx, Mx, My + 0.01 * r, 1.05 * W, 0.05 * r + 0.04 * r * g);
  ctx.stroke();

  ctx.strokeStyle = pn.rgba(255, 215, 230, 0.3 * f);
  ctx.lineWidth = 0.45;
  ctx.beginPath();
  for (int i = 0; i < 9; ++i) {
    // The fringe starts at the mouth's rear edge, so it shifts as W grows, and t * t bends it into
    // the cell towards the rear.
    const double t = i / 8.0, qx = Mx - W - 0.35 * A * t, qy = My + 0.35 * B * t * t;
    ctx.moveTo(qx, qy);
    ctx.lineTo(qx + 0.03 * r * std::sin(13 * ph - 0.9 * i), qy + 0.08 * r);
  }
  ctx.stroke();

  // The vacuole fills over 85% of its cycle and empties over the last 15%. Both branches give 1 at
  // q = 0.85, so the radius peaks at 0.14 r without a jump; q = 0.34 gives s = 0.4 and 0.08 r.
  const double q = std::fmod(0.3 * ph, 1.0), s = q < 0.85 ? q / 0.85 : (1 - q) / 0.15;
  circlePath(ctx, -0.68 * A, 0.3 * B, (0.04 + 0.1 * s) * r);
  ctx.strokeStyle = pn.rgba(230, 240, 255, 0.4 * f);
  ctx.stroke();
  ctx.restore();

  if (g > 0) {
    const double G = orz(o.gr, 4);
    ctx.strokeStyle = pn.rgba(255, 220, 230, 0.75 * g * f);
    ctx.lineWidth = 1;
    // Centred on the basket's own mouth point, so ring and rods stay aligned while it opens.
    ellipsePath(ctx, Mx, My, g * std::max(0.1 * r, 0.9 * G), 0.05 * r + 0.3 * G * g);
    ctx.stroke();
  }
}

}  // namespace velm
