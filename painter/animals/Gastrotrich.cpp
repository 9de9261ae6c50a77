// The gastrotrich: a glassy, bowling-pin shaped animal with a scalloped head lobe, a narrow neck, a trunk
// covered in rows of spined scales, a forked tail with adhesive tubes, a muscular pharynx, a gut with food
// granules, sometimes an egg, longer lateral spines and a fringe of beating cilia.
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"

namespace velm {

namespace {

// Half-width of the body at axial position x, for the half-length L and width unit W: the head lobe with
// its scalloped margin, the neck, and the trunk that narrows into the furca.
double bodyHalfWidth(double x, double L, double W) {
  const double t = x / L;
  double p = 0;
  if (t > 0.55) {
    const double u = (t - 0.55) / 0.45;
    p = (0.72 + 0.28 * std::sin(std::min(1.2 * u, 1.0) * PI)) * std::sqrt(std::max(0.0, 1 - std::pow(u, 6))) *
        (1 + 0.05 * std::cos(18 * u));
  } else if (t > 0.38) {
    p = 0.72 - 0.18 * std::sin((t - 0.38) * PI / 0.17);
  } else {
    p = 0.72 + 0.38 * std::sin(clamp((0.38 - t) / 1.1, 0.0, 1.0) * PI) -
        0.45 * std::max(0.0, (-0.55 - t) / 0.27);
  }
  return W * p;
}

}  // namespace

void draw_gastrotrich(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!(r > 0 && std::isfinite(r))) return;  // a body of no size (or none) draws nothing
  const double ph = nz(o.ph, 0);
  const double L = 2.2 * r, W = 0.55 * r;
  auto hw = [&](double x) { return bodyHalfWidth(x, L, W); };
  auto outline = [&] {
    ctx.beginPath();
    ctx.moveTo(L, 0);
    for (int j = 1; j <= 40; ++j) {
      const double x = L - 1.82 * L * j / 40;
      ctx.lineTo(x, -hw(x));
    }
    ctx.lineTo(-1.15 * L, -0.55 * W);
    ctx.lineTo(-0.88 * L, -0.06 * W);
    ctx.lineTo(-0.88 * L, 0.06 * W);
    ctx.lineTo(-1.15 * L, 0.55 * W);
    for (int j = 40; j >= 1; --j) {
      const double x = L - 1.82 * L * j / 40;
      ctx.lineTo(x, hw(x));
    }
    ctx.closePath();
  };

