// The safe whole-file reader and the shader library on top of it: only regular files are read, a FIFO or
// a link to an endless device is judged at once instead of blocking or filling memory, and the size limit
// holds to the byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/RegularFile.h"
#include "platform/ShaderLibrary.h"
#include "tests/support/ScratchDir.h"

namespace velm {
namespace {

namespace fs = std::filesystem;

class FileRead : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshTestDir("velm_read_");
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  fs::path dir;
};

TEST_F(FileRead, OnlyRegularFilesWithinTheLimitAreRead) {
  constexpr std::size_t kLimit = 64;
  write(dir / "small", "abc");
  write(dir / "at-limit", std::string(kLimit, 'x'));
  write(dir / "over-limit", std::string(kLimit + 1, 'x'));
  write(dir / "empty", "");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink("/dev/urandom", dir / "urandom");
  fs::create_symlink("small", dir / "link-to-small");
  fs::create_symlink("nowhere", dir / "dangling");
  using S = RegularFile::Status;
  const struct {
    const char* name;
    S status;
    std::string bytes;
  } cases[] = {
      {"small", S::Ok, "abc"},         {"at-limit", S::Ok, std::string(kLimit, 'x')},
      {"over-limit", S::TooLarge, ""}, {"empty", S::Ok, ""},
      {"fifo", S::NotRegular, ""},     {"folder", S::NotRegular, ""},
      {"zero", S::NotRegular, ""},     {"urandom", S::NotRegular, ""},
      {"link-to-small", S::Ok, "abc"}, {"dangling", S::Missing, ""},
      {"absent", S::Missing, ""},
  };
  for (const auto& c : cases) {
    const auto t0 = std::chrono::steady_clock::now();
    const RegularFile::Result r = RegularFile::read((dir / c.name).string(), kLimit);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.bytes, c.bytes) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1)) << c.name;
  }
  EXPECT_EQ(RegularFile::read("", kLimit).status, S::Missing);
  // A regular file whose size the system reports as 0 (as in /proc) is still read to its end.
  const RegularFile::Result proc = RegularFile::read("/proc/self/status", 1 << 16);
  EXPECT_EQ(proc.status, S::Ok);
  EXPECT_NE(proc.bytes.find("Name:"), std::string::npos);
}

TEST_F(FileRead, ShaderLibraryRejectsFifosAndDevicesWithoutWaiting) {
  const std::vector<std::string> names = {"velm_vertex", "velm_fragment"};
  write(dir / "velm_vertex.glsl", "#version 330 core\nvoid main() {}\n");
  fs::create_directory(dir / "elsewhere");
  write(dir / "elsewhere" / "fragment.glsl", "#version 330 core\nvoid main() {}\n");
  fs::create_symlink("elsewhere/fragment.glsl", dir / "velm_fragment.glsl");
  const auto lib = ShaderLibrary::load(dir.string(), names);
  ASSERT_TRUE(lib);  // a link to a real file elsewhere is fine
  EXPECT_EQ(lib->source("velm_fragment"), "#version 330 core\nvoid main() {}\n");
  for (const char* kind : {"fifo", "zero", "folder", "huge"}) {
    fs::remove(dir / "velm_fragment.glsl");
    const fs::path p = dir / "velm_fragment.glsl";
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
    }
    if (std::string(kind) == "zero") fs::create_symlink("/dev/zero", p);
    if (std::string(kind) == "folder") fs::create_directory(p);
    if (std::string(kind) == "huge") write(p, std::string(1 << 20, ' '));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(ShaderLibrary::load(dir.string(), names)) << kind;
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1)) << kind;
    fs::remove_all(p);
  }
}

}  // namespace
}  // namespace velm
