// The posed-drawing table: every species key of the catalogue (and every scenery kind) is posed at fixed
// seeds and phases, and each non-empty layer of the picture is measured: vertex count, bounding box,
// area-weighted mean premultiplied colour, covered area of the normal runs and of the erase runs. The rows
// live in tests/painter/data/posed/<key>.txt, one file per key, so drawings added side by side never touch
// the same file. A key whose picture draws something but has no file fails, as does a file whose key now
// draws nothing.
//
// A picture draws something when a vertex, or the faint fills piled up at one point, reach the visible
// alpha with some colour.
//
// After an intended change of a drawing, rewrite the files and review the difference in git:
//
//   VELM_REWRITE_POSED=1 build/default/tests/painter/painter_tests --gtest_filter='*Posed*'
//
// (files of keys that draw nothing any more are removed in that mode).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/Modes.h"
#include "model/Random.h"
#include "model/SpeciesOrder.h"
#include "painter/GuideCritter.h"
#include "painter/Painter.h"
#include "sim/VelmSim.h"
#include "tests/support/SeedGuard.h"

namespace velm::test {
namespace {

using RandomSeed = test::SeedGuard;

// The scenery kinds are every kind but `none`; the world makes these items, so they are posed from mkEnv.
std::vector<std::string_view> sceneryKinds() {
  return {SCENERY_KIND_NAMES.begin() + 1, SCENERY_KIND_NAMES.end()};
}

// The poses: seed k seeds the random source with k while the organism is made (its variant, colours and
// proportions) and sets its drawing seed to 1.3 + 3.3 (k - 1), 1.3 being the guide's own; and the guide's
// time.
constexpr std::array<double, 2> kSeeds = {1, 2};
constexpr std::array<double, 2> kPhases = {0.7, 3.1};
constexpr double kViewW = 400, kViewH = 300, kPpu = 2;

// One measured layer of one pose.
struct Row {
  double seed = 0, phase = 0;
  int layer = 0;
  long n = 0;                             // vertices
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounding box of every vertex, in view points
  std::array<double, 4> rgba{};           // area-weighted mean colour of the normal runs
  double area = 0, erased = 0;            // sum of |triangle area| of the normal and the erase runs
};

void measureLayer(const std::vector<VelmVertex>& v, const std::vector<ModeRun>& runs, Row& row) {
  row.n = static_cast<long>(v.size());
  row.x0 = row.y0 = 1e300;
  row.x1 = row.y1 = -1e300;
  for (const VelmVertex& q : v) {
    row.x0 = std::min(row.x0, double(q.x));
    row.y0 = std::min(row.y0, double(q.y));
    row.x1 = std::max(row.x1, double(q.x));
    row.y1 = std::max(row.y1, double(q.y));
  }
  std::array<double, 4> sum{};
  std::size_t run = 0;
  bool erase = false;  // vertices before the first run are a normal run
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    while (run < runs.size() && static_cast<std::size_t>(runs[run].first) <= i) erase = runs[run++].erase;
    const VelmVertex &a = v[i], &b = v[i + 1], &c = v[i + 2];
    const double A =
        std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y)) / 2;
    if (erase) {
      row.erased += A;
      continue;
    }
    row.area += A;
    sum[0] += A * (double(a.r) + b.r + c.r) / 3;
    sum[1] += A * (double(a.g) + b.g + c.g) / 3;
    sum[2] += A * (double(a.b) + b.b + c.b) / 3;
    sum[3] += A * (double(a.a) + b.a + c.a) / 3;
  }
  for (int k = 0; k < 4; ++k) row.rgba[k] = row.area > 0 ? sum[k] / row.area : 0;
}

constexpr float kVisibleAlpha = 0.04f;

// The alpha that the normal-run triangles of a layer pile up at point (x, y), each over the others.
double stackedAlpha(const std::vector<VelmVertex>& v, const std::vector<ModeRun>& runs, double x, double y) {
  double clear = 1;
  std::size_t run = 0;
  bool erase = false;
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    while (run < runs.size() && static_cast<std::size_t>(runs[run].first) <= i) erase = runs[run++].erase;
    const VelmVertex &a = v[i], &b = v[i + 1], &c = v[i + 2];
    if (erase || a.r + a.g + a.b + b.r + b.g + b.b + c.r + c.g + c.b <= 0) continue;
    auto side = [&](const VelmVertex& p, const VelmVertex& q) {
      return (double(q.x) - p.x) * (y - p.y) - (double(q.y) - p.y) * (x - p.x);
    };
    const double d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
    const bool inside = (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
    if (inside) clear *= 1 - (double(a.a) + b.a + c.a) / 3;
  }
  return 1 - clear;
}

