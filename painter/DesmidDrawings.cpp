// Desmids and colonial green algae: the crescent closterium with its dancing crystals, the lobed disc of
// the micrasterias, the star-shaped plate of the pediastrum, the rolling volvox sphere with its daughter
// colonies, and the four-celled scenedesmus with its spines.
#include <algorithm>
#include <cmath>

#include "painter/Drawings.h"
#include "painter/ProtistDraw.h"

namespace velm {

using draw::circlePath;
using draw::ellipsePath;

namespace {

// Polygon through polar corners (angle, radius), closed.
template <std::size_t N>
void polarPolygon(Canvas& c, const double (&corners)[N][2]) {
  // The path is left open for the caller, which fills and strokes it with whatever styles are
  // already set. N comes from the array's own size, so the seven-corner and nine-corner cells of
  // the pediastrum share this code.
  c.beginPath();
  for (std::size_t i = 0; i < N; ++i) {
    const double x = corners[i][1] * std::cos(corners[i][0]), y = corners[i][1] * std::sin(corners[i][0]);
    if (i == 0)
      c.moveTo(x, y);
    else
      c.lineTo(x, y);
  }
  // Closing draws the straight edge from the last corner back to the first, which for the ring
  // cells is the side facing the plate's centre.
  c.closePath();
}

// The sense of a colony's turn: positive when the seed's whole part is odd.
double turnSense(double seed) {
  return fmodFloor(seed, 2) == 1 ? 1.0 : -1.0;
}

}  // namespace

void draw_closterium(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph);
  if (!draw::drawable(r)) return;
  const double L = 1.6 * r, w = 1.1 * r;
  // A point of the crescent by its place t along it and its height k.
  auto P = [&](double t, double k, double& x, double& y) {
    // This is the quadratic curve from (-L, 0) to (L, 0) with its control point at (0, k), the
    // same form as the two outline curves below. A height k between -2.2 r and -0.99 r therefore
    // stays inside the crescent, and at t = 0.5 the point lies at k / 2.
    x = (2 * t - 1) * L;
    y = 2 * t * (1 - t) * k;
  };
  ctx.save();
  // The outer edge peaks at -1.1 r and the tips lie at 0, so moving down by 0.55 r centres the
  // crescent's height on the origin.
  ctx.translate(0, 0.55 * r);
  ctx.beginPath();
  ctx.moveTo(-L, 0);
  ctx.quadraticCurveTo(0, -2 * w, L, 0);
  ctx.quadraticCurveTo(0, -0.9 * w, -L, 0);
  ctx.fillStyle = pn.rgba(70, 193, 71, 0.17 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(160, 250, 160, 0.6 * f);
  ctx.lineWidth = 0.9;
  ctx.stroke();
  ctx.save();
  // The clip takes the outline path still current after the stroke, so it must come before the
  // next beginPath. The inner save lets the clip be dropped separately from the shift.
  ctx.clip();
  struct Half {
    double side, t0, tv;
  };
  // The halves mirror each other about t = 0.5: one runs from 0.13 to 0.45, the other from 0.55 to
  // 0.87, and the gap holds the middle circle. The factor 1.328 used for vx is tied to tv: (1 - 2
  // * 0.085) * 1.6 = 1.328, so changing tv or L means changing it too.
  for (const Half& hf : {Half{-1, 0.13, 0.085}, Half{1, 0.55, 0.915}}) {
    double x, y;
    ctx.beginPath();
    for (int i = 0; i <= 16; ++i) {
      P(hf.t0 + 0.32 * i / 16, -1.925 * r, x, y);
      if (i == 0)
        ctx.moveTo(x, y);
      else
        ctx.lineTo(x, y);
    }
    // The lower edge is walked backwards so that both edges form one band; walking it forwards
    // would make the shape cross itself.
    for (int i = 16; i >= 0; --i) {
      P(hf.t0 + 0.32 * i / 16, -1.232 * r, x, y);
      ctx.lineTo(x, y);
    }
    ctx.closePath();
    ctx.fillStyle = pn.rgba(56, 202, 65, 0.43 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(150, 255, 160, 0.25 * f);
    ctx.lineWidth = 0.5;
    ctx.beginPath();
    for (const double k : {-1.43 * r, -1.595 * r, -1.76 * r}) {
      P(hf.t0, k, x, y);
      ctx.moveTo(x, y);
      for (int i = 1; i <= 12; ++i) {
        P(hf.t0 + 0.32 * i / 12, k, x, y);
        ctx.lineTo(x, y);
      }
    }
    ctx.stroke();
    ctx.fillStyle = pn.rgba(225, 255, 225, 0.55 * f);
    for (int j = 0; j <= 3; ++j) {
      P(hf.t0 + 0.32 * (j + 0.5) / 4, -1.595 * r, x, y);
      circlePath(ctx, x, y, 0.9);
      ctx.fill();
    }
    // The terminal vacuole and its crystals, jittering quickly.
    const double vx = 1.328 * r * hf.side, vy = 2 * hf.tv * (1 - hf.tv) * (-1.595 * r);
    ctx.strokeStyle = pn.rgba(230, 255, 230, 0.35 * f);
    ctx.lineWidth = 0.6;
    circlePath(ctx, vx, vy, 1.7);
    ctx.stroke();
    ctx.fillStyle = pn.rgba(255, 255, 255, 0.75 * f);
    for (int j = 0; j <= 3; ++j) {
      // Each offset is at most 0.9, so a crystal's centre strays at most about 1.27 from the
      // middle and, with its radius of 0.4, stays within the ring of 1.7. The side in the sine
      // keeps the two ends from moving alike.
      circlePath(ctx, vx + 0.9 * std::sin(2.3 * j + 9 * ph + hf.side), vy + 0.9 * std::cos(1.7 * j + 11 * ph),
                 0.4);
      ctx.fill();
    }
  }
  ctx.strokeStyle = pn.rgba(230, 255, 230, 0.35 * f);
  ctx.lineWidth = 0.7;
  circlePath(ctx, 0, -0.792 * r, 1.6);
  ctx.stroke();
  ctx.restore();
  ctx.restore();
}

void draw_micrasterias(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!draw::drawable(r)) return;
  // A bump of height 1 at angle c that falls to about 0.37 at a distance w; the outline subtracts
  // scaled bumps to cut its notches.
  auto g = [](double phi, double c, double w) {
    const double d = ang(phi - c) / w;
    return std::exp(-d * d);
  };
  ctx.beginPath();
  // The rim has about 22 teeth in each half turn, which leaves five samples for a tooth. Fewer
  // steps would blur or lose them.
  for (int i = 0; i <= 220; ++i) {
    const double th = TAU * i / 220, ct = std::cos(th);
    // The left half mirrors the right.
    const double phi = ct == 0 ? th : std::atan2(std::sin(th), std::fabs(ct));
    // The deepest cuts, at a quarter turn up and down, leave a radius of 0.1 r and form the narrow
    // waist. The 0.5 cuts part the lobes and the 0.16 cuts split them less deeply.
    double rho = 1 - 0.9 * g(phi, PI / 2, 0.15) - 0.9 * g(phi, -PI / 2, 0.15) - 0.5 * g(phi, 0.33, 0.06) -
                 0.5 * g(phi, -0.33, 0.06) - 0.5 * g(phi, 0.92, 0.06) - 0.5 * g(phi, -0.92, 0.06) -
                 0.16 * g(phi, 0.62, 0.05) - 0.16 * g(phi, -0.62, 0.05) - 0.16 * g(phi, 1.22, 0.05) -
                 0.16 * g(phi, -1.22, 0.05);
    rho -= 0.03 * (1 - std::fabs(std::cos(22 * phi)));  // the toothed rim
    // The lobe on the x axis is shortened to 0.88; the limit of 0.25 falls on the flank of the
    // notch at 0.33, where the change of radius is less noticeable.
    const double R = rho * r * (std::fabs(phi) < 0.25 ? 0.88 : 1.0);
    const double x = R * ct, y = 0.92 * R * std::sin(th);
    if (i == 0)
      ctx.moveTo(x, y);
    else
      ctx.lineTo(x, y);
  }
  ctx.closePath();
  ctx.fillStyle = pn.rgba(62, 176, 71, 0.26 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(170, 240, 180, 0.6 * f);
  ctx.lineWidth = 1;
  ctx.stroke();

  ctx.save();
  ctx.clip();
  ctx.strokeStyle = pn.rgba(120, 220, 140, 0.2 * f);
  ctx.beginPath();
  ctx.moveTo(0, -0.2 * r);
  ctx.lineTo(0, 0.2 * r);
  // Each angle is paired with its mirror image, PI - c. The rays end at 0.8 r, just short of the
  // shallow notches, where the rim is at about 0.81 r at 1.22.
  for (const double c : {0.0, 0.62, -0.62, 1.22, -1.22}) {
    for (const double phi : {PI - c, c}) {
      ctx.moveTo(0.18 * r * std::cos(phi), 0.18 * r * std::sin(phi));
      ctx.lineTo(0.8 * r * std::cos(phi), 0.8 * 0.92 * r * std::sin(phi));
    }
  }
  ctx.stroke();
  ctx.fillStyle = pn.rgba(140, 224, 136, 0.51 * f);
  for (int k = 0; k <= 11; ++k) {
    // The half step gives angles of 15, 45, 75 degrees and so on. Those at 75, 105, 255 and 285
    // have a sine of about 0.97 and are skipped, which leaves eight.
    const double a = TAU * (k + 0.5) / 12;
    if (std::fabs(std::sin(a)) >= 0.9) continue;  // the four nearest the isthmus
    circlePath(ctx, 0.45 * r * std::cos(a), 0.42 * r * std::sin(a), 0.045 * r);
    ctx.fill();
  }
  ctx.fillStyle = pn.rgba(230, 250, 235, 0.45 * f);
  circlePath(ctx, 0, 0, 0.09 * r);
  ctx.fill();
  ctx.restore();
}

void draw_pediastrum(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, seed = draw::seedOf(o.seed);
  if (!draw::drawable(r)) return;
  // The plate turns slowly; the rotation stays until the preamble restores the canvas.
  ctx.rotate(turnSense(seed) * (0.08 + 0.06 * fract(0.37 * seed)) * draw::phaseOf(o.ph));
  // The width and both colours are set once for all the cells, since polarPolygon changes only the
  // path.
  ctx.lineWidth = 0.05 * r;
  ctx.fillStyle = pn.rgba(84, 202, 71, 0.3 * f);
  ctx.strokeStyle = pn.rgba(175, 252, 155, 0.7 * f);
  ctx.beginPath();
  for (int j = 0; j <= 4; ++j) {
    const double a = TAU * j / 5;
    if (j == 0)
      ctx.moveTo(0.12 * r * std::cos(a), 0.12 * r * std::sin(a));
    else
      ctx.lineTo(0.12 * r * std::cos(a), 0.12 * r * std::sin(a));
  }
  ctx.closePath();
  ctx.fill();
  ctx.stroke();
  struct Ring {
    int n;
    double a0, Ri, Ro;
  };
  for (const Ring& g : {Ring{5, 0.3, 0.17 * r, 0.32 * r}, Ring{10, PI / 10 + 0.3, 0.38 * r, 0.54 * r}}) {
    // H is half a cell's angular width, and taking off 0.07 leaves a gap of 0.14 radians between
    // neighbours.
    const double H = PI / g.n - 0.07, Rm = (g.Ri + g.Ro) / 2;
    for (int j = 0; j < g.n; ++j) {
      const double a = g.a0 + j * TAU / g.n;
      // The corners run from one inner corner round the outside to the other, with the middle of
      // the outer edge raised by 0.02 r to round it.
      const double c[7][2] = {{a - 0.7 * H, g.Ri}, {a - H, Rm}, {a - 0.8 * H, g.Ro}, {a, g.Ro + 0.02 * r},
                              {a + 0.8 * H, g.Ro}, {a + H, Rm}, {a + 0.7 * H, g.Ri}};
      polarPolygon(ctx, c);
      ctx.fill();
      ctx.stroke();
    }
  }
  // The outer ring of two-horned cells.
  const double H = PI / 16 - 0.042;
  for (int j = 0; j <= 15; ++j) {
    const double a = TAU * j / 16;
    // The horns reach r at 0.62 H on either side of the axis, with a dip to 0.7 r between them.
    const double c[9][2] = {{a - 0.85 * H, 0.6 * r}, {a - H, 0.78 * r}, {a - 0.62 * H, r},
                            {a - 0.3 * H, 0.8 * r},  {a, 0.7 * r},      {a + 0.3 * H, 0.8 * r},
                            {a + 0.62 * H, r},       {a + H, 0.78 * r}, {a + 0.85 * H, 0.6 * r}};
    polarPolygon(ctx, c);
    ctx.fill();
    ctx.stroke();
  }
  ctx.fillStyle = pn.rgba(150, 232, 130, 0.7 * f);
  auto pyrenoid = [&](double rad, double a) {
    circlePath(ctx, rad * std::cos(a), rad * std::sin(a), 0.035 * r);
    ctx.fill();
  };
  pyrenoid(0, 0);
  // The angles repeat the offsets of the rings above, so a change to a ring's a0 must be made here
  // as well. In the outer ring, 0.66 r plus the dot's 0.035 r stays just below the dip at 0.7 r.
  for (int k = 0; k < 5; ++k) pyrenoid(0.25 * r, TAU * k / 5 + 0.3);
  for (int k = 0; k < 10; ++k) pyrenoid(0.46 * r, TAU * k / 10 + PI / 10 + 0.3);
  for (int k = 0; k < 16; ++k) pyrenoid(0.66 * r, TAU * k / 16);
}

void draw_volvox(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r, ph = draw::phaseOf(o.ph), seed = draw::seedOf(o.seed);
  if (!draw::drawable(r)) return;
  const double a1 = turnSense(seed) * (0.35 + 0.25 * fract(0.37 * seed)) * ph;
  const double a2 = 0.9 + 0.5 * std::sin(0.07 * ph + seed), a3 = 0.05 * ph + 1.3 * seed;
  const double c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
  const double c3 = std::cos(a3), s3 = std::sin(a3);
  // Spin about the polar axis, tilt it toward the viewer, turn in the picture plane; d > 0 is near.
  auto project = [&](double x, double y, double z, double& X, double& Y, double& d) {
    // All three steps are rotations, so a point's distance from the centre is kept and a point of
    // the unit sphere lands at sqrt(1 - d * d) * r from the middle.
    const double x1 = x * c1 - y * s1, y1 = y * c1 + x * s1;
    const double y2 = y1 * c2 - z * s2;
    d = z * c2 + y1 * s2;
    X = (x1 * c3 - y2 * s3) * r;
    Y = (y2 * c3 + x1 * s3) * r;
  };
  circlePath(ctx, 0, 0, r);
  ctx.fillStyle = pn.rgba(62, 176, 71, 0.07 * f);
  ctx.fill();
  ctx.strokeStyle = pn.rgba(130, 240, 150, 0.35 * f);
  ctx.lineWidth = 1;
  ctx.stroke();
  for (int k = 0; k <= 2; ++k) {
    double X, Y, d;
    project(0.42 * std::cos(2.1 * k), 0.42 * std::sin(2.1 * k), 0.3 * (k - 1), X, Y, d);
    // The centres lie about 0.52 from the sphere's middle, so d stays within that range and b runs
    // from about 0.35 to 0.95: far daughters are fainter and slightly smaller, but never vanish.
    const double b = 0.65 + d * 0.35 / 0.6, q = (0.9 + 0.1 * d) * 0.2 * r;
    circlePath(ctx, X, Y, q);
    ctx.fillStyle = pn.rgba(56, 202, 65, 0.23 * b * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(150, 255, 160, 0.4 * b * f);
    ctx.lineWidth = 0.7;
    ctx.stroke();
    ctx.fillStyle = pn.rgba(105, 224, 104, 0.8 * b * f);
    for (int j = 0; j <= 11; ++j) {
      // The square root spreads the dots evenly over the disc, from about 0.17 q to 0.83 q, and a1
      // turns them along with the colony.
      const double an = 2.39996 * j + k + a1, dist = 0.85 * q * std::sqrt((j + 0.5) / 12);
      circlePath(ctx, X + dist * std::cos(an), Y + dist * std::sin(an), 0.6);
      ctx.fill();
    }
  }
  // The surface cells on a sunflower sphere, with flagella where they stand at the rim.
  struct Cell {
    double X, Y, d, u;
  };
  auto cell = [&](int m) {
    // Equal steps in height give each cell an equal share of the sphere. The half step keeps u
    // within 0.991 of zero, so the square root stays real; the 110 here must match both loops
    // below.
    const double u = 1 - 2 * (m + 0.5) / 110, rho = std::sqrt(1 - u * u), th = 2.39996 * m;
    Cell c{0, 0, 0, u};
    project(rho * std::cos(th), rho * std::sin(th), u, c.X, c.Y, c.d);
    return c;
  };
  ctx.lineWidth = 0.5;
  ctx.strokeStyle = pn.rgba(170, 255, 180, 0.3 * f);
  ctx.beginPath();
  for (int m = 0; m < 110; ++m) {
    const Cell c = cell(m);
    // With d under 0.25 a cell lies at least 0.968 r from the middle, so its flagellum, drawn
    // outwards to 1.12 times that, always ends beyond the disc's edge.
    if (std::fabs(c.d) >= 0.25) continue;
    ctx.moveTo(c.X, c.Y);
    ctx.lineTo(1.12 * c.X, 1.12 * c.Y);
  }
  ctx.stroke();
  const Rgba nearCell = pn.rgba(105, 224, 104, 0.9 * f), farCell = pn.rgba(105, 224, 104, 0.36 * f);
  const Rgba nearEye = pn.rgba(255, 120, 70, 0.85 * f), farEye = pn.rgba(255, 120, 70, 0.3 * f);
  for (int m = 0; m < 110; ++m) {
    const Cell c = cell(m);
    const bool nearSide = c.d > 0;
    ctx.fillStyle = nearSide ? nearCell : farCell;
    circlePath(ctx, 0.97 * c.X, 0.97 * c.Y, nearSide ? 1.1 : 0.8);
    ctx.fill();
    // The height u exceeds 0.55 for the first 25 cells, m from 0 to 24. The limit of -0.2 keeps
    // eyespots that have just passed behind the rim, in the fainter colour.
    if (c.u > 0.55 && c.d > -0.2) {  // eyespots on the leading pole
      ctx.fillStyle = nearSide ? nearEye : farEye;
      circlePath(ctx, 0.97 * c.X, 0.97 * c.Y, 0.75);
      ctx.fill();
    }
  }
}

void draw_scenedesmus(Painter& pn, const Obj& o, double f) {
  Canvas& ctx = pn.ctx;
  const double r = o.r;
  if (!draw::drawable(r)) return;
  const double a = 0.95 * r, b = 0.3 * r;
  for (int c = 0; c <= 3; ++c) {
    // The centres stand at -2.925, -0.975, 0.975 and 2.925 times b. The spacing of 1.95 b is just
    // under a cell's full height of 2 b, so neighbours overlap slightly and look joined.
    const double yc = (c - 1.5) * 1.95 * b;
    ellipsePath(ctx, 0, yc, a, b);
    ctx.fillStyle = pn.rgba(70, 198, 71, 0.43 * f);
    ctx.fill();
    ctx.strokeStyle = pn.rgba(170, 250, 170, 0.6 * f);
    ctx.lineWidth = 0.7;
    ctx.stroke();
    circlePath(ctx, 0, yc, 0.35 * b);
    ctx.fillStyle = pn.rgba(220, 255, 220, 0.5 * f);
    ctx.fill();
  }
  // These are the centres of the first and last cells, so they must follow any change to the
  // spacing above.
  const double yt = -1.5 * 1.95 * b, yb = 1.5 * 1.95 * b;
  ctx.strokeStyle = pn.rgba(190, 250, 190, 0.55 * f);
  ctx.lineWidth = 0.6;
  ctx.beginPath();
  for (const double sx : {-1.0, 1.0}) {
    // At 0.9 a the cell's edge is about 0.44 b from its centre, so a spine rooted at 0.4 b starts
    // just inside and shows no gap.
    ctx.moveTo(0.9 * a * sx, yt - 0.4 * b);
    ctx.quadraticCurveTo(1.25 * a * sx, yt - 1.6 * b, 1.6 * a * sx, yt - 2.6 * b);
  }
  for (const double sx : {-1.0, 1.0}) {
    ctx.moveTo(0.9 * a * sx, yb + 0.4 * b);
    ctx.quadraticCurveTo(1.25 * a * sx, yb + 1.6 * b, 1.6 * a * sx, yb + 2.6 * b);
  }
  ctx.stroke();
}

}  // namespace velm
