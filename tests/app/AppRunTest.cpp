// The real velmora executable, headless through SDL's offscreen driver: it runs its frames (the perf line
// of a settings file with "perf" set appears) without a GL error and exits with status 0 on SIGTERM;
// damaged or unreadable settings files are said in one line and neither abort nor block it; without its
// shaders (or with a FIFO in place of one) and without OpenGL 3.3 it logs and exits non-zero.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/app/VelmoraRun.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

using velm::test::RunResult;
using velm::test::runVelmora;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class AppRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = velm::test::freshTestDir("velm_app_");
    fs::create_directories(dir / "velmora");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(AppRun, RunsFramesHeadlessAndQuitsCleanly) {
  std::ofstream(dir / "velmora" / "defaults.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>perf</key><true/>"
         "</dict></plist>\n";
  // Mesa reports every GL error on standard error with MESA_DEBUG set.
  const RunResult r = runVelmora({VELMORA_EXE}, dir, "Velmora perf: frame", 30, {{"MESA_DEBUG", "1"}});
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
  EXPECT_NE(r.err.find("Velmora perf: frame"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" alive | "), std::string::npos);
  EXPECT_EQ(r.err.find("Mesa"), std::string::npos) << r.err;
  // The lake's loop loaded and the dummy audio device started.
  EXPECT_EQ(r.err.find("lake-loop.m4a"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("audio engine"), std::string::npos) << r.err;
  // Nothing was saved: settings are written only when one changes.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir / "velmora")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// SDL's disk driver writes what the device would play into a file: the lake at the settings' volume.
TEST_F(AppRun, PlaysTheLakeLoopAtTheSettingsVolume) {
  const auto heard = [&](const char* volume) {
    std::ofstream(dir / "velmora" / "defaults.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>perf</key><true/>"
           "<key>velmora.settings</key><dict><key>volume</key><real>"
        << volume << "</real><key>waterFx</key><false/></dict></dict></plist>\n";
    const fs::path out = dir / "audio.raw";
    fs::remove(out);
    const RunResult r = runVelmora({VELMORA_EXE}, dir, "Velmora perf: frame", 30,
                                   {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", out.string()}});
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.err;
    std::vector<float> s;
    if (fs::exists(out)) {
      s.resize(fs::file_size(out) / sizeof(float));
      std::ifstream(out, std::ios::binary)
          .read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * sizeof(float)));
    }
    return s;
  };
  const std::vector<float> quiet = heard("0.15"), loud = heard("0.6"), off = heard("0");
  EXPECT_TRUE(off.empty()) << "volume 0 never starts the engine";
  // The loop starts from its beginning in both runs; compare the common first seconds.
  const std::size_t n = std::min(quiet.size(), loud.size());
  ASSERT_GT(n, 2u * 44100) << "less than a second of sound";
  double q2 = 0, l2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_TRUE(std::isfinite(quiet[i]) && std::abs(quiet[i]) <= 1 && std::isfinite(loud[i]) &&
                std::abs(loud[i]) <= 1);
    q2 += double(quiet[i]) * quiet[i];
    l2 += double(loud[i]) * loud[i];
  }
  const double rmsDb = 10 * std::log10(q2 / double(n));
  EXPECT_GT(rmsDb, -55);  // a quiet lake, but one that is heard
  EXPECT_LT(rmsDb, -30);
  EXPECT_NEAR(std::sqrt(l2 / q2), 4.0, 0.2);
}

TEST_F(AppRun, WithoutTheLakeLoopItRunsSilentAfterOneLine) {
  const fs::path exe = dir / "velmora-bin";
  fs::copy_file(VELMORA_EXE, exe);
  fs::permissions(exe, fs::perms::owner_all);
  fs::create_directories(dir / "resources");
  fs::copy(fs::path(VELMORA_EXE).parent_path() / "resources" / "shaders", dir / "resources" / "shaders",
           fs::copy_options::recursive);
  std::ofstream(dir / "velmora" / "defaults.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>perf</key><true/>"
         "</dict></plist>\n";
  const RunResult r = runVelmora({exe.string()}, dir, "Velmora perf: frame", 30);
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
  EXPECT_NE(r.err.find("Velmora: could not load lake-loop.m4a; the lake will be silent.\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("Velmora perf: frame"), std::string::npos) << r.err;
}

// A display number nobody serves: neither its socket file nor its abstract socket exists.
std::string deadDisplay() {
  std::ifstream in("/proc/net/unix");
  const std::string sockets{std::istreambuf_iterator<char>(in), {}};
  for (int n = 65000; n < 65100; ++n) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    if (!fs::exists(path) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock") &&
        sockets.find(path) == std::string::npos)
      return ":" + std::to_string(n);
  }
  return "";
}

// Unless SDL_VIDEODRIVER names a driver, a display that cannot be reached is not swapped for one that
// shows nothing: one line, status 1, no frames.
TEST_F(AppRun, WithoutADisplayItCanReachItSaysSoAndFails) {
  const std::string dead = deadDisplay();
  ASSERT_FALSE(dead.empty());
  const struct {
    const char* name;
    std::map<std::string, std::string> env;
    std::string why;
  } cases[] = {
      {"none set", {}, "DISPLAY and WAYLAND_DISPLAY are unset"},
      {"a dead X display", {{"DISPLAY", dead}}, "DISPLAY \"" + dead + "\" cannot be reached"},
      {"both dead",
       {{"DISPLAY", dead}, {"WAYLAND_DISPLAY", "velm-no-such-wayland"}},
       "neither DISPLAY \"" + dead + "\" nor WAYLAND_DISPLAY \"velm-no-such-wayland\" can be reached"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> env = c.env;
    env["SDL_VIDEODRIVER"] = "";
    const RunResult r = runVelmora({VELMORA_EXE}, dir, "", 20, env);
    ASSERT_TRUE(WIFEXITED(r.status)) << r.err;  // it quit by itself, not on the test's signal
    EXPECT_EQ(WEXITSTATUS(r.status), 1) << r.err;
    EXPECT_LT(r.endedAt, 15) << r.err;
    const std::string line = "Velmora: no display to show the pond on (" + c.why + ").\n";
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    // Its only line of ours (SDL's probes may add their own).
    int ours = 0;
    for (auto at = r.err.find("Velmora"); at != std::string::npos; at = r.err.find("Velmora", at + 1)) ++ours;
    EXPECT_EQ(ours, 1) << r.err;
  }
}

TEST_F(AppRun, WithoutShadersItLogsAndFails) {
  const fs::path exe = dir / "velmora-bin";
  fs::copy_file(VELMORA_EXE, exe);
  fs::permissions(exe, fs::perms::owner_all);
  const RunResult r = runVelmora({exe.string()}, dir, "", 10);
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
  EXPECT_NE(WEXITSTATUS(r.status), 0);
  EXPECT_NE(r.err.find("Velmora: could not load the shaders from the app bundle.\n"), std::string::npos)
      << r.err;
}

// Each damaged or unreadable settings file is said in one line as it is read; the start goes on with the
// defaults and the file is left exactly as it was. The permissions case runs as another user when the test
// runs as root, whom permissions do not stop.
TEST_F(AppRun, DamagedSettingsNeitherAbortNorBlockTheStart) {
  const fs::path file = dir / "velmora" / "defaults.plist";
  const fs::path data = VELM_SETTINGS_DATA;
  const uid_t nobody = geteuid() == 0 ? 65534 : 0;
  const std::string line = "Velmora: the settings file " + file.string() +
                           " could not be read; the pond starts with the default settings and the file is "
                           "left as it is.\n";
  const struct {
    const char* name;
    std::function<void()> make;
    bool locked;  // no read permission, and run as another user when the test runs as root
  } cases[] = {
      {"XML, NUL in a string", [&] { fs::copy_file(data / "nul-in-string.plist", file); }, false},
      {"binary, NUL in a key", [&] { fs::copy_file(data / "nul-in-key.bplist", file); }, false},
      {"cut off halfway",
       [&] {
         const std::string whole = velm::test::perfSettings(
             "<key>velmora.settings</key><dict><key>density</key><real>0.2</real></dict>");
         std::ofstream(file) << whole.substr(0, whole.size() / 2);
       },
       false},
      {"no permission to read", [&] { std::ofstream(file) << velm::test::perfSettings(); }, true},
      {"FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, false},
      {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "velmora");
    fs::create_directories(dir / "velmora");
    c.make();
    const bool regular = fs::is_regular_file(fs::symlink_status(file));
    const std::string before = regular ? slurp(file) : "";
    if (c.locked) fs::permissions(file, fs::perms::none);
    // The line comes while the settings are read; stopped then, the program still ends through its frame
    // loop, the only way to status 0.
    const RunResult r = runVelmora({VELMORA_EXE}, dir, line, 30, {}, c.locked ? nobody : 0);
    ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
    EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
    EXPECT_EQ(r.err.find("Assertion"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(line), r.err.rfind(line)) << r.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "velmora"), fs::directory_iterator{}), 1);
    if (c.locked) fs::permissions(file, fs::perms::owner_read);
    if (regular) {
      EXPECT_EQ(slurp(file), before);
    }
  }
}

TEST_F(AppRun, AShaderFifoFailsTheStartWithItsLine) {
  const fs::path exe = dir / "velmora-bin";
  fs::copy_file(VELMORA_EXE, exe);
  fs::permissions(exe, fs::perms::owner_all);
  fs::copy(fs::path(VELMORA_EXE).parent_path() / "resources", dir / "resources", fs::copy_options::recursive);
  fs::remove(dir / "resources" / "shaders" / "velm_quad.glsl");
  ASSERT_EQ(mkfifo((dir / "resources" / "shaders" / "velm_quad.glsl").c_str(), 0600), 0);
  const RunResult r = runVelmora({exe.string()}, dir, "", 10);
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
  EXPECT_NE(WEXITSTATUS(r.status), 0);
  EXPECT_NE(r.err.find("Velmora: could not load the shaders from the app bundle.\n"), std::string::npos)
      << r.err;
}

// A driver below 3.3 under the offscreen driver, and one that the X server refuses (indirect GLX under
// Xvfb makes Xlib report a protocol error, whose default handler would end the process without a word).
TEST_F(AppRun, WithoutOpenGl33ItSaysSoAndFails) {
  const std::string line = "Velmora: OpenGL 3.3 is not available.\n";
  const RunResult old = runVelmora({VELMORA_EXE}, dir, "", 15,
                                   {{"LIBGL_ALWAYS_SOFTWARE", "1"}, {"MESA_GL_VERSION_OVERRIDE", "2.1"}});
  ASSERT_TRUE(WIFEXITED(old.status)) << old.err;
  EXPECT_NE(WEXITSTATUS(old.status), 0);
  EXPECT_NE(old.err.find(line), std::string::npos) << old.err;
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  const RunResult x = runVelmora({VELM_VIRTUAL_DISPLAY, VELMORA_EXE}, dir, "", 30,
                                 {{"SDL_VIDEODRIVER", "x11"}, {"LIBGL_ALWAYS_INDIRECT", "1"}});
  ASSERT_TRUE(WIFEXITED(x.status)) << x.err;
  EXPECT_NE(WEXITSTATUS(x.status), 0);
  EXPECT_NE(x.err.find(line), std::string::npos) << x.err;
  EXPECT_EQ(x.err.find("X Error of failed request"), std::string::npos) << x.err;
}

}  // namespace
