// Broken invariants stop the program with one clear line on stderr; there are no error codes.
#pragma once

#include <string_view>

namespace velm {

// Prints "Velmora: <what>" to stderr and aborts.
[[noreturn]] void fatal(std::string_view what);

}  // namespace velm
