/*
 * Loads shader sources into a map keyed by name, reading each through RegularFile under a size
 * cap, and then serves them by reference without touching the disk again.
 */
#include "platform/ShaderLibrary.h"

#include <unistd.h>

#include <utility>

#include "platform/RegularFile.h"
#include "platform/ResourceDir.h"

namespace velm {
namespace {

// Far above any shader of ours; a larger file is not one.
constexpr std::size_t kMaxSource = 256 * 1024;

}  // namespace

std::optional<ShaderLibrary> ShaderLibrary::load(const std::string& folder,
                                                 const std::vector<std::string>& names,
                                                 const std::vector<std::string>& optional) {
  ShaderLibrary lib;
  for (const auto& n : names) {
    RegularFile::Result f = RegularFile::read(folder + "/" + n + ".glsl", kMaxSource);
    // One unusable required file discards everything read so far, so a caller never gets a partly
    // filled library.
    if (f.status != RegularFile::Status::Ok || f.bytes.empty()) return std::nullopt;
    lib.src_[n] = std::move(f.bytes);
  }
  for (const auto& n : optional) {
    RegularFile::Result f = RegularFile::read(folder + "/" + n + ".glsl", kMaxSource);
    // A skipped optional function gets no entry, so source() answers it like an unknown name.
    if (f.status == RegularFile::Status::Ok && !f.bytes.empty()) lib.src_[n] = std::move(f.bytes);
  }
  return lib;
}

const std::string& ShaderLibrary::source(const std::string& name) const {
  // Static, so the reference returned for a miss stays valid after the call.
  static const std::string kEmpty;
  auto it = src_.find(name);
  return it == src_.end() ? kEmpty : it->second;
}

std::string ShaderLibrary::besideExecutable() {
  return (resourceDir() / "shaders").string();
}

}  // namespace velm
