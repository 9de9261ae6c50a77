// The real velmora executable, headless through SDL's offscreen driver: it runs its frames (the perf line
// of a settings file with "perf" set appears) and exits with status 0 on SIGTERM; without its shaders it
// logs and exits non-zero.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string err;
};

// Starts the executable with a private config folder; stops it with SIGTERM once `until` shows up in its
// standard error (or after `limitS` seconds). Without `offscreen` SDL picks its video driver itself.
RunResult runVelmora(const std::string& exe, const fs::path& config, const std::string& until, double limitS,
                     bool offscreen = true) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 2);
    close(fds[0]);
    if (offscreen)
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    else
      unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Under the sanitizers the child skips only the leak check: SDL's teardown terminates the EGL display
    // and Mesa then leaks 128 bytes from inside the unloaded driver, where no suppression can name it.
    // The renderer's own code is leak-checked in the renderer tests.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  RunResult r;
  const auto t0 = std::chrono::steady_clock::now();
  bool signalled = false, open = true;
  while (open) {
    const double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!signalled && (el > limitS || (!until.empty() && r.err.find(until) != std::string::npos))) {
      kill(pid, SIGTERM);
      signalled = true;
    }
    if (el > limitS + 20) {
      kill(pid, SIGKILL);
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buf[4096];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0)
        open = false;
      else
        r.err.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(fds[0]);
  waitpid(pid, &r.status, 0);
  return r;
}

class AppRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velm_app_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "velmora");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(AppRun, RunsFramesHeadlessAndQuitsCleanly) {
  std::ofstream(dir / "velmora" / "defaults.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>perf</key><true/>"
         "</dict></plist>\n";
  const RunResult r = runVelmora(VELMORA_EXE, dir, "Velmora perf: frame", 30);
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
  EXPECT_NE(r.err.find("Velmora perf: frame"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" alive | "), std::string::npos);
  // Nothing was saved: settings are written only when one changes.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir / "velmora")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(AppRun, WithoutAnyDisplayItSaysSoAndFails) {
  const auto t0 = std::chrono::steady_clock::now();
  const RunResult r = runVelmora(VELMORA_EXE, dir, "", 20, false);
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err;  // it quit by itself, not on the test's signal
  EXPECT_NE(WEXITSTATUS(r.status), 0);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 15);
  EXPECT_NE(r.err.find("Velmora: no display to show the pond on"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Velmora perf"), std::string::npos);
}

TEST_F(AppRun, WithoutShadersItLogsAndFails) {
  const fs::path exe = dir / "velmora-bin";
  fs::copy_file(VELMORA_EXE, exe);
  fs::permissions(exe, fs::perms::owner_all);
  const RunResult r = runVelmora(exe.string(), dir, "", 10);
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
  EXPECT_NE(WEXITSTATUS(r.status), 0);
  EXPECT_NE(r.err.find("Velmora: could not load the shaders from the app bundle.\n"), std::string::npos)
      << r.err;
}

}  // namespace
