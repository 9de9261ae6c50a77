#include "model/BodyShape.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

std::array<Pod, 6> amoebaPods(const Obj& o) {
  const double s = o.seed;
  std::array<Pod, 6> pods;
  for (int i = 0; i < 6; ++i) {
    const double period = std::fmod(s + 2.7 * i, 4.0) + 6.0;
    const double u = 0.13 * s + (o.ph / period + i / 6.0);
    const double cycle = std::floor(u);
    const double e = u - cycle;
    const double key = 37.719 * cycle + (78.233 * i + 12.9898 * s);
    const double spread = i < 4 ? 2.4 : TAU;
    double f;
    if (e < 0.55)
      f = smooth(e / 0.55);
    else if (e < 0.72)
      f = 1.0;
    else
      f = 1.0 - smooth((e - 0.72) / 0.28);
    pods[i] = {(hash(key + 4.581) - 0.5) * spread, (0.75 * hash(key + 9.162) + 0.45) * o.r * f,
               0.14 * hash(key + 13.743000000000002) + 0.22, f};
  }
  return pods;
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
  double x = 0, y = 0, prev = 0, theta = 0;
  for (int i = 0; i <= 26; ++i) {
    const double p = std::pow(i / 26.0, 1.5);
    theta = std::pow(p, 1.6) * bend;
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
