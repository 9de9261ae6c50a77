/*
 * Prints by explicit length, since a view may lack a terminator, then aborts.
 */
#include "model/Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace velm {

void fatal(std::string_view what) {
  std::fprintf(stderr, "Velmora: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace velm
