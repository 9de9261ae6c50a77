/*
 * Converts between bytes and padded Base64 text, both ways packing each group into a 24-bit value:
 * four 6-bit digits on one side, three bytes on the other. Decoding is strict: a length that is
 * not a multiple of four or a character outside the alphabet gives nullopt, while empty text gives
 * an empty vector.
 */
#include "render/Base64.h"

#include <array>

namespace velm {
namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet; -1 marks characters that are no digit, '=' among them.
constexpr std::array<std::int8_t, 256> kValues = [] {
  std::array<std::int8_t, 256> v{};
  v.fill(-1);
  for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return v;
}();

}  // namespace

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  // At most two '=' count as padding; a third, as in "A===", is looked up as a digit and rejected.
  if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + k]);
      const bool padded = last && k >= 4 - pad;
      if (padded) {
        v <<= 6;
        continue;
      }
      const int d = kValues[c];
      if (d < 0) return std::nullopt;
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    // With "TQ==" the digits 19 and 16 make v 0x4D0000, and only the byte 0x4D is kept.
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    if (!(last && pad == 2)) out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
    if (!(last && pad >= 1)) out.push_back(static_cast<std::uint8_t>(v & 0xff));
  }
  return out;
}

std::string base64Encode(const std::vector<std::uint8_t>& b) {
  std::string s;
  // Rounds up to whole groups: 4 bytes need 8 characters.
  s.reserve((b.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < b.size(); i += 3) {
    const std::uint32_t v = (std::uint32_t(b[i]) << 16) |
                            (i + 1 < b.size() ? std::uint32_t(b[i + 1]) << 8 : 0) |
                            (i + 2 < b.size() ? b[i + 2] : 0);
    s += kAlphabet[(v >> 18) & 63];
    s += kAlphabet[(v >> 12) & 63];
    s += i + 1 < b.size() ? kAlphabet[(v >> 6) & 63] : '=';
    s += i + 2 < b.size() ? kAlphabet[v & 63] : '=';
  }
  return s;
}

}  // namespace velm
