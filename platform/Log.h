// The program's log lines: start-up messages to standard error, one line each, and the performance line
// to the system log (ident "velmora", tagged "perf") and to standard error. A test can install a sink that
// receives every line in place of standard error and the system log.
#pragma once

#include <functional>
#include <string>

namespace velm {

void logLine(const std::string& line);
// Logs the line the first time this exact text is asked for in the process, and never again (for a
// failure that every later attempt would repeat).
void logLineOnce(const std::string& line);
// Logs "Velmora perf: " + text.
void logPerf(const std::string& text);
// Logs "Velmora: " + what and aborts: a broken invariant inside the platform layer.
[[noreturn]] void logFatal(const std::string& what);

// While alive, every log line goes to `sink` (without the newline) instead of standard error and the
// system log; the sink installed before comes back when it ends. Lines may arrive from any thread, one
// at a time; the sink must not log itself.
class LogSink {
 public:
  using Fn = std::function<void(const std::string& line)>;
  explicit LogSink(Fn sink);
  ~LogSink();
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;

 private:
  Fn previous_;
};

}  // namespace velm
