/*
 * Fills constant lookup data for a species in two roles: PAL and BITK describe the one that
 * bursts, GUTS and SOLIDS the one that eats. A key can therefore sit on both sides, as mite does
 * with kind 2 in BITK and a place in SOLIDS. The header has to be included before the definitions,
 * because its extern declarations give these constexpr objects external linkage; constexpr alone
 * would keep them internal to this file.
 */
#include "model/FragmentTables.h"

namespace velm {

// Channels run on a 0 to 255 scale, like PAL_DEFAULT. The 49 is the row count and part of the
// type, so adding a species means changing it in the header's declaration too.
constexpr SpeciesTable<Rgb, 49> PAL{std::to_array<std::pair<std::string_view, Rgb>>({
    {"phacus", {80.0, 205.0, 110.0}},        {"lepocinclis", {90.0, 200.0, 120.0}},
    {"peranema", {215.0, 220.0, 230.0}},     {"frontonia", {210.0, 215.0, 200.0}},
    {"nassula", {230.0, 150.0, 170.0}},      {"dileptus", {215.0, 225.0, 235.0}},
    {"paradileptus", {210.0, 225.0, 240.0}}, {"bursaria", {220.0, 205.0, 170.0}},
    {"vampyrella", {235.0, 110.0, 60.0}},    {"difflugia", {190.0, 150.0, 95.0}},
    {"pelomyxa", {190.0, 180.0, 160.0}},     {"pbursaria", {80.0, 205.0, 100.0}},
    {"stenostomum", {225.0, 220.0, 215.0}},  {"arrenurus", {235.0, 215.0, 90.0}},
    {"bacteria", {200.0, 230.0, 210.0}},     {"oscillatoria", {90.0, 200.0, 150.0}},
    {"spirogyra", {100.0, 210.0, 110.0}},    {"diatom", {205.0, 150.0, 60.0}},
    {"closterium", {110.0, 210.0, 120.0}},   {"pediastrum", {120.0, 215.0, 120.0}},
    {"volvox", {90.0, 200.0, 100.0}},        {"navicula", {200.0, 150.0, 70.0}},
    {"chlamydomonas", {80.0, 200.0, 100.0}}, {"chlorella", {90.0, 205.0, 95.0}},
    {"scenedesmus", {100.0, 205.0, 110.0}},  {"anabaena", {80.0, 190.0, 140.0}},
    {"euglena", {70.0, 200.0, 100.0}},       {"nematode", {210.0, 215.0, 225.0}},
    {"coleps", {220.0, 210.0, 180.0}},       {"gastrotrich", {215.0, 220.0, 230.0}},
    {"euplotes", {210.0, 215.0, 225.0}},     {"spirostomum", {225.0, 205.0, 170.0}},
    {"paramecium", {190.0, 225.0, 250.0}},   {"bdelloid", {215.0, 220.0, 225.0}},
    {"arcella", {200.0, 140.0, 70.0}},       {"micrasterias", {110.0, 210.0, 120.0}},
    {"halteria", {215.0, 225.0, 235.0}},     {"blepharisma", {240.0, 140.0, 170.0}},
    {"aeolosoma", {230.0, 180.0, 150.0}},    {"nauplius", {220.0, 190.0, 140.0}},
    {"heliozoa", {220.0, 215.0, 200.0}},     {"didinium", {240.0, 165.0, 85.0}},
    {"rotifer", {220.0, 220.0, 200.0}},      {"copepod", {220.0, 180.0, 120.0}},
    {"daphnia", {210.0, 200.0, 150.0}},      {"ostracod", {200.0, 170.0, 110.0}},
    {"mite", {255.0, 90.0, 70.0}},           {"chaoborus", {210.0, 220.0, 230.0}},
    {"mosquito", {190.0, 190.0, 170.0}},
})};

// Each species has a single kind, so diatom and navicula, though algae, stand under 2 and not 1.
// Paramecium has a colour but no row here, so its fragments are soft.
constexpr SpeciesTable<std::int64_t, 26> BITK{std::to_array<std::pair<std::string_view, std::int64_t>>({
    {"pbursaria", 1},   {"phacus", 1},     {"lepocinclis", 1}, {"oscillatoria", 1},  {"spirogyra", 1},
    {"closterium", 1},  {"pediastrum", 1}, {"volvox", 1},      {"chlamydomonas", 1}, {"chlorella", 1},
    {"scenedesmus", 1}, {"anabaena", 1},   {"euglena", 1},     {"micrasterias", 1},  {"difflugia", 2},
    {"arrenurus", 2},   {"diatom", 2},     {"navicula", 2},    {"arcella", 2},       {"coleps", 2},
    {"ostracod", 2},    {"copepod", 2},    {"daphnia", 2},     {"nauplius", 2},      {"mite", 2},
    {"rotifer", 2},
})};

// Unlike the tables, the type carries no count, so the header's declaration stays as it is when a
// name is added.
constexpr SpeciesSet GUTS{std::to_array<std::string_view>(
    {"stenostomum", "rotifer", "asplanchna", "daphnia", "copepod", "nauplius", "gastrotrich", "nematode",
     "aeolosoma", "chaoborus", "mosquito", "hydra", "bdelloid"})};

// Shares no name with GUTS.
constexpr SpeciesSet SOLIDS{std::to_array<std::string_view>(
    {"mite", "arrenurus", "ostracod", "planarian", "hatchling", "tardigrade"})};

}  // namespace velm
