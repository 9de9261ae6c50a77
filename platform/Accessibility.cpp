/*
 * Asks GNOME's gsettings through the shell for two desktop settings and turns the printed text
 * into flags.
 */
#include "platform/Accessibility.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace velm {
namespace {

std::string ask(const char* cmd) {
  std::string out;
  FILE* p = popen(cmd, "r");
  if (!p) return out;
  char buf[128];
  while (out.size() < 1024 && std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

}  // namespace

Accessibility readAccessibility() {
  Accessibility a;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return a;
  if (std::system("command -v gsettings >/dev/null 2>&1") != 0) return a;
  // Searching backwards from position 0 tests only the start of the output, so the trailing
  // newline does no harm and empty output reads as false.
  a.reduceMotion =
      ask("gsettings get org.gnome.desktop.interface enable-animations 2>/dev/null").rfind("false", 0) == 0;
  a.reduceTransparency =
      ask("gsettings get org.gnome.desktop.a11y.interface high-contrast 2>/dev/null").rfind("true", 0) == 0;
  return a;
}

}  // namespace velm
