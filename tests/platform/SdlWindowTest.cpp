// Which of SDL's video drivers the window may be made on.
#include <gtest/gtest.h>

#include "platform/SdlWindow.h"

namespace velm {
namespace {

TEST(SdlWindow, OnlyADriverThatShowsAWindowUnlessOneWasAskedFor) {
  struct Row {
    const char* driver;
    bool asked, accepted;
  };
  const Row rows[] = {
      // SDL's own choice: only a real display.
      {"x11", false, true},
      {"wayland", false, true},
      {"offscreen", false, false},
      {"dummy", false, false},
      {"KMSDRM", false, false},
      {"evdev", false, false},
      {"", false, false},
      // Whatever SDL_VIDEODRIVER named and SDL brought up.
      {"offscreen", true, true},
      {"dummy", true, true},
      {"x11", true, true},
      {"", true, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(SdlWindow::driverAccepted(r.driver, r.asked), r.accepted)
        << '"' << r.driver << "\" " << (r.asked ? "asked for" : "SDL's choice");
}

}  // namespace
}  // namespace velm
