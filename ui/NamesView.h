// The names overlay: every living organism but bacteria and the ringed one labelled with its species
// name, bottom centre above it. Draws only; takes no input.
#pragma once

#include <vector>

#include "ui/ChromeState.h"

struct ImDrawList;
struct ImFont;

namespace velm {

class NamesView {
 public:
  void draw(ChromeState& state, ImDrawList* dl, ImFont* font);

 private:
  std::vector<ChromeState::NameSpot> spots_;  // reused every frame
};

}  // namespace velm
