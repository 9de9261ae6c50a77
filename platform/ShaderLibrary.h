// The GLSL sources of the pond's shader functions, one file per function name ("<name>.glsl") in the
// resource folder, read once at start-up.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velm {

class ShaderLibrary {
 public:
  // Reads every named function from the folder; nullopt when any file is missing, empty, too large or
  // not a regular file (a FIFO or a link to a device is never waited on or read without end). The
  // `optional` functions are read the same way where they can be and left out (empty) where not.
  static std::optional<ShaderLibrary> load(const std::string& folder, const std::vector<std::string>& names,
                                           const std::vector<std::string>& optional = {});
  // The source of a loaded function, empty when it was not asked for.
  const std::string& source(const std::string& name) const;
  // The resource folder beside the running executable: "<executable's folder>/resources/shaders".
  static std::string besideExecutable();

 private:
  std::map<std::string, std::string> src_;
};

}  // namespace velm
