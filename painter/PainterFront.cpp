// The front pass: fragments, near-clump cut-outs, feeding threads, effects and drop-ins.
#include <algorithm>
#include <cmath>

#include "canvas/Colour.h"
#include "model/Bit.h"
#include "painter/Painter.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {

// Splash ring strokes from wide and faint to narrow and stronger: (width factor, alpha factor).
constexpr std::array<std::array<double, 2>, 3> kRingStrokes = {{{0.45, 0.3}, {0.27, 0.35}, {0.12, 0.4}}};

}  // namespace

void Painter::paintFront(const VelmSim& sim) {
  // 1. Fragments.
  for (const auto& bp : sim.bits) {
    const Bit& b = *bp;
    // Written as a negated range test so that a fragment with a NaN position is skipped too.
    if (!(b.x >= -36 && b.x <= sim.W + 36 && b.y >= -36 && b.y <= sim.H + 36)) continue;
    paint(b.z, [&] { drawBit(b); });
  }
  // Puts the weight and layer index back to neutral after the last fragment, so nothing drawn
  // later inherits them.
  KW = 1;
  paintI = -1;

  // 2. Near-clump cut-outs in the layers behind each clump.
  for (const EnvOcc& en : envOcc) {
    // A clump in layer 0 has no layer behind it, and the outline below needs twelve control
    // points.
    if (en.layer <= 0 || en.o->cp.size() < 12) continue;
    const Obj& o = *en.o;
    for (int j = 0; j < en.layer && j < NL; ++j) {
      if (skip[j]) continue;
      ctx.layer = j;
      ctx.save();
      ctx.translate(o.x, o.y);
      ctx.rotate(o.a);
      ctx.erase = true;
      // Five nested fills share the work. Where all five overlap, (1 - a)^5 equals 1 - 0.55 * f;
      // with f = 1 each fill has an alpha of about 0.148 and together they take away 55%.
      ctx.fillStyle = rgbaPass(0, 0, 0, 1 - std::pow(1 - 0.55 * en.f, 0.2), cpass);
      for (int n = 0; n < 5; ++n) {
        // The copies shrink from 0.95 to 0.45 of the outline, so the cut is strongest in the
        // middle and soft at the rim.
        const double q = 0.95 - 0.125 * n;
        auto P = [&](int i) -> const std::vector<double>& { return o.cp[static_cast<std::size_t>(i % 12)]; };
        auto X = [&](int i) { return P(i).size() > 0 ? P(i)[0] * q : 0.0; };
        auto Y = [&](int i) { return P(i).size() > 1 ? P(i)[1] * q : 0.0; };
        ctx.beginPath();
        // The curve runs from midpoint to midpoint with the control points as handles. At i = 12
        // the index wraps to point 0 and the curve ends at its own start, so the outline closes
        // smoothly.
        ctx.moveTo((X(0) + X(1)) / 2, (Y(0) + Y(1)) / 2);
        for (int i = 1; i <= 12; ++i)
          ctx.quadraticCurveTo(X(i), Y(i), (X(i) + X(i + 1)) / 2, (Y(i) + Y(i + 1)) / 2);
        ctx.closePath();
        ctx.fill();
      }
      ctx.erase = false;
      ctx.restore();
    }
  }
  // The records point into the scenery of this frame and must not be carried into the next one.
  envOcc.clear();

  // 3. Pen for the rest of the pass.
  ctx.layer = MID;
  ctx.lws = 1;
  ctx.penR = 10;
  ctx.lineWidth = 1.2;

  // 4. Threads that tie prey to an anchored predator drawing it in.
  for (const auto& p : sim.ents) {
    const Obj& o = *p;
    if (o.st != LifeState::dig || o.mode == MealMode::suck || o.mode == MealMode::grab) continue;
    // The host is held weakly and may be gone already; the lock keeps it alive while the thread is
    // drawn.
    const auto host = o.host.lock();
    if (!host || !host->d || !host->d->anch) continue;
    // Prey within 0.3 of the host's radius gets no thread.
    if (std::hypot(o.x - host->x, o.y - host->y) < 0.3 * host->r) continue;
    ctx.strokeStyle = rgbaPass(220, 240, 255, nz(o.fade, 1) * 0.45, cpass);
    ctx.beginPath();
    ctx.moveTo(host->x, host->y);
    // The handle sways by up to 3 units sideways with the prey's own time, which makes the thread
    // quiver.
    ctx.quadraticCurveTo((host->x + o.x) / 2 + 3 * std::sin(6 * o.t), (host->y + o.y) / 2, o.x, o.y);
    ctx.stroke();
  }
  ctx.lineWidth = 1;

  // 6. Effects, in the focal layer.
  for (const Effect& e : sim.fx) {
    if (e.splash) {
      splashDraw(e);
      continue;
    }
    // A zero or NaN duration counts as an effect at its end.
    const double u = clamp(e.t / e.d, 0.0, 1.0), v = 1 - u;
    if (e.spray || e.crumb) {
      ctx.fillStyle =
          e.spray ? rgbaPass(215, 238, 255, 0.8 * v, cpass) : rgbaPass(255, 225, 180, 0.85 * v, cpass);
      ctx.fillRect(e.x - 0.8, e.y - 0.8, 1.6, 1.6);
    } else {
      ctx.strokeStyle = rgbaPass(255, 248, 230, 0.7 * v, cpass);
      ctx.beginPath();
      ctx.arc(e.x, e.y, e.r0 + u * e.r1, 0, TAU);
      ctx.stroke();
    }
  }

  // 7. Drop-ins, in full at every depth and without culling.
  for (const auto& p : sim.air) {
    const Obj& o = *p;
    const bool anch = o.spec().anch;
    paint(o.z, [&] {
      if (anch)
        drawA(o);
      else
        drawE(o);
    });
  }
  KW = 1;
  paintI = -1;
  ctx.layer = MID;
}

