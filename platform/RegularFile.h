// Reads a whole file safely: only a regular file (after following symbolic links) is read, it is opened
// without blocking, so a FIFO or a device in its place never stalls the caller, and never more than the
// size limit plus one byte is read, so a link to an endless device cannot exhaust memory.
#pragma once

#include <cstddef>
#include <string>

namespace velm {

class RegularFile {
 public:
  enum class Status {
    Ok,
    Missing,     // nothing at the path (or a dangling link)
    NotRegular,  // a folder, FIFO, socket or device
    TooLarge,    // more than the limit
    Failed,      // present but could not be opened or read (permissions, I/O error)
  };
  struct Result {
    Status status = Status::Missing;
    std::string bytes;  // the whole content when Ok
  };
  static Result read(const std::string& path, std::size_t limit);
};

}  // namespace velm
