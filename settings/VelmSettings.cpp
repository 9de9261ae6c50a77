#include "settings/VelmSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Log.h"
#include "platform/PrefsFile.h"

namespace velm {
namespace {

constexpr const char* kKey = "velmora.settings";
constexpr const char* kNoHome =
    "Velmora: there is no home folder to keep the settings in (HOME is unset, XDG_CONFIG_HOME is not an "
    "absolute path and the password database names none); settings will not be kept.";

// A usable number: a real, an integer or a Boolean (true reads as 1); NaN counts as missing.
bool numberOf(const PrefValue* v, double& out) {
  if (!v) return false;
  if (v->kind == PrefValue::Kind::Number && !std::isnan(v->num)) {
    out = v->num;
    return true;
  }
  if (v->kind == PrefValue::Kind::Bool) {
    out = v->b ? 1 : 0;
    return true;
  }
  return false;
}

double clampInto(double x, double lo, double hi) {
  if (std::isnan(x)) return lo;
  return std::max(lo, std::min(x, hi));
}

double field(const PrefValue& d, const char* key, double lo, double hi, double dflt) {
  double v = 0;
  return numberOf(d.find(key), v) ? clampInto(v, lo, hi) : dflt;
}

}  // namespace

std::string VelmSettings::fishLabel(double minutes) {
  if (!(minutes >= 0.5)) return "Off";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.0f min", std::round(std::min(minutes, 1e9)));
  return buf;
}

std::string VelmSettings::volumeLabel(double x) {
  if (!(x >= 0.025)) return "Off";
  // Halves round away from zero (12.5% reads 13%), as the value labels of the panels do.
  return std::to_string(std::llround(std::min(x, 1e9) * 100)) + "%";
}

VelmSettings VelmSettings::fromDefaults(const PrefValue* root) {
  VelmSettings s;
  if (!root) return s;
  double p = 0;
  s.perf = numberOf(root->find("perf"), p) && p != 0;
  const PrefValue* d = root->find(kKey);
  if (!d || d->kind != PrefValue::Kind::Dict || d->dict.empty()) return s;
  s.density = field(*d, "density", kDensityLo, kDensityHi, 0.5);
  s.size = field(*d, "size", kSizeLo, kSizeHi, 2.0);
  double m = 0;
  if (numberOf(d->find("murkAmt"), m))
    s.murk = clampInto(m, kMurkLo, kMurkHi);
  else if (numberOf(d->find("murk"), m))
    s.murk = m != 0 ? 0.75 : 0;
  else
    s.murk = 0.75;
  s.fish = field(*d, "fishMin", kFishLo, kFishHi, 5.0);
  s.volume = field(*d, "volume", kVolumeLo, kVolumeHi, 0.15);
  double fx = 0;
  s.waterFx = numberOf(d->find("waterFx"), fx) ? fx != 0 : true;
  s.blur = true;
  return s;
}

PrefValue VelmSettings::toDict() const {
  PrefValue d = PrefValue::dictionary();
  d.set("density", PrefValue::number(density));
  d.set("size", PrefValue::number(size));
  d.set("blur", PrefValue::boolean(blur));
  d.set("murkAmt", PrefValue::number(murk));
  d.set("fishMin", PrefValue::number(fish));
  d.set("volume", PrefValue::number(volume));
  d.set("waterFx", PrefValue::boolean(waterFx));
  return d;
}

VelmSettings VelmSettings::load() {
  const std::string path = PrefsFile::defaultPath();
  // Temporary files of saves that a crash cut short: each save names its own, so they only take room.
  PrefsFile::removeStaleTemporaries(path);
  return load(path);
}

VelmSettings VelmSettings::load(const std::string& path) {
  // A file that cannot be read gives the defaults; it is kept as it is (a save refuses to replace it), and
  // the user is told, since the pond then starts without the settings it holds.
  if (path.empty()) {
    logLineOnce(kNoHome);
    return {};
  }
  const PrefsFile::Contents c = PrefsFile::read(path);
  if (c.state == PrefsFile::State::Unreadable)
    logLine("Velmora: the settings file " + path +
            " could not be read; the pond starts with the default settings and the file is left as it is.");
  return fromDefaults(c.state == PrefsFile::State::Ok ? &c.root : nullptr);
}

void VelmSettings::save() const {
  save(PrefsFile::defaultPath());
}

bool VelmSettings::save(const std::string& path) const {
  if (path.empty()) {
    logLineOnce(kNoHome);
    return false;
  }
  // Only the settings entry changes; "perf" and every other entry of the file stay as they were.
  const PrefsFile::Saved r = PrefsFile::update(path, kKey, toDict());
  if (r == PrefsFile::Saved::Refused)
    logLineOnce("Velmora: the settings file " + path +
                " could not be read; it is left as it is and changes are kept until the program quits.");
  // A folder or file it may not write (or a full disk): said once, and the old file stays whole.
  if (r == PrefsFile::Saved::Failed)
    logLineOnce("Velmora: the settings file " + path +
                " could not be written; changes are kept until the program quits.");
  return r == PrefsFile::Saved::Written;
}

}  // namespace velm
