/*
 * Checks an address against a narrow http or https form and hands it to a separate program. open
 * runs webAddress first, so nothing is started for a refused string, and it returns without
 * waiting for the program to finish.
 */
#include "platform/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <thread>

extern char** environ;

namespace velm {

namespace {

// `prefix` must be lower case, as only `s` is lowered.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool LinkOpener::webAddress(std::string_view s) {
  std::size_t i = 0;
  if (startsWithNoCase(s, "https://"))
    i = 8;
  else if (startsWithNoCase(s, "http://"))
    i = 7;
  else
    return false;
  for (const char c : s)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  const std::size_t hostEnd = s.find_first_of("/?#", i);
  std::string_view host =
      s.substr(i, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - i);
  // In "example.org:8080" the port is cut off before the host is checked. A bare trailing colon is
  // refused, and so is a user name, since '@' is no host character.
  if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
    const std::string_view port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (const char c : port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    host = host.substr(0, colon);
  }
  if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '.' ||
      host.find("..") != std::string_view::npos)
    return false;
  for (const char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  return true;
}

bool LinkOpener::open(const std::string& url, const char* program) {
  if (!webAddress(url) || !program) return false;
  std::string prog(program), arg(url);
  std::array<char*, 3> argv{prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  // `pid` is captured by value because the thread outlives this call. The exit status is dropped,
  // so true means only that the program was started.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace velm
