// Checks of a property list's bytes before libplist 2.2 sees them, for what that version cannot survive
// or cannot write back unchanged:
// - a NUL byte in a string or key (it asserts, ending the program, when handing one out; it writes such
//   strings back cut short);
// - in a binary file, an "ASCII" string with bytes above 127 or a UTF-16 string with a lone surrogate
//   (mangled when written back);
// - nesting deeper than kMaxNesting arrays and dictionaries (its parser and writer recurse once per level
//   and run out of stack at around 100,000 levels, which fit in a 1 MiB file);
// - in a binary file, more than kMaxPlistNodes objects, or kMaxPlistCopiedBytes bytes of strings and
//   data, once every reference is read as a copy of its own (it copies an object each time it is
//   referenced, so a few hundred bytes of arrays that each hold the next one twice expand to billions
//   of nodes). XML has no shared references: there the size limit of the file bounds both.
// Anything in the layout that does not add up fails the check too.
#pragma once

#include <cstdint>
#include <string>

namespace velm {

inline constexpr int kMaxPlistNesting = 512;
// About as many objects as a 1 MiB file holds when each is a one-byte reference to the same object, and
// 64 times the strings and data it can hold at all; a real settings file has a few dozen objects.
inline constexpr std::uint64_t kMaxPlistNodes = 1 << 20;
inline constexpr std::uint64_t kMaxPlistCopiedBytes = 64 << 20;

bool plistXmlSafe(const std::string& bytes);
bool plistBinarySafe(const std::string& bytes);

}  // namespace velm
