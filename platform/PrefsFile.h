// The user defaults as an XML property-list file: "$XDG_CONFIG_HOME/velmora/defaults.plist" (else
// "~/.config/velmora/defaults.plist"). Read whole, written whole and atomically (temporary file in the
// same folder, then rename), so a crash leaves either the old or the new file, never half of one.
#pragma once

#include <optional>
#include <string>

#include "platform/PrefValue.h"

namespace velm {

class PrefsFile {
 public:
  // The default path; empty when neither XDG_CONFIG_HOME nor HOME is set.
  static std::string defaultPath();
  // The file's top-level dictionary; nullopt when the file is missing, unreadable, not a property list
  // or not a dictionary.
  static std::optional<PrefValue> read(const std::string& path);
  // Writes the dictionary (making the folder when needed); false when it could not be written, in which
  // case the old file is left as it was.
  static bool write(const std::string& path, const PrefValue& dict);
};

}  // namespace velm