void Painter::drawBit(const Bit& b) {
  // A duration that is zero, negative or NaN counts as finished; u = 1 then gives an alpha of 0 in
  // both branches below.
  const double u = b.d > 0 ? b.t / b.d : 1.0;
  double A, z;
  // These fragments stay bright longer and shrink to half size. At u = 0.5 their alpha is 0.5625 *
  // KW and their size 0.75 * s, against 0.3 * KW and full size for the others.
  if (b.h) {
    A = (1 - u * u) * 0.75 * KW;
    z = b.s * (1 - 0.5 * u);
  } else {
    A = (1 - u) * 0.6 * KW;
    z = b.s;
  }
  if (b.k == 3) {
    ctx.strokeStyle = rgbaPass(b.c.r, b.c.g, b.c.b, 0.4 * A, cpass);
    ctx.lineWidth = 0.6;
    ctx.beginPath();
    ctx.arc(b.x, b.y, z, 0, TAU);
    ctx.stroke();
    return;
  }
  ctx.fillStyle = rgbaPass(b.c.r, b.c.g, b.c.b, A, cpass);
  ctx.beginPath();
  const double ca = std::cos(b.a), sa = std::sin(b.a);
  if (b.k == 1) {
    ctx.ellipse(b.x, b.y, 1.3 * z, 0.8 * z, b.a, 0, TAU);
  } else if (b.k == 2) {
    // A flat triangle: two tips 1.6 * z out along the fragment's angle and a third corner 0.5 * z
    // to one side.
    ctx.moveTo(b.x + 1.6 * z * ca, b.y + 1.6 * z * sa);
    ctx.lineTo(b.x - 0.5 * z * sa, b.y + 0.5 * z * ca);
    ctx.lineTo(b.x - 1.6 * z * ca, b.y - 1.6 * z * sa);
  } else {
    ctx.arc(b.x, b.y, z, 0, TAU);
  }
  ctx.fill();
}

