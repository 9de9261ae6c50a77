// The user's settings as one small value record, with the ranges, the zoom rule, the sunfish interval and
// the value labels that turn them into behaviour and text. Loaded once at start-up from the user-defaults
// file; written whole whenever a setting changes.
#pragma once

#include <string>

#include "platform/PrefValue.h"
#include "render/RenderSettings.h"

namespace velm {

struct VelmSettings {
  double density = 0.5;  // population density, 0..1
  double size = 2.0;     // magnification before the screen-size rule, 1.5..3
  bool blur = true;      // depth-of-field blur; always on in this program
  double murk = 0.75;    // murk fog amount, 0..1.5
  double fish = 5.0;     // minutes between sunfish visits, 0..15; below 0.5 no automatic visits
  double volume = 0.15;  // sound volume, 0..1
  bool waterFx = true;   // water sounds and the sunfish swell
  bool perf = false;     // performance log; read from "perf", never written

  // Doubles compare by value, so a NaN field makes a record unequal even to itself.
  bool operator==(const VelmSettings&) const = default;

  static constexpr double kDensityLo = 0, kDensityHi = 1;
  static constexpr double kSizeLo = 1.5, kSizeHi = 3;
  static constexpr double kMurkLo = 0, kMurkHi = 1.5;
  static constexpr double kFishLo = 0, kFishHi = 15;
  static constexpr double kVolumeLo = 0, kVolumeHi = 1;

  // View points per world unit: size × max(1, √(width × height / 1,600,000)).
  static double fitZoom(double size, double width, double height) {
    return RenderSettings::fitZoom(size, width, height);
  }
  // Seconds between sunfish visits: 0 below half a minute, else the minutes rounded (halves away from
  // zero) times 60.
  static double fishEvery(double minutes) { return RenderSettings::fishEvery(minutes); }
  // "Off" below half a minute, else the rounded minutes as "N min".
  static std::string fishLabel(double minutes);
  // "Off" below 0.025, else the percentage as "N%".
  static std::string volumeLabel(double x);
  static std::string murkLabel(double x) { return volumeLabel(x); }

  // What the renderer reads of this record.
  RenderSettings render() const { return {density, size, blur, murk, fish, perf}; }

  // From the user defaults' top-level dictionary (the "velmora.settings" dictionary and "perf"); any
  // missing, foreign or NaN value takes its default, numbers are clamped into range.
  static VelmSettings fromDefaults(const PrefValue* root);
  // The "velmora.settings" dictionary of this record (seven entries; perf is not written).
  PrefValue toDict() const;

  // The user-defaults file at its default path: load cannot fail and never writes (a file that is present
  // but cannot be read gives the defaults and one line saying so, so that it is never passed over
  // without a word); save replaces the settings dictionary, keeps every other entry of the file
  // (such as "perf") exactly as it was, and never writes over a file that is present but unreadable (it
  // logs that once); a file it cannot write (a read-only folder) stays whole and is logged once too.
  // Without any home folder (an empty path) there is no file: that is said once, by whichever comes
  // first. save(path) is true when the file was written. load() also removes the temporary files that
  // saves cut short by a crash left beside the file, once they are more than a minute old.
  static VelmSettings load();
  static VelmSettings load(const std::string& path);
  void save() const;
  bool save(const std::string& path) const;
};

}  // namespace velm
