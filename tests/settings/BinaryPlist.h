// A writer of binary property lists object by object, for files no ordinary writer makes: objects that
// reference one object many times, long chains. References and offsets are 4 bytes wide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velm::test {

class BinaryPlist {
 public:
  // Appends an object (its marker and payload, as the helpers below make them); returns its index.
  std::uint32_t add(const std::string& object) {
    offsets_.push_back(static_cast<std::uint32_t>(body_.size()));
    body_ += object;
    return static_cast<std::uint32_t>(offsets_.size() - 1);
  }
  // The index the next object will have.
  std::uint32_t next() const { return static_cast<std::uint32_t>(offsets_.size()); }

  static std::string boolean(bool b) { return std::string(1, b ? '\x09' : '\x08'); }
  static std::string ascii(const std::string& text) { return head(0x5, text.size()) + text; }
  static std::string data(const std::string& bytes) { return head(0x4, bytes.size()) + bytes; }
  static std::string array(const std::vector<std::uint32_t>& refs) {
    std::string s = head(0xa, refs.size());
    for (const std::uint32_t r : refs) put(s, r, 4);
    return s;
  }
  static std::string dict(const std::vector<std::uint32_t>& keys, const std::vector<std::uint32_t>& values) {
    std::string s = head(0xd, keys.size());
    for (const std::uint32_t r : keys) put(s, r, 4);
    for (const std::uint32_t r : values) put(s, r, 4);
    return s;
  }

  // The whole file, object `top` at the top.
  std::string bytes(std::uint32_t top = 0) const {
    std::string s = "bplist00" + body_;
    const std::uint64_t table = s.size();
    for (const std::uint32_t o : offsets_) put(s, 8 + o, 4);
    s += std::string(6, '\0') + "\x04\x04";
    put(s, offsets_.size(), 8);
    put(s, top, 8);
    put(s, table, 8);
    return s;
  }

 private:
  static void put(std::string& s, std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>(v >> (8 * i) & 0xff);
  }
  // The marker with its length: in the low nibble below 15, else as a following 4-byte integer.
  static std::string head(unsigned type, std::size_t n) {
    std::string s(1, static_cast<char>(type << 4 | (n < 15 ? n : 0xf)));
    if (n >= 15) {
      s += '\x12';
      put(s, n, 4);
    }
    return s;
  }

  std::string body_;
  std::vector<std::uint32_t> offsets_;
};

// {"perf": true, "deep": A1, "pad": [true × pad]} where A1 ... A`levels` (at least one) are arrays, each
// holding the next one twice, and the last one holding true `fan` times: 2^(levels - 1) × (2 + fan) +
// pad + 5 objects once every reference is read as a copy of its own.
inline std::string doublingPlist(int levels, std::uint32_t pad = 0, std::uint32_t fan = 0) {
  BinaryPlist p;
  const std::uint32_t top = p.add(BinaryPlist::dict({1, 2, 3}, {4, 6, 5}));
  p.add(BinaryPlist::ascii("perf"));
  p.add(BinaryPlist::ascii("deep"));
  p.add(BinaryPlist::ascii("pad"));
  const std::uint32_t yes = p.add(BinaryPlist::boolean(true));
  p.add(BinaryPlist::array(std::vector<std::uint32_t>(pad, yes)));
  for (int i = 0; i < levels; ++i) {
    const std::uint32_t self = p.next();
    p.add(BinaryPlist::array(i + 1 < levels ? std::vector<std::uint32_t>{self + 1, self + 1}
                                            : std::vector<std::uint32_t>(fan, yes)));
  }
  return p.bytes(top);
}

}  // namespace velm::test
