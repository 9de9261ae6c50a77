// The organism grid of one step: the organisms of a list hashed into 120-unit cells (see CellIndex), each
// cell keeping the organisms in list order. It holds references for one step only and is rebuilt from
// scratch, never updated in place; rebuilding keeps its buffers, so a warm grid allocates nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "model/Obj.h"
#include "sim/CellIndex.h"

namespace velm {

class Grid {
 public:
  // Lists every organism of `list` with a finite position, in list order.
  void build(const std::vector<std::shared_ptr<Obj>>& list) {
    items_.clear();
    items_.insert(items_.end(), list.begin(), list.end());
    index_.build(items_.size(), [this](std::size_t i) -> const Obj& { return *items_[i]; });
  }

  // Calls body(o) with the shared reference of every organism listed in the cells covering
  // [x - radius, x + radius] x [y - radius, y + radius], in walk order. No distance is tested here.
  // A body that returns bool ends the walk by returning true.
  template <class Body>
  void near(double x, double y, double radius, Body&& body) const {
    index_.forEach(x, y, radius, [&](std::size_t i) {
      if constexpr (std::is_same_v<std::invoke_result_t<Body&, const std::shared_ptr<Obj>&>, bool>) {
        return body(items_[i]);
      } else {
        body(items_[i]);
      }
    });
  }

  void clear() {
    items_.clear();
    index_.build(0, [this](std::size_t i) -> const Obj& { return *items_[i]; });
  }
  std::size_t size() const { return index_.size(); }

 private:
  std::vector<std::shared_ptr<Obj>> items_;
  CellIndex index_;
};

}  // namespace velm
