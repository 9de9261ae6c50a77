// The program's log lines: start-up messages to standard error, one line each, and the performance line
// to the system log (ident "velmora", tagged "perf") and to standard error.
#pragma once

#include <string>

namespace velm {

void logLine(const std::string& line);
// Logs "Velmora perf: " + text.
void logPerf(const std::string& text);

}  // namespace velm
