// `cmake --install` of the build tree into a scratch prefix gives a working program: <prefix>/bin/velmora
// (a link into <prefix>/lib/velmora) finds its shaders, lake loop and field guide, and keeps finding them
// after the whole prefix moved elsewhere.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/VelmoraRun.h"

namespace {

namespace fs = std::filesystem;
using velm::test::RunResult;

TEST(Install, TheInstalledProgramFindsItsResourcesAndRunsFrames) {
  const fs::path dir = velm::test::freshDir("install");
  const fs::path prefix = dir / "prefix";
  const std::string cmd = std::string("'") + VELM_CMAKE + "' --install '" + VELM_BUILD_DIR + "' --prefix '" +
                          prefix.string() + "' > '" + (dir / "install.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "install.log").rdbuf();
  const fs::path lib = prefix / "lib" / "velmora";
  EXPECT_TRUE(fs::is_symlink(prefix / "bin" / "velmora"));
  EXPECT_EQ(fs::canonical(prefix / "bin" / "velmora"), fs::canonical(lib / "velmora"));
  for (const char* f :
       {"shaders/velm_vertex.glsl", "shaders/velm_final.glsl", "lake-loop.m4a", "guide/guide.json"})
    EXPECT_TRUE(fs::is_regular_file(lib / "resources" / f)) << f;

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
