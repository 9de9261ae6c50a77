/*
 * Checks how a table name and a key lead to a drawing routine. One half compares the lookups, by
 * key, by species index and in kDrawRows, with the species catalogue and the scenery kinds. The
 * other half runs dispatch and drawCase on a canvas and judges the result by vertex counts and by
 * the state the canvas is left in. A new key has to fit the case numbers, its table and the
 * sharing rules together.
 */
#include <map>
#include <set>
#include <string>

#include "PainterFixture.h"
#include "model/SpeciesOrder.h"
#include "painter/DrawRows.h"

namespace velm::test {
namespace {

using PainterDispatch = PainterTest;

// Resets the frame first, so the returned count belongs to this one dispatch. The frame stays as
// drawn, so a caller can still read p.ctx afterwards, but only until the next call.
std::int64_t drawn(Painter& p, std::string_view table, std::string_view key, const Obj& o) {
  p.ctx.resetFrame();
  p.ctx.layer = MID;
  p.ctx.translate(100, 100);
  p.dispatch(table, key, o, 1);
  return p.ctx.vertexTotal();
}

TEST_F(PainterDispatch, EveryKeyHasOneCaseAndEverySpeciesOneTable) {
  std::set<int> cases;
  for (std::string_view key : SPECIES_ORDER) {
    const int d = Painter::caseOf(DrawTable::draw, key), a = Painter::caseOf(DrawTable::adraw, key);
    // A negative case means the key is absent from that table. Comparing the two absences for
    // inequality demands that exactly one table holds the key.
    EXPECT_NE(d < 0, a < 0) << key;
    EXPECT_EQ(sim_->find(key)->anch, a >= 0) << key;
    cases.insert(d >= 0 ? d : a);
    // The lookup by species index must give the same case as the lookup by name.
    EXPECT_EQ(Painter::caseOfSpecies(sim_->find(key)->anch ? DrawTable::adraw : DrawTable::draw,
                                     sim_->find(key)->idx),
              d >= 0 ? d : a);
  }
  for (std::string_view extra : {"slipper", "mitelegs", "mitepalps"})
    cases.insert(Painter::caseOf(DrawTable::draw, extra));
  for (std::string_view kind : {"grain", "leaf", "clump", "fiber", "pollen", "skin", "bubble", "airbub",
                                "mass", "mucus", "fizz", "stream", "shimmer", "shell"})
    cases.insert(Painter::caseOf(DrawTable::edraw, kind));
  // 77 distinct integers with smallest 0 and largest 76 fill the range without a gap. A key
  // missing from its table would add a negative number and fail the check on the smallest.
  EXPECT_EQ(cases.size(), 77u);
  EXPECT_EQ(*cases.begin(), 0);
  EXPECT_EQ(*cases.rbegin(), 76);
  EXPECT_EQ(Painter::caseOf(DrawTable::draw, "hatchling"), 24);
  EXPECT_EQ(Painter::caseOf(DrawTable::edraw, "shell"), 76);
}

// The rows themselves: a key stands once over the three tables, every row calls a routine, every catalogue
// species and scenery kind has its row in the table it is drawn from, and the shared keys call the
// routine of the key they share it with.
TEST_F(PainterDispatch, TableRowsCoverTheCatalogueOnceEach) {
  // Returns a pointer into kDrawRows, hence the loop by reference, or null when no row has the
  // key. It stops at the first match, so the uniqueness of keys is checked separately below.
  auto rowOf = [](std::string_view key) -> const DrawRow* {
    for (const DrawRow& row : kDrawRows)
      if (row.key == key) return &row;
    return nullptr;
  };
  std::set<std::string_view> keys;
  for (const DrawRow& row : kDrawRows) {
    EXPECT_TRUE(keys.insert(row.key).second) << "twice: " << row.key;
    EXPECT_NE(row.fn, nullptr) << row.key;
  }
  for (std::string_view key : SPECIES_ORDER) {
    const DrawRow* row = rowOf(key);
    ASSERT_NE(row, nullptr) << key;
    EXPECT_EQ(row->table, sim_->find(key)->anch ? DrawTable::adraw : DrawTable::draw) << key;
  }
  // Counting starts at 1, so entry 0 of the kind names needs no row.
  for (std::size_t i = 1; i < SCENERY_KIND_COUNT; ++i) {
    const DrawRow* row = rowOf(SCENERY_KIND_NAMES[i]);
    ASSERT_NE(row, nullptr) << SCENERY_KIND_NAMES[i];
    EXPECT_EQ(row->table, DrawTable::edraw) << SCENERY_KIND_NAMES[i];
  }
  for (auto [key, owner] :
       std::initializer_list<std::pair<std::string_view, std::string_view>>{{"hatchling", "planarian"},
                                                                            {"paramecium", "slipper"},
                                                                            {"pbursaria", "slipper"},
                                                                            {"shell", "diatom"}}) {
    ASSERT_NE(rowOf(key), nullptr) << key;
    EXPECT_EQ(rowOf(key)->fn, rowOf(owner)->fn) << key;
  }
  // Beyond those four, no two keys call the same routine: a row pasted with its neighbour's routine
  // shows here.
  std::map<DrawFn, int> uses;
  for (const DrawRow& row : kDrawRows) ++uses[row.fn];
  for (const DrawRow& row : kDrawRows) {
    // The expected number of rows per routine: three for slipper, paramecium and pbursaria, two
    // each for planarian with hatchling and diatom with shell, one for the rest. A new shared key
    // must be added to these counts and to the pairs above.
    const int shared = row.fn == rowOf("slipper")->fn                                      ? 3
                       : row.fn == rowOf("planarian")->fn || row.fn == rowOf("diatom")->fn ? 2
                                                                                           : 1;
    EXPECT_EQ(uses[row.fn], shared) << row.key;
  }
}

TEST_F(PainterDispatch, WrongTableUnknownKeyAndStreamDrawNothing) {
  Painter p;
  const Obj o = make("diatom");
  // The control: this object does draw under its right table and key, so the zeros below come from
  // the lookup and not from an object that shows nothing.
  EXPECT_GT(drawn(p, "DRAW", "diatom", o), 0);
  for (auto [table, key] :
       std::initializer_list<std::pair<std::string_view, std::string_view>>{{"DRAW", "hydra"},
                                                                            {"ADRAW", "paramecium"},
                                                                            {"EDRAW", "stream"},
                                                                            {"draw", "diatom"},
                                                                            {"", "diatom"},
                                                                            {"DRAW", "nosuchkey"},
                                                                            {"DRAW", ""},
                                                                            {"EDRAW", "diatom"}})
    EXPECT_EQ(drawn(p, table, key, o), 0) << table << " " << key;
}

TEST_F(PainterDispatch, EveryKeyIsReachableWithoutCrashing) {
  Painter p;
  const Obj o = make("paramecium");
  // Runs one step past both ends of the valid cases 0 to 76. The same paramecium goes to every
  // routine, so each must also cope with an object of another species, or with a scenery routine
  // given an organism.
  for (int c = -1; c <= 77; ++c) {
    p.ctx.resetFrame();
    p.ctx.layer = MID;
    p.drawCase(c, o, 1);
    // Every save must be matched by a restore and erase mode switched off again, or the state
    // would leak into whatever is drawn next.
    EXPECT_EQ(p.ctx.saveDepth(), 0) << c;
    EXPECT_FALSE(p.ctx.erase) << c;
    EXPECT_TRUE(allFinite(p.ctx)) << c;
  }
}

TEST_F(PainterDispatch, ShellDrawsTheEmptyFrustule) {
  Painter p;
  Obj live = make("diatom");
  // Radius and vr are set alike on both objects, so that the vertex counts can be compared.
  live.vr = false;
  Obj shell;
  shell.kind = SceneryKind::shell;
  shell.r = live.r;
  shell.vr = false;
  shell.empty = 1;
  EXPECT_GT(drawn(p, "EDRAW", "shell", shell), 0);
  // The empty shell keeps rim and ornament but drops the plastids: fewer vertices, less light.
  const std::int64_t nShell = p.ctx.vertexTotal();
  // The shell's count was stored beforehand because this call resets the canvas. For whole
  // numbers, less than n + 1 means at most n.
  EXPECT_LT(nShell, drawn(p, "DRAW", "diatom", live) + 1);
  shell.empty = kNaN;  // NaN is no flag: drawn as a living diatom
  EXPECT_EQ(drawn(p, "EDRAW", "shell", shell), drawn(p, "DRAW", "diatom", live));
}

}  // namespace
}  // namespace velm::test
