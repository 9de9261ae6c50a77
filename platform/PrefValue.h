// One value of the user defaults: a Boolean, a number, a string, a dictionary, or something else (kept
// only so that a foreign value can be told apart from a missing one).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velm {

struct PrefValue {
  enum class Kind { Other, Bool, Number, String, Dict };
  Kind kind = Kind::Other;
  bool b = false;
  double num = 0;
  std::string str{};
  std::vector<std::pair<std::string, PrefValue>> dict{};

  static PrefValue boolean(bool v) {
    PrefValue p;
    p.kind = Kind::Bool;
    p.b = v;
    return p;
  }
  static PrefValue number(double v) {
    PrefValue p;
    p.kind = Kind::Number;
    p.num = v;
    return p;
  }
  static PrefValue dictionary() {
    PrefValue p;
    p.kind = Kind::Dict;
    return p;
  }
  // The entry under key of a dictionary, nullptr when absent or when this is no dictionary.
  const PrefValue* find(const std::string& key) const {
    if (kind != Kind::Dict) return nullptr;
    for (const auto& [k, v] : dict)
      if (k == key) return &v;
    return nullptr;
  }
  // Sets (replacing) the entry under key; turns this into a dictionary first when it is none.
  void set(const std::string& key, PrefValue v) {
    if (kind != Kind::Dict) *this = dictionary();
    for (auto& [k, old] : dict)
      if (k == key) {
        old = std::move(v);
        return;
      }
    dict.emplace_back(key, std::move(v));
  }
};

}  // namespace velm
