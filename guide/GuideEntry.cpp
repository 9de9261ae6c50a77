/*
 * Splits the scientific name into words and regroups them into at most two styled runs, italic
 * before upright.
 */
#include "guide/GuideEntry.h"

#include <algorithm>

namespace velm {

std::vector<TitleRun> GuideEntry::title() const {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < name.size()) {
    const std::size_t j = name.find(' ', i);
    const std::size_t end = j == std::string::npos ? name.size() : j;
    if (end > i) words.push_back(name.substr(i, end - i));
    i = end + 1;
  }
  auto join = [&](std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t w = from; w < to; ++w) {
      if (w > from) s += ' ';
      s += words[w];
    }
    return s;
  };
  // Clamped to the word count, so a negative count gives 0 and a large one italicises everything:
  // "Volvox aureus" with it = 1 gives "Volvox" italic, then " aureus" upright.
  const std::size_t k = std::min(static_cast<std::size_t>(std::max(it, 0)), words.size());
  if (k == 0) return {{join(0, words.size()), false}};
  std::vector<TitleRun> runs{{join(0, k), true}};
  if (k < words.size()) runs.push_back({" " + join(k, words.size()), false});
  return runs;
}

std::string GuideEntry::subtitle() const {
  return common.empty() ? group : common + " \u00b7 " + group;
}

}  // namespace velm
