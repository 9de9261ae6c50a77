// One value of the user defaults, in every kind a property list holds: a Boolean, a number (kept apart
// when it was stored as an integer), a string, data, a date, an array or a dictionary; anything else is
// Other, so that a foreign value can be told apart from a missing one.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace velm {

struct PrefValue {
  enum class Kind { Other, Bool, Number, String, Data, Date, Array, Dict };
  Kind kind = Kind::Other;
  bool b = false;
  double num = 0;        // Number; Date: seconds since 2001-01-01 00:00 UTC
  bool integer = false;  // a Number stored as an integer
  std::string str{};     // String; Data: the bytes
  std::vector<PrefValue> list{};
  // A dictionary's entries, sorted by key with each key once: change it through set() only.
  std::vector<std::pair<std::string, PrefValue>> dict{};

  bool operator==(const PrefValue&) const = default;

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
  static PrefValue string(std::string v) {
    PrefValue p;
    p.kind = Kind::String;
    p.str = std::move(v);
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
    const auto it = lowerBound(key);
    return it != dict.end() && it->first == key ? &it->second : nullptr;
  }
  // Sets (replacing) the entry under key; turns this into a dictionary first when it is none.
  void set(const std::string& key, PrefValue v) {
    if (kind != Kind::Dict) *this = dictionary();
    const auto it = lowerBound(key);
    if (it != dict.end() && it->first == key)
      dict[static_cast<std::size_t>(it - dict.begin())].second = std::move(v);
    else
      dict.emplace(it, key, std::move(v));
  }

 private:
  std::vector<std::pair<std::string, PrefValue>>::const_iterator lowerBound(const std::string& key) const {
    return std::lower_bound(dict.begin(), dict.end(), key,
                            [](const auto& entry, const std::string& k) { return entry.first < k; });
  }
};

}  // namespace velm