// Whether a layer adds visible light (the queries' rule: alpha above 0.04, some colour): at one of its
// vertices, or, for a glow of many faint fills laid over each other, where the fills pile up. The fills
// are sampled at the centres of their triangles.
bool drawsSomething(const Canvas& c) {
  for (const auto& L : c.layers())
    for (const VelmVertex& q : L)
      if (q.a > kVisibleAlpha && q.r + q.g + q.b > 0) return true;
  for (int L = 0; L < c.layerCount(); ++L) {
    const std::vector<VelmVertex>& v = c.layers()[L];
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      const double x = (double(v[i].x) + v[i + 1].x + v[i + 2].x) / 3,
                   y = (double(v[i].y) + v[i + 1].y + v[i + 2].y) / 3;
      if (stackedAlpha(v, c.modes()[L], x, y) > kVisibleAlpha) return true;
    }
  }
  return false;
}

SceneryKind kindOf(std::string_view key) {
  return parseSceneryKind(key).value_or(SceneryKind::none);
}

class PosedDrawings : public ::testing::TestWithParam<std::string_view> {
 protected:
  static void SetUpTestSuite() {
    RandomSeed seed(77);
    sim_ = std::make_unique<VelmSim>();
  }
  static void TearDownTestSuite() { sim_.reset(); }

  // The picture of one pose in the painter's canvas: the guide critter for a species, an item made by
  // the world and drawn at the focal depth for a scenery kind. The random source is seeded for each pose
  // on its own, so the rows do not depend on which keys were posed before.
  static void pose(Painter& p, std::string_view key, double seed, double phase) {
    RandomSeed rs(static_cast<std::uint64_t>(seed));
    const double drawSeed = 1.3 + 3.3 * (seed - 1);
    if (sim_->find(key)) {
      GuideCritter critter(*sim_, key, {});
      critter.e.seed = drawSeed;
      if (critter.bac)
        for (Obj& b : *critter.bac) b.seed += drawSeed - 1.3;
      p.paintGuide(critter, phase, kViewW, kViewH, kPpu, 0);
      return;
    }
    const VelmSim::Ptr item = sim_->mkEnv(kindOf(key), 0.0, 0.0);
    Obj& o = *item;
    o.seed = drawSeed;
    o.a = -0.25;
    o.z = 0;
    o.t = 5 + phase;  // faded in
    o.ph = phase;
    const double g = std::min(0.84 * kViewW / (4 * o.r), 0.8 * kViewH / (3 * o.r));
    p.blur = false;
    p.foc = 0;
    p.KW = 1;
    p.paintI = -1;
    if (o.kind == SceneryKind::shimmer) o.t = brightest(p, o, phase);
    p.ctx.resetFrame();
    p.ctx.layer = MID;
    p.ctx.pixelsPerUnit = kPpu * g;
    p.ctx.setTransform(g, 0, 0, g, kViewW / 2, kViewH / 2);
    p.drawEnv(o);
  }

  // The shimmer fades in and out over 20 s of its own and pulses slowly, and even at its brightest each of
  // its fills is far fainter than the visible alpha: it is posed where it shows, at the moment of its
  // life when its fills are strongest (searched in quarter seconds from the phase on).
  static double brightest(Painter& p, Obj& o, double phase) {
    double best = phase, bestA = -1;
    for (double t = phase; t <= o.life; t += 0.25) {
      o.t = t;
      p.ctx.resetFrame();
      p.drawEnv(o);
      float a = 0;
      for (const auto& L : p.ctx.layers())
        for (const VelmVertex& q : L) a = std::max(a, q.a);
      if (a > bestA) {
        bestA = a;
        best = t;
      }
    }
    return best;
  }

  // Every non-empty layer of every pose; empty when no pose draws anything visible.
  static std::vector<Row> measure(std::string_view key) {
    std::vector<Row> rows;
    bool visible = false;
    Painter p;
    for (double seed : kSeeds)
      for (double phase : kPhases) {
        pose(p, key, seed, phase);
        visible = visible || drawsSomething(p.ctx);
        for (int L = 0; L < p.ctx.layerCount(); ++L) {
          if (p.ctx.layers()[L].empty()) continue;
          Row r;
          r.seed = seed;
          r.phase = phase;
          r.layer = L;
          measureLayer(p.ctx.layers()[L], p.ctx.modes()[L], r);
          rows.push_back(r);
        }
      }
    if (!visible) rows.clear();
    return rows;
  }

  static std::unique_ptr<VelmSim> sim_;
};

std::unique_ptr<VelmSim> PosedDrawings::sim_;

