// Start-up faults of the real executable that leave it running without one part: a shader that does not
// compile (the empty window, no sound), a damaged lake loop or something else in its place (a silent
// pond), no audio device (a silent pond), a missing or damaged field guide (a pond without a guide), and a
// settings file and folder it may read but not write (the pond as the file says, the file untouched; a save
// there fails with one line), and a settings file that expands beyond bounds when read. Each says so in its
// one line and nothing else breaks.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "settings/VelmSettings.h"
#include "tests/app/VelmoraRun.h"
#include "tests/settings/BinaryPlist.h"

namespace {

namespace fs = std::filesystem;
using velm::test::RunResult;
using velm::test::runVelmora;

const std::string kPerf = "Velmora perf: frame";

// A private copy of the executable with a copy of its resource folder beside it.
fs::path copyApp(const fs::path& dir) {
  const fs::path exe = dir / "velmora-bin";
  fs::copy_file(VELMORA_EXE, exe);
  fs::permissions(exe, fs::perms::owner_all);
  fs::copy(fs::path(VELMORA_EXE).parent_path() / "resources", dir / "resources", fs::copy_options::recursive);
  return exe;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A pond that goes on after its one line, run until its frames are reported (toFrames) or for a second
// past the line, its frame loop running meanwhile (a crash there would end it before the signal).
RunResult runOnPast(const std::vector<std::string>& argv, const fs::path& config, const std::string& line,
                    bool toFrames, const std::map<std::string, std::string>& env = {}) {
  return runVelmora(argv, config, toFrames ? kPerf : line, 40, env, 0, toFrames ? 0 : 1);
}

// Such a run exited cleanly, having shown its frames or lasted that second.
void expectRanOn(const RunResult& r, bool toFrames) {
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
  if (toFrames) {
    EXPECT_NE(r.err.find(kPerf), std::string::npos) << r.err;
  } else {
    ASSERT_GE(r.seenAt, 0) << r.err;
    EXPECT_GE(r.endedAt - r.seenAt, 0.95) << r.err;
  }
}

class StartupFault : public ::testing::Test {
 protected:
  void SetUp() override { dir = velm::test::freshDir("fault"); }
  void TearDown() override {
    fs::permissions(dir / "velmora", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(StartupFault, AShaderThatDoesNotCompileShowsTheEmptyWindowWithoutSound) {
  const fs::path exe = copyApp(dir);
  const fs::path frag = dir / "resources" / "shaders" / "velm_fragment.glsl";
  std::string src = slurp(frag);
  const auto eol = src.find('\n');  // after the version line
  ASSERT_NE(eol, std::string::npos);
  src.insert(eol + 1, "this is not ( a declaration;\n");
  std::ofstream(frag, std::ios::binary | std::ios::trunc) << src;
  std::ofstream(dir / "velmora" / "defaults.plist") << velm::test::perfSettings();
  const std::string line = "Velmora: could not build the renderer.\n";
  const RunResult r = runVelmora({exe.string()}, dir, line, 30, {}, 0, 2);
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
  // It kept its window open until it was told to quit, 2 s after the line.
  ASSERT_GE(r.seenAt, 0) << r.err;
  EXPECT_GE(r.endedAt - r.seenAt, 1.95);
  EXPECT_EQ(count(r.err, line), 1) << r.err;
  EXPECT_EQ(r.err.find("Velmora perf"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("lake"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("audio engine"), std::string::npos) << r.err;
}

TEST_F(StartupFault, ADamagedLakeLoopOrSomethingElseInItsPlaceLeavesTheLakeSilent) {
  const fs::path exe = copyApp(dir);
  const fs::path loop = dir / "resources" / "lake-loop.m4a";
  const std::string good = slurp(loop);
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"random bytes", [&] { std::ofstream(loop, std::ios::binary) << std::string(40000, '\x5a'); }},
      {"cut off halfway", [&] { std::ofstream(loop, std::ios::binary) << good.substr(0, good.size() / 2); }},
      {"empty", [&] { std::ofstream(loop, std::ios::binary); }},
      {"a folder", [&] { fs::create_directory(loop); }},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(loop.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", loop); }},
  };
  std::ofstream(dir / "velmora" / "defaults.plist") << velm::test::perfSettings();
  const std::string line = "Velmora: could not load lake-loop.m4a; the lake will be silent.\n";
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(loop);
    c.make();
    // The first case runs until its frames are reported; the others a second past the line.
    const RunResult r = runOnPast({exe.string()}, dir, line, first);
    ASSERT_NO_FATAL_FAILURE(expectRanOn(r, first));
    EXPECT_EQ(count(r.err, line), 1) << r.err;
    EXPECT_EQ(count(r.err, "Velmora: could not"), 1) << r.err;
    first = false;
  }
}

TEST_F(StartupFault, WithoutAnAudioDeviceThePondRunsSilentAfterOneLine) {
  std::ofstream(dir / "velmora" / "defaults.plist") << velm::test::perfSettings();
  // An unknown driver, and ALSA, which finds no sound card on these machines (and would say so in eight
  // lines of its own).
  // ALSA runs until its frames are reported, the unknown driver a second past the line.
  const std::string line = "Velmora: the audio engine could not start: ";
  for (const char* driver : {"alsa", "no-such-driver"}) {
    SCOPED_TRACE(driver);
    const bool alsa = std::string(driver) == "alsa";
    const RunResult r = runOnPast({VELMORA_EXE}, dir, line, alsa, {{"SDL_AUDIODRIVER", driver}});
    ASSERT_NO_FATAL_FAILURE(expectRanOn(r, alsa));
    EXPECT_EQ(count(r.err, line), 1) << r.err;
    // Nothing else: neither another line of ours nor the sound library's own messages.
    std::istringstream in(r.err);
    for (std::string l; std::getline(in, l);)
      EXPECT_TRUE(l.rfind(kPerf, 0) == 0 || l.rfind(line, 0) == 0) << l;
  }
}

// A guide.json that is missing, damaged or something else than a file: one line as the overlay is made,
// then the pond starts without a guide (stopped at that line, the program still ends through its frame
// loop, the only way to status 0). The permissions case runs as another user when the test runs as root.
TEST_F(StartupFault, AMissingOrDamagedGuideIsSaidOnceAndThePondStartsWithoutIt) {
  const fs::path exe = copyApp(dir);
  // Readable by the other user too: the kernel makes a process of a binary it may not read undumpable,
  // which hides /proc/self/environ and with it a sanitizer build's options.
  fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  const fs::path folder = dir / "resources" / "guide", file = folder / "guide.json";
  const std::string good = slurp(file);
  const std::string line = "Velmora: the field guide's guide.json is missing from the bundle.\n";
  const uid_t nobody = geteuid() == 0 ? 65534 : 0;
  const auto write = [&](const std::string& text) { std::ofstream(file, std::ios::binary) << text; };
  const struct {
    const char* name;
    std::function<void()> make;
    bool locked;  // no read permission
  } cases[] = {
      {"missing", [] {}, false},
      {"no guide folder", [&] { fs::remove_all(folder); }, false},
      {"empty", [&] { write(""); }, false},
      {"cut off halfway", [&] { write(good.substr(0, good.size() / 2)); }, false},
      {"an array at the top", [&] { write("[{\"name\": \"Amoeba\"}]"); }, false},
      {"a member that is not an object", [&] { write(R"({"amoeba": {"name": "Amoeba"}, "hydra": 3})"); },
       false},
      {"a folder", [&] { fs::create_directory(file); }, false},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, false},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, false},
      {"no permission to read", [&] { write(good); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(folder);
    fs::remove_all(file);
    c.make();
    if (c.locked) fs::permissions(file, fs::perms::none);
    const RunResult r = runVelmora({exe.string()}, dir, line, 30, {}, c.locked ? nobody : 0);
    ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
    EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
    EXPECT_EQ(count(r.err, line), 1) << r.err;
    EXPECT_EQ(count(r.err, "Velmora: "), 1) << r.err;
  }
}

// A guide.json that reads but holds odd values: members of the wrong types, strings of megabytes, escaped
// NUL characters, keys the catalogue lacks. No line; the pond runs its frames.
TEST_F(StartupFault, AGuideOfOddValuesIsReadWithoutALineAndThePondRuns) {
  const fs::path exe = copyApp(dir);
  const std::string big(4 << 20, 'w');
  std::ofstream(dir / "resources" / "guide" / "guide.json", std::ios::binary)
      << R"({"amoeba": {"name": 7, "common": ["x"], "it": "two", "group": null, "fr": [1, "x"],)"
      << R"( "sources": "none", "photo": {"src": 3}, "hidden": "yes", "about": {"a": 1}},)"
      << R"( "hydra": {"name": ")" << big << R"(", "about": ")" << big << R"(", "it": 1e308,)"
      << R"( "group": "Animals", "fr": [1e308, -1e308, 0, 0], "photo": {"src": "../../../etc/passwd"}},)"
      << R"( "paramecium": {"name": "Para\u0000mecium", "common": "\u0000", "size": "\u0000\u0000"},)"
      << R"( "no-such-species": {"name": "Nobody", "group": "Ciliates"}})";
  std::ofstream(dir / "velmora" / "defaults.plist") << velm::test::perfSettings();
  const RunResult r = runVelmora({exe.string()}, dir, kPerf, 40);
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
  EXPECT_NE(r.err.find(kPerf), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("guide.json"), std::string::npos) << r.err;
  EXPECT_EQ(count(r.err, "Velmora: "), 0) << r.err;
}

// A few hundred bytes of arrays that each hold the next one twice expand to 2^30 objects when read: the
// file is passed over with its line, left as it was, and the pond runs on.
TEST_F(StartupFault, ASettingsFileThatExpandsBeyondBoundsIsPassedOverAndLeftAsItIs) {
  const fs::path file = dir / "velmora" / "defaults.plist";
  const std::string bytes = velm::test::doublingPlist(30);
  ASSERT_LT(bytes.size(), 1000u);
  std::ofstream(file, std::ios::binary) << bytes;
  const std::string line = "Velmora: the settings file " + file.string() +
                           " could not be read; the pond starts with the default settings and the file is "
                           "left as it is.\n";
  const RunResult r = runOnPast({VELMORA_EXE}, dir, line, false);
  ASSERT_NO_FATAL_FAILURE(expectRanOn(r, false));
  EXPECT_EQ(count(r.err, line), 1) << r.err;
  EXPECT_EQ(count(r.err, "Velmora: "), 1) << r.err;
  EXPECT_EQ(slurp(file), bytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "velmora"), fs::directory_iterator{}), 1);
}

// Run as another user when the test runs as root, whom permissions do not stop.
TEST_F(StartupFault, AReadOnlySettingsFileInAReadOnlyFolderIsReadAndLeftAsItIs) {
  const fs::path file = dir / "velmora" / "defaults.plist";
  std::ofstream(file) << velm::test::perfSettings(
      "<key>velmora.settings</key><dict><key>density</key><real>0.2</real></dict>");
  const std::string before = slurp(file);
  const uid_t nobody = geteuid() == 0 ? 65534 : 0;
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir / "velmora", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
  const RunResult r = runVelmora({VELMORA_EXE}, dir, kPerf, 40, {}, nobody);
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
  EXPECT_NE(r.err.find(kPerf), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("settings"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(file), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "velmora"), fs::directory_iterator{}), 1);
}

// A change saved into that folder: refused by the system, said once, the file whole.
TEST_F(StartupFault, ASaveIntoAReadOnlyFolderFailsWithOneLineAndKeepsTheFile) {
  const fs::path file = dir / "velmora" / "defaults.plist";
  std::ofstream(file) << velm::test::perfSettings(
      "<key>velmora.settings</key><dict><key>density</key><real>0.2</real></dict>");
  const std::string before = slurp(file);
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir / "velmora", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
  const pid_t pid = fork();
  if (pid == 0) {
    // As another user when the test runs as root; exit code 0: both saves failed, one line was logged.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    int lines = 0;
    velm::LogSink sink([&](const std::string& l) {
      if (l.find("could not be written") != std::string::npos) ++lines;
    });
    velm::VelmSettings s;
    s.density = 0.9;
    const bool a = s.save(file.string()), b = s.save(file.string());
    _exit(!a && !b && lines == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(slurp(file), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "velmora"), fs::directory_iterator{}), 1);
}

}  // namespace
