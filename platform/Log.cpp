#include "platform/Log.h"

#include <syslog.h>

#include <cstdio>

namespace velm {

void logLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

void logPerf(const std::string& text) {
  openlog("velmora", LOG_NDELAY, LOG_USER);
  syslog(LOG_NOTICE, "[perf] Velmora perf: %s", text.c_str());
  closelog();
  std::fprintf(stderr, "Velmora perf: %s\n", text.c_str());
  std::fflush(stderr);
}

}  // namespace velm
