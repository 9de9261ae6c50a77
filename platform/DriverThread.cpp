#include "platform/DriverThread.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/SoftwareRasteriser.h"

namespace velm {
namespace {

// Mesa reads LIBGL_ALWAYS_SOFTWARE as true for "1", "true", "yes" and "y" (in any case).
bool truthy(const char* v) {
  if (!v) return false;
  const std::string s = asciiLower(v);
  return s == "1" || s == "true" || s == "yes" || s == "y";
}

}  // namespace

bool DriverThread::software(const Machine& m) {
  if (truthy(m.alwaysSoftware)) return true;
  if (m.galliumDriver && namesSoftwareRasteriser(m.galliumDriver)) return true;
  return !m.renderNode;
}

DriverThread::Machine DriverThread::thisMachine() {
  Machine m;
  m.alwaysSoftware = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  m.galliumDriver = std::getenv("GALLIUM_DRIVER");
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("renderD", 0) == 0 && access(it->path().c_str(), R_OK | W_OK) == 0) {
      m.renderNode = true;
      break;
    }
  }
  return m;
}

DriverThread DriverThread::apply(const Machine& m) {
  DriverThread d;
  if (const char* v = std::getenv("mesa_glthread"); v && *v) {
    d.user = true;
    d.value = v;
    d.on = std::string_view(v) == "true";  // a driver option takes "true" or "false" alone
    return d;
  }
  if (!software(m)) return d;
  d.on = true;
  d.value = "true";
  setenv("mesa_glthread", d.value.c_str(), 1);
  // The driver says on stderr that a variable overrides one of its options, unless MESA_DEBUG holds
  // "silent": the user's own setting of it is kept.
  if (const char* debug = std::getenv("MESA_DEBUG"); !debug || !*debug) setenv("MESA_DEBUG", "silent", 1);
  return d;
}

std::string DriverThread::note() const {
  if (value.empty()) return "GL thread the driver's own";
  return std::string("GL thread ") + (on ? "on" : "off") + (user ? " (user)" : " (set)");
}

}  // namespace velm
