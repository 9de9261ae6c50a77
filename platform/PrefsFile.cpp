#include "platform/PrefsFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <plist/plist.h>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/PlistCheck.h"
#include "platform/RegularFile.h"

namespace velm {
namespace {

constexpr int kMaxDepth = 8;  // deeper nesting is not ours and is read as a foreign value
constexpr const char* kBinaryMagic = "bplist00";

struct PlistFree {
  void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using Plist = std::unique_ptr<void, PlistFree>;

struct MallocFree {
  void operator()(void* p) const { std::free(p); }
};
using Malloced = std::unique_ptr<char, MallocFree>;

bool isBinary(const std::string& bytes) {
  return bytes.compare(0, 8, kBinaryMagic) == 0;
}

// The parsed top-level dictionary of a file's bytes, or why there is none.
Plist parseRoot(const std::string& bytes, PrefsFile::State& state) {
  state = PrefsFile::State::Unreadable;
  if (bytes.empty()) {
    state = PrefsFile::State::Missing;
    return nullptr;
  }
  if (bytes.size() > PrefsFile::kMaxBytes) return nullptr;
  plist_t root = nullptr;
  const auto n = static_cast<uint32_t>(bytes.size());
  if (isBinary(bytes)) {
    if (!plistBinarySafe(bytes)) return nullptr;
    plist_from_bin(bytes.data(), n, &root);
  } else {
    if (!plistXmlSafe(bytes)) return nullptr;
    plist_from_xml(bytes.data(), n, &root);
  }
  Plist p(root);
  if (!root || plist_get_node_type(root) != PLIST_DICT) return nullptr;
  state = PrefsFile::State::Ok;
  return p;
}

PrefValue fromNode(plist_t n, int depth);

PrefValue fromDict(plist_t n, int depth) {
  PrefValue v = PrefValue::dictionary();
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(n, &it);
  const std::unique_ptr<void, MallocFree> iter(it);
  const uint32_t count = plist_dict_get_size(n);
  std::vector<std::pair<std::string, PrefValue>> items;
  items.reserve(count);
  for (uint32_t i = 0; i < count && it; ++i) {
    char* key = nullptr;
    plist_t item = nullptr;
    plist_dict_next_item(n, it, &key, &item);
    const Malloced k(key);
    if (!key || !item) break;
    items.emplace_back(key, fromNode(item, depth + 1));
  }
  // Sorted by key, one entry per key (the later one wins, as when the file is read again). Files written
  // by us are sorted already; otherwise an index is sorted, not the entries.
  const auto before = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (std::adjacent_find(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return !(a.first < b.first); }) == items.end()) {
    v.dict = std::move(items);
    return v;
  }
  std::vector<std::size_t> order(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return before(items[a], items[b]); });
  v.dict.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    if (i + 1 == order.size() || items[order[i + 1]].first != items[order[i]].first)
      v.dict.push_back(std::move(items[order[i]]));
  return v;
}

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
      v = PrefValue::number(static_cast<double>(static_cast<int64_t>(u)));
      v.integer = true;
      return v;
    }
    case PLIST_STRING: {
      uint64_t len = 0;
      const char* s = plist_get_string_ptr(n, &len);
      if (!s || std::strlen(s) != len) return v;  // a NUL inside: not a string we can use
      return PrefValue::string(std::string(s, len));
    }
    case PLIST_DATA: {
      uint64_t len = 0;
      const char* s = plist_get_data_ptr(n, &len);
      v.kind = PrefValue::Kind::Data;
      if (s) v.str.assign(s, len);
      return v;
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(n, &sec, &usec);
      v.kind = PrefValue::Kind::Date;
      v.num = sec + usec * 1e-6;
      return v;
    }
    case PLIST_ARRAY: {
      if (depth >= kMaxDepth) return v;
      v.kind = PrefValue::Kind::Array;
      plist_array_iter it = nullptr;
      plist_array_new_iter(n, &it);
      const std::unique_ptr<void, MallocFree> iter(it);
      const uint32_t count = plist_array_get_size(n);
      v.list.reserve(count);
      for (uint32_t i = 0; i < count && it; ++i) {
        plist_t item = nullptr;
        plist_array_next_item(n, it, &item);
        if (!item) break;
        v.list.push_back(fromNode(item, depth + 1));
      }
      return v;
    }
    case PLIST_DICT:
      return depth >= kMaxDepth ? v : fromDict(n, depth);
    default:
      return v;
  }
}

