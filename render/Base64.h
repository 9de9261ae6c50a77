// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks): the built-in meshes are kept as its
// text, written by tools/meshgen and decoded at start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velm {

// The decoded bytes; nullopt for a length that is not a multiple of four, a character outside the
// alphabet, or padding anywhere but in the last one or two places.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);
// The text of `bytes`, padded to a multiple of four characters.
std::string base64Encode(const std::vector<std::uint8_t>& bytes);

}  // namespace velm
