// The sixty species as their configuration sets them, and the real body lengths the catalogue's sizes are
// normalised from. The world's construction completes the records (diet extensions, patches, normalised
// sizes, order, sets and masks).
#pragma once

#include <memory>
#include <vector>

#include "model/Spec.h"
#include "model/SpeciesOrder.h"
#include "model/SpeciesTable.h"

namespace velm {

// The sixty records in catalogue order, each built by its Spec constructor and configuration.
std::vector<std::shared_ptr<Spec>> configuredSpecies();

// Real body length in µm by species key: 56 rows; none for oscillatoria, spirogyra, anabaena and hydra.
inline constexpr SpeciesTable<double, 56> REAL_UM{std::to_array<std::pair<std::string_view, double>>({
    {"bacteria", 2.0},       {"diatom", 60.0},        {"closterium", 250.0},   {"pediastrum", 240.0},
    {"micrasterias", 200.0}, {"volvox", 500.0},       {"navicula", 50.0},      {"chlamydomonas", 10.0},
    {"chlorella", 5.0},      {"scenedesmus", 20.0},   {"euglena", 80.0},       {"phacus", 50.0},
    {"lepocinclis", 50.0},   {"peranema", 50.0},      {"nematode", 1000.0},    {"coleps", 60.0},
    {"halteria", 25.0},      {"gastrotrich", 200.0},  {"euplotes", 150.0},     {"spirostomum", 2000.0},
    {"aeolosoma", 1750.0},   {"paramecium", 300.0},   {"pbursaria", 150.0},    {"blepharisma", 200.0},
    {"frontonia", 300.0},    {"nassula", 150.0},      {"bdelloid", 400.0},     {"arcella", 100.0},
    {"difflugia", 150.0},    {"vorticella", 160.0},   {"zoothamnium", 1000.0}, {"suctorian", 520.0},
    {"stentor", 1500.0},     {"heliozoa", 300.0},     {"lacrymaria", 200.0},   {"dileptus", 400.0},
    {"didinium", 200.0},     {"paradileptus", 450.0}, {"vampyrella", 70.0},    {"amoeba", 600.0},
    {"pelomyxa", 650.0},     {"bursaria", 750.0},     {"rotifer", 400.0},      {"stenostomum", 1500.0},
    {"nauplius", 150.0},     {"tardigrade", 500.0},   {"copepod", 1200.0},     {"daphnia", 2500.0},
    {"ostracod", 1000.0},    {"mite", 1250.0},        {"planarian", 10000.0},  {"hatchling", 2500.0},
    {"arrenurus", 1250.0},   {"chaoborus", 15000.0},  {"asplanchna", 800.0},   {"mosquito", 10000.0},
})};

}  // namespace velm