// A node of a value of ours; nullptr for what cannot be written (Other, a string holding a NUL).
plist_t toNode(const PrefValue& v, int depth) {
  switch (v.kind) {
    case PrefValue::Kind::Bool:
      return plist_new_bool(v.b ? 1 : 0);
    case PrefValue::Kind::Number:
      if (v.integer && std::fabs(v.num) < 9.2e18 && v.num == std::trunc(v.num))
        return plist_new_uint(static_cast<uint64_t>(static_cast<int64_t>(v.num)));
      return plist_new_real(v.num);
    case PrefValue::Kind::String:
      return v.str.find('\0') == std::string::npos ? plist_new_string(v.str.c_str()) : nullptr;
    case PrefValue::Kind::Data:
      return plist_new_data(v.str.data(), v.str.size());
    case PrefValue::Kind::Date: {
      if (!(std::fabs(v.num) < 2e9)) return nullptr;
      const double sec = std::floor(v.num);
      return plist_new_date(static_cast<int32_t>(sec),
                            static_cast<int32_t>(std::lround((v.num - sec) * 1e6)));
    }
    case PrefValue::Kind::Array: {
      if (depth >= kMaxDepth) return nullptr;
      plist_t a = plist_new_array();
      for (const auto& item : v.list)
        if (plist_t c = toNode(item, depth + 1)) plist_array_append_item(a, c);
      return a;
    }
    case PrefValue::Kind::Dict: {
      if (depth >= kMaxDepth) return nullptr;
      plist_t d = plist_new_dict();
      for (const auto& [k, item] : v.dict)
        if (k.find('\0') == std::string::npos)
          if (plist_t c = toNode(item, depth + 1)) plist_dict_set_item(d, k.c_str(), c);
      return d;
    }
    case PrefValue::Kind::Other:
      return nullptr;
  }
  return nullptr;
}

// The path a write must replace: the final target of a chain of symbolic links (which need not exist
// yet), else the path itself.
std::string linkTarget(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    char buf[PATH_MAX];
    const ssize_t n = readlink(p.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return p;
    const std::string to(buf, static_cast<std::size_t>(n));
    const auto slash = p.rfind('/');
    p = to[0] == '/' || slash == std::string::npos ? to : p.substr(0, slash + 1) + to;
  }
  return p;
}

// The folder of a path, and its last part.
std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What follows the target's name in the name of a temporary file of ours: letters and digits only (the
// six of mkstemp, or the process id of older versions).
constexpr const char* kTmpInfix = ".tmp.";

bool isTmpSuffix(const char* s) {
  if (!*s) return false;
  for (; *s; ++s)
    if (!std::isalnum(static_cast<unsigned char>(*s))) return false;
  return true;
}

// Writes `bytes` as a new file and renames it over `target`; the old file stays whole on any failure.
// The temporary file's name is new on every attempt, so one left by a crash never stands in the way.
bool replaceFile(const std::string& target, const std::string& bytes) {
  std::string tmp = target + kTmpInfix + "XXXXXX";
  const int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) ok = fchmod(fd, old.st_mode & 07777) == 0;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dfd = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

// The home folder the password database gives the user; empty when it gives none.
std::string passwordHome() {
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 4096);
  for (;;) {
    passwd pw{};
    passwd* found = nullptr;
    const int err = getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found);
    if (err == ERANGE && buf.size() < (1u << 20)) {
      buf.resize(2 * buf.size());
      continue;
    }
    return err == 0 && found && found->pw_dir ? found->pw_dir : "";
  }
}

}  // namespace

