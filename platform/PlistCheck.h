// Checks of a property list's bytes before libplist 2.2 sees them, for what that version cannot survive
// or cannot write back unchanged:
// - a NUL byte in a string or key (it asserts, ending the program, when handing one out; it writes such
//   strings back cut short);
// - in a binary file, an "ASCII" string with bytes above 127 or a UTF-16 string with a lone surrogate
//   (mangled when written back);
// - nesting deeper than kMaxNesting arrays and dictionaries (its parser and writer recurse once per level
//   and run out of stack at around 100,000 levels, which fit in a 1 MiB file).
// Anything in the layout that does not add up fails the check too.
#pragma once

#include <string>

namespace velm {

inline constexpr int kMaxPlistNesting = 512;

bool plistXmlSafe(const std::string& bytes);
bool plistBinarySafe(const std::string& bytes);

}  // namespace velm
