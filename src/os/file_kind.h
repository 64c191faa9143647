// What a path names, symbolic links followed: anything at all, a regular file, or a folder. A
// path whose metadata cannot be read (missing, a dangling link, no permission, a NUL in it)
// names nothing.
#pragma once

#include <string>

namespace vellacor::os {

bool exists(const std::string& path);
bool is_file(const std::string& path);
bool is_folder(const std::string& path);

}  // namespace vellacor::os