std::string PrefsFile::defaultPath() {
  return defaultPath(passwordHome);
}

std::string PrefsFile::defaultPath(HomeLookup lookup) {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else if (const std::string pw = lookup(); !pw.empty()) {
    base = pw + "/.config";
  } else {
    return {};
  }
  return base + "/velmora/defaults.plist";
}

int PrefsFile::removeStaleTemporaries(const std::string& path, double minAgeS) {
  if (path.empty()) return 0;
  const std::string target = linkTarget(path);
  const std::string folder = folderOf(target), prefix = nameOf(target) + kTmpInfix;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  int removed = 0;
  while (const dirent* e = readdir(dir.get())) {
    if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0 ||
        !isTmpSuffix(e->d_name + prefix.size()))
      continue;
    struct stat st {};
    if (fstatat(dirfd(dir.get()), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    const double age =
        static_cast<double>(now.tv_sec - st.st_mtim.tv_sec) + (now.tv_nsec - st.st_mtim.tv_nsec) * 1e-9;
    if (age > minAgeS && unlinkat(dirfd(dir.get()), e->d_name, 0) == 0) ++removed;
  }
  return removed;
}

PrefsFile::Contents PrefsFile::parse(const std::string& bytes) {
  Contents c;
  const Plist root = parseRoot(bytes, c.state);
  if (root) c.root = fromDict(root.get(), 0);
  return c;
}

PrefsFile::Contents PrefsFile::read(const std::string& path) {
  const RegularFile::Result f = RegularFile::read(path, kMaxBytes);
  Contents c;
  if (f.status == RegularFile::Status::Missing) return c;
  if (f.status != RegularFile::Status::Ok) {
    c.state = State::Unreadable;
    return c;
  }
  return parse(f.bytes);
}

std::optional<std::string> PrefsFile::withEntry(const std::string& bytes, const std::string& key,
                                                const PrefValue& value) {
  State state = State::Missing;
  Plist root = parseRoot(bytes, state);
  if (state == State::Unreadable) return std::nullopt;
  if (!root) root.reset(plist_new_dict());
  plist_t node = toNode(value, 1);
  if (!node || key.find('\0') != std::string::npos) {
    if (node) plist_free(node);
    return std::nullopt;
  }
  plist_dict_set_item(root.get(), key.c_str(), node);
  char* out = nullptr;
  uint32_t len = 0;
  if (state == State::Ok && isBinary(bytes))
    plist_to_bin(root.get(), &out, &len);
  else
    plist_to_xml(root.get(), &out, &len);
  const Malloced text(out);
  if (!out || len == 0) return std::nullopt;
  return std::string(out, len);
}

PrefsFile::Saved PrefsFile::update(const std::string& path, const std::string& key, const PrefValue& value) {
  if (path.empty()) return Saved::Failed;
  const RegularFile::Result f = RegularFile::read(path, kMaxBytes);
  if (f.status != RegularFile::Status::Ok && f.status != RegularFile::Status::Missing) return Saved::Refused;
  const std::optional<std::string> out = withEntry(f.bytes, key, value);
  if (!out) return Saved::Refused;
  // A file the next start would pass over as too large (the writer spells out every shared reference,
  // and indents) is not written: the old one stays, readable.
  if (out->size() > kMaxBytes) return Saved::Failed;
  const std::string target = linkTarget(path);
  if (target == path && f.status == RegularFile::Status::Missing) {
    // Make the folder and its parent (".config" may be missing on a fresh account).
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      const std::string dir = path.substr(0, slash);
      const auto up = dir.rfind('/');
      if (up != std::string::npos && up > 0) mkdir(dir.substr(0, up).c_str(), 0700);
      mkdir(dir.c_str(), 0700);
    }
  }
  return replaceFile(target, *out) ? Saved::Written : Saved::Failed;
}

}  // namespace velm
