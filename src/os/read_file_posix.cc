#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "os/os_error.h"
#include "os/read_file.h"

namespace vellacor::os {
namespace {

// Reads `fd` to its end into `out`. The size from fstat only sizes the first buffer: the file
// may grow or shrink while it is read.
bool read_all(int fd, std::string& out) {
  struct stat st;
  size_t capacity = ::fstat(fd, &st) == 0 && st.st_size > 0 ? size_t(st.st_size) + 1 : 4096;
  size_t used = 0;
  for (;;) {
    if (used == out.size()) out.resize(std::max(capacity, out.size() * 2));
    const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    used += size_t(n);
  }
  out.resize(used);
  return true;
}

}  // namespace

Result<std::string> read_whole_file(const std::string& path) {
  if (holds_nul(path)) return fail(kPathHoldsNul);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(last_error_text());
  std::string content;
  const bool ok = read_all(fd, content);
  const int code = errno;
  ::close(fd);
  if (!ok) return fail(error_text(code));
  return content;
}

}  // namespace vellacor::os
