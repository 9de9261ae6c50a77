/*
 * Converts the model's enums to and from their text names. Each enum has one array in which a
 * name's position is the enumerator's numeric value, and both directions go through it: nameIn
 * indexes, parseIn searches. Reordering an enum without its array would silently change what every
 * name means.
 */
#include "model/Modes.h"

#include <array>

namespace velm {

namespace {

constexpr std::array<std::string_view, 5> kLife{"live", "dig", "dying", "dead", "gone"};
constexpr std::array<std::string_view, 8> kMeal{"",      "swallow", "grab", "engulf",
                                                "drain", "stick",   "suck", "chew"};
constexpr std::array<std::string_view, 7> kGait{"", "row", "pods", "shuttle", "thrash", "walk", "feeder"};
constexpr std::array<std::string_view, 3> kVisit{"", "stay", "away"};
constexpr std::array<std::string_view, 9> kDiv{"trans", "frag",   "valve", "desmid", "vesicle",
                                               "bud",   "spores", "long",  "test"};
constexpr std::array<std::string_view, 4> kSearch{"", "tumble", "wait", "sweep"};
// Sized by the enum's count: a surplus name fails to compile, but a missing one leaves an empty
// name at the end.
constexpr std::array<std::string_view, EFFECT_KIND_COUNT> kEffect{"slosh", "bubble", "rain"};

// A value outside the array gives an empty view, the same result as a value whose name is "".
template <class E, std::size_t N>
std::string_view nameIn(const std::array<std::string_view, N>& names, E v) {
  const auto i = static_cast<std::size_t>(v);
  return i < N ? names[i] : std::string_view{};
}

// Matches exactly, case included: "valve" in kDiv is found at index 2 and becomes DivMode value 2,
// while "Valve" gives nullopt.
template <class E, std::size_t N>
std::optional<E> parseIn(const std::array<std::string_view, N>& names, std::string_view s) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == s) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::string_view name(LifeState v) {
  return nameIn(kLife, v);
}
std::string_view name(MealMode v) {
  return nameIn(kMeal, v);
}
std::string_view name(Gait v) {
  return nameIn(kGait, v);
}
std::string_view name(VisitState v) {
  return nameIn(kVisit, v);
}
std::string_view name(DivMode v) {
  return nameIn(kDiv, v);
}
std::string_view name(Search v) {
  return nameIn(kSearch, v);
}
std::string_view name(SceneryKind v) {
  return nameIn(SCENERY_KIND_NAMES, v);
}
std::string_view name(EffectKind v) {
  return nameIn(kEffect, v);
}

std::optional<LifeState> parseLifeState(std::string_view s) {
  return parseIn<LifeState>(kLife, s);
}
std::optional<MealMode> parseMealMode(std::string_view s) {
  // Empty text means swallow here; without this test it would match the empty name at index 0.
  // Value 0 therefore comes back as swallow after a round trip through text.
  if (s.empty()) return MealMode::swallow;
  return parseIn<MealMode>(kMeal, s);
}
std::optional<SceneryKind> parseSceneryKind(std::string_view s) {
  return parseIn<SceneryKind>(SCENERY_KIND_NAMES, s);
}
std::optional<EffectKind> parseEffectKind(std::string_view s) {
  return parseIn<EffectKind>(kEffect, s);
}
std::optional<Gait> parseGait(std::string_view s) {
  return parseIn<Gait>(kGait, s);
}
std::optional<VisitState> parseVisitState(std::string_view s) {
  return parseIn<VisitState>(kVisit, s);
}
std::optional<DivMode> parseDivMode(std::string_view s) {
  return parseIn<DivMode>(kDiv, s);
}
std::optional<Search> parseSearch(std::string_view s) {
  return parseIn<Search>(kSearch, s);
}

}  // namespace velm
