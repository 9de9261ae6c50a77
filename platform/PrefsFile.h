// The user defaults as a property-list file: "$XDG_CONFIG_HOME/velmora/defaults.plist" (else
// "~/.config/velmora/defaults.plist", "~" being HOME or the password database's home folder), XML or
// binary. Only a regular file of at most kMaxBytes is read
// (a FIFO, a folder or a link to a device counts as unreadable, and is never waited on). Writing changes
// one top-level entry and keeps every other entry exactly as it was; it goes through a temporary file
// beside the real one (through a symbolic link to its target), named anew on every attempt, then a rename,
// so a crash or a failed write leaves the old file whole. A file that is present but unreadable is never
// written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/PrefValue.h"

namespace velm {

class PrefsFile {
 public:
  static constexpr std::size_t kMaxBytes = 1 << 20;

  enum class State {
    Missing,     // no file, or an empty one: nothing to keep
    Unreadable,  // present but not a usable property-list dictionary: never overwritten
    Ok,
  };
  struct Contents {
    State state = State::Missing;
    PrefValue root;  // the top-level dictionary when Ok
  };
  enum class Saved { Written, Refused, Failed };

  // Where the user's home folder comes from when HOME is unset; empty when there is none.
  using HomeLookup = std::string (*)();
  // The default path: in XDG_CONFIG_HOME when it is an absolute path, else in HOME's ".config", else in
  // that of the home folder `lookup` gives (by default the password database's); empty when there is
  // no home folder at all.
  static std::string defaultPath();
  static std::string defaultPath(HomeLookup lookup);
  static Contents read(const std::string& path);
  // The same judgement of a file's bytes.
  static Contents parse(const std::string& bytes);

  // Sets the top-level entry `key` to `value` (making the folder when needed). Refused, and nothing
  // written, when the file is present but unreadable; Failed when writing failed or the new file would be
  // over kMaxBytes (and so unreadable), the old file intact.
  static Saved update(const std::string& path, const std::string& key, const PrefValue& value);
  // The bytes of a file `bytes` after that change (binary stays binary, anything else becomes XML);
  // nullopt when it would be refused.
  static std::optional<std::string> withEntry(const std::string& bytes, const std::string& key,
                                              const PrefValue& value);

  // Removes the temporary files that writes of `path` left behind (a crash between making one and the
  // rename) once they are more than `minAgeS` seconds old; younger ones may belong to a write still
  // under way. Only regular files named as those writes name them are touched. Returns how many went.
  static int removeStaleTemporaries(const std::string& path, double minAgeS = 60);
};

}  // namespace velm
