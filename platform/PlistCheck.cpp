#include "platform/PlistCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velm {
namespace {

std::uint64_t bigEndian(const unsigned char* p, unsigned n) {
  std::uint64_t v = 0;
  for (unsigned i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

// The layout of a binary property list: objects at the offsets of the offset table, the 32-byte trailer
// at the end.
struct BinaryLayout {
  const unsigned char* d = nullptr;
  std::size_t end = 0;  // where the trailer starts
  unsigned offsetSize = 0, refSize = 0;
  std::uint64_t count = 0, top = 0, table = 0;

  bool parse(const std::string& bytes) {
    d = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 8 + 32) return false;
    end = bytes.size() - 32;
    offsetSize = d[end + 6];
    refSize = d[end + 7];
    count = bigEndian(d + end + 8, 8);
    top = bigEndian(d + end + 16, 8);
    table = bigEndian(d + end + 24, 8);
    return offsetSize >= 1 && offsetSize <= 8 && refSize >= 1 && refSize <= 8 && table <= end &&
           count <= (end - table) / offsetSize && top < count;
  }
  bool offset(std::uint64_t i, std::uint64_t& off) const {
    off = bigEndian(d + table + i * offsetSize, offsetSize);
    return off < end;
  }
  // The length field of the object at `off` (after the marker byte, possibly an integer object) and
  // where its payload starts.
  bool length(std::uint64_t off, std::uint64_t& len, std::uint64_t& payload) const {
    len = d[off] & 0xf;
    payload = off + 1;
    if (len != 0xf) return true;
    if (payload >= end || d[payload] >> 4 != 1) return false;
    const unsigned n = 1u << (d[payload] & 0xf);
    if (n > 8 || payload + 1 + n > end) return false;
    len = bigEndian(d + payload + 1, n);
    payload += 1 + n;
    return len <= end;
  }
};

bool stringsClean(const BinaryLayout& b) {
  for (std::uint64_t i = 0; i < b.count; ++i) {
    std::uint64_t off = 0, len = 0, p = 0;
    if (!b.offset(i, off)) return false;
    const unsigned type = b.d[off] >> 4;
    if (type != 5 && type != 6) continue;  // 5: ASCII string, 6: UTF-16 string
    if (!b.length(off, len, p)) return false;
    const std::uint64_t span = type == 5 ? len : 2 * len;
    if (span > b.end - p) return false;
    const unsigned char* s = b.d + p;
    if (type == 5) {
      for (std::uint64_t k = 0; k < span; ++k)
        if (s[k] == 0 || s[k] > 127) return false;
      continue;
    }
    for (std::uint64_t k = 0; k < span; k += 2) {
      const unsigned u = s[k] << 8 | s[k + 1];
      if (u == 0 || (u >= 0xdc00 && u < 0xe000)) return false;
      if (u >= 0xd800 && u < 0xdc00) {  // must be followed by a low surrogate
        if (k + 2 >= span) return false;
        const unsigned lo = s[k + 2] << 8 | s[k + 3];
        if (lo < 0xdc00 || lo >= 0xe000) return false;
        k += 2;
      }
    }
  }
  return true;
}

// The references of a container object (array 0xA, set 0xC, dictionary 0xD: keys then values); false
// when they do not fit.
bool children(const BinaryLayout& b, std::uint64_t i, std::vector<std::uint64_t>& out) {
  out.clear();
  std::uint64_t off = 0, len = 0, p = 0;
  if (!b.offset(i, off)) return false;
  const unsigned type = b.d[off] >> 4;
  if (type != 0xa && type != 0xc && type != 0xd) return true;
  if (!b.length(off, len, p)) return false;
  const std::uint64_t refs = type == 0xd ? 2 * len : len;
  if (refs > (b.end - p) / b.refSize) return false;
  for (std::uint64_t k = 0; k < refs; ++k) {
    const std::uint64_t r = bigEndian(b.d + p + k * b.refSize, b.refSize);
    if (r >= b.count) return false;
    out.push_back(r);
  }
  return true;
}

// The payload bytes a leaf object copies when it is read: data (4), ASCII (5) and UTF-16 (6) strings.
bool payloadBytes(const BinaryLayout& b, std::uint64_t i, std::uint64_t& bytes) {
  bytes = 0;
  std::uint64_t off = 0, len = 0, p = 0;
  if (!b.offset(i, off)) return false;
  const unsigned type = b.d[off] >> 4;
  if (type != 4 && type != 5 && type != 6) return true;
  if (!b.length(off, len, p)) return false;
  bytes = type == 6 ? 2 * len : len;
  return true;
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// Walks the objects below the top one without recursion: a cycle fails, and so does a chain of
// containers deeper than kMaxPlistNesting or a tree that, with every shared reference read as its own
// copy, holds more than kMaxPlistNodes objects or kMaxPlistCopiedBytes bytes of strings and data. Each
// object's depth and sizes are kept once it is done, so an object referenced many times costs one visit.
bool shapeBounded(const BinaryLayout& b) {
  enum : unsigned char { kNew, kOpen, kDone };
  std::vector<unsigned char> mark(b.count, kNew);
  std::vector<int> depth(b.count, 0);            // levels below and including the object, once done
  std::vector<std::uint64_t> nodes(b.count, 0);  // objects in its copy, itself included, once done
  std::vector<std::uint64_t> bytes(b.count, 0);  // bytes of strings and data in its copy, once done
  struct Frame {
    std::uint64_t obj;
    std::vector<std::uint64_t> kids;
    std::size_t next = 0;
  };
  std::vector<Frame> stack;
  std::vector<std::uint64_t> kids;
  if (!children(b, b.top, kids)) return false;
  stack.push_back({b.top, kids});
  mark[b.top] = kOpen;
  while (!stack.empty()) {
    if (static_cast<int>(stack.size()) > kMaxPlistNesting) return false;
    Frame& f = stack.back();
    if (f.next == f.kids.size()) {
      int deepest = 0;
      std::uint64_t n = 1, size = 0;
      if (!payloadBytes(b, f.obj, size)) return false;
      for (const std::uint64_t k : f.kids) {
        deepest = std::max(deepest, depth[k]);
        n = saturatingAdd(n, nodes[k]);
        size = saturatingAdd(size, bytes[k]);
      }
      if (n > kMaxPlistNodes || size > kMaxPlistCopiedBytes) return false;
      depth[f.obj] = deepest + 1;
      nodes[f.obj] = n;
      bytes[f.obj] = size;
      mark[f.obj] = kDone;
      stack.pop_back();
      continue;
    }
    const std::uint64_t k = f.kids[f.next++];
    if (mark[k] == kOpen) return false;
    if (mark[k] == kDone) {
      if (depth[k] + static_cast<int>(stack.size()) > kMaxPlistNesting) return false;
      continue;
    }
    if (!children(b, k, kids)) return false;
    mark[k] = kOpen;
    stack.push_back({k, kids});
  }
  return true;
}

bool startsWith(const std::string& s, std::size_t at, const char* what) {
  return s.compare(at, std::strlen(what), what) == 0;
}

}  // namespace

bool plistXmlSafe(const std::string& s) {
  if (std::memchr(s.data(), 0, s.size())) return false;  // XML may hold no NUL at all
  int depth = 0;
  std::size_t i = 0;
  while ((i = s.find('<', i)) != std::string::npos) {
    std::size_t stop = std::string::npos;
    if (startsWith(s, i, "<!--")) {
      stop = s.find("-->", i + 4);
      if (stop == std::string::npos) return false;
      i = stop + 3;
      continue;
    }
    if (startsWith(s, i, "<![CDATA[")) {
      stop = s.find("]]>", i + 9);
      if (stop == std::string::npos) return false;
      i = stop + 3;
      continue;
    }
    stop = s.find('>', i);
    if (stop == std::string::npos) return false;
    const bool closing = i + 1 < stop && s[i + 1] == '/';
    const std::size_t name = i + 1 + (closing ? 1 : 0);
    const bool container = startsWith(s, name, "array") || startsWith(s, name, "dict");
    if (container) {
      const std::size_t after = name + (s[name] == 'a' ? 5 : 4);
      const char c = s[after];
      const bool whole = c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
      if (whole && closing) --depth;
      if (whole && !closing && s[stop - 1] != '/') ++depth;
      if (depth > kMaxPlistNesting) return false;
    }
    i = stop + 1;
  }
  return true;
}

bool plistBinarySafe(const std::string& bytes) {
  BinaryLayout b;
  return b.parse(bytes) && stringsClean(b) && shapeBounded(b);
}

}  // namespace velm
