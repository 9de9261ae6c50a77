// The program's resource folder ("the bundle"): the folder "resources" beside the executable, holding the
// shaders, the lake loop and the field guide.
#pragma once

#include <filesystem>

namespace velm {

std::filesystem::path resourceDir();

}  // namespace velm
