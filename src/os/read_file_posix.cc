#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "os/os_error.h"
#include "os/read_file.h"
#include "os/read_full_posix.h"

namespace vellacor::os {
namespace {

// Closes the descriptor on every path out.
struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

}  // namespace

Status read_file_pieces(const std::string& path, std::size_t piece_size,
                        const std::function<void(std::uint64_t size)>& sized,
                        const std::function<void(std::string_view piece)>& take) {
  if (holds_nul(path)) return fail(kPathHoldsNul);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(last_error_text());
  const FileCloser closer{fd};
  struct stat st;
  sized(::fstat(fd, &st) == 0 && st.st_size > 0 ? std::uint64_t(st.st_size) : 0);
  // A small buffer, reused, stays in the processor's cache; a copy into one buffer the size
  // of the file does not, and costs more than what the consumer does with the bytes.
  const std::unique_ptr<char[]> buf(new char[piece_size]);
  for (;;) {
    const ssize_t n = read_full(fd, buf.get(), piece_size);
    if (n < 0) return fail(last_error_text());
    if (n > 0) take(std::string_view(buf.get(), size_t(n)));
    if (size_t(n) < piece_size) return ok_status();
  }
}

}  // namespace vellacor::os
