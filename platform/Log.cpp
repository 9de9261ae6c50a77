#include "platform/Log.h"

#include <syslog.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

namespace velm {
namespace {

// The process's one log destination: the installed sink, else standard error (and the system log for
// the perf line).
struct LogState {
  std::mutex lock;
  LogSink::Fn sink;
  std::set<std::string> once;
};

LogState& state() {
  static LogState s;
  return s;
}

// Hands the line to the sink when one is installed; false when the caller should write it itself.
bool toSink(const std::string& line) {
  LogState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.sink) return false;
  s.sink(line);
  return true;
}

void toStderr(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace

void logLine(const std::string& line) {
  if (!toSink(line)) toStderr(line);
}

void logLineOnce(const std::string& line) {
  {
    LogState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.once.insert(line).second) return;
  }
  logLine(line);
}

void logFatal(const std::string& what) {
  logLine("Velmora: " + what);
  std::abort();
}

void logPerf(const std::string& text) {
  const std::string line = "Velmora perf: " + text;
  if (toSink(line)) return;
  openlog("velmora", LOG_NDELAY, LOG_USER);
  syslog(LOG_NOTICE, "[perf] %s", line.c_str());
  closelog();
  toStderr(line);
}

LogSink::LogSink(Fn sink) {
  LogState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  previous_ = std::exchange(s.sink, std::move(sink));
}

LogSink::~LogSink() {
  LogState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.sink = std::move(previous_);
}

}  // namespace velm
