// Prints a hash of every organism's pose and state, the debris, fragments, snow and effects after each of
// 900 seeded steps at three pond sizes: two builds that print the same hashes step the same ponds.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/Random.h"
#include "sim/VelmSim.h"

namespace {

// Each byte is XORed in, then multiplied, in the manner of FNV-1a with unsigned wrap-around, so
// the order of the values counts as well as the values.
struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
  }
  // Hashes the bit pattern, not the number: 0.0 and -0.0 give different hashes although they
  // compare equal.
  void d(double v) { bytes(&v, sizeof v); }
};

std::uint64_t run(double w, double h, double density) {
  // Set before the simulation is built, so a run starts from the same seed whatever the run before
  // it left.
  velm::rngSeed = 4242;
  velm::VelmSim sim;
  sim.density = density;
  sim.fishEvery = 300;
  sim.fish.next = 150;
  sim.tadEvery = 240;
  sim.tad.next = 120;
  sim.efxAuto = true;
  sim.efxNext = 100;
  sim.shadowsAuto = true;
  sim.shd.next = 100;
  sim.resize(w, h);
  Hash hs;
  // The hash runs on across steps, so one value covers all 900 (30 simulated seconds); it tells
  // that two builds differ, not at which step.
  for (int i = 0; i < 900; ++i) {
    sim.update(1.0 / 30);
    for (const auto& o : sim.ents) {
      hs.bytes(o->type.data(), o->type.size());
      for (double v :
           {o->x,  o->y,  o->a,     o->z,  o->r,   o->ph,    o->t,    o->e,  o->v,  o->bt,  o->wa,    o->trv,
            o->hn, o->wy, o->fa,    o->c,  o->mx,  o->my,    o->ax,   o->ay, o->na, o->nl,  o->bulge, o->str,
            o->vs, o->tr, o->boost, o->fe, o->dt0, o->split, o->gulp, o->ox, o->oy, o->fade})
        hs.d(v);
      // Widened to int so that the hashed width does not follow the enum's underlying type.
      const int st = static_cast<int>(o->st);
      hs.bytes(&st, sizeof st);
      hs.d(static_cast<double>(o->trl.size()));
    }
    for (const auto& e : sim.env) {
      hs.d(e->x);
      hs.d(e->y);
      hs.d(e->a);
    }
    for (const auto& d : sim.deb) {
      hs.d(d.x);
      hs.d(d.y);
      hs.d(d.l);
    }
    for (const auto& s : sim.snow) {
      hs.d(s.x);
      hs.d(s.y);
    }
    for (const auto& f : sim.fx) {
      hs.d(f.x);
      hs.d(f.y);
    }
    // Only the counts of these two lists go in, not their contents.
    hs.d(static_cast<double>(sim.bits.size()));
    hs.d(static_cast<double>(sim.water.ed.size()));
  }
  velm::rngSeed = 0;
  return hs.h;
}

}  // namespace

int main() {
  std::printf("%016llx\n", static_cast<unsigned long long>(run(640, 480, 1)));
  std::printf("%016llx\n", static_cast<unsigned long long>(run(1280, 720, 0.5)));
  std::printf("%016llx\n", static_cast<unsigned long long>(run(3840, 2160, 1)));
}
