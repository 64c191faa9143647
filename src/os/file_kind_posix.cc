#include <sys/stat.h>

#include "os/file_kind.h"
#include "os/os_error.h"

namespace vellacor::os {

bool is_file(const std::string& path) {
  struct stat st;
  return !holds_nul(path) && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace vellacor::os
