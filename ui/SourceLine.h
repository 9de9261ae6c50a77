// A guide source split for display: a web address at its very start (up to the first white space)
// becomes a link whose visible text drops the scheme and a leading "www."; the rest follows as plain
// text. A source without such an address, or with one that is not a valid web address, stays plain.
#pragma once

#include <string>
#include <string_view>

namespace velm {

struct SourceLine {
  std::string url;    // empty: no link
  std::string shown;  // the link's visible text
  std::string rest;   // the plain text (the whole source when there is no link)

  static SourceLine of(std::string_view s);
};

}  // namespace velm
