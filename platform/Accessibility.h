// The desktop's accessibility wishes: reduce motion (GNOME's animations switched off) and reduce
// transparency (GNOME's high-contrast theme). Both read false where the desktop tells nothing.
#pragma once

namespace velm {

struct Accessibility {
  bool reduceMotion = false;
  bool reduceTransparency = false;
};

// Asks the desktop once; without a display or without gsettings both stay false.
Accessibility readAccessibility();

}  // namespace velm
