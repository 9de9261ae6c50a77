// Wall and process-CPU clocks for benchmarks that report figures of their own: the CPU time is the whole
// process's (every thread, user and system), so parallel painting and the software renderer's threads
// count in it.
#pragma once

#include <chrono>
#include <ctime>

namespace velm::bench {

inline double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

}  // namespace velm::bench
