// Runs the real velmora executable headless through SDL's offscreen driver and the dummy audio driver,
// with a private config folder, and collects its standard error.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velm::test {

struct RunResult {
  int status = -1;  // as waitpid reports it
  std::string err;
  double seenAt = -1;  // seconds from the start until `until` showed up; -1 when it never did
  double endedAt = 0;  // seconds from the start until its standard error closed (it ended)
};

// Starts `argv` (the executable, or a program that runs it) with XDG_CONFIG_HOME = `config` and the extra
// environment; stops it with SIGTERM `lingerS` seconds after `until` shows up in its standard error (or
// after `limitS` seconds), and kills it 20 s later if it is still there. An empty value in `env` removes
// the variable.
// A non-zero `uid` runs the child as that user (and its group), so that file permissions bind a test
// that itself runs as root.
RunResult runVelmora(const std::vector<std::string>& argv, const std::filesystem::path& config,
                     const std::string& until, double limitS,
                     const std::map<std::string, std::string>& env = {}, uid_t uid = 0, double lingerS = 0);

// A fresh, empty scratch folder named after the running test, with an empty "velmora" config folder in it.
std::filesystem::path freshDir(const std::string& tag);

// A defaults file with "perf" set (and the given XML inside the top-level dictionary).
std::string perfSettings(const std::string& more = "");

}  // namespace velm::test
