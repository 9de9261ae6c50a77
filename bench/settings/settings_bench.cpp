// Loading a settings file with many top-level keys (foreign entries beside "perf" and the settings
// dictionary): the whole load through the real loader, and the file's parse alone, for XML and binary
// files of 1,000 to 62,000 keys side by side. The time per key should stay flat.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PrefsFile.h"
#include "settings/VelmSettings.h"

namespace {

namespace fs = std::filesystem;

std::string keyName(int i) {
  std::string k = std::to_string(i);
  return "k" + std::string(5 - k.size(), '0') + k;
}

const std::string kSettingsXml =
    "<key>velmora.settings</key><dict><key>density</key><real>0.3</real><key>size</key><real>2.5</real>"
    "</dict>";

std::string xmlFile(int keys) {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
  x += "<key>perf</key><true/>" + kSettingsXml;
  for (int i = 0; i < keys; ++i) x += "<key>" + keyName(i) + "</key><true/>";
  return x + "</dict></plist>\n";
}

void bigEndian(std::string& s, std::uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>(v >> (8 * i) & 0xff);
}

// A binary file: the top dictionary, its keys ("perf", the settings key, then k00000...), one shared
// true, and the settings dictionary {density: 0.3}; 2-byte references, 3-byte offsets.
std::string binaryFile(int keys) {
  std::string s = "bplist00";
  std::vector<std::uint64_t> offsets;
  const auto object = [&] { offsets.push_back(s.size()); };
  const int n = keys + 2;  // entries of the top dictionary
  const int keyBase = 1, trueObj = keyBase + n, settingsObj = trueObj + 1;
  object();
  s += '\xdf';
  s += '\x11';  // the entry count as a 2-byte integer
  bigEndian(s, n, 2);
  for (int i = 0; i < n; ++i) bigEndian(s, keyBase + i, 2);
  bigEndian(s, trueObj, 2);
  bigEndian(s, settingsObj, 2);
  for (int i = 2; i < n; ++i) bigEndian(s, trueObj, 2);
  const auto ascii = [&](const std::string& t) {
    object();
    if (t.size() < 15) {
      s += static_cast<char>(0x50 | t.size());
    } else {
      s += '\x5f';
      s += '\x10';
      s += static_cast<char>(t.size());
    }
    s += t;
  };
  ascii("perf");
  ascii("velmora.settings");
  for (int i = 0; i < keys; ++i) ascii(keyName(i));
  object();
  s += '\x09';
  object();
  s += '\xd1';
  bigEndian(s, settingsObj + 1, 2);
  bigEndian(s, settingsObj + 2, 2);
  ascii("density");
  object();
  s += '\x23';
  const double v = 0.3;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, 8);
  bigEndian(s, bits, 8);
  const std::uint64_t table = s.size();
  for (const std::uint64_t o : offsets) bigEndian(s, o, 3);
  s += std::string(6, '\0') + "\x03\x02";
  bigEndian(s, offsets.size(), 8);
  bigEndian(s, 0, 8);
  bigEndian(s, table, 8);
  return s;
}

struct BenchFile {
  explicit BenchFile(const std::string& bytes) {
    path = fs::temp_directory_path() / ("velm_settings_bench_" + std::to_string(getpid()) + ".plist");
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~BenchFile() { fs::remove(path); }
  fs::path path;
};

void load(benchmark::State& st, const std::string& bytes) {
  if (bytes.size() > velm::PrefsFile::kMaxBytes) {
    st.SkipWithError("file over the size limit");
    return;
  }
  const BenchFile f(bytes);
  velm::VelmSettings s;
  for (auto _ : st) benchmark::DoNotOptimize(s = velm::VelmSettings::load(f.path.string()));
  if (!s.perf || s.density != 0.3) st.SkipWithError("the file did not load");
  st.counters["keys"] = static_cast<double>(st.range(0));
  st.counters["per key"] =
      benchmark::Counter(static_cast<double>(st.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  st.counters["KiB"] = static_cast<double>(bytes.size()) / 1024;
}

void BM_LoadXml(benchmark::State& st) {
  load(st, xmlFile(static_cast<int>(st.range(0))));
}
BENCHMARK(BM_LoadXml)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_LoadBinary(benchmark::State& st) {
  load(st, binaryFile(static_cast<int>(st.range(0))));
}
BENCHMARK(BM_LoadBinary)->Arg(1000)->Arg(10000)->Arg(62000)->Unit(benchmark::kMillisecond);

// The parse into the value tree alone, without the file and the settings' judgement.
void parse(benchmark::State& st, const std::string& bytes) {
  for (auto _ : st) benchmark::DoNotOptimize(velm::PrefsFile::parse(bytes));
  st.counters["per key"] =
      benchmark::Counter(static_cast<double>(st.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParseXml(benchmark::State& st) {
  parse(st, xmlFile(static_cast<int>(st.range(0))));
}
BENCHMARK(BM_ParseXml)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_ParseBinary(benchmark::State& st) {
  parse(st, binaryFile(static_cast<int>(st.range(0))));
}
BENCHMARK(BM_ParseBinary)->Arg(1000)->Arg(10000)->Arg(62000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One save of the settings into a small file, as every slider step of the settings panel makes it: read,
// replace the settings entry, write a new file, flush it and rename it over the old one.
void BM_SaveSmall(benchmark::State& st) {
  const std::string path =
      (fs::temp_directory_path() / ("velm-save-" + std::to_string(getpid()) + ".plist")).string();
  velm::VelmSettings s;
  for (auto _ : st) {
    s.density = s.density > 0.5 ? 0.25 : 0.75;
    benchmark::DoNotOptimize(s.save(path));
  }
  fs::remove(path);
}
BENCHMARK(BM_SaveSmall)->Unit(benchmark::kMillisecond);

}  // namespace
