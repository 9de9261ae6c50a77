/*
 * Locates the folder from the running executable's own path, so the working directory matters only
 * when that link cannot be read and "./resources" results.
 */
#include "platform/ResourceDir.h"

#include <unistd.h>

namespace velm {

std::filesystem::path resourceDir() {
  char buf[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  const std::filesystem::path exe = n > 0
                                        ? std::filesystem::path(std::string(buf, static_cast<std::size_t>(n)))
                                        : std::filesystem::path("./velmora");
  return exe.parent_path() / "resources";
}

}  // namespace velm
