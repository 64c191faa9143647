#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/file_bytes.h"
#include "os/os_error.h"

namespace vellacor::os {
namespace {

ssize_t read_some(int fd, void* into, size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, into, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

// Reads the file into `out`, sized first from its stated length so that the bytes are copied
// once. A file longer than stated (one that grows, or a /proc file that states 0) still reads
// to its end.
Status read_all(int fd, size_t stated_size, std::vector<unsigned char>& out) {
  out.resize(stated_size);
  size_t filled = 0;
  for (;;) {
    if (filled == out.size()) {
      unsigned char chunk[65536];
      ssize_t n = read_some(fd, chunk, sizeof chunk);
      if (n < 0) return fail(last_error_text());
      if (n == 0) break;
      out.insert(out.end(), chunk, chunk + n);
      filled = out.size();
      continue;
    }
    ssize_t n = read_some(fd, out.data() + filled, out.size() - filled);
    if (n < 0) return fail(last_error_text());
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  out.resize(filled);
  return ok_status();
}

}  // namespace

Result<std::vector<unsigned char>> read_file_bytes(const std::string& path) {
  if (path.find('\0') != std::string::npos) return fail(nul_in_path_text);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(last_error_text());
  std::vector<unsigned char> bytes;
  struct stat info;
  Status status =
      ::fstat(fd, &info) == 0
          ? read_all(fd, info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0, bytes)
          : Status(fail(last_error_text()));
  ::close(fd);
  if (!status.ok()) return fail(status.error());
  return bytes;
}

}  // namespace vellacor::os