std::string fileOf(std::string_view key) {
  return std::string(VELM_POSED_DIR) + "/" + std::string(key) + ".txt";
}

constexpr const char* kHeader =
    "# seed | phase | layer | vertices | x0 | y0 | x1 | y1 | r | g | b | a | area | erased\n";

std::string format(const Row& r) {
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "%g | %g | %d | %ld | %.7g | %.7g | %.7g | %.7g | %.6g | %.6g | %.6g | %.6g | %.7g | %.7g",
                r.seed, r.phase, r.layer, r.n, r.x0, r.y0, r.x1, r.y1, r.rgba[0], r.rgba[1], r.rgba[2],
                r.rgba[3], r.area, r.erased);
  return buf;
}

bool parse(const std::string& line, Row& r) {
  std::string s = line;
  std::replace(s.begin(), s.end(), '|', ' ');
  std::istringstream in(s);
  in >> r.seed >> r.phase >> r.layer >> r.n >> r.x0 >> r.y0 >> r.x1 >> r.y1 >> r.rgba[0] >> r.rgba[1] >>
      r.rgba[2] >> r.rgba[3] >> r.area >> r.erased;
  std::string rest;
  return !in.fail() && !(in >> rest);
}

bool readRows(const std::string& file, std::vector<Row>& rows, std::string& error) {
  std::ifstream in(file);
  if (!in) return false;
  std::string line;
  for (int no = 1; std::getline(in, line); ++no) {
    if (line.empty() || line[0] == '#') continue;
    Row r;
    if (!parse(line, r)) {
      error = file + ":" + std::to_string(no) + ": not a row of 14 numbers";
      return true;
    }
    rows.push_back(r);
  }
  return true;
}

void writeRows(const std::string& file, std::string_view key, const std::vector<Row>& rows) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream out(file);
  out << "# Posed drawing of \"" << key
      << "\" (tests/painter/PosedTableTest.cpp): one row per seed, phase and\n"
      << "# non-empty layer. Rewrite with VELM_REWRITE_POSED=1 painter_tests --gtest_filter='*Posed*'.\n"
      << kHeader;
  for (const Row& r : rows) out << format(r) << "\n";
  ASSERT_TRUE(out.good()) << "could not write " << file;
}

// Tolerances: loose enough for float noise, tight enough that a changed colour, count or proportion
// shows. The box is compared with its size as the scale.
bool near(double got, double want, double rel, double abs) {
  return std::fabs(got - want) <= rel * std::fabs(want) + abs;
}

std::string compare(const Row& got, const Row& want) {
  std::string out;
  auto check = [&](const char* what, double g, double w, double rel, double abs) {
    if (near(g, w, rel, abs)) return;
    char buf[160];
    std::snprintf(buf, sizeof buf, " %s %.7g (table %.7g);", what, g, w);
    out += buf;
  };
  const double size = std::max({want.x1 - want.x0, want.y1 - want.y0, 1.0});
  check("vertices", double(got.n), double(want.n), 0.01, 0);
  check("x0", got.x0, want.x0, 0, 0.01 * size);
  check("y0", got.y0, want.y0, 0, 0.01 * size);
  check("x1", got.x1, want.x1, 0, 0.01 * size);
  check("y1", got.y1, want.y1, 0, 0.01 * size);
  const char* ch[4] = {"r", "g", "b", "a"};
  for (int k = 0; k < 4; ++k) check(ch[k], got.rgba[k], want.rgba[k], 0.015, 2e-4);
  check("area", got.area, want.area, 0.01, 1e-6 * size * size);
  check("erased", got.erased, want.erased, 0.01, 1e-6 * size * size);
  return out;
}

