// Constant tables keyed by species key, checked and indexed at compile time. Every key must be a catalogue
// key (a wrong key does not compile), and a row can be found by key or, in hot loops, by catalogue index.
// Lookups never fail: a species without a row gets nullptr, and the caller supplies the table's default.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "model/SpeciesOrder.h"

namespace velm {

template <class Row, std::size_t N>
class SpeciesTable {
 public:
  using Entry = std::pair<std::string_view, Row>;

  consteval explicit SpeciesTable(const std::array<Entry, N>& rows) : rows_(rows) {
    slot_.fill(-1);
    for (std::size_t i = 0; i < N; ++i) {
      const int idx = speciesIndex(rows[i].first);
      if (idx < 0) throw "species table: key is not in the catalogue";
      if (slot_[idx] >= 0) throw "species table: key listed twice";
      slot_[idx] = static_cast<std::int8_t>(i);
    }
  }

  // The row of catalogue index `idx`, or nullptr (also for an index outside the catalogue).
  constexpr const Row* at(std::int64_t idx) const {
    if (idx < 0 || idx >= static_cast<std::int64_t>(SPECIES_COUNT)) return nullptr;
    const int s = slot_[static_cast<std::size_t>(idx)];
    return s < 0 ? nullptr : &rows_[static_cast<std::size_t>(s)].second;
  }

  // The row of species `key`, or nullptr.
  constexpr const Row* find(std::string_view key) const { return at(speciesIndex(key)); }

  // Row of `idx`, or `fallback` when the species has none.
  constexpr const Row& atOr(std::int64_t idx, const Row& fallback) const {
    const Row* r = at(idx);
    return r ? *r : fallback;
  }
  constexpr const Row& findOr(std::string_view key, const Row& fallback) const {
    return atOr(speciesIndex(key), fallback);
  }

  constexpr std::size_t size() const { return N; }
  constexpr auto begin() const { return rows_.begin(); }
  constexpr auto end() const { return rows_.end(); }

 private:
  std::array<Entry, N> rows_;
  std::array<std::int8_t, SPECIES_COUNT> slot_{};
};

// A constant set of species keys, held as a 64-bit mask over catalogue indices.
class SpeciesSet {
 public:
  template <std::size_t N>
  consteval explicit SpeciesSet(const std::array<std::string_view, N>& keys) {
    for (auto k : keys) {
      const int idx = speciesIndex(k);
      if (idx < 0) throw "species set: key is not in the catalogue";
      mask_ |= std::uint64_t{1} << idx;
    }
  }
  constexpr bool contains(std::int64_t idx) const {
    return idx >= 0 && idx < 64 && ((mask_ >> idx) & 1u) != 0;
  }
  constexpr bool contains(std::string_view key) const { return contains(speciesIndex(key)); }
  constexpr std::uint64_t mask() const { return mask_; }

 private:
  std::uint64_t mask_ = 0;
};

}  // namespace velm
