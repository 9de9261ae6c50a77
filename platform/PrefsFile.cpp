#include "platform/PrefsFile.h"

#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace velm {
namespace {

constexpr int kMaxDepth = 8;  // deeper nesting is not ours and is read as a foreign value
constexpr std::size_t kMaxFile = 1 << 20;

PrefValue fromNode(plist_t n, int depth) {
  PrefValue v;
  switch (plist_get_node_type(n)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(n, &b);
      return PrefValue::boolean(b != 0);
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(n, &d);
      return PrefValue::number(d);
    }
    case PLIST_UINT: {
      uint64_t u = 0;
      plist_get_uint_val(n, &u);
      // Integers are stored as 64-bit patterns; negative ones come back above 2^63.
      return PrefValue::number(static_cast<double>(static_cast<int64_t>(u)));
    }
    case PLIST_STRING: {
      char* s = nullptr;
      plist_get_string_val(n, &s);
      v.kind = PrefValue::Kind::String;
      if (s) {
        v.str = s;
        std::free(s);
      }
      return v;
    }
    case PLIST_DICT: {
      if (depth >= kMaxDepth) return v;
      v = PrefValue::dictionary();
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(n, &it);
      const uint32_t count = plist_dict_get_size(n);
      for (uint32_t i = 0; i < count && it; ++i) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(n, it, &key, &item);
        if (!key || !item) {
          std::free(key);
          break;
        }
        v.set(key, fromNode(item, depth + 1));
        std::free(key);
      }
      std::free(it);
      return v;
    }
    default:
      return v;
  }
}

plist_t toNode(const PrefValue& v, int depth) {
  switch (v.kind) {
    case PrefValue::Kind::Bool:
      return plist_new_bool(v.b ? 1 : 0);
    case PrefValue::Kind::Number:
      return plist_new_real(v.num);
    case PrefValue::Kind::String:
      return plist_new_string(v.str.c_str());
    case PrefValue::Kind::Dict: {
      plist_t d = plist_new_dict();
      if (depth < kMaxDepth)
        for (const auto& [k, item] : v.dict)
          if (plist_t c = toNode(item, depth + 1)) plist_dict_set_item(d, k.c_str(), c);
      return d;
    }
    case PrefValue::Kind::Other:
      return nullptr;
  }
  return nullptr;
}

}  // namespace

std::string PrefsFile::defaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    return {};
  }
  return base + "/velmora/defaults.plist";
}

std::optional<PrefValue> PrefsFile::read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  if (text.empty() || text.size() > kMaxFile) return std::nullopt;
  plist_t root = nullptr;
  if (text.rfind("bplist00", 0) == 0)
    plist_from_bin(text.data(), static_cast<uint32_t>(text.size()), &root);
  else
    plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &root);
  if (!root) return std::nullopt;
  std::optional<PrefValue> out;
  if (plist_get_node_type(root) == PLIST_DICT) out = fromNode(root, 0);
  plist_free(root);
  return out;
}

bool PrefsFile::write(const std::string& path, const PrefValue& dict) {
  if (path.empty() || dict.kind != PrefValue::Kind::Dict) return false;
  const auto slash = path.rfind('/');
  if (slash != std::string::npos) {
    const std::string dir = path.substr(0, slash);
    // Make the folder and its parent (".config" may be missing on a fresh account).
    const auto up = dir.rfind('/');
    if (up != std::string::npos && up > 0) mkdir(dir.substr(0, up).c_str(), 0700);
    mkdir(dir.c_str(), 0700);
  }
  plist_t root = toNode(dict, 0);
  char* xml = nullptr;
  uint32_t len = 0;
  plist_to_xml(root, &xml, &len);
  plist_free(root);
  if (!xml) return false;
  const std::string tmp = path + ".tmp." + std::to_string(getpid());
  bool ok = false;
  if (FILE* f = std::fopen(tmp.c_str(), "wb")) {
    ok = std::fwrite(xml, 1, len, f) == len;
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
  }
  std::free(xml);
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

}  // namespace velm