// Only builds the path; the caller strokes it. The wobble uses whole multiples of th, so the last
// point meets the first, and the radius stays within 2.5% of R.
void Painter::wobblyRing(double x, double y, double R, double phi1, double phi2, double p) {
  ctx.beginPath();
  for (int j = 0; j <= 48; ++j) {
    const double th = TAU * j / 48;
    const double rho = R * (1 + 0.015 * std::sin(3 * th + phi1) + 0.01 * std::sin(5 * th + phi2 + p));
    if (j == 0)
      ctx.moveTo(x + rho * std::cos(th), y + rho * std::sin(th));
    else
      ctx.lineTo(x + rho * std::cos(th), y + rho * std::sin(th));
  }
}

// Strokes the current path three times, so a path must have been built first. W = 18 gives widths
// of 8.1, 4.86 and 2.16, never below 0.6. The line width is left changed, which is why splashDraw
// resets it at its end.
void Painter::ringStrokes(double W, double A, Rgba base) {
  for (const auto& st : kRingStrokes) {
    ctx.lineWidth = std::max(st[0] * W, 0.6);
    ctx.strokeStyle = rgbaPass(base.r, base.g, base.b, st[1] * A, cpass);
    ctx.stroke();
  }
}

void Painter::splashDraw(const Effect& e) {
  const double k = std::max(e.k, 0.0);
  const double s = std::sqrt(k), g = 0.45 * k + 0.55;
  // The phases come from the position, so splashes in different places differ in shape without any
  // stored random value. Only p moves with time.
  const double phi1 = 0.13 * e.x + 0.07 * e.y, phi2 = 0.05 * e.x - 0.11 * e.y, p = 0.7 * e.t;
  const double t = e.t;
  const Rgba light{215, 235, 255, 1}, dark{0, 0, 0, 1};
  auto ringWithDark = [&](double R, double A, double W) {
    wobblyRing(e.x, e.y, R, phi1, phi2, p);
    ringStrokes(W, A, light);
    // Smaller rings get no dark inner edge, because its radius would be zero or negative.
    if (R > 0.5 * W) {
      ctx.erase = true;
      wobblyRing(e.x, e.y, R - 0.5 * W, phi1, phi2, p);
      ringStrokes(W, A * 0.9, dark);
      ctx.erase = false;
    }
  };
  // The opening flash: a fading dark disc inside a ring that grows from 0.6 to 1.2 times its base
  // radius in 0.3 time units.
  if (t < 0.3) {
    const double a = t / 0.3;
    const double R = (0.8 * e.r0 + 6) * g * (0.6 * a + 0.6);
    ctx.erase = true;
    ctx.fillStyle = rgbaPass(0, 0, 0, 0.25 * (1 - a) * s, cpass);
    ctx.beginPath();
    ctx.arc(e.x, e.y, 0.85 * R, 0, TAU);
    ctx.fill();
    ctx.erase = false;
    wobblyRing(e.x, e.y, R, phi1, phi2, p);
    ringStrokes(7 * g, 0.5 * (1 - a) * (1 - a) * s, light);
  }
  // The rings start at 0.08, 0.15, 0.22 and 0.29. At t = 0.2 with k = 1 two are running, and the
  // first has R = 58 * 0.12 + 6 = 12.96.
  for (int i = 0; i < 4; ++i) {
    const double v = t - 0.08 - 0.07 * i;
    if (!(v > 0)) continue;
    const double R = (58 + 32 * i) * g * v + 6;
    if (!(R > 0)) continue;
    const double A = 1 / (1 + R / 110) * (0.34 - 0.05 * i) * std::exp(-v / 0.9) * s;
    // Drops rings too faint to matter, and a NaN alpha with them.
    if (!(A >= 0.004)) continue;
    ringWithDark(R, A, (18 - 3 * i) * g);
  }
  if (t > 0.5) {
    for (int i = 0; i < 2; ++i) {
      const double w = t - 0.5;
      const double R = (38 + 16 * i) * g * w + 3;
      const double A = (1 - 0.3 * i) * 0.18 * std::exp(-w / 0.7) * s;
      if (!(A >= 0.004) || !(R > 0)) continue;
      ringWithDark(R, A, 9 * g);
    }
  }
  ctx.lineWidth = 1;
}

}  // namespace velm
