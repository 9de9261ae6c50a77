// Cache hints for the passes over the world's lists. The records of organisms are large and lie scattered
// over the heap, so a pass that reads a few fields of each stalls on every record unless it asks for
// the records ahead of use. The hints change no result.
#pragma once

#include <cstddef>

#include "model/Obj.h"

namespace velm {

// Every cache line of an organism's record, for a pass that reads most of it.
inline void prefetchRecord(const Obj& o) {
  const char* p = reinterpret_cast<const char*>(&o);
  for (std::size_t k = 0; k < sizeof(Obj); k += 64) __builtin_prefetch(p + k);
}

// The line just before a record, where std::make_shared keeps the reference counts that copying or
// dropping a shared reference to it writes. Only a hint, like the others: were the counts elsewhere,
// one needless line would be fetched.
inline void prefetchCounts(const Obj& o) {
  __builtin_prefetch(reinterpret_cast<const char*>(&o) - 1, 1);
}

// The lines that hold the given fields.
template <class... F>
inline void prefetchFields(const F&... f) {
  (__builtin_prefetch(&f), ...);
}

}  // namespace velm
