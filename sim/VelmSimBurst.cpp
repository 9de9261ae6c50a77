// Bursting prey into fragments, stepping the fragments, and the smaller leftovers of death: debris
// particles and empty shells.
#include <algorithm>
#include <cmath>

#include "model/FragmentTables.h"
#include "model/Random.h"
#include "sim/VelmSim.h"

namespace velm {

namespace {
// Bursts a prey into short-lived fragments and carries them until their age t reaches d. popPrey
// appends them to bits, either free with a velocity of their own or held by the predator at a
// point in its rotating frame, where they may trail a shared bolus of kind 3. bitsUpdate then
// drifts the free ones, turns held points back into world positions from the host's place and
// angle, and frees fragments whose host is no longer live. New fragments go to the back, so
// trimming to this cap from the front drops the oldest first.
constexpr std::size_t kMaxBits = 600;
}  // namespace

void VelmSim::popPrey(Obj& prey, const Ptr& pred, double power) {
  const Spec& P = prey.spec();
  const bool bact = P.idx == bacteriaIdx_;
  const Rgb C = PAL.atOr(P.idx, PAL_DEFAULT);
  const std::int64_t K = BITK.atOr(P.idx, 0);
  const double r = prey.r;
  const auto count = bact ? 1 : static_cast<int>(clamp(std::round(0.3 * r + 3), 3, 9));

  const bool canInside =
      pred && pred->st == LifeState::live && !SOLIDS.contains(pred->spec().idx) && power > 0;
  double Lx = 0, Ly = 0;
  std::shared_ptr<Bit> bolus;
  if (canInside) {
    const double dx = prey.x - pred->x, dy = prey.y - pred->y;
    const double c = std::cos(-pred->a), s = std::sin(-pred->a);
    Lx = dx * c - dy * s;
    Ly = dx * s + dy * c;
    // Keeps the point within half the predator's radius: at radius 20 an offset of (12, 16) has
    // length 20 and is halved to (6, 8).
    const double len = std::hypot(Lx, Ly), maxLen = 0.5 * pred->r;
    if (len > maxLen) {
      Lx *= maxLen / len;
      Ly *= maxLen / len;
    }
    if (!GUTS.contains(pred->spec().idx)) {
      if (bact) {
        // A bacterium joins the predator's newest food bolus younger than 6 instead of making
        // another; each one adds 0.25, up to a size of 3.2.
        for (auto it = bits.rbegin(); it != bits.rend(); ++it) {
          Bit& b = **it;
          if (b.k == 3 && b.h == pred && b.f && b.t < 6) {
            b.s = std::min(b.s + 0.25, 3.2);
            bolus = *it;
            break;
          }
        }
      }
      if (!bolus) {
        bolus = std::make_shared<Bit>(prey.x, prey.y, pred->z, bact ? 1.6 : 0.4 * r, bact ? FOODC : C, 3, 0);
        bolus->d = rnd(9, 14);
        bolus->h = pred;
        bolus->lx = Lx;
        bolus->ly = Ly;
        bolus->f = bact;
        // The bolus is listed ahead of its pieces, so bitsUpdate moves it before they read its
        // position in the same pass.
        bits.push_back(bolus);
      }
    }
  }

  for (int i = 0; i < count; ++i) {
    bool inside = false;
    if (canInside) inside = bact ? true : R() < power;
    std::int64_t kind = 0;
    if (K == 1)
      kind = R() < 0.6 ? 1 : 0;
    else if (K == 2)
      kind = R() < 0.5 ? 2 : 0;
    // Each draw has its own statement because the arguments of one call are evaluated in no fixed
    // order, which could swap random numbers between fields.
    const double x = prey.x + (2 * R() - 1) * 0.4 * r;
    const double y = prey.y + (2 * R() - 1) * 0.4 * r;
    const double size = (0.6 + 0.9 * R()) * (kind == 2 ? 1.3 : 1);
    const double angle = TAU * R();
    auto b = std::make_shared<Bit>(x, y, prey.z, size, C, kind, angle);
    if (inside) {
      b->h = pred;
      b->g = bolus;
      b->s *= std::max(1.0, 0.1 * r);
      b->ox = (2 * R() - 1) * 0.22 * r;
      b->oy = (2 * R() - 1) * 0.22 * r;
      b->lx = Lx + b->ox;
      b->ly = Ly + b->oy;
      if (bolus)
        b->d = bolus->t + (0.7 + 0.3 * R()) * std::max(1.0, bolus->d - bolus->t);
      else
        b->d = rnd(8, 13);
    } else {
      const double heading = TAU * R();
      const double speed = 5 + 11 * R();
      b->vx = std::cos(heading) * speed;
      b->vy = std::sin(heading) * speed;
      b->d = rnd(10, 20);
    }
    bits.push_back(std::move(b));
  }
  if (bits.size() > kMaxBits)
    bits.erase(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(bits.size() - kMaxBits));
}

void VelmSim::bitsUpdate(double dt) {
  const double drag = std::exp(-1.5 * dt);
  const double spin = 0.25 * dt, cs = std::cos(spin), sn = std::sin(spin);
  for (const auto& bp : bits) {
    Bit& b = *bp;
    b.t += dt;
    if (b.h && b.h->st != LifeState::live) {
      b.h.reset();
      b.g.reset();
      // A piece freed at age 5 with its end at 13 now ends at 11; one due sooner keeps its own
      // end.
      b.d = std::min(b.d, b.t + 6);
    }
    if (b.h) {
      const Obj& h = *b.h;
      if (b.g) {
        b.lx = b.g->lx + b.ox;
        b.ly = b.g->ly + b.oy;
      } else if (b.k == 3) {
        const double lx = b.lx * cs - b.ly * sn, ly = b.lx * sn + b.ly * cs;
        b.lx = lx;
        b.ly = ly;
        const double n = std::hypot(lx, ly);
        if (n > 0.01) {
          const double to = n + (0.3 * h.r - n) * std::min(0.3 * dt, 1.0);
          b.lx *= to / n;
          b.ly *= to / n;
        }
      } else {
        const double f = std::min(0.6 * dt, 1.0);
        b.lx += (0.6 * b.ox - 0.1 * h.r - b.lx) * f;
        b.ly += (0.6 * b.oy - b.ly) * f;
      }
      const double m = (1 + 0.12 * h.z) * (1 + 0.3 * h.bulge);
      const double c = std::cos(h.a), s = std::sin(h.a);
      b.x = h.x + (b.lx * c - b.ly * s) * m;
      b.y = h.y + (b.lx * s + b.ly * c) * m;
      b.z = h.z;
    } else {
      b.x += b.vx * dt + 2 * dt * std::sin(0.3 * tt + 0.02 * b.y);
      b.y += b.vy * dt + 1.5 * dt * std::cos(0.2 * tt + 0.02 * b.x);
      b.vx *= drag;
      b.vy *= drag;
      b.a += 0.4 * dt;
    }
  }
  // Erasing after the loop keeps its iteration valid; a removed bolus stays allocated while a
  // piece still points to it.
  std::erase_if(bits, [](const std::shared_ptr<Bit>& b) { return b->t >= b->d; });
}

void VelmSim::spawnDebris(const Obj& o, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) {
    const double x = o.x + (2 * R() - 1) * 0.6 * o.r;
    const double y = o.y + (2 * R() - 1) * 0.6 * o.r;
    deb.emplace_back(x, y, 1.0);
  }
}

void VelmSim::shellOf(const Obj& o) {
  Ptr e = mkEnv(SceneryKind::shell, o.x, o.y);
  e->r = o.r;
  e->vr = o.vr;
  e->a = o.a;
  e->z = o.z;
  e->va = rnd(-0.02, 0.02);
  e->life = rnd(60, 120);
  e->empty = 1;
  env.push_back(std::move(e));
}

}  // namespace velm
