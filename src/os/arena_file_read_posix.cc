#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/arena_file_read.h"
#include "os/os_error.h"
#include "os/read_full_posix.h"

namespace vellacor::os {
namespace {

// Reads a file that turned out longer than it said: the `have` bytes of `start`, then the
// rest of the file, into a new block.
Result<std::span<const unsigned char>> read_grown(int fd, const char* start, size_t have,
                                                  ByteArena& arena) {
  std::string rest;
  char chunk[65536];
  for (;;) {
    ssize_t n = read_full(fd, chunk, sizeof chunk);
    if (n < 0) return fail(last_error_text());
    rest.append(chunk, static_cast<size_t>(n));
    if (static_cast<size_t>(n) < sizeof chunk) break;
  }
  char* block = arena.allocate(have + rest.size());
  if (block == nullptr) return fail(error_text(ENOMEM));
  std::memcpy(block, start, have);
  std::memcpy(block + have, rest.data(), rest.size());
  return std::span<const unsigned char>(reinterpret_cast<unsigned char*>(block),
                                        have + rest.size());
}

Result<std::span<const unsigned char>> read_open_file(int fd, ByteArena& arena) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return fail(last_error_text());
  // One byte more than stated tells a file that grew from one that did not.
  size_t room = (info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0) + 1;
  char* block = arena.allocate(room);
  if (block == nullptr) return fail(error_text(ENOMEM));
  ssize_t n = read_full(fd, block, room);
  if (n < 0) return fail(last_error_text());
  auto size = static_cast<size_t>(n);
  if (size == room) return read_grown(fd, block, size, arena);
  arena.shrink_last(block, size);
  return std::span<const unsigned char>(reinterpret_cast<unsigned char*>(block), size);
}

}  // namespace

Result<std::span<const unsigned char>> read_file_into(const std::string& path, ByteArena& arena) {
  if (holds_nul(path)) return fail(kPathHoldsNul);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(last_error_text());
  Result<std::span<const unsigned char>> bytes = read_open_file(fd, arena);
  ::close(fd);
  return bytes;
}

}  // namespace vellacor::os
