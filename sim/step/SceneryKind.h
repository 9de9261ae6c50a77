// The scenery kinds as an enumeration. A scenery item keeps its kind as text (Obj::kind); the scenery
// loops classify each item once per pass and compare the enumeration from then on.
#pragma once

#include <cstdint>
#include <string_view>

namespace velm {

enum class SceneryKind : std::uint8_t {
  other,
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

constexpr SceneryKind sceneryKind(std::string_view k) {
  if (k.empty()) return SceneryKind::other;
  switch (k[0]) {
    case 'g':
      return k == "grain" ? SceneryKind::grain : SceneryKind::other;
    case 'l':
      return k == "leaf" ? SceneryKind::leaf : SceneryKind::other;
    case 'c':
      return k == "clump" ? SceneryKind::clump : SceneryKind::other;
    case 'f':
      return k == "fiber" ? SceneryKind::fiber : k == "fizz" ? SceneryKind::fizz : SceneryKind::other;
    case 'p':
      return k == "pollen" ? SceneryKind::pollen : SceneryKind::other;
    case 's':
      return k == "skin"      ? SceneryKind::skin
             : k == "stream"  ? SceneryKind::stream
             : k == "shimmer" ? SceneryKind::shimmer
             : k == "shell"   ? SceneryKind::shell
                              : SceneryKind::other;
    case 'b':
      return k == "bubble" ? SceneryKind::bubble : SceneryKind::other;
    case 'm':
      return k == "mass" ? SceneryKind::mass : k == "mucus" ? SceneryKind::mucus : SceneryKind::other;
    case 'a':
      return k == "airbub" ? SceneryKind::airbub : SceneryKind::other;
    default:
      return SceneryKind::other;
  }
}

}  // namespace velm
