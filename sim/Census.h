// The census of one step: a count per species, kept in a fixed array indexed by catalogue index. An
// organism that is about to become two already counts as two. The string-keyed accessors serve the entry
// points and tests; hot loops index by `Spec::idx`.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/Fatal.h"
#include "model/SpeciesOrder.h"

namespace velm {

class Census {
 public:
  double& operator[](std::int64_t idx) { return n_[checked(idx)]; }
  double operator[](std::int64_t idx) const { return n_[checked(idx)]; }

  // The count of species `key`; 0 for a species without organisms and for a key outside the catalogue.
  double get(std::string_view key) const {
    const int i = speciesIndex(key);
    return i < 0 ? 0.0 : n_[static_cast<std::size_t>(i)];
  }
  // Adds v to the count of `key`; a key outside the catalogue is a broken invariant.
  void add(std::string_view key, double v) { n_[checked(speciesIndex(key))] += v; }

  void clear() { n_.fill(0.0); }

 private:
  static std::size_t checked(std::int64_t idx) {
    if (idx < 0 || idx >= static_cast<std::int64_t>(SPECIES_COUNT))
      fatal("census: species index out of range");
    return static_cast<std::size_t>(idx);
  }

  std::array<double, SPECIES_COUNT> n_{};
};

}  // namespace velm
