// Velmora's entry point: one application delegate runs the start-up and the frame loop. The one argument
// it knows, --version, prints the version the about panel shows and ends there, before any window.
#include <cstdio>
#include <string_view>

#include "app/AppDelegate.h"
#include "ui/AboutPanel.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--version") {
    const std::string_view v = velm::AboutPanel::version();
    std::printf("Velmora %.*s\n", static_cast<int>(v.size()), v.data());
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  velm::AppDelegate delegate;
  return delegate.run();
}
