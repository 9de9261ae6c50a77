#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velm {
namespace {

// Closes the descriptor when the read ends.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

RegularFile::Result RegularFile::read(const std::string& path, std::size_t limit) {
  Result r;
  if (path.empty()) return r;
  // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting for one.
  const Fd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    r.status = errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Failed;
    if (errno == ENXIO) r.status = Status::NotRegular;  // a socket or a device without its driver
    return r;
  }
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) {
    r.status = Status::Failed;
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.status = Status::NotRegular;
    return r;
  }
  if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) > limit) {
    r.status = Status::TooLarge;
    return r;
  }
  // The size may change while reading (a file still being written): read at most limit + 1 bytes and
  // judge by what arrived.
  const std::size_t most = limit + 1;
  r.bytes.resize(std::min(most, static_cast<std::size_t>(st.st_size) + 1));
  std::size_t got = 0;
  for (;;) {
    if (got == r.bytes.size()) {
      if (got == most) break;
      r.bytes.resize(std::min(most, 2 * got + 4096));
    }
    const ssize_t n = ::read(fd.get(), r.bytes.data() + got, r.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.bytes.clear();
      r.status = Status::Failed;
      return r;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > limit) {
    r.bytes.clear();
    r.status = Status::TooLarge;
    return r;
  }
  r.bytes.resize(got);
  r.status = Status::Ok;
  return r;
}

}  // namespace velm
