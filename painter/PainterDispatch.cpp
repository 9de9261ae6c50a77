// The string-keyed drawing dispatch: three constant tables map a key to a case number, unique over the
// tables, and one switch calls the routine of the case. The hot path looks species up by catalogue index.
#include <array>
#include <string_view>

#include "model/SpeciesOrder.h"
#include "painter/Painter.h"

namespace velm {

namespace {

struct CaseRow {
  std::string_view key;
  DrawTable table;
  int c;
};

constexpr std::array<CaseRow, 77> kCases = {{
    {"chaoborus", DrawTable::draw, 0},      {"asplanchna", DrawTable::draw, 1},
    {"mosquito", DrawTable::draw, 2},       {"bacteria", DrawTable::draw, 3},
    {"oscillatoria", DrawTable::draw, 4},   {"spirogyra", DrawTable::draw, 5},
    {"closterium", DrawTable::draw, 6},     {"pediastrum", DrawTable::draw, 7},
    {"nematode", DrawTable::draw, 8},       {"coleps", DrawTable::draw, 9},
    {"gastrotrich", DrawTable::draw, 10},   {"euplotes", DrawTable::draw, 11},
    {"spirostomum", DrawTable::draw, 12},   {"bdelloid", DrawTable::draw, 13},
    {"arcella", DrawTable::draw, 14},       {"lacrymaria", DrawTable::draw, 15},
    {"tardigrade", DrawTable::draw, 16},    {"copepod", DrawTable::draw, 17},
    {"daphnia", DrawTable::draw, 18},       {"ostracod", DrawTable::draw, 19},
    {"mitelegs", DrawTable::draw, 20},      {"mitepalps", DrawTable::draw, 21},
    {"mite", DrawTable::draw, 22},          {"planarian", DrawTable::draw, 23},
    {"hatchling", DrawTable::draw, 24},     {"micrasterias", DrawTable::draw, 25},
    {"halteria", DrawTable::draw, 26},      {"blepharisma", DrawTable::draw, 27},
    {"aeolosoma", DrawTable::draw, 28},     {"nauplius", DrawTable::draw, 29},
    {"diatom", DrawTable::draw, 30},        {"volvox", DrawTable::draw, 31},
    {"navicula", DrawTable::draw, 32},      {"chlorella", DrawTable::draw, 33},
    {"chlamydomonas", DrawTable::draw, 34}, {"scenedesmus", DrawTable::draw, 35},
    {"anabaena", DrawTable::draw, 36},      {"euglena", DrawTable::draw, 37},
    {"paramecium", DrawTable::draw, 38},    {"pbursaria", DrawTable::draw, 39},
    {"slipper", DrawTable::draw, 40},       {"heliozoa", DrawTable::draw, 41},
    {"didinium", DrawTable::draw, 42},      {"amoeba", DrawTable::draw, 43},
    {"phacus", DrawTable::draw, 44},        {"lepocinclis", DrawTable::draw, 45},
    {"peranema", DrawTable::draw, 46},      {"frontonia", DrawTable::draw, 47},
    {"nassula", DrawTable::draw, 48},       {"dileptus", DrawTable::draw, 49},
    {"paradileptus", DrawTable::draw, 50},  {"bursaria", DrawTable::draw, 51},
    {"vampyrella", DrawTable::draw, 52},    {"stenostomum", DrawTable::draw, 53},
    {"arrenurus", DrawTable::draw, 54},     {"difflugia", DrawTable::draw, 55},
    {"pelomyxa", DrawTable::draw, 56},      {"rotifer", DrawTable::draw, 57},
    {"suctorian", DrawTable::adraw, 58},    {"vorticella", DrawTable::adraw, 59},
    {"zoothamnium", DrawTable::adraw, 60},  {"stentor", DrawTable::adraw, 61},
    {"hydra", DrawTable::adraw, 62},        {"grain", DrawTable::edraw, 63},
    {"leaf", DrawTable::edraw, 64},         {"clump", DrawTable::edraw, 65},
    {"fiber", DrawTable::edraw, 66},        {"pollen", DrawTable::edraw, 67},
    {"skin", DrawTable::edraw, 68},         {"bubble", DrawTable::edraw, 69},
    {"airbub", DrawTable::edraw, 70},       {"mass", DrawTable::edraw, 71},
    {"mucus", DrawTable::edraw, 72},        {"fizz", DrawTable::edraw, 73},
    {"stream", DrawTable::edraw, 74},       {"shimmer", DrawTable::edraw, 75},
    {"shell", DrawTable::edraw, 76},
}};

constexpr int findCase(DrawTable table, std::string_view key) {
  for (const CaseRow& row : kCases)
    if (row.table == table && row.key == key) return row.c;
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

constexpr bool casesInOrder() {
  for (std::size_t i = 0; i < kCases.size(); ++i)
    if (kCases[i].c != static_cast<int>(i)) return false;
  return true;
}
static_assert(casesInOrder(), "case numbers are the table positions");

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
  switch (c) {
    case 0:
      draw_chaoborus(o, f);
      return;
    case 1:
      draw_asplanchna(o, f);
      return;
    case 2:
      draw_mosquito(o, f);
      return;
    case 3:
      draw_bacteria(o, f);
      return;
    case 4:
      draw_oscillatoria(o, f);
      return;
    case 5:
      draw_spirogyra(o, f);
      return;
    case 6:
      draw_closterium(o, f);
      return;
    case 7:
      draw_pediastrum(o, f);
      return;
    case 8:
      draw_nematode(o, f);
      return;
    case 9:
      draw_coleps(o, f);
      return;
    case 10:
      draw_gastrotrich(o, f);
      return;
    case 11:
      draw_euplotes(o, f);
      return;
    case 12:
      draw_spirostomum(o, f);
      return;
    case 13:
      draw_bdelloid(o, f);
      return;
    case 14:
      draw_arcella(o, f);
      return;
    case 15:
      draw_lacrymaria(o, f);
      return;
    case 16:
      draw_tardigrade(o, f);
      return;
    case 17:
      draw_copepod(o, f);
      return;
    case 18:
      draw_daphnia(o, f);
      return;
    case 19:
      draw_ostracod(o, f);
      return;
    case 20:
      draw_mitelegs(o, f);
      return;
    case 21:
      draw_mitepalps(o, f);
      return;
    case 22:
      draw_mite(o, f);
      return;
    case 23:
      draw_planarian(o, f);
      return;
    case 24:
      draw_planarian(o, f);
      return;
    case 25:
      draw_micrasterias(o, f);
      return;
    case 26:
      draw_halteria(o, f);
      return;
    case 27:
      draw_blepharisma(o, f);
      return;
    case 28:
      draw_aeolosoma(o, f);
      return;
    case 29:
      draw_nauplius(o, f);
      return;
    case 30:
      draw_diatom(o, f);
      return;
    case 31:
      draw_volvox(o, f);
      return;
    case 32:
      draw_navicula(o, f);
      return;
    case 33:
      draw_chlorella(o, f);
      return;
    case 34:
      draw_chlamydomonas(o, f);
      return;
    case 35:
      draw_scenedesmus(o, f);
      return;
    case 36:
      draw_anabaena(o, f);
      return;
    case 37:
      draw_euglena(o, f);
      return;
    case 38:
      draw_slipper(o, f);
      return;
    case 39:
      draw_slipper(o, f);
      return;
    case 40:
      draw_slipper(o, f);
      return;
    case 41:
      draw_heliozoa(o, f);
      return;
    case 42:
      draw_didinium(o, f);
      return;
    case 43:
      draw_amoeba(o, f);
      return;
    case 44:
      draw_phacus(o, f);
      return;
    case 45:
      draw_lepocinclis(o, f);
      return;
    case 46:
      draw_peranema(o, f);
      return;
    case 47:
      draw_frontonia(o, f);
      return;
    case 48:
      draw_nassula(o, f);
      return;
    case 49:
      draw_dileptus(o, f);
      return;
    case 50:
      draw_paradileptus(o, f);
      return;
    case 51:
      draw_bursaria(o, f);
      return;
    case 52:
      draw_vampyrella(o, f);
      return;
    case 53:
      draw_stenostomum(o, f);
      return;
    case 54:
      draw_arrenurus(o, f);
      return;
    case 55:
      draw_difflugia(o, f);
      return;
    case 56:
      draw_pelomyxa(o, f);
      return;
    case 57:
      draw_rotifer(o, f);
      return;
    case 58:
      adraw_suctorian(o, f);
      return;
    case 59:
      adraw_vorticella(o, f);
      return;
    case 60:
      adraw_zoothamnium(o, f);
      return;
    case 61:
      adraw_stentor(o, f);
      return;
    case 62:
      adraw_hydra(o, f);
      return;
    case 63:
      edraw_grain(o, f);
      return;
    case 64:
      edraw_leaf(o, f);
      return;
    case 65:
      edraw_clump(o, f);
      return;
    case 66:
      edraw_fiber(o, f);
      return;
    case 67:
      edraw_pollen(o, f);
      return;
    case 68:
      edraw_skin(o, f);
      return;
    case 69:
      edraw_bubble(o, f);
      return;
    case 70:
      edraw_airbub(o, f);
      return;
    case 71:
      edraw_mass(o, f);
      return;
    case 72:
      edraw_mucus(o, f);
      return;
    case 73:
      edraw_fizz(o, f);
      return;
    case 74:  // "stream": a stream has no picture of its own
      return;
    case 75:
      edraw_shimmer(o, f);
      return;
    case 76:
      draw_diatom(o, f);
      return;
    default:
      return;
  }
}

}  // namespace velm
