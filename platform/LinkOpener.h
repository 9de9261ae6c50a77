// Opens web addresses with the desktop's opener (xdg-open), started directly with the address as its one
// argument (no shell), and only for http and https addresses with a host. The child is reaped by a
// detached waiter, so no zombie stays behind.
#pragma once

#include <string>
#include <string_view>

namespace velm {

class LinkOpener {
 public:
  // "http://" or "https://" (any case), then a host of letters, digits, dots and dashes with an optional
  // port, then an optional path; no white space or control characters anywhere.
  static bool webAddress(std::string_view s);
  // Starts the opener for a web address; false for anything else or when it cannot be started.
  // `program` is the opener to run (found on PATH).
  static bool open(const std::string& url, const char* program = "xdg-open");
};

}  // namespace velm
