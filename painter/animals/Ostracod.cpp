// The seed shrimp seen from the side: a bean-shaped shell of two valves, gaping a little while antennae,
// walking legs and the caudal ramus beat out from under it; held by the user, everything is withdrawn and
// the valves shut. The shell shows the body inside, seed-placed pigment blotches, marginal lines with
// pore canals and a fringe of bristles.
#include <cmath>

#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"
#include "painter/animals/LimbList.h"

namespace velm {

namespace {

using animal::dir;
using animal::line;

// A point of the shell outline at angle t, for half-length A and half-height B: the +y margin flatter,
// the −y margin fuller.
Vec2 valvePoint(double A, double B, double t) {
  const double s = std::sin(t), c = std::cos(t);
  const double h = s >= 0 ? 0.9 - 0.08 * std::pow(s, 6) : 1.04 + 0.06 * std::cos(t + 0.9);
  return {A * c * (1 - 0.06 * s), B * s * h * (1 + 0.12 * c)};
}

}  // namespace

void draw_ostracod(Painter& pn, const Obj& o, double f) {
  const double r = o.r, A = 1.1 * r, B = 0.75 * r, ph = o.ph;
  const double sb = std::sin(10 * ph), out = o.held ? 0.0 : 1.0;
  Canvas& c = pn.ctx;
  auto V = [&](double t) { return valvePoint(A, B, t); };
  auto valve = [&] {
    c.beginPath();
    for (int k = 0; k <= 64; ++k) {
      const Vec2 p = V(k * TAU / 64);
      if (k == 0)
        c.moveTo(p.x, p.y);
      else
        c.lineTo(p.x, p.y);
    }
    c.closePath();
  };
  LimbList limbs({pn.rgba(240, 225, 195, 1), 0.75, pn.rgba(255, 245, 225, 1), 0.45, 0, 0}, r, f);

  // Limbs, only while free.
  if (out == 1) {
    // Antennule: six segments of one alpha, joined end to start, so one ribbon curling through 1.08 rad.
    Vec2 P{0.78 * A, -0.42 * B};
    double psi = -0.95 + 0.25 * sb;
    for (int i = 0; i < 6; ++i) {
      const Vec2 next = P + dir(psi) * (0.11 * r);
      limbs.add(c, P, next, (0.07 - 0.008 * i) * r, 0.6, 0);
      P = next;
      psi += 0.18;
    }
    c.strokeStyle = pn.rgba(245, 235, 215, 0.3 * f);
    c.lineWidth = 0.4;
    c.beginPath();
    for (int q = 0; q < 6; ++q) {
      const Vec2 u = dir(psi - 1.1 + 0.32 * q - 0.3 * sb);
      line(c, P + u * (0.03 * r), P + u * ((q % 2 ? 0.65 : 0.55) * r));
    }
    c.stroke();

    // Second antenna with its long swimming setae.
    const double t0 = 0.35 + 0.35 * sb;
    const Vec2 B0{0.7 * A, 0.3 * B};
    const Vec2 B1 = B0 + dir(t0) * (0.32 * r), B2 = B1 + dir(t0 + 0.5) * (0.24 * r),
               B3 = B2 + dir(t0 + 0.9) * (0.16 * r);
    limbs.add(c, B0, B1, 0.08 * r, 0.6, 0);
    limbs.add(c, B1, B2, 0.06 * r, 0.55, 0);
    limbs.add(c, B2, B3, 0.045 * r, 0.5, 0);
    c.strokeStyle = pn.rgba(250, 240, 220, 0.35 * f);
    c.lineWidth = 0.45;
    c.beginPath();
    for (int q = 0; q < 6; ++q) {
      const double phi = t0 - 0.7 + 0.12 * q - 0.5 * sb, L = (0.85 + 0.12 * std::sin(1.7 * q)) * r;
      const Vec2 u = dir(phi), s0 = B1 + u * (0.04 * r), ctl = B1 + u * (0.5 * L) + Vec2{0, 0.06 * L},
                 end = B1 + u * L + Vec2{0, 0.15 * L * (1 - sb)};
      c.moveTo(s0.x, s0.y);
      c.quadraticCurveTo(ctl.x, ctl.y, end.x, end.y);
    }
    for (const double d : {1.2, 1.55, 1.9}) {
      const Vec2 u = dir(t0 + d);
      line(c, B3 + u * (0.02 * r), B3 + u * (0.12 * r));
    }
    c.stroke();

    // Two walking legs with claws.
    const Rgba claw = pn.rgba(250, 240, 220, 0.45 * f);
    for (int j = 0; j < 2; ++j) {
      const Vec2 W{(0.15 - 0.35 * j) * A, 0.72 * B};
      const double al = 1.9 - 0.35 * std::sin(2.2 * j + 6 * ph);
      const Vec2 K = W + dir(al) * (0.28 * r), F = K + dir(al - 0.7) * (0.24 * r);
      limbs.add(c, W, K, 0.06 * r, 0.5, 0);
      limbs.add(c, K, F, 0.045 * r, 0.45, 0);
      const Vec2 s0 = F + dir(al - 0.7) * (0.02 * r), ctl = F + dir(al - 0.7) * (0.15 * r),
                 end = F + dir(al - 0.1) * (0.24 * r);
      c.strokeStyle = claw;
      c.lineWidth = 0.6;
      c.beginPath();
      c.moveTo(s0.x, s0.y);
      c.quadraticCurveTo(ctl.x, ctl.y, end.x, end.y);
      c.stroke();
    }

    // Caudal ramus: its ribbon stays pending until the final flush.
    const double om = 2.4 + 0.2 * std::sin(5 * ph + 1);
    const Vec2 U0{-0.55 * A, 0.68 * B}, U1 = U0 + dir(om) * (0.36 * r);
    limbs.add(c, U0, U1, 0.05 * r, 0.5, 0);
    c.strokeStyle = claw;
    c.lineWidth = 0.5;
    c.beginPath();
    line(c, U1 + dir(om + 0.25) * (0.02 * r), U1 + dir(om + 0.25) * (0.2 * r));
    line(c, U1 + dir(om + 0.55) * (0.02 * r), U1 + dir(om + 0.55) * (0.15 * r));
    c.stroke();
  }

  // The far valve's edge showing below the near one.
  const double g = (0.06 + 0.03 * sb) * out;
  if (g > 0) {
    c.strokeStyle = pn.rgba(245, 230, 200, 0.3 * f);
    c.lineWidth = 0.8;
    c.beginPath();
    for (int k = 4; k <= 28; ++k) {
      const Vec2 p = V(k * PI / 32);
      if (k == 4)
        c.moveTo(p.x, p.y + g * B);
      else
        c.lineTo(p.x, p.y + g * B);
    }
    c.stroke();
  }

  // Shell, dim pass and glow.
  valve();
  c.fillStyle = pn.rgba(225, 205, 170, 0.3 * f);
  c.fill();
  animal::clipAndDim(pn, 0.18 * f);
  for (const double k : {0.9, 0.72, 0.54, 0.36})
    animal::fillEllipse(c, pn.rgba(245, 230, 200, 0.07 * f), -0.22 * A * (1 - k), -0.3 * B * (1 - k), A * k,
                        0.9 * B * k);

  // Pigment blotches along the −y side, placed by the seed.
  pn.dimOn();
  for (int k = 0; k < 4; ++k) {
    const double s = std::sin(9 * o.seed + 1.7 * k);
    if (!std::isfinite(s)) continue;
    animal::fillEllipse(c, pn.rgba(0, 0, 0, 0.1 * f), A * (0.33 * k - 0.55), -B * (0.35 - 0.12 * s), 0.16 * A,
                        0.24 * B, 0.5 * s);
  }
  pn.dimOff();

  // Interior: food, inner ellipse, gut, glands, eggs, muscle scars and the eye.
  for (const double x : {-0.5, -0.1, 0.3})
    animal::fillEllipse(c, pn.rgba(150, 175, 90, 0.08 * f), x * A, -0.4 * B, 0.13 * A, 0.2 * B, 0.4);
  c.strokeStyle = pn.rgba(240, 225, 195, 0.14 * f);
  c.lineWidth = 0.6;
  c.beginPath();
  c.ellipse(0.12 * A, 0.05 * B, 0.62 * A, 0.55 * B, -0.1, 0, TAU);
  c.stroke();
  c.strokeStyle = pn.rgba(110, 135, 60, 0.38 * f);
  c.lineWidth = 0.18 * B;
  c.beginPath();
  c.moveTo(0.55 * A, 0.25 * B);
  c.quadraticCurveTo(0.25 * A, -0.4 * B, -0.25 * A, -0.15 * B);
  c.quadraticCurveTo(-0.5 * A, 0, -0.45 * A, 0.45 * B);
  c.stroke();
  c.strokeStyle = pn.rgba(220, 160, 80, 0.16 * f);
  c.lineWidth = 0.1 * B;
  c.beginPath();
  c.moveTo(-0.25 * A, -0.15 * B);
  c.bezierCurveTo(-0.6 * A, -0.2 * B, -0.85 * A, -0.15 * B, -0.7 * A, 0.35 * B);
  c.moveTo(-0.25 * A, -0.15 * B);
  c.bezierCurveTo(-0.6 * A, -0.5 * B, -0.85 * A, 0.25 * B, -0.7 * A, 0.55 * B);
  c.stroke();
  if (o.vr) {
    c.lineWidth = 0.5;
    for (int k = 0; k < 5; ++k) {
      c.beginPath();
      {
        const animal::CoarseCurves coarse(c);
        c.arc(-A * (0.62 - 0.1 * (k % 3)), -B * (0.15 - 0.22 * (k / 3)), 0.09 * B, 0, TAU);
      }
      c.fillStyle = pn.rgba(230, 160, 80, 0.3 * f);
      c.fill();
      c.strokeStyle = pn.rgba(250, 210, 150, 0.35 * f);
      c.stroke();
    }
  }
  const Rgba scarFill = pn.rgba(255, 245, 225, 0.28 * f);
  c.lineWidth = 0.4;
  for (int k = 0; k < 6; ++k) {
    c.beginPath();
    c.ellipse(A * (0.02 + 0.09 * (k % 2)), B * (-0.02 + 0.11 * (k / 2)), 0.045 * A, 0.035 * B, 0.3, 0, TAU);
    c.fillStyle = scarFill;
    c.fill();
    c.strokeStyle = pn.rgba(255, 245, 225, 0.4 * f);
    c.stroke();
  }
  for (const double y : {0.12, 0.24}) animal::fillEllipse(c, scarFill, 0.24 * A, y * B, 0.03 * A, 0.04 * B);
  pn.dimOn();
  animal::fillEllipse(c, pn.rgba(0, 0, 0, 0.7 * f), 0.56 * A, -0.42 * B, 0.1 * B, 0.08 * B, 0.3);
  pn.dimOff();
  animal::fillDot(c, pn.rgba(255, 240, 220, 0.45 * f), 0.6 * A, -0.45 * B, 0.03 * B);

  // Marginal lines and pore canals.
  c.strokeStyle = pn.rgba(250, 235, 205, 0.3 * f);
  c.lineWidth = 0.6;
  c.beginPath();
  for (int k = 0; k <= 12; ++k) {
    const Vec2 p = V((1.25 + 0.04 * k) * PI);
    if (k == 0)
      c.moveTo(0.96 * p.x, 0.9 * p.y);
    else
      c.lineTo(0.96 * p.x, 0.9 * p.y);
  }
  c.stroke();
  for (const double ts : {-0.22 * PI, 0.78 * PI}) {
    const double te = ts + 0.44 * PI;
    c.strokeStyle = pn.rgba(250, 235, 205, 0.2 * f);
    c.lineWidth = 0.5;
    c.beginPath();
    for (int k = 0; k <= 14; ++k) {
      const Vec2 p = V(ts + (te - ts) * k / 14) * 0.88;
      if (k == 0)
        c.moveTo(p.x, p.y);
      else
        c.lineTo(p.x, p.y);
    }
    c.stroke();
    c.strokeStyle = pn.rgba(250, 235, 205, 0.12 * f);
    c.lineWidth = 0.35;
    c.beginPath();
    for (int k = 1; k <= 17; ++k) {
      const Vec2 p = V(ts + (te - ts) * k / 18);
      line(c, p * 0.89, p * 0.97);
    }
    c.stroke();
  }

  valve();
  animal::strokeWidths(c, pn.rgba(250, 235, 210, 0.05 * f), {0.05 * r, 0.11 * r, 0.17 * r});

  // Mouthparts reaching for a prey, inside the clip.
  if (animal::catching(o)) {
    const animal::Prey q = animal::withinReach(animal::preyPoint(o, animal::depthScale(pn, o), 3), 4 * r);
    const double w = 0.8 * std::sin(12 * o.gt);
    if (animal::finite(q) && std::isfinite(w)) {
      c.strokeStyle = pn.rgba(250, 235, 205, 0.75 * f);
      c.lineWidth = 0.8;
      c.beginPath();
      for (const double s : animal::kSides) {
        for (const bool outer : {true, false}) {
          const Vec2 st{outer ? 0.75 * A : 0.75 * A - 0.12 * r, 0.25 * B * s};
          const Vec2 end = outer ? Vec2{q.x - 0.5 * q.r + w, q.y + 0.55 * q.r * s}
                                 : Vec2{q.x - 0.3 * q.r - w, q.y + 0.7 * q.r * s};
          c.moveTo(st.x, st.y);
          c.quadraticCurveTo((st.x + end.x) / 2 + 0.1 * r, 0.25 * B * s + 0.6 * q.r * s, end.x, end.y);
        }
      }
      c.stroke();
    }
  }
  c.restore();

  valve();
  c.strokeStyle = pn.rgba(250, 235, 205, 0.8 * f);
  c.lineWidth = 1.2;
  c.stroke();

  // Bristle fringe: forty bristles leaning a little to one side.
  c.strokeStyle = pn.rgba(245, 235, 215, 0.2 * f);
  c.lineWidth = 0.35;
  c.beginPath();
  for (int k = 0; k < 40; ++k) {
    const Vec2 p = V(TAU * k / 40 + 0.05);
    const double nx = A > 0 ? p.x / (A * A) : 0.0, ny = B > 0 ? p.y / (B * B) : 0.0,
                 nl = orz(std::hypot(nx, ny), 1);
    const Vec2 N{nx / nl, ny / nl};
    const double l = (0.07 + 0.05 * std::sin(2.3 * k)) * r;
    line(c, p + N * (0.03 * r), p + N * (0.03 * r + l) + Vec2{-N.y, N.x} * (0.3 * l));
  }
  c.stroke();

  limbs.flush(c);  // the caudal ramus, on top of the shell
}

}  // namespace velm
