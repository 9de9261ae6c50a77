/*
 * Builds a fresh PowerState on each call from SDL's battery report and small sysfs text files. The
 * file helpers report failure by returning false, which leaves the matching flag false. One hot
 * zone settles the heat flag and ends the folder scan.
 */
#include "platform/PowerState.h"

#include <SDL.h>

#include <dirent.h>

#include <fstream>
#include <string>

namespace velm {
namespace {

bool readLine(const std::string& path, std::string& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::getline(in, out);
  return true;
}

// Text without a leading number, or one out of range, makes stol throw; v then keeps its old
// value.
bool readLong(const std::string& path, long& v) {
  std::string s;
  if (!readLine(path, s)) return false;
  try {
    std::size_t used = 0;
    v = std::stol(s, &used);
    return used > 0;
  } catch (...) {
    return false;
  }
}

bool zoneHot(const std::string& zone) {
  long temp = 0;
  if (!readLong(zone + "/temp", temp)) return false;
  for (int i = 0; i < 32; ++i) {  // trip points are numbered from 0; a zone has few of them
    std::string type;
    const std::string base = zone + "/trip_point_" + std::to_string(i);
    if (!readLine(base + "_type", type)) break;
    if (type != "hot" && type != "critical") continue;
    long trip = 0;
    // Equality counts: temp 95000 against trip 95000 is hot. Trips of zero or less are skipped,
    // since nearly every reading would reach them.
    if (readLong(base + "_temp", trip) && trip > 0 && temp >= trip) return true;
  }
  return false;
}

}  // namespace

PowerState systemPowerState(const char* sysRoot) {
  PowerState p;
  int secs = 0, pct = 0;
  p.battery = SDL_GetPowerInfo(&secs, &pct) == SDL_POWERSTATE_ON_BATTERY;
  const std::string root = sysRoot ? sysRoot : "/sys";
  if (DIR* d = opendir((root + "/class/thermal").c_str())) {
    int seen = 0;
    while (dirent* e = readdir(d)) {
      // The cap counts every entry, not just zones.
      if (++seen > 256) break;
      const std::string name = e->d_name;
      if (name.rfind("thermal_zone", 0) != 0) continue;
      if (zoneHot(root + "/class/thermal/" + name)) {
        p.hot = true;
        break;
      }
    }
    closedir(d);
  }
  std::string profile;
  if (readLine(root + "/firmware/acpi/platform_profile", profile)) p.lowPower = profile == "low-power";
  return p;
}

}  // namespace velm
