// Whether a GL renderer's or driver's name is one of Mesa's software rasterisers (llvmpipe, softpipe).
// Mesa writes them in lower case at the start ("llvmpipe (LLVM 15.0.6, 256 bits)"), but a wrapper may put a
// prefix before them: any part of the name counts, in any case.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace velm {

// s with its ASCII letters in lower case (driver names and environment values are ASCII).
inline std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

inline bool namesSoftwareRasteriser(std::string_view name) {
  const std::string s = asciiLower(name);
  return s.find("llvmpipe") != std::string::npos || s.find("softpipe") != std::string::npos;
}

}  // namespace velm
