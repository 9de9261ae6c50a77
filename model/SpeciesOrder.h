// The fixed catalogue order: a species' position is its index and its bit number in the relation masks.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velm {

inline constexpr std::size_t SPECIES_COUNT = 60;

inline constexpr std::array<std::string_view, SPECIES_COUNT> SPECIES_ORDER = {
    "bacteria",     "oscillatoria", "spirogyra",   "diatom",        "closterium",   "pediastrum",
    "micrasterias", "volvox",       "navicula",    "chlamydomonas", "chlorella",    "scenedesmus",
    "anabaena",     "euglena",      "phacus",      "lepocinclis",   "peranema",     "nematode",
    "coleps",       "halteria",     "gastrotrich", "euplotes",      "spirostomum",  "aeolosoma",
    "paramecium",   "pbursaria",    "blepharisma", "frontonia",     "nassula",      "bdelloid",
    "arcella",      "difflugia",    "vorticella",  "zoothamnium",   "suctorian",    "stentor",
    "heliozoa",     "lacrymaria",   "dileptus",    "didinium",      "paradileptus", "vampyrella",
    "amoeba",       "pelomyxa",     "bursaria",    "rotifer",       "stenostomum",  "nauplius",
    "hydra",        "tardigrade",   "copepod",     "daphnia",       "ostracod",     "mite",
    "planarian",    "hatchling",    "arrenurus",   "chaoborus",     "asplanchna",   "mosquito"};

// Position of `key` in the catalogue order, or -1 when it is not a species key.
constexpr int speciesIndex(std::string_view key) {
  for (std::size_t i = 0; i < SPECIES_ORDER.size(); ++i)
    if (SPECIES_ORDER[i] == key) return static_cast<int>(i);
  return -1;
}

}  // namespace velm
