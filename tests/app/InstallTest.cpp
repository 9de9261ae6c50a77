// `cmake --install` of the build tree into a scratch prefix gives a working program: <prefix>/bin/velmora
// (a link into <prefix>/lib/velmora) finds its shaders, lake loop and field guide, and keeps finding them
// after the whole prefix moved elsewhere. The desktop finds it through a valid desktop entry naming the
// installed program, its id and its icon at every size. `velmora --version` prints the about panel's
// version without opening anything.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "tests/app/VelmoraRun.h"

namespace {

namespace fs = std::filesystem;
using velm::test::RunResult;

struct Output {
  int status = -1;
  std::string text;  // standard output and error
};

// Runs a shell command line, collecting what it writes.
Output run(const std::string& cmd) {
  Output o;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return o;
  std::array<char, 4096> buf;
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;) o.text.append(buf.data(), n);
  o.status = pclose(p);
  return o;
}

std::string quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

// The width and height of a PNG file from its header; (0, 0) when it is none.
std::pair<int, int> pngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G')
    return {0, 0};
  auto be = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
  return {be(16), be(20)};
}

// The keys of a desktop entry's [Desktop Entry] group.
std::map<std::string, std::string> desktopEntry(const fs::path& file) {
  std::map<std::string, std::string> keys;
  std::ifstream in(file);
  bool inGroup = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '[') inGroup = line == "[Desktop Entry]";
    const std::size_t eq = line.find('=');
    if (inGroup && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

// The program an Exec value starts: its first word, unquoted and unescaped as desktop entries write it.
std::string execProgram(const std::string& exec) {
  std::string s;
  for (std::size_t i = 0; i < exec.size(); ++i)  // the string escapes of the file
    s += exec[i] == '\\' && i + 1 < exec.size() && exec[i + 1] == '\\' ? exec[i++] : exec[i];
  if (s.empty() || s[0] != '"') return s.substr(0, s.find(' '));
  std::string out;
  for (std::size_t i = 1; i < s.size() && s[i] != '"'; ++i)
    out += s[i] == '\\' && i + 1 < s.size() ? s[++i] : s[i];
  return out;
}

constexpr std::string_view kVersionLine = "Velmora " VELMORA_VERSION "\n";

TEST(Version, PrintsTheAboutPanelsVersionWithoutAWindow) {
  ASSERT_GT(std::string_view(VELMORA_VERSION).size(), 0u);
  const fs::path dir = velm::test::freshDir("version");
  const Output o = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME=" + quoted(dir) +
                       " " + quoted(VELMORA_EXE) + " --version");
  EXPECT_EQ(o.status, 0) << o.text;
  EXPECT_EQ(o.text, kVersionLine);
  // Nothing started: no settings written, no complaint about the missing display.
  EXPECT_TRUE(fs::is_empty(dir / "velmora"));
  fs::remove_all(dir);
}

TEST(Install, TheInstalledProgramFindsItsResourcesAndRunsFrames) {
  const fs::path dir = velm::test::freshDir("install");
  const fs::path prefix = dir / "pre fix";  // the entry must quote a path with a space
  const std::string cmd = std::string("'") + VELM_CMAKE + "' --install '" + VELM_BUILD_DIR + "' --prefix '" +
                          prefix.string() + "' > '" + (dir / "install.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "install.log").rdbuf();
  const fs::path lib = prefix / "lib" / "velmora";
  EXPECT_TRUE(fs::is_symlink(prefix / "bin" / "velmora"));
  EXPECT_EQ(fs::canonical(prefix / "bin" / "velmora"), fs::canonical(lib / "velmora"));
  for (const char* f :
       {"shaders/velm_vertex.glsl", "shaders/velm_final.glsl", "lake-loop.m4a", "guide/guide.json"})
    EXPECT_TRUE(fs::is_regular_file(lib / "resources" / f)) << f;

  // The desktop's view of it: a valid entry naming the installed program, the id and the icon.
  const fs::path entry = prefix / "share" / "applications" / (std::string(VELMORA_APP_ID) + ".desktop");
  ASSERT_TRUE(fs::is_regular_file(entry));
  const Output valid = run("desktop-file-validate " + quoted(entry));
  EXPECT_EQ(valid.status, 0) << "desktop-file-validate (tools/install-packages.sh installs it):\n"
                             << valid.text;
  EXPECT_EQ(valid.text, "");
  auto keys = desktopEntry(entry);
  EXPECT_EQ(keys["Name"], "Velmora");
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_FALSE(keys["Comment"].empty());
  EXPECT_FALSE(keys["Categories"].empty());
  EXPECT_EQ(keys["Icon"], VELMORA_APP_ID);
  EXPECT_EQ(keys["StartupWMClass"], VELMORA_APP_ID);
  EXPECT_EQ(execProgram(keys["Exec"]), (prefix / "bin" / "velmora").string()) << keys["Exec"];
  for (const int n : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string size = std::to_string(n) + "x" + std::to_string(n);
    const fs::path icon =
        prefix / "share" / "icons" / "hicolor" / size / "apps" / (std::string(VELMORA_APP_ID) + ".png");
    EXPECT_EQ(pngSize(icon), std::make_pair(n, n)) << icon;
  }
  EXPECT_EQ(pngSize(lib / "resources" / "icons" / "velmora-128.png"), std::make_pair(128, 128));
  const Output version = run("env -u DISPLAY " + quoted(prefix / "bin" / "velmora") + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.text, kVersionLine);

  // The link is relative and the lookup follows the running file: a moved prefix still works.
  const fs::path moved = dir / "moved";
  fs::rename(prefix, moved);
  std::ofstream(dir / "velmora" / "defaults.plist") << velm::test::perfSettings();
  const RunResult r =
      velm::test::runVelmora({(moved / "bin" / "velmora").string()}, dir, "Velmora perf: frame", 40);
  ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
  EXPECT_NE(r.err.find("Velmora perf: frame"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("could not load"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("missing"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("could not build the renderer"), std::string::npos) << r.err;
  fs::remove_all(dir);
}

}  // namespace
