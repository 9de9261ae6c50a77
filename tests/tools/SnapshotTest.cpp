// The snapshot executable, run as a person runs it: a posed species, a small pond and the contact sheet
// give pictures with content; an unknown key, a species without a drawing and bad arguments fail with a
// message and write nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/Random.h"
#include "painter/GuideCritter.h"
#include "painter/Painter.h"
#include "platform/CairoImage.h"
#include "sim/VelmSim.h"
#include "tests/support/SeedGuard.h"

namespace velm::test {
namespace {

struct Outcome {
  int code = -1;
  std::string err;
};

Outcome snapshot(const std::string& args, const std::string& out) {
  // One message file per picture name: the tests of this program run side by side.
  const std::string errFile =
      std::string(SCRATCH_DIR) + "/" + std::filesystem::path(out).filename().string() + ".err";
  std::filesystem::remove(out);
  const std::string cmd =
      std::string(SNAPSHOT_EXE) + " " + args + " --out " + out + " >/dev/null 2>" + errFile;
  const int status = std::system(cmd.c_str());
  Outcome r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

// Brightness statistics of a picture: distinct grey levels, the share of pixels well above the darkest
// tenth, the median level and the centre of the bright pixels.
struct Stats {
  int w = 0, h = 0;
  std::size_t levels = 0;
  double bright = 0, median = 0, cx = 0, cy = 0;
};

std::optional<Stats> stats(const std::string& file) {
  auto img = CairoImage::loadPng(file);
  if (!img) return std::nullopt;
  Stats s;
  s.w = img->width();
  s.h = img->height();
  std::vector<int> grey;
  const std::uint32_t* px = img->pixels();
  const int stride = img->stride() / 4;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const std::uint32_t p = px[y * stride + x];
      grey.push_back(static_cast<int>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3);
    }
  std::vector<int> sorted = grey;
  std::sort(sorted.begin(), sorted.end());
  s.median = sorted[sorted.size() / 2];
  const int floor = sorted[sorted.size() / 10];
  s.levels = std::set<int>(grey.begin(), grey.end()).size();
  double n = 0;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (grey[static_cast<std::size_t>(y * s.w + x)] > floor + 40) {
        ++n;
        s.cx += x;
        s.cy += y;
      }
  s.bright = n / grey.size();
  if (n > 0) {
    s.cx /= n * s.w;
    s.cy /= n * s.h;
  }
  return s;
}

std::string scratch(const char* name) {
  return std::string(SCRATCH_DIR) + "/" + name;
}

TEST(Snapshot, PosedSpeciesFillsTheMiddleOfThePicture) {
  const std::string out = scratch("diatom.png");
  const Outcome r = snapshot("--species diatom --size 320x200", out);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto s = stats(out);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->w, 320);
  EXPECT_EQ(s->h, 200);
  EXPECT_GT(s->levels, 20u);
  EXPECT_GT(s->bright, 0.05);  // fitted to about four fifths of the view
  EXPECT_LT(s->bright, 0.6);
  EXPECT_NEAR(s->cx, 0.5, 0.1);
  EXPECT_NEAR(s->cy, 0.5, 0.1);
}

TEST(Snapshot, PondAndSheetHaveContentOverDarkWater) {
  const std::string pond = scratch("pond.png");
  Outcome r = snapshot("--size 320x180 --time 1 --density 1 --scale 2", pond);
  ASSERT_EQ(r.code, 0) << r.err;
  auto s = stats(pond);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->w, 640);
  EXPECT_LT(s->median, 30);  // the water stays dark under the fog
  EXPECT_GT(s->levels, 10u);
  EXPECT_GT(s->bright, 0.0005);

  const std::string sheet = scratch("sheet.png");
  r = snapshot("--sheet --size 160x120", sheet);
  ASSERT_EQ(r.code, 0) << r.err;
  s = stats(sheet);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->h % 120, 0);
  EXPECT_EQ(s->w % 320, 0);  // two phases per species
  EXPECT_GT(s->bright, 0.02);
}

TEST(Snapshot, VisitorsAndEffectsOnRequest) {
  const std::string out = scratch("visits.png");
  for (const char* args : {"--visitor shadow --effect rain", "--visitor shadow:planarian --effect slosh",
                           "--visitor tadpoles --effect bubble", "--visitor fish:belly"}) {
    const Outcome r = snapshot(std::string("--size 160x90 --time 1 ") + args, out);
    EXPECT_EQ(r.code, 0) << args << ": " << r.err;
    EXPECT_TRUE(std::filesystem::exists(out)) << args;
  }
}

// A species whose posed picture draws nothing, if any is left.
std::optional<std::string> undrawnSpecies() {
  const test::SeedGuard seed(1);
  VelmSim sim;
  Painter p;
  std::optional<std::string> found;
  for (const std::string& key : sim.ORDER) {
    GuideCritter c(sim, key, {});
    p.paintGuide(c, 3, 200, 150, 1, 0);
    bool visible = false;
    for (const auto& layer : p.ctx.layers())
      for (const VelmVertex& v : layer) visible = visible || (v.a > 0.04f && v.r + v.g + v.b > 0);
    if (!visible) {
      found = key;
      break;
    }
  }
  return found;
}

TEST(Snapshot, FailuresSayWhyAndWriteNothing) {
  struct Case {
    std::string args;
    const char* says;
  };
  std::vector<Case> cases = {
      {"--species no-such-key", "no species \"no-such-key\""},
      {"--size 3x3", "usage"},
      {"--murk 9", "usage"},
      {"--bogus", "usage"},
      {"--passes fastest", "usage"},
      {"--size 320x180 --visitor shadow:no-such-key", "no species \"no-such-key\" for a shadow"},
      {"--size 320x180 --visitor whale", "--visitor takes"},
      {"--size 320x180 --effect hail", "--effect takes"},
  };
  if (const auto key = undrawnSpecies()) cases.push_back({"--species " + *key, "draws nothing"});
  const std::string out = scratch("failed.png");
  for (const Case& c : cases) {
    const Outcome r = snapshot(c.args, out);
    // A refusal is an exit with the program's own code, never a signal or a sanitizer's abort.
    EXPECT_TRUE(r.code == 1 || r.code == 2) << c.args << " exited with " << r.code << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.args;
  }
  // An unwritable output is an error too.
  const Outcome r = snapshot("--species diatom --size 64x48", "/nonexistent-folder/x.png");
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("could not write"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace velm::test
