/*
 * Each question makes its own stat call, which follows links, and reads the type bits of the mode.
 * A NUL is refused first, because c_str() would end there and stat would look at a shorter path.
 */
#include <sys/stat.h>

#include <optional>

#include "os/file_kind.h"
#include "os/os_error.h"

namespace vellacor::os {
namespace {

std::optional<mode_t> mode_of(const std::string& path) {
  struct stat st;
  if (holds_nul(path) || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_mode;
}

}  // namespace

bool exists(const std::string& path) { return mode_of(path).has_value(); }

bool is_file(const std::string& path) {
  const std::optional<mode_t> mode = mode_of(path);
  return mode && S_ISREG(*mode);
}

bool is_folder(const std::string& path) {
  const std::optional<mode_t> mode = mode_of(path);
  return mode && S_ISDIR(*mode);
}

}  // namespace vellacor::os
