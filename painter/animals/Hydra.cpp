// The hydra, standing on its foot: a bending, swaying green column with a domed hypostome whose mouth
// gapes while it swallows, eight tentacles that wave at rest and reach, curl and discharge when a prey is
// caught, a lump travelling down the column as the prey goes in, the joint of its own bud, and a float
// bubble under the foot while it drifts.
#include <array>
#include <cmath>

#include "model/BodyShape.h"
#include "painter/Drawings.h"
#include "painter/animals/AnimalDraw.h"

namespace velm {

namespace {

using animal::dir;

constexpr int kCol = 27;   // column samples, foot to head
constexpr int kTent = 19;  // tentacle points, base to tip

double len(Vec2 v) {
  return std::hypot(v.x, v.y);
}

}  // namespace

void adraw_hydra(Painter& pn, const Obj& o, double f) {
  Canvas& c = pn.ctx;
  const double r = o.r, ph = o.ph;
  const double heading = nz(o.a, 0), base = std::isfinite(o.a0) ? o.a0 : heading;
  const double delta = std::atan2(std::sin(heading - base), std::cos(heading - base));
  const bool isBud = !o.par.expired();
  const double t = isBud ? clamp((1 - orz(o.bud, 0)) / 0.18, 0.0, 1.0) : 0.0;
  // The catch fields are read only while a catch is under way and its prey has a place.
  const bool catching = o.gt >= 0 && std::isfinite(o.gx) && std::isfinite(o.gy);
  const double gp = catching ? nz(orz(o.gape, 0), 0) : 0.0, gi = catching ? nz(orz(o.gin, 0), 0) : 0.0;
  const double rho = orz(o.gr, 4) / animal::depthScale(pn, o);
  const double L = 2.2 * r * (std::isfinite(o.c) ? o.c : 1.0);
  const double bendy = o.spec().bendy;

  c.rotate(-delta);

  // 1. Column: centre line, sway and half-width, with the foot disc of an adult, the broad base of a bud
  // and the lump of a swallowed prey.
  std::array<Vec2, kCol> A{}, B{}, M{};
  Vec2 P{0, 0};
  double sPrev = 0, thH = 0;
  const double sp = 1 - (0.7 * r * gi + 0.3 * r) / std::max(L, 1.0);
  for (int i = 0; i < kCol; ++i) {
    const double s = std::pow(i / 26.0, 1.5);
    const double th = std::pow(s, 1.6) * delta + hydraWave(bendy, 0.6 * ph + nz(o.seed, 0), s);
    if (i > 0) P = P + dir(th) * ((s - sPrev) * L);
    sPrev = s;
    const double u = 0.05 * r * s * std::sin(0.8 * ph + 3 * s);
    const double lump = (1 - 0.6 * gi) * clamp(gi / 0.12, 0.0, 1.0) * 0.85 * rho *
                        std::exp(-std::pow((s - sp) * L / (1.4 * rho + 1), 2));
    const double w = r * (0.12 + 0.2 * std::pow(s, 0.7) + 0.17 * (1 - t) * std::exp(-std::pow(s / 0.07, 2)) +
                          t * (0.25 * (r > 0 ? std::exp(-std::pow(L * s / (0.7 * r), 2)) : 0.0) +
                               0.16 * std::exp(-std::pow(s / 0.22, 2)))) +
                     (gi > 0 ? lump : 0.0);
    const Vec2 n{-std::sin(th), std::cos(th)};
    A[i] = P + n * (u - w);
    B[i] = P + n * (u + w);
    M[i] = animal::mid(A[i], B[i]);
    thH = th;
  }
  const Vec2 hd{std::cos(thH), std::sin(thH)};

  // 2. Hypostome: the dome over the head, split at its middle, with the mouth opening in it.
  const double h = 0.42 * r;
  const Vec2 Ah = A[26] + hd * h, Bh = B[26] + hd * h;
  const Vec2 q1 = animal::mid(A[26], Ah), m = animal::mid(Ah, Bh), q2 = animal::mid(Bh, B[26]);
  const Vec2 r1 = animal::mid(q1, m), r2 = animal::mid(m, q2), D = animal::mid(r1, r2);
  const double Cm = (1.7 * rho + 0.03 * r) * gp, g3 = clamp(3 * gp, 0.0, 1.0);
  const Vec2 nu{hd.y, -hd.x}, O = D - hd * (0.3 * Cm);
  auto dome = [&] {
    const Vec2 c1 = q1 + nu * (0.5 * Cm), c2 = r1 + (nu * (0.95 * Cm) - hd * (0.3 * h)) * g3,
               e1 = O + nu * (0.95 * Cm);
    c.bezierCurveTo(c1.x, c1.y, c2.x, c2.y, e1.x, e1.y);
    if (Cm > 0.01) c.ellipse(O.x, O.y, 0.3 * Cm, 0.95 * Cm, thH, -PI / 2, PI / 2);
    const Vec2 c3 = r2 - (nu * (0.95 * Cm) + hd * (0.3 * h)) * g3, c4 = q2 - nu * (0.5 * Cm);
    c.bezierCurveTo(c3.x, c3.y, c4.x, c4.y, B[26].x, B[26].y);
  };

  // 3. Body: filled closed, then outlined with the gap where its own bud joins and without the foot
  // curve of a young bud.
  c.beginPath();
  c.moveTo(A[0].x, A[0].y);
  for (int k = 1; k < kCol; ++k) c.lineTo(A[k].x, A[k].y);
  dome();
  for (int k = 25; k >= 0; --k) c.lineTo(B[k].x, B[k].y);
  c.quadraticCurveTo(-0.2 * r, 0, A[0].x, A[0].y);
  c.closePath();
  c.fillStyle = pn.rgba(140, 220, 170, 0.24 * f);
  c.fill();

  const double side = orz(o.kside, 0), gap = orz(o.kgap, 0);
  auto inGap = [&](int k) { return std::fabs(std::pow(k / 26.0, 1.5) - 0.33) < gap; };
  c.beginPath();
  c.moveTo(A[0].x, A[0].y);
  for (int k = 1; k < kCol; ++k) {
    if (side < 0 && inGap(k))
      c.moveTo(A[k].x, A[k].y);
    else
      c.lineTo(A[k].x, A[k].y);
  }
  dome();
  for (int k = 25; k >= 0; --k) {
    if (side > 0 && inGap(k))
      c.moveTo(B[k].x, B[k].y);
    else
      c.lineTo(B[k].x, B[k].y);
  }
  if (t < 0.5) c.quadraticCurveTo(-0.2 * r, 0, A[0].x, A[0].y);
  c.strokeStyle = pn.rgba(185, 255, 205, 0.75 * f * (isBud ? clamp(orz(o.bud, 0) / 0.35, 0.15, 1.0) : 1.0));
  c.lineWidth = 1.2;
  c.stroke();

  // 4. Float bubble of a drifting adult.
  if (orz(o.drift, 0) > 0 && !isBud) {
    c.beginPath();
    c.arc(-0.32 * r, 0, 0.2 * r, 0, TAU);
    c.strokeStyle = pn.rgba(220, 240, 255, 0.55 * f);
    c.lineWidth = 0.8;
    c.stroke();
    animal::fillDot(c, pn.rgba(240, 250, 255, 0.5 * f), -0.38 * r, -0.07 * r, 0.05 * r);
  }

  // 5.-7. Gastric cavity, its lining and food particles.
  {
    auto in = [&](const std::array<Vec2, kCol>& E, int k) { return M[k] + (E[k] - M[k]) * 0.55; };
    c.beginPath();
    const Vec2 a3 = in(A, 3);
    c.moveTo(a3.x, a3.y);
    for (int k = 4; k < kCol; ++k) c.lineTo(in(A, k).x, in(A, k).y);
    const Vec2 ct = M[26] + hd * (1.2 * 0.55 * len(A[26] - B[26])), b26 = in(B, 26);
    c.quadraticCurveTo(ct.x, ct.y, b26.x, b26.y);
    for (int k = 25; k >= 3; --k) c.lineTo(in(B, k).x, in(B, k).y);
    const Vec2 d = A[4] - A[3];
    const double dl = orz(len(d), 1);
    const Vec2 cb = M[3] - d * (1.2 * 0.55 * len(A[3] - B[3]) / dl);
    c.quadraticCurveTo(cb.x, cb.y, a3.x, a3.y);
    c.closePath();
    c.fillStyle = pn.rgba(40, 90, 60, 0.15 * f);
    c.fill();
    c.strokeStyle = pn.rgba(170, 240, 190, 0.3 * f * (1 - t));
    c.lineWidth = 0.7;
    c.stroke();
  }
  for (int k = 4; k <= 24; k += 2)
    for (const auto* E : {&A, &B}) {
      const Vec2 p = M[k] + ((*E)[k] - M[k]) * 0.7;
      animal::fillDot(c, pn.rgba(150, 220, 160, 0.4 * f), p.x, p.y, 0.025 * r);
    }
  for (int j = 0; j < 4; ++j) {
    const int k = static_cast<int>(std::floor((0.45 + 0.12 * j) * 26));
    animal::fillDot(c, pn.rgba(220, 180, 110, 0.35 * f), M[k].x,
                    M[k].y + 0.04 * r * std::sin(0.3 * ph + 2 * j), 0.05 * r);
  }

  // 8. Mouth rim and throat while the mouth is open.
  if (gp > 0.02) {
    c.beginPath();
    c.ellipse(O.x, O.y, 0.3 * Cm, 0.95 * Cm, thH, PI / 2, 3 * PI / 2);
    c.strokeStyle = pn.rgba(205, 255, 220, 0.6 * f * g3);
    c.lineWidth = 0.9;
    c.stroke();
    const double k1 = clamp((gp - 0.15) / 0.85, 0.0, 1.0);
    if (k1 > 0.02) {
      const Vec2 tc = O - hd * (0.04 * Cm);
      c.beginPath();
      c.ellipse(tc.x, tc.y, 0.22 * Cm * k1, 0.76 * Cm * k1, thH, 0, TAU);
      c.strokeStyle = pn.rgba(150, 220, 160, 0.4 * f * k1);
      c.lineWidth = 0.6;
      c.stroke();
    }
  }

  // 9. The ring of the closed mouth, fading as it opens.
  const double ringA = 0.55 * f * clamp(1 - 5 * gp, 0.0, 1.0);
  if (ringA > 0.01) {
    const Vec2 Q = M[26] + hd * (0.7 * h);
    for (int n = 0; n < 7; ++n)
      animal::fillDot(c, pn.rgba(220, 255, 230, ringA), Q.x + 0.6 * 0.035 * r * std::cos(TAU * n / 7),
                      Q.y + 0.035 * r * std::sin(TAU * n / 7), 0.012 * r);
  }

  // 10. Tentacles.
  const double frame = heading - delta;
  Vec2 pv{0, 0};
  if (catching) {
    const double dx = o.gx - o.ax, dy = o.gy - o.ay;
    pv = {dx * std::cos(frame) + dy * std::sin(frame), dy * std::cos(frame) - dx * std::sin(frame)};
    if (!std::isfinite(pv.x) || !std::isfinite(pv.y)) pv = {0, 0};
  }
  const double kt = catching ? o.gt - 0.1 : -0.1;
  const double e = std::min(1.5 * orz(o.tl, 1), 1.0), tlw = hydraTlw(o);
  const double tw = tlw * clamp(r / 25 + 0.6, 0.7, 1.4);
  const double axis = orz(o.gax, 0) - frame, sg = std::sin(axis), cg = std::cos(axis);
  const double grip = 1 - orz(o.grel, 0);
  for (int V = 0; V < 8; ++V) {
    // 10a. Base, brightness and start angle.
    const int slot = V % 3;
    const double sigma = V < 3 ? -1.0 : (V < 6 ? 1.0 : 0.0);
    const Vec2 P0 = (V < 3 ? A[26] : (V < 6 ? B[26] : M[26])) + hd * (0.08 * r);
    const double kappa = sigma == 0 ? 0.28 : 0.55;
    const double th0 = thH + (sigma == 0 ? (V == 6 ? -0.35 : 0.35) : sigma * (0.35 + 0.42 * slot));

    // 10b. Target and reach: tentacles pointing away from their target strike later.
    const double lat = clamp(((P0.y - pv.y) * cg - (P0.x - pv.x) * sg) / (0.5 * r), -1.0, 1.0);
    const double jit = 2 * fract(0.618 * V + 0.3) - 1;
    const Vec2 T = pv + Vec2{cg, sg} * (0.85 * orz(o.gex, 0) * jit) + Vec2{-sg, cg} * (orz(o.gwd, 0) * lat);
    const double dev = catching ? 0.8 * std::fabs(ang(th0 - std::atan2(T.y - P0.y, T.x - P0.x))) : 0.0;
    const double dl = kt - dev, p = clamp(dl / 2, 0.0, 1.0), dist = len(T - P0);
    const double reach = catching ? p * p * (3 - 2 * p) * (sigma == 0 ? 0.6 : 1.0) * grip *
                                        (0.3 + 0.7 * clamp((dist - 0.3 * r) / (0.8 * r), 0.0, 1.0))
                                  : 0.0;

    // 10c.-10d. Length and centre line.
    const double L0 = 3.1 * r * (0.75 + 0.25 * std::sin(2.1 * V + 0.23 * ph));
    const double sl =
        orz(o.tl, 1) * (std::min(1.08 * dist, L0) * reach + orz(o.trc, 1) * L0 * (1 - reach)) / 18;
    std::array<Vec2, kTent> pt{};
    std::array<double, kTent> hw{}, tau{};
    pt[0] = P0;
    hw[0] = 0.9 * tw;
    tau[0] = 1;
    double th = th0;
    for (int j = 0; j < 18; ++j) {
      const double wg =
          0.1 * std::sin(0.35 * j + 0.9 * ph + 1.7 * V) + 0.07 * std::sin(-0.22 * j + 0.37 * ph + 0.9 * V);
      th += (1 - reach) * wg;
      if (reach > 0) {
        const Vec2 toT = T - pt[j];
        const double aim = ang(std::atan2(toT.y, toT.x) - th);
        const double near = clamp(len(toT) / (3 * sl), 0.0, 1.0);
        const double steer = 0.4 * std::sin(aim) * clamp(1 + 1.5 * std::cos(aim), 0.0, 1.0) -
                             0.12 * lat * clamp(-2 * std::cos(aim), 0.0, 1.0);
        const double hook = j / 18.0 < 0.65 ? -0.07 : 0.3;
        th += (hook * lat + steer) * reach * near;
      }
      pt[j + 1] = pt[j] + dir(th) * sl;
      tau[j + 1] = 1 - 0.75 * reach * clamp(((j + 1) / 18.0 - 0.45) * 4, 0.0, 1.0);
      hw[j + 1] = 0.5 * tw * (1.8 - 1.25 * (j + 1) / 18.0) * (0.5 + 0.5 * tau[j + 1]);
    }
    const double tau13 = tau[14];

    // 10e. Skin, in two halves, the outer one fading with the taper.
    std::array<Vec2, kTent> left{}, right{};
    for (int g = 0; g < kTent; ++g) {
      const Vec2 d = pt[g < 18 ? g + 1 : 18] - pt[g > 0 ? g - 1 : 0];
      const double l = orz(len(d), 1);
      const Vec2 n{-d.y / l, d.x / l};
      left[g] = pt[g] + n * hw[g];
      right[g] = pt[g] - n * hw[g];
    }
    for (const int half : {0, 1}) {
      const int g0 = half ? 9 : 0, g1 = half ? 18 : 9;
      const double phi = half ? tau13 : 1.0;
      c.beginPath();
      c.moveTo(left[g0].x, left[g0].y);
      for (int g = g0 + 1; g <= g1; ++g) c.lineTo(left[g].x, left[g].y);
      for (int g = g1; g >= g0; --g) c.lineTo(right[g].x, right[g].y);
      c.closePath();
      c.fillStyle = pn.rgba(120, 225, 175, 0.5 * kappa * f * e * phi);
      c.fill();
      c.beginPath();
      c.moveTo(left[g0].x, left[g0].y);
      for (int g = g0 + 1; g <= g1; ++g) c.lineTo(left[g].x, left[g].y);
      c.moveTo(right[g0].x, right[g0].y);
      for (int g = g0 + 1; g <= g1; ++g) c.lineTo(right[g].x, right[g].y);
      c.strokeStyle = pn.rgba(200, 255, 220, std::min(1.2 * kappa * f * e * phi, 1.0));
      c.lineWidth = 0.32 * tw;
      c.stroke();
    }

    // 10f. Nematocysts along the edges.
    for (int g = 2; g <= 17; ++g) {
      const bool onLeft = g % 2 == 0 && g <= 16, onRight = g % 2 == 1 && g >= 9;
      if (!onLeft && !onRight) continue;
      const Vec2 E = onLeft ? left[g] : right[g], q = E + (E - pt[g]) * 0.35;
      animal::fillDot(c, pn.rgba(235, 255, 240, std::min((kappa + 0.3) * f * e * (0.3 + 0.7 * tau[g]), 1.0)),
                      q.x, q.y, (0.55 - 0.2 * g / 18) * tw);
    }

    // 10g. Discharge threads and barbs near the prey.
    if (catching) {
      const double fl =
          clamp(8 * dl, 0.0, 1.0) * clamp(1 - dl / 1.4, 0.0, 1.0) * (sigma == 0 ? 0.6 : 1.0) * grip;
      if (fl > 0.01) {
        auto edgeAt = [&](int g) { return g % 2 == 0 ? left[g] : right[g]; };
        c.beginPath();
        for (int g = 8; g <= 18; ++g) {
          const Vec2 E = edgeAt(g), toT = T - E;
          const double dE = len(toT);
          if (!(dE < 0.45 * r)) continue;
          const double an = std::atan2(toT.y, toT.x) + 0.3 * std::sin(2.3 * g + 5.3 * V);
          const double l = std::min(0.22 * r, 1.05 * dE) *
                           (0.5 + 0.5 * std::fabs(std::sin(1.7 * g + 3.1 * V))) * clamp(4 * dl, 0.0, 1.0);
          animal::line(c, E, E + dir(an) * l);
        }
        c.strokeStyle = pn.rgba(240, 255, 250, std::min(0.9 * fl * f * e, 1.0));
        c.lineWidth = 0.22 * tw;
        c.stroke();
        for (int g = 8; g <= 18; ++g) {
          const Vec2 E = edgeAt(g);
          if (len(T - E) < 0.45 * r)
            animal::fillDot(c, pn.rgba(245, 255, 250, std::min(0.7 * fl * f * e, 1.0)), E.x, E.y, 0.9 * tw);
        }
      }
    }

    // 10h. Tip knob.
    animal::fillDot(c, pn.rgba(200, 255, 215, kappa * f * e), pt[18].x, pt[18].y, 0.8 * tlw);
  }

  // 11. Foot disc cells.
  for (int n = 0; n < 9; ++n) {
    const double y = (n / 8.0 - 0.5) * 0.46 * r;
    animal::fillDot(c, pn.rgba(170, 235, 190, 0.45 * f), 0.03 * r + 0.08 * std::fabs(y), y, 0.022 * r);
  }
}

}  // namespace velm
