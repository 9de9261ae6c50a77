// The overlay's panels, in the order the toolbar lists them. No open panel is an empty optional.
#pragma once

#include <cstdint>

namespace velm {

enum class PondPanel : std::uint8_t { guide, settings, about };

}  // namespace velm