TEST_P(PosedDrawings, PictureMatchesItsTable) {
  const std::string_view key = GetParam();
  const std::vector<Row> got = measure(key);
  const std::string file = fileOf(key);
  const bool rewrite = std::getenv("VELM_REWRITE_POSED") != nullptr;
  if (rewrite) {
    if (got.empty()) {
      std::filesystem::remove(file);
    } else {
      writeRows(file, key, got);
    }
    return;
  }
  std::vector<Row> want;
  std::string error;
  const bool exists = readRows(file, want, error);
  ASSERT_TRUE(error.empty()) << error;
  if (got.empty()) {
    EXPECT_FALSE(exists) << "\"" << key << "\" draws nothing any more but has the table " << file
                         << "; remove it, or rewrite the tables with VELM_REWRITE_POSED=1 painter_tests "
                            "--gtest_filter='*Posed*'";
    return;
  }
  ASSERT_TRUE(exists) << "\"" << key << "\" draws something but has no table " << file
                      << "; write it with VELM_REWRITE_POSED=1 painter_tests --gtest_filter='*Posed*/" << key
                      << "' and check the rows in";
  for (const Row& g : got) {
    auto it = std::find_if(want.begin(), want.end(), [&](const Row& w) {
      return w.seed == g.seed && w.phase == g.phase && w.layer == g.layer;
    });
    if (it == want.end()) {
      ADD_FAILURE() << key << ": no row for seed " << g.seed << ", phase " << g.phase << ", layer " << g.layer
                    << " (measured: " << format(g) << ")";
      continue;
    }
    const std::string diff = compare(g, *it);
    EXPECT_TRUE(diff.empty()) << key << " seed " << g.seed << ", phase " << g.phase << ", layer " << g.layer
                              << ":" << diff;
  }
  for (const Row& w : want) {
    const bool measured = std::any_of(got.begin(), got.end(), [&](const Row& g) {
      return w.seed == g.seed && w.phase == g.phase && w.layer == g.layer;
    });
    EXPECT_TRUE(measured) << key << ": the table has a row for seed " << w.seed << ", phase " << w.phase
                          << ", layer " << w.layer << " but that layer is empty now";
  }
}

std::vector<std::string_view> allKeys() {
  std::vector<std::string_view> keys(SPECIES_ORDER.begin(), SPECIES_ORDER.end());
  for (std::string_view k : sceneryKinds()) keys.push_back(k);
  return keys;
}

INSTANTIATE_TEST_SUITE_P(Posed, PosedDrawings, ::testing::ValuesIn(allKeys()),
                         [](const ::testing::TestParamInfo<std::string_view>& i) {
                           return std::string(i.param);
                         });

// Every key posed here is one the painter can draw, and the catalogue is the one listed.
TEST(PosedKeys, CoverTheCatalogueAndTheSceneryTable) {
  RandomSeed seed(77);
  VelmSim sim;
  EXPECT_EQ(sim.ORDER, std::vector<std::string>(SPECIES_ORDER.begin(), SPECIES_ORDER.end()));
  for (std::string_view k : sceneryKinds()) EXPECT_GE(Painter::caseOfKind(kindOf(k)), 0) << k;
}

// The measure itself: a known square, half of it under an erase run.
TEST(PosedKeys, LayerMeasureSplitsNormalAndEraseRuns) {
  std::vector<VelmVertex> v = {{0, 0, 0.5f, 0, 0, 0.5f}, {4, 0, 0.5f, 0, 0, 0.5f}, {4, 4, 0.5f, 0, 0, 0.5f},
                               {0, 0, 0, 0, 0, 1},       {4, 4, 0, 0, 0, 1},       {0, 6, 0, 0, 0, 1}};
  Row r;
  measureLayer(v, {{0, false}, {3, true}}, r);
  EXPECT_EQ(r.n, 6);
  EXPECT_EQ(r.y1, 6);
  EXPECT_EQ(r.area, 8);
  EXPECT_EQ(r.erased, 12);
  EXPECT_FLOAT_EQ(r.rgba[0], 0.5);
  EXPECT_FLOAT_EQ(r.rgba[3], 0.5);
  Row back;
  ASSERT_TRUE(parse(format(r), back));
  EXPECT_TRUE(compare(back, r).empty());
  back.rgba[0] *= 1.05;  // a changed colour shows
  back.n += 1;           // so does one vertex more of six
  EXPECT_NE(compare(back, r).find("vertices"), std::string::npos);
  EXPECT_NE(compare(back, r).find(" r "), std::string::npos);
}

// A glow of faint fills shows where enough of them lie over each other, and only there: the rule that
// decides whether a key needs a table.
TEST(PosedKeys, FaintFillsShowWhereTheyPileUp) {
  auto squares = [](int n, float alpha, bool erase) {
    Canvas c(4);
    c.layer = MID;
    c.erase = erase;
    c.fillStyle = {0.6f, 0.7f, 0.9f, alpha};
    for (int k = 0; k < n; ++k) c.fillRect(k, 0, 20, 20);  // each shifted a little
    return c;
  };
  EXPECT_FALSE(drawsSomething(squares(1, 0.03f, false)));
  EXPECT_FALSE(drawsSomething(squares(8, 0.005f, false)));  // 0.039 where all eight overlap
  EXPECT_TRUE(drawsSomething(squares(10, 0.005f, false)));  // 0.049
  EXPECT_FALSE(drawsSomething(squares(10, 0.005f, true)));  // erasing adds no light
  EXPECT_TRUE(drawsSomething(squares(1, 0.05f, false)));
}

}  // namespace
}  // namespace velm::test
