// read_file_bytes: the whole content of one file, read at once into memory that the caller
// then owns (one copy, no re-buffering). A file that cannot be opened or read, a folder
// included, gives the OS error text of that failure ("No such file or directory (os error 2)").
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace vellacor::os {

Result<std::vector<unsigned char>> read_file_bytes(const std::string& path);

// The text given for a path that holds a NUL character, which no file name can contain.
inline constexpr const char* nul_in_path_text = "file name contained an unexpected NUL byte";

}  // namespace vellacor::os
