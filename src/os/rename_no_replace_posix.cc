/*
 * Tries the kernel's own no-replace rename first and falls back to link and unlink only where that
 * is not supported. Other errors, such as an existing target, go straight back to the caller.
 */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "os/os_error.h"
#include "os/path_parts.h"
#include "os/rename_no_replace.h"

namespace vellacor::os {
namespace {

Status rename_no_replace(const std::string& from, const std::string& to) {
  // The kernel checks the new name and renames in one step, so nothing can take the name in
  // between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return ok_status();
  }
  // EINVAL: this file system does not take the flag; ENOSYS: the kernel lacks the call.
  if (errno == EINVAL || errno == ENOSYS) return link_then_unlink(from, to);
  return fail(last_error_text());
}

}  // namespace

Status rename_in_folder(const std::string& path, std::string_view new_name) {
  if (holds_nul(path) || new_name.find('\0') != std::string_view::npos) {
    return fail(kPathHoldsNul);
  }
  if (new_name.find('/') != std::string_view::npos) return fail(error_text(EINVAL));
  const std::string_view old_name = file_name_of(path);
  // Keeps everything up to and including the last slash: "/d/a" renamed to "b" gives "/d/" and
  // then "/d/b". A path without a slash keeps nothing and stays relative.
  std::string new_path = path.substr(0, path.size() - old_name.size());
  new_path += new_name;
  return rename_no_replace(path, new_path);
}

Status link_then_unlink(const std::string& from, const std::string& to) {
  if (holds_nul(from) || holds_nul(to)) return fail(kPathHoldsNul);
  if (::link(from.c_str(), to.c_str()) != 0) return fail(last_error_text());
  if (::unlink(from.c_str()) != 0) {
    // Saved now, because the unlink below may overwrite errno.
    const int code = errno;
    ::unlink(to.c_str());  // leave the file under its old name alone
    return fail(error_text(code));
  }
  return ok_status();
}

}  // namespace vellacor::os