  // Body, rim, clip and the dim pass.
  outline();
  ctx.fillStyle = pn.rgba(230, 235, 220, 0.14 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(240, 245, 230, 0.65 * f);
  ctx.lineWidth = 1.0;
  ctx.stroke();
  animal::clipAndDim(pn, 0.12 * f);

  // Glow, brightest behind and to one side of the centre.
  ctx.fillStyle = pn.rgba(240, 245, 230, 0.05 * f);
  for (const double s : {0.9, 0.7, 0.5}) {
    ctx.beginPath();
    ctx.ellipse(-0.1 * L - 0.1 * L * (1 - s), -0.3 * W * (1 - s), 0.8 * L * s, 0.95 * W * s, 0, 0, TAU);
    ctx.fill();
  }

  // Pharynx and its three-rayed lumen.
  ctx.beginPath();
  ctx.ellipse(0.62 * L, 0, 0.3 * L, 0.24 * W, 0, 0, TAU);
  ctx.fillStyle = pn.rgba(250, 235, 210, 0.22 * f);
  ctx.fill();
  ctx.beginPath();
  animal::line(ctx, {0.92 * L, 0}, {0.32 * L, 0});
  animal::line(ctx, {0.9 * L, -0.04 * W}, {0.34 * L, -0.12 * W});
  animal::line(ctx, {0.9 * L, 0.04 * W}, {0.34 * L, 0.12 * W});
  ctx.strokeStyle = pn.rgba(255, 240, 220, 0.4 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();

  // Gut and its food granules, brown and green in turn.
  ctx.beginPath();
  ctx.moveTo(0.32 * L, 0);
  ctx.bezierCurveTo(0.2 * L, -0.45 * W, -0.6 * L, -0.4 * W, -0.82 * L, 0);
  ctx.bezierCurveTo(-0.6 * L, 0.4 * W, 0.2 * L, 0.45 * W, 0.32 * L, 0);
  ctx.fillStyle = pn.rgba(230, 180, 110, 0.26 * f);
  ctx.fill();
  for (int k = 0; k <= 5; ++k) {
    const Rgba c = k % 2 == 0 ? pn.rgba(200, 150, 80, 0.4 * f) : pn.rgba(110, 200, 110, 0.4 * f);
    animal::fillCircle(ctx, c, (0.15 - 0.15 * k) * L, 0.15 * W * std::sin(2.3 * k + ph), 0.08 * r);
  }

  // The egg of some individuals.
  if (std::fmod(o.seed, 1.0) > 0.4) {
    ctx.beginPath();
    ctx.ellipse(-0.25 * L, -0.45 * W, 0.26 * L, 0.3 * W, 0, 0, TAU);
    ctx.fillStyle = pn.rgba(255, 235, 215, 0.1 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(255, 235, 215, 0.4 * f);
    ctx.lineWidth = 0.6;
    ctx.stroke();
  }

  // Longitudinal bands.
  ctx.beginPath();
  ctx.moveTo(0.3 * L, -0.62 * W);
  ctx.quadraticCurveTo(-0.1 * L, -0.8 * W, -0.4 * L, -0.58 * W);
  ctx.moveTo(0.3 * L, 0.62 * W);
  ctx.quadraticCurveTo(-0.1 * L, 0.8 * W, -0.4 * L, 0.58 * W);
  ctx.strokeStyle = pn.rgba(235, 245, 255, 0.22 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();

  // Rows of scales, each with a backward spine that lengthens towards the tail.
  ctx.lineWidth = 0.45;
  const Rgba scale = pn.rgba(240, 245, 230, 0.2 * f), spine = pn.rgba(245, 248, 238, 0.3 * f);
  for (int i = 0; i <= 11; ++i) {
    const double x = 0.42 * L - 0.11 * L * i, w = hw(x);
    const double shift = i % 2 == 1 ? 0.18 * w : 0.0;
    for (int j = -2; j <= 2; ++j) {
      const double y = w * j / 2.6 + shift;
      ctx.beginPath();
      ctx.arc(x, y, 0.11 * r, PI / 2, 3 * PI / 2);
      ctx.strokeStyle = scale;
      ctx.stroke();
      ctx.beginPath();
      ctx.moveTo(x - 0.121 * r, y);
      ctx.lineTo(x - 0.121 * r - (0.1 + 0.012 * i) * r, y + 0.012 * j * r);
      ctx.strokeStyle = spine;
      ctx.stroke();
    }
  }
  ctx.restore();

  // Lateral spines, standing out backwards.
  ctx.beginPath();
  for (int i = 0; i <= 9; ++i) {
    const double x = 0.35 * L - 0.12 * L * i, w = hw(x), lam = (0.2 + 0.025 * i) * r;
    animal::line(ctx, {x - 0.02 * r, -(w + 0.03 * r)}, {x - lam, -(w + 0.6 * lam)});
    animal::line(ctx, {x - 0.02 * r, w + 0.03 * r}, {x - lam, w + 0.6 * lam});
  }
  ctx.strokeStyle = pn.rgba(240, 245, 230, 0.32 * f);
  ctx.lineWidth = 0.55;
  ctx.stroke();

  // Cilia along the sides, the beat running backwards.
  ctx.beginPath();
  for (int i = 0; i <= 21; ++i) {
    const double x = 0.9 * L - 0.08 * L * i, w = hw(x), d = 0.04 * r * std::sin(12 * ph + 0.9 * i);
    animal::line(ctx, {x, -(w + 0.02 * r)}, {x + d, -(w + 0.1 * r)});
    animal::line(ctx, {x, w + 0.02 * r}, {x + d, w + 0.1 * r});
  }
  ctx.strokeStyle = pn.rgba(240, 245, 230, 0.14 * f);
  ctx.lineWidth = 0.35;
  ctx.stroke();

  // Adhesive tubes at the toes.
  ctx.beginPath();
  animal::line(ctx, {-1.16 * L, -0.56 * W}, {-1.27 * L, -0.62 * W});
  animal::line(ctx, {-1.16 * L, 0.56 * W}, {-1.27 * L, 0.62 * W});
  ctx.strokeStyle = pn.rgba(240, 245, 230, 0.45 * f);
  ctx.lineWidth = 0.6;
  ctx.stroke();

  // Sensory bristles fanning out from the head lobe.
  ctx.beginPath();
  const double x0 = 0.84 * L, w0 = hw(x0);
  for (const double s : animal::kSides) {
    const double y0 = s * (w0 + 0.03 * r);
    for (int k = 0; k <= 3; ++k) {
      const double phi = s * (0.6 + 0.25 * k) + 0.15 * std::sin(9 * ph + k);
      animal::line(ctx, {x0, y0}, {x0 + 0.6 * r * std::cos(phi), y0 + 0.6 * r * std::sin(phi)});
    }
  }
  ctx.strokeStyle = pn.rgba(245, 248, 240, 0.45 * f);
  ctx.lineWidth = 0.5;
  ctx.stroke();
}

}  // namespace velm
