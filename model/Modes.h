// The small closed vocabularies of the pond. Their texts are part of the interface ("live", "grab",
// "row"...); inside the program they are enumerations, so that hot loops compare bytes, not strings. name()
// gives the text, and parse*() turns a text back into the value (nothing for a text that is not in the
// vocabulary).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velm {

// Life state of an organism (Obj::st).
enum class LifeState : std::uint8_t { live, dig, dying, dead, gone };

// Feeding mode. A species' mode (Spec::meal) is `swallow` when the text is empty; a prey's meal mode
// (Obj::mode) is `none` outside a meal.
enum class MealMode : std::uint8_t { none, swallow, grab, engulf, drain, stick, suck, chew };

// Gait of a species; `none` is plain swimming.
enum class Gait : std::uint8_t { none, row, pods, shuttle, thrash, walk, feeder };

// Visit state of a visiting species (Obj::vst); `none` for residents.
enum class VisitState : std::uint8_t { none, stay, away };

// How a species divides (Div::m).
enum class DivMode : std::uint8_t { trans, frag, valve, desmid, vesicle, bud, spores, long_, test };

// Search style of a hungry hunter (Mood::s); `none` is the empty row.
enum class Search : std::uint8_t { none, tumble, wait, sweep };

// Kind of a scenery item (Obj::kind); `none` for an organism.
enum class SceneryKind : std::uint8_t {
  none,
  grain,
  leaf,
  clump,
  fiber,
  pollen,
  skin,
  bubble,
  mass,
  mucus,
  stream,
  fizz,
  shimmer,
  shell,
  airbub,
};
inline constexpr std::size_t SCENERY_KIND_COUNT = 15;
// The kinds' texts by enumeration value, constant so that tables keyed by text can be built at compile time.
inline constexpr std::array<std::string_view, SCENERY_KIND_COUNT> SCENERY_KIND_NAMES{
    "",     "grain", "leaf",   "clump", "fiber",   "pollen", "skin",  "bubble",
    "mass", "mucus", "stream", "fizz",  "shimmer", "shell",  "airbub"};

// A water effect: the slosh that rocks the drop, the big rising air bubble, the rain shower.
enum class EffectKind : std::uint8_t { slosh, bubble, rain };
inline constexpr std::size_t EFFECT_KIND_COUNT = 3;

std::string_view name(LifeState v);
std::string_view name(MealMode v);  // swallow -> "swallow", none -> ""
std::string_view name(Gait v);      // none -> ""
std::string_view name(VisitState v);
std::string_view name(DivMode v);
std::string_view name(Search v);
std::string_view name(SceneryKind v);  // none -> ""
std::string_view name(EffectKind v);

std::optional<LifeState> parseLifeState(std::string_view s);
std::optional<MealMode> parseMealMode(std::string_view s);  // "" and "swallow" -> swallow
std::optional<Gait> parseGait(std::string_view s);
std::optional<VisitState> parseVisitState(std::string_view s);
std::optional<DivMode> parseDivMode(std::string_view s);
std::optional<Search> parseSearch(std::string_view s);
std::optional<SceneryKind> parseSceneryKind(std::string_view s);  // "" -> none
std::optional<EffectKind> parseEffectKind(std::string_view s);

}  // namespace velm
