// Renaming one file without ever replacing what already has the new name: a file or folder
// there makes the rename fail with the system's "exists" error. Where the file system refuses
// the no-replace flag, a hard link under the new name followed by removing the old name does
// the same, since a link never replaces either. A plain rename, which would replace, is never
// used. Errors are in the display form of os_error.h.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace vellacor::os {

// Gives the file at `path` the name `new_name` in the same folder. A name holding "/", which
// would reach into another folder, fails with the system's text for an invalid argument; a
// path or name holding a NUL, which no system call can take, fails with kPathHoldsNul.
Status rename_in_folder(const std::string& path, std::string_view new_name);

// The fallback on its own: link `to` to `from`, then remove `from`.
Status link_then_unlink(const std::string& from, const std::string& to);

}  // namespace vellacor::os
