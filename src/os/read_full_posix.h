// Reading from an open descriptor until a buffer is full or the file ends, for the POSIX
// file readers of this layer. An interrupted read is retried.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace vellacor::os {

// Fills [buf, buf + size) as far as the file goes: fewer than `size` bytes only at its end.
// The bytes read, or -1 with errno set.
inline ssize_t read_full(int fd, char* buf, std::size_t size) {
  std::size_t used = 0;
  while (used < size) {
    const ssize_t n = ::read(fd, buf + used, size - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(used);
}

}  // namespace vellacor::os
