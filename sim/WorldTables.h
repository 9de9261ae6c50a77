// The world's own constant tables: lifespans by species, meal durations by feeding mode and the scenery
// kinds with their counts per reference area of 680 x 480 units.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "model/Modes.h"
#include "model/SpeciesTable.h"

namespace velm {

// Lifespan range of a species, seconds. It only decides the random starting age of a seeded organism;
// nothing ends an organism because of its age.
struct LifeSpan {
  double min = 0;
  double max = 0;
};

inline constexpr SpeciesTable<LifeSpan, 35> LIFE_SPANS{std::to_array<std::pair<std::string_view, LifeSpan>>({
    {"bacteria", {40, 90}},       {"navicula", {120, 240}},     {"spirogyra", {150, 300}},
    {"chlamydomonas", {60, 120}}, {"oscillatoria", {150, 300}}, {"chlorella", {60, 120}},
    {"pediastrum", {120, 240}},   {"scenedesmus", {120, 240}},  {"closterium", {120, 240}},
    {"anabaena", {150, 300}},     {"coleps", {60, 120}},        {"euglena", {80, 160}},
    {"euplotes", {80, 160}},      {"nematode", {100, 200}},     {"gastrotrich", {80, 160}},
    {"paramecium", {90, 180}},    {"spirostomum", {100, 200}},  {"vorticella", {150, 300}},
    {"bdelloid", {150, 300}},     {"stentor", {200, 400}},      {"arcella", {200, 400}},
    {"heliozoa", {150, 300}},     {"suctorian", {200, 400}},    {"didinium", {100, 200}},
    {"lacrymaria", {100, 200}},   {"amoeba", {200, 400}},       {"diatom", {120, 240}},
    {"rotifer", {150, 300}},      {"volvox", {120, 240}},       {"micrasterias", {150, 300}},
    {"halteria", {60, 120}},      {"blepharisma", {100, 200}},  {"aeolosoma", {150, 300}},
    {"nauplius", {100, 200}},     {"zoothamnium", {200, 400}},
})};

// Planned meal durations, seconds, by feeding mode (five rows).
inline constexpr std::array<std::pair<MealMode, double>, 5> MEAL_DURATIONS{{
    {MealMode::engulf, 7.0},
    {MealMode::drain, 4.5},
    {MealMode::suck, 2.2},
    {MealMode::chew, 10.0},
    {MealMode::swallow, 4.5},
}};

// The duration of a mode's row; 0 for a mode without one.
constexpr double mealDuration(MealMode m) {
  for (const auto& [mode, d] : MEAL_DURATIONS)
    if (mode == m) return d;
  return 0.0;
}

// Scenery kinds with their counts per reference area, in the order the refill walks them.
inline constexpr std::array<std::pair<SceneryKind, double>, 10> SCENERY_COUNTS{{
    {SceneryKind::grain, 20},
    {SceneryKind::leaf, 1.2},
    {SceneryKind::clump, 14},
    {SceneryKind::fiber, 6},
    {SceneryKind::pollen, 7},
    {SceneryKind::skin, 1},
    {SceneryKind::bubble, 2.5},
    {SceneryKind::mucus, 1.5},
    {SceneryKind::stream, 0.35},
    {SceneryKind::shimmer, 1},
}};

}  // namespace velm
