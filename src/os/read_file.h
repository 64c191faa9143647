// Reading a whole file into memory, with no limit on its size. A path that names a folder
// fails like any other unreadable path. Errors are in the display form of os_error.h.
#pragma once

#include <string>

#include "base/result.h"

namespace vellacor::os {

Result<std::string> read_whole_file(const std::string& path);

}  // namespace vellacor::os
