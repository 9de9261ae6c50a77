#include "model/Bit.h"

#include <utility>

namespace velm {

Bit::~Bit() {
  // Take the chain and let its links go one at a time while we hold the only reference; the first link
  // that something else still holds ends the walk.
  std::shared_ptr<Bit> next = std::move(g);
  while (next && next.use_count() == 1) {
    std::shared_ptr<Bit> after = std::move(next->g);
    next = std::move(after);  // frees the link in hand, whose own g is already empty
  }
}

}  // namespace velm
