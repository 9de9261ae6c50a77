/*
 * Launches a program in a child process, gathers its standard error through a pipe, and ends it by
 * signal once an awaited text has appeared or time has run out. The parent runs one loop that
 * checks the text and the clock, then waits briefly for more output, until the pipe closes. Two
 * helpers prepare the config folder and the settings text for such a run.
 */
#include "tests/app/VelmoraRun.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace velm::test {

RunResult runVelmora(const std::vector<std::string>& argv, const std::filesystem::path& config,
                     const std::string& until, double limitS, const std::map<std::string, std::string>& env,
                     uid_t uid, double lingerS) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 2);
    close(fds[0]);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Under the sanitizers the child skips only the leak check: SDL's teardown terminates the EGL display
    // and Mesa then leaks 128 bytes from inside the unloaded driver, where no suppression can name it.
    // The renderer's own code is leak-checked in the renderer tests.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Applied after the defaults above, so a caller's entry wins, for example another
    // SDL_AUDIODRIVER.
    for (const auto& [k, v] : env) {
      if (v.empty())
        unsetenv(k.c_str());
      else
        setenv(k.c_str(), v.c_str(), 1);
    }
    // The group has to change first: once the user is no longer root, setgid would be refused.
    if (uid != 0 && (setgid(uid) != 0 || setuid(uid) != 0)) _exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // While the parent held this write end, read could never report the end of the output.
  close(fds[1]);
  RunResult r;
  const auto t0 = std::chrono::steady_clock::now();
  bool signalled = false, open = true;
  while (open) {
    const double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Searches all text so far, so a match split across two reads is still found.
    if (r.seenAt < 0 && !until.empty() && r.err.find(until) != std::string::npos) r.seenAt = el;
    if (!signalled && (el > limitS || (r.seenAt >= 0 && el >= r.seenAt + lingerS))) {
      kill(pid, SIGTERM);
      signalled = true;
    }
    // With a limit of 40 s, SIGTERM goes out just after 40 and SIGKILL just after 60; endedAt then
    // stays 0.
    if (el > limitS + 20) {
      kill(pid, SIGKILL);
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    // The 100 ms timeout keeps the clock checks running while the child is silent.
    if (poll(&p, 1, 100) > 0) {
      char buf[4096];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) {
        open = false;
        r.endedAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      } else
        r.err.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(fds[0]);
  waitpid(pid, &r.status, 0);
  return r;
}

std::filesystem::path freshDir(const std::string& tag) {
  // Needs a running test, since the folder takes its name from it.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("velm_" + tag + "_" + std::to_string(getpid()) + "_" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "velmora");
  return dir;
}

std::string perfSettings(const std::string& more) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>perf</key><true/>" +
         more + "</dict></plist>\n";
}

}  // namespace velm::test
