// The two round buttons beside the ring: open the organism in the field guide, take it out of the pond.
// They are the only parts of these layers that take the pointer.
#pragma once

#include "ui/ChromeState.h"

struct ImFont;

namespace velm {

class GrabIcon {
 public:
  static constexpr const char* kBookTip = "Open in the field guide";
  static constexpr const char* kBinTip = "Take it out of the pond";
  static void draw(ChromeState& state, ImFont* icons);
};

}  // namespace velm
