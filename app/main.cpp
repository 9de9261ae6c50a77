// Velmora's entry point. For now it builds the species catalogue and lists it, one line per species.
#include <cmath>
#include <cstdio>

#include "model/Species.h"

int main() {
  const auto species = velm::configuredSpecies();
  for (std::size_t i = 0; i < species.size(); ++i) {
    const velm::Spec& s = *species[i];
    const double* um = velm::REAL_UM.find(s.key);
    std::printf("%2zu  %-14s %-28s %6s µm  n %-4g r %g\n", i, s.key.c_str(), s.label.c_str(),
                um ? std::to_string(static_cast<long>(std::lround(*um))).c_str() : "-", s.n, s.r);
  }
  return 0;
}
