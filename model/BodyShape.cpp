#include "model/BodyShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace velm {

namespace {

// frac(sin(x) * 43758.5453), in [0, 1) for any finite x.
double hash(double x) {
  const double v = std::sin(x) * 43758.5453;
  return v - std::floor(v);
}

double smooth(double x) {
  return (3.0 - 2.0 * x) * x * x;
}

// How a prey wriggles while it is eaten: plants least, worms a little, everything else most.
struct Wriggle {
  bool plant;
  double worm, struggle;
  double turnFreq, turnScale;  // wormTurn = amp sin(turnFreq t + seed) turnScale; 0 for a plant
};

const Wriggle& wriggleOf(const Obj& o) {
  static constexpr Wriggle kPlant{true, 0.0, 1.0, 0.0, 0.0};
  static constexpr Wriggle kWorm{false, 0.15, 1.5, 2.5, 0.8};
  static constexpr Wriggle kOther{false, 1.0, 6.0, 23.0, 5.0};
  if (isPlant(o)) return kPlant;  // the plant test comes first
  return isWorm(o) ? kWorm : kOther;
}

// Where pseudopod i of a cell with seed s stands in its cycle at phase ph: the key of the cycle, from
// which its direction and size follow, and its extension f.
struct PodClock {
  double key;
  double f;
};

double podPeriod(double s, int i) {
  return std::fmod(s + 2.7 * i, 4.0) + 6.0;
}

PodClock podClock(double s, double ph, double period, int i) {
  const double u = 0.13 * s + (ph / period + i / 6.0);
  const double cycle = std::floor(u);
  const double e = u - cycle;
  const double key = 37.719 * cycle + (78.233 * i + 12.9898 * s);
  double f;
  if (e < 0.55)
    f = smooth(e / 0.55);
  else if (e < 0.72)
    f = 1.0;
  else
    f = 1.0 - smooth((e - 0.72) / 0.28);
  return {key, f};
}

double podAngle(double key, int i) {
  const double spread = i < 4 ? 2.4 : TAU;
  return (hash(key + 4.581) - 0.5) * spread;
}

// The pod's length from the hash of its size.
double podLength(double size, double r, double f) {
  return (0.75 * size + 0.45) * r * f;
}

// The column's 27 stations of the mouth walk: p = (i / 26)^1.5 along its length, and p^1.6, the share
// of the bend reached at p.
struct Stations {
  std::array<double, 27> p{};
  std::array<double, 27> bent{};
};

const Stations& stations() {
  static const Stations table = [] {
    Stations t;
    for (std::size_t i = 0; i < t.p.size(); ++i) {
      t.p[i] = std::pow(static_cast<double>(i) / 26.0, 1.5);
      t.bent[i] = std::pow(t.p[i], 1.6);
    }
    return t;
  }();
  return table;
}

}  // namespace

std::array<Pod, 6> amoebaPods(const Obj& o) {
  const double s = o.seed;
  std::array<Pod, 6> pods;
  for (int i = 0; i < 6; ++i) {
    const PodClock c = podClock(s, o.ph, podPeriod(s, i), i);
    pods[i] = {podAngle(c.key, i), podLength(hash(c.key + 9.162), o.r, c.f),
               0.14 * hash(c.key + 13.743000000000002) + 0.22, c.f};
  }
  return pods;
}

double amoebaForwardGrowth(const Obj& o, double lag) {
  const double s = o.seed, then = o.ph - lag;
  double sum = 0;
  for (int i = 0; i < 6; ++i) {
    const double period = podPeriod(s, i);
    const PodClock c1 = podClock(s, o.ph, period, i);
    const double angle = podAngle(c1.key, i);
    if (!(std::fabs(angle) < 1.2)) continue;
    // Within one cycle the pod keeps its size and only its extension changed.
    const PodClock c0 = podClock(s, then, period, i);
    const double size1 = hash(c1.key + 9.162);
    const double size0 = c0.key == c1.key ? size1 : hash(c0.key + 9.162);
    sum += std::cos(angle) * (podLength(size1, o.r, c1.f) - podLength(size0, o.r, c0.f)) / (lag * o.r);
  }
  return sum;
}

double anchSway(const Obj& o, double t) {
  const Spec& d = o.spec();
  const double T = t * d.swayF;
  const double s = o.seed;
  return 0.5 * d.sway * (0.65 * std::sin(0.7 * T + s) + 0.35 * std::sin(2.3 * s + 0.29 * T));
}

double flexY(const Obj& o, double L, double s) {
  const Spec& d = o.spec();
  if (s <= 0) return 0.0;
  const double Lc = L >= 1 ? L : 1.0;
  const double lean = std::atan2(std::sin(o.a - o.a0), std::cos(o.a - o.a0));
  const double phi = 0.5 * o.ph + o.seed;
  const double u = std::min(s, Lc) / Lc;
  double y = Lc * (std::sin(lean) * u * u + d.flex * u * std::sin(phi - 3.0 * u));
  if (s > Lc)
    y += (s - Lc) * (2.0 * std::sin(lean) + d.flex * (std::sin(phi - 3.0) - 3.0 * std::cos(phi - 3.0)));
  return y;
}

Pt hydraMouth(double r, double len, double bend, double wave, double phase) {
  const Stations& st = stations();
  double x = 0, y = 0, prev = 0, theta = 0;
  for (std::size_t i = 0; i < st.p.size(); ++i) {
    const double p = st.p[i];
    theta = st.bent[i] * bend;
    if (wave != 0) theta += wave * p * std::sin(phase - 3.0 * p);  // a NaN wave counts as non-zero
    x += (p - prev) * len * std::cos(theta);
    y += (p - prev) * len * std::sin(theta);
    prev = p;
  }
  return {x + 0.315 * r * std::cos(theta), y + 0.315 * r * std::sin(theta)};
}

double hydraWave(double a, double b, double c) {
  return a != 0 ? a * std::sin(b - 3.0 * c) * c : 0.0;
}

double hydraTlw(const Obj& o) {
  const double f = (o.tl == 0 || std::isnan(o.tl)) ? 1.0 : std::min(o.tl + 0.3, 1.0);
  const double r = o.r;
  return f * std::min(std::sqrt(r / 24.0), 1.0) * std::max(std::pow(r / 26.0, 0.7), 1.0);
}

bool isWorm(const Obj& o) {
  const Spec& d = o.spec();
  return d.bend > 0 && d.bl >= 1.8 && !d.prod;
}

bool isPlant(const Obj& o) {
  return o.spec().eats.empty();
}

double worm(const Obj& o) {
  return wriggleOf(o).worm;
}

double struggle(const Obj& o) {
  return wriggleOf(o).struggle;
}

double wormTurn(const Obj& o, double amp) {
  const Wriggle& w = wriggleOf(o);
  if (w.plant) return 0.0;
  return amp * std::sin(w.turnFreq * o.t + o.seed) * w.turnScale;
}

}  // namespace velm
