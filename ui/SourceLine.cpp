/*
 * Measures the scheme, scans to the first white space and then either splits the text there or
 * keeps it whole as plain text.
 */
#include "ui/SourceLine.h"

#include "platform/LinkOpener.h"

namespace velm {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

SourceLine SourceLine::of(std::string_view s) {
  SourceLine line;
  std::size_t scheme = 0;
  if (s.starts_with("https://"))
    scheme = 8;
  else if (s.starts_with("http://"))
    scheme = 7;
  std::size_t end = scheme;
  while (end < s.size() && !isSpace(s[end])) ++end;
  // The address needs at least one character after its scheme.
  if (scheme == 0 || end == scheme || !LinkOpener::webAddress(s.substr(0, end))) {
    line.rest = std::string(s);
    return line;
  }
  line.url = std::string(s.substr(0, end));
  std::string_view shown = s.substr(scheme, end - scheme);
  // Only the visible text loses the prefix; the link keeps its full address.
  if (shown.starts_with("www.")) shown.remove_prefix(4);
  line.shown = std::string(shown);
  // Starts with the white space that ended the address, so the parts need no added gap.
  line.rest = std::string(s.substr(end));
  return line;
}

}  // namespace velm
