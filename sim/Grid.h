// The organism grid of one step: the organisms of a list hashed into 120-unit cells (see CellIndex), each
// cell keeping the organisms in list order. It holds references for one step only and is rebuilt from
// scratch, never updated in place; rebuilding keeps its buffers, so a warm grid allocates nothing.
//
// Besides the shared references it keeps, in walk order, one small slot per organism with what never
// changes during a step (the record, its species and the species bit), and the union of the species bits
// of every cell. A search that only wants some species (`nearOf`) skips whole cells and the organisms of
// other species without touching their records, which on a large pond are mostly not in the cache.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "model/Obj.h"
#include "model/Spec.h"
#include "sim/CellIndex.h"

namespace velm {

// A species mask that takes every species.
inline constexpr std::uint64_t kAllSpecies = ~std::uint64_t{0};

class Grid {
 public:
  using List = std::vector<std::shared_ptr<Obj>>;

  // One listed organism: its record, its species, the species bit and its position in the input list.
  struct Slot {
    Obj* o;
    const Spec* s;
    std::uint64_t bit;
    std::uint32_t item;
  };

  // Lists every organism of `list` with a finite position, in list order. The grid keeps references of
  // its own.
  void build(const List& list) {
    items_.clear();
    items_.insert(items_.end(), list.begin(), list.end());
    ext_ = nullptr;
    index();
  }
  // The same over a list that stays alive and unchanged for as long as the grid is used (the step's own
  // lists): the grid refers to the list's references instead of copying them.
  void borrow(const List& list) {
    items_.clear();
    ext_ = &list;
    index();
  }

  // Calls body(o) with the shared reference of every organism listed in the cells covering
  // [x - radius, x + radius] x [y - radius, y + radius], in walk order. No distance is tested here.
  // A body that returns bool ends the walk by returning true.
  template <class Body>
  void near(double x, double y, double radius, Body&& body) const {
    const List& items = list();
    index_.forEach(x, y, radius, [&](std::size_t i) {
      if constexpr (std::is_same_v<std::invoke_result_t<Body&, const std::shared_ptr<Obj>&>, bool>) {
        return body(items[i]);
      } else {
        body(items[i]);
      }
    });
  }

  // The same walk restricted to the organisms whose species bit is in `mask` (kAllSpecies: every
  // organism): body(slot) for each, in walk order. A body that returns bool ends the walk by returning
  // true.
  template <class Body>
  void nearOf(double x, double y, double radius, std::uint64_t mask, Body&& body) const {
    if (mask == 0) return;
    const bool all = mask == kAllSpecies;
    index_.forEachCell(x, y, radius, [&](std::size_t n, std::uint32_t b, std::uint32_t e) {
      if (!all && (masks_[n] & mask) == 0) return false;
      // A cell holds mostly organisms of other species: its slots are taken up to 64 at a time, the
      // wanted ones marked by one bit each in a pass without branches, and only those are visited.
      for (std::uint32_t c = b; c < e; c += 64) {
        const std::uint32_t m = std::min<std::uint32_t>(e - c, 64);
        std::uint64_t want = m == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << m) - 1;
        if (!all) {
          want = 0;
          for (std::uint32_t k = 0; k < m; ++k) want |= std::uint64_t{(bits_[c + k] & mask) != 0} << k;
        }
        // The records are scattered over the heap: ask for all of the wanted ones at once, so that their
        // fetches overlap instead of stalling the walk one after another.
        for (std::uint64_t w = want; w != 0; w &= w - 1) prefetch(*slots_[c + std::countr_zero(w)].o);
        for (std::uint64_t w = want; w != 0; w &= w - 1) {
          const Slot& s = slots_[c + std::countr_zero(w)];
          if constexpr (std::is_same_v<std::invoke_result_t<Body&, const Slot&>, bool>) {
            if (body(s)) return true;
          } else {
            body(s);
          }
        }
      }
      return false;
    });
  }

  // The shared reference of a slot's organism.
  const std::shared_ptr<Obj>& ptr(const Slot& s) const { return list()[s.item]; }

  void clear() {
    items_.clear();
    ext_ = nullptr;
    index();
  }
  std::size_t size() const { return index_.size(); }

 private:
  const List& list() const { return ext_ ? *ext_ : items_; }

  void index() {
    const List& items = list();
    index_.build(items.size(), [&items](std::size_t i) -> const Obj& { return *items[i]; });
    slots_.clear();
    bits_.clear();
    for (std::size_t j = 0; j < index_.size(); ++j) {
      const std::size_t i = index_.at(static_cast<std::uint32_t>(j));
      Obj& o = *items[i];
      const Spec& s = o.spec();
      slots_.push_back({&o, &s, s.bit, static_cast<std::uint32_t>(i)});
      bits_.push_back(s.bit);
    }
    masks_.clear();
    for (std::size_t n = 0; n < index_.cells(); ++n) {
      const auto [b, e] = index_.range(n);
      std::uint64_t m = 0;
      for (std::uint32_t j = b; j < e; ++j) m |= slots_[j].bit;
      masks_.push_back(m);
    }
  }

  // The fields every search reads first: the position, depth, radius and state share one line.
  static void prefetch(const Obj& o) { __builtin_prefetch(&o.x); }

  List items_;                        // own references (build)
  const List* ext_ = nullptr;         // borrowed references (borrow)
  std::vector<Slot> slots_;           // walk order
  std::vector<std::uint64_t> bits_;   // the slots' species bits, packed for the species filter
  std::vector<std::uint64_t> masks_;  // per occupied cell: the union of its species bits
  CellIndex index_;
};

}  // namespace velm
