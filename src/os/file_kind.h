// Whether a path names a regular file, symbolic links followed. A path whose metadata cannot
// be read (missing, a dangling link, no permission, a NUL in it) does not.
#pragma once

#include <string>

namespace vellacor::os {

bool is_file(const std::string& path);

}  // namespace vellacor::os
