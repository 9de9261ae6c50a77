// The tadpole school: two to five tadpoles, each with its own swimming style, cross the view on a common
// course, shed small vortices from their beating tails and push the water aside.
#include <algorithm>
#include <array>
#include <cmath>

#include "model/Fatal.h"
#include "model/Random.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {

// An angle brought into [-pi, pi] as atan2(sin x, cos x).
double wrap(double x) {
  return std::atan2(std::sin(x), std::cos(x));
}

const TadStyleRow& styleRow(TadStyle s) {
  const auto i = static_cast<std::size_t>(s);
  if (i >= TADPOLE_STYLES.size()) fatal("tadpole style without a row in the style table");
  return TADPOLE_STYLES[i];
}

}  // namespace

void VelmSim::tadStart() {
  const int n = static_cast<int>(std::floor(4 * R())) + 2;
  const double dir = R() < 0.5 ? 1 : -1;
  const bool side = R() < 0.6;
  const double vert = R();
  double h, x0, y0;
  if (side) {
    const double I = 1.57 * R() - 0.785;  // up to 45 degrees off the horizontal
    h = dir > 0 ? I : PI - I;
    x0 = dir > 0 ? 0 : W;
    y0 = H * (0.1 + 0.8 * R());
  } else {
    const double I = 0.345 * R() + 0.44;
    const double J = vert < 0.5 ? I : -I;  // heading down or up
    h = dir > 0 ? J : PI - J;
    x0 = dir > 0 ? W * (0.05 + 0.5 * R()) : W * (0.45 + 0.5 * R());
    y0 = vert < 0.5 ? 0 : H;
  }
  const double spacing = 0.09 * std::min(W, H);

  // The first three slots hold one of each style and are shuffled among themselves, so a pair
  // differs and three or more tadpoles show all the styles. Slots 3 and 4 are drawn freely below
  // when n reaches them.
  std::array<TadStyle, 5> styles{TadStyle::darter, TadStyle::bobber, TadStyle::cruiser, TadStyle::darter,
                                 TadStyle::darter};
  for (int i = 0; i < 3; ++i) {
    const int j = i + std::min(static_cast<int>(std::floor((3 - i) * R())), 2 - i);
    std::swap(styles[static_cast<std::size_t>(i)], styles[static_cast<std::size_t>(j)]);
  }
  for (int i = 3; i < n; ++i)
    styles[static_cast<std::size_t>(i)] =
        static_cast<TadStyle>(std::min(static_cast<int>(std::floor(3 * R())), 2));

  tad.list.clear();
  const double ch = std::cos(h), sh = std::sin(h);
  for (int j = 0; j < n; ++j) {
    Tadpole p;
    p.style = styles[static_cast<std::size_t>(j)];
    p.dir = dir;
    p.sc = 0.85 + 0.3 * R();
    const double J = 0.6 + 0.8 * R();
    const double K = 0.7 * R() - 0.35;
    const double setback = p.sc * (270 + 630 * R());
    const double q = 0.3 * R() - 0.15;
    p.spf = 0.85 + 0.3 * R();
    p.ph = TAU * R();
    p.t = 10 * R();
    // Behind the entry point, spread across the course.
    const double O = ((j - (n - 1) / 2.0) * J + K) * spacing;
    // O runs along the normal (-sh, ch) of the course. With n = 3 and j = 1 the slot term is 0,
    // which leaves only K, at most 0.35 of the spacing to either side.
    p.x = x0 - setback * ch - O * sh;
    p.y = y0 - setback * sh + O * ch;
    p.a = p.a0 = h + q * dir;
    tad.list.push_back(p);
  }
  tad.on = tad.body = true;
}

