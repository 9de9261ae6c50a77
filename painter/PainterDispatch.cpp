// The string-keyed drawing dispatch over the rows of painter/DrawRows.h: a key's case number is its row,
// and a case calls its row's routine. The hot path looks species up by catalogue index.
#include <array>
#include <string_view>

#include "model/SpeciesOrder.h"
#include "painter/DrawRows.h"
#include "painter/Painter.h"

namespace velm {

namespace {

constexpr int findCase(DrawTable table, std::string_view key) {
  for (std::size_t i = 0; i < kDrawRows.size(); ++i)
    if (kDrawRows[i].table == table && kDrawRows[i].key == key) return static_cast<int>(i);
  return -1;
}

// Case of every catalogue species, by index, in the free and the anchored table.
template <DrawTable Table>
constexpr std::array<int, SPECIES_COUNT> speciesCases() {
  std::array<int, SPECIES_COUNT> out{};
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i) out[i] = findCase(Table, SPECIES_ORDER[i]);
  return out;
}

constexpr std::array<int, SPECIES_COUNT> kDrawBySpecies = speciesCases<DrawTable::draw>();
constexpr std::array<int, SPECIES_COUNT> kAdrawBySpecies = speciesCases<DrawTable::adraw>();

// Case of every scenery kind, by enumeration value, in the scenery table.
constexpr std::array<int, SCENERY_KIND_COUNT> kindCases() {
  std::array<int, SCENERY_KIND_COUNT> out{};
  for (std::size_t i = 0; i < SCENERY_KIND_COUNT; ++i)
    out[i] = findCase(DrawTable::edraw, SCENERY_KIND_NAMES[i]);
  return out;
}

constexpr std::array<int, SCENERY_KIND_COUNT> kEdrawByKind = kindCases();

constexpr bool everyKindReachable() {
  for (std::size_t i = 1; i < SCENERY_KIND_COUNT; ++i)
    if (kEdrawByKind[i] < 0) return false;
  return kEdrawByKind[0] < 0;
}
static_assert(everyKindReachable(), "every scenery kind has a row in EDRAW, and an organism none");

constexpr bool everySpeciesReachable() {
  for (std::size_t i = 0; i < SPECIES_COUNT; ++i)
    if ((kDrawBySpecies[i] < 0) == (kAdrawBySpecies[i] < 0)) return false;  // exactly one table each
  return true;
}
static_assert(everySpeciesReachable(), "every species has a row in exactly one of DRAW and ADRAW");

// (Whether each row has a routine is checked by the dispatch test: a function pointer cannot be compared
// in a constant expression under the undefined-behaviour sanitizer.)
constexpr bool keysUnique() {
  for (std::size_t i = 0; i < kDrawRows.size(); ++i) {
    if (kDrawRows[i].key.empty()) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (kDrawRows[j].key == kDrawRows[i].key) return false;
  }
  return true;
}
static_assert(keysUnique(), "every row has its own key, over all three tables");

}  // namespace

int Painter::caseOf(DrawTable table, std::string_view key) {
  return findCase(table, key);
}

int Painter::caseOfSpecies(DrawTable table, std::int64_t idx) {
  if (idx < 0 || idx >= static_cast<std::int64_t>(SPECIES_COUNT)) return -1;
  const auto i = static_cast<std::size_t>(idx);
  switch (table) {
    case DrawTable::draw:
      return kDrawBySpecies[i];
    case DrawTable::adraw:
      return kAdrawBySpecies[i];
    case DrawTable::edraw:
      return -1;
  }
  return -1;
}

int Painter::caseOfKind(SceneryKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  return i < SCENERY_KIND_COUNT ? kEdrawByKind[i] : -1;
}

void Painter::dispatch(std::string_view table, std::string_view key, const Obj& o, double f) {
  DrawTable t;
  if (table == "DRAW")
    t = DrawTable::draw;
  else if (table == "ADRAW")
    t = DrawTable::adraw;
  else if (table == "EDRAW")
    t = DrawTable::edraw;
  else
    return;
  drawCase(caseOf(t, key), o, f);
}

void Painter::drawCase(int c, const Obj& o, double f) {
  if (c < 0 || c >= static_cast<int>(kDrawRows.size())) return;
  kDrawRows[static_cast<std::size_t>(c)].fn(*this, o, f);
}

}  // namespace velm
