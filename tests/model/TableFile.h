// Reads the plain-text tables under tests/model/data: one row a line, cells separated by " | ", lines
// starting with '#' are comments.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velm::test {

using TableRows = std::vector<std::vector<std::string>>;

// Strips spaces only, not tabs; text made of nothing but spaces becomes empty.
inline std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  const auto e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string{} : s.substr(b, e - b + 1);
}

// Empty cells are kept so that columns stay in place: "a |  | b" gives three cells, the middle one
// empty.
inline std::vector<std::string> split(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (;;) {
    const auto next = s.find(sep, at);
    out.push_back(trim(s.substr(at, next == std::string::npos ? std::string::npos : next - at)));
    if (next == std::string::npos) return out;
    at = next + sep.size();
  }
}

// A file that cannot be opened yields no rows and no error, so callers should check the row count
// before looping.
inline TableRows readTable(const std::string& file) {
  std::ifstream in(std::string(VELM_TEST_DATA) + "/" + file);
  TableRows rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    rows.push_back(split(line, " | "));
  }
  return rows;
}

}  // namespace velm::test