// The countdown runs only while no school is out. After the steps, body follows the list alone,
// whereas on stays set while a vortex shed by a tadpole is still in fish.vort.
void VelmSim::tadUpdate(double dt) {
  if (tadEvery > 0 && !tad.body) {
    tad.next -= dt;
    if (tad.next <= 0) {
      if (fish.body || effectBubble()) {
        tad.next = 5;  // the big visitors do not overlap: try again shortly
      } else {
        tad.next = tadEvery * (0.6 + 0.8 * R());
        tadStart();
      }
    }
  }
  for (Tadpole& p : tad.list) tadStep(p, dt);
  std::erase_if(tad.list, [](const Tadpole& p) { return p.gone; });
  tad.body = !tad.list.empty();
  tad.on =
      tad.body || std::any_of(fish.vort.begin(), fish.vort.end(), [](const FishVortex& q) { return q.tad; });
}

// Bursts and glides alternate by two timers. Steering comes first, then the limits on the heading,
// and only then the tail, the bend and the move, so the tadpole swims along the corrected heading.
void VelmSim::tadStep(Tadpole& p, double dt) {
  const TadStyleRow& S = styleRow(p.style);
  const double L = p.sc * TAD_L, m = p.sc * TAD_MS;
  const double aOld = p.a;
  p.age += dt;
  p.t += dt;

  if (p.burst <= 0 && p.glide <= 0) {
    switch (p.style) {
      case TadStyle::darter:
        p.burst = 0.25 + 0.3 * R();
        p.turn = -1.2 * wrap(p.a - p.a0) + (3.2 * R() - 1.6);  // back to the course, plus a random turn
        break;
      case TadStyle::bobber:
        if (p.stage == 0) {
          p.burst = 0.8 + 0.4 * R();
          // y grows downward, so the factor dir lifts the heading both ways: a0 - 0.6 on a course
          // to the right, a0 + 0.6 on one to the left.
          p.goal = p.a0 - 0.6 * p.dir;  // steer up
        } else {
          p.burst = 0.4 + 0.3 * R();
          p.goal = p.a0 + 0.5 * p.dir;  // steer down
        }
        p.turn = 0;
        break;
      case TadStyle::cruiser:
        p.burst = 2 + R();
        p.turn = 0;
        break;
    }
  }

  double target;
  if (p.burst > 0) {
    target = S.beat;
    p.burst -= dt;
    p.U += (L * S.top * p.spf - p.U) * std::min(S.acc * dt, 1.0);
    p.a += p.turn * dt;
    if (p.style == TadStyle::bobber) p.a += wrap(p.goal - p.a) * std::min(3 * dt, 1.0);
    // The cosine term is the rate of 0.35 * sin(0.9 * t), a steady weave; the first term pulls
    // back to the course.
    if (p.style == TadStyle::cruiser)
      p.a += dt * (-0.8 * wrap(p.a - p.a0) + 0.35 * 0.9 * std::cos(0.9 * p.t));
    if (p.burst <= 0) {
      switch (p.style) {
        case TadStyle::darter:
          p.glide = 0.3 + 0.6 * R();
          break;
        case TadStyle::bobber:
          p.glide = p.stage == 0 ? 1.0 + 0.8 * R() : 0.3 + 0.3 * R();
          p.stage = 1 - p.stage;
          break;
        case TadStyle::cruiser:
          p.glide = 0;  // the next step starts a new burst
          break;
      }
    }
  } else {
    target = 0;
    p.glide -= dt;
    p.U *= std::exp(-dt / (p.style == TadStyle::bobber ? 0.6 : 0.35));
    // stage was flipped when the burst ended, so 1 here means the glide after the upward burst, in
    // which the tadpole sinks.
    if (p.style == TadStyle::bobber && p.stage == 1) p.y += 0.04 * L * dt;
  }

  // Course keeping: never more than 0.8 rad off the course.
  const double d = wrap(p.a - p.a0);
  if (std::fabs(d) > 0.8) p.a = p.a0 + (d > 0 ? 0.8 : -0.8);

  // Steepness: no steeper than 0.87 rad from the horizontal.
  const double sa = std::sin(p.a), ca = std::cos(p.a);
  if (std::fabs(std::atan2(sa, std::fabs(ca))) > 0.87) {
    // Sine and cosine of the 0.87 rad limit. Up or down and left or right are kept; dir decides
    // for an exactly vertical heading.
    const double sy = sa < 0 ? -0.7643289370255051 : 0.7643289370255051;
    const double cs = ca != 0 ? ca : p.dir;
    const double cx = cs < 0 ? -0.6448265472400012 : 0.6448265472400012;
    p.a = std::atan2(sy, cx);
  }

  // Band keeping: turn back toward the course near the top and the bottom, unless the course itself is
  // steep and heads the same way.
  {
    const double s = std::sin(p.a), s0 = std::sin(p.a0);
    const bool edge = (p.y < 0.12 * H && s < 0) || (p.y > 0.88 * H && s > 0);
    // A course from the top or bottom has a sine above 0.42 in size, so such a school may leave
    // through the opposite edge instead of being turned back.
    const bool steepCourse = std::fabs(s0) > 0.2 && ((s < 0) == (s0 < 0));
    if (edge && !steepCourse) {
      p.a -= wrap(p.a - p.a0) * std::min(4 * dt, 1.0);
      if (p.style == TadStyle::bobber) p.goal = p.a0;
    }
  }

  p.amp += (target - p.amp) * std::min(7 * dt, 1.0);
  p.ph += (S.hz / p.sc) * TAU * dt * (0.35 + 0.65 * p.amp);
  p.rec = -0.14 * p.amp * std::sin(p.ph - 0.3);

  double ct = 0;
  if (dt > 0) {
    // The turn made in this step after all the limits, which is why aOld is read before any
    // steering. A step of zero length skips the division and lets the bend relax to 0.
    const double k = -0.3 * wrap(p.a - aOld) / dt;
    ct = std::cos(p.a) >= 0 ? clamp(k, -0.45, 0.45) : clamp(-k, -0.45, 0.45);
  }
  p.crv += (ct - p.crv) * std::min(8 * dt, 1.0);

  const double ex = std::cos(p.a), ey = std::sin(p.a);
  p.x += p.U * ex * dt;
  p.y += p.U * ey * dt;

  p.shed -= dt;
  if (p.amp > 0.4 && p.shed <= 0) {
    p.shed = 0.4;
    p.sgn = -p.sgn;
    FishVortex q;
    q.x = p.x - 0.8 * m * ex + 12 * p.sgn * -ey;
    q.y = p.y - 0.8 * m * ey + 12 * p.sgn * ex;
    q.rc = 38 * p.sc;
    // g / (TAU * rc) comes to 0.9 U, with the sign changing from one vortex to the next.
    q.g = p.sgn * TAU * q.rc * p.U * 0.9;
    q.tad = true;
    fish.vort.push_back(q);
  }

  const double M = 0.95 * m;
  // Leaving counts only once inV is set, since a tadpole may start further out than this; the age
  // limit removes one that never gets in.
  const bool inside = p.x >= -40 - M && p.x <= W + M + 40 && p.y >= -40 - M && p.y <= H + M + 40;
  if (inside)
    p.inV = true;
  else if (p.inV)
    p.gone = true;
  if (p.age > 40) p.gone = true;
}

VelmSim::Flow VelmSim::tadFlow(double x, double y) const {
  double u = 0, v = 0;
  for (const Tadpole& p : tad.list) {
    if (!(p.U >= 1)) continue;  // a tadpole at rest pushes nothing
    const double ex = std::cos(p.a), ey = std::sin(p.a);
    const double m = p.sc * TAD_MS;
    for (const TadDisc& d : TAD_DISC) {
      const double cx = p.x + m * d.dx * ex, cy = p.y + m * d.dx * ey;
      const double R = m * d.r, R2 = R * R;
      const double px = x - cx, py = y - cy;
      // The floor at R2 keeps k at or below U / 1.6. At the rim straight ahead the water moves
      // forward at 0.625 U, beside the disc backward at the same speed, and at 2 R a quarter of
      // that is left.
      const double d2 = std::max(px * px + py * py, R2);
      const double id = 1 / std::sqrt(d2);
      const double nx = px * id, ny = py * id;
      const double en = ex * nx + ey * ny;
      const double k = p.U * R2 / (1.6 * d2);
      u += k * (2 * en * nx - ex);
      v += k * (2 * en * ny - ey);
    }
  }
  return {u, v};
}

}  // namespace velm
