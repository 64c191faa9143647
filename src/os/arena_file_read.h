// read_file_into: the whole content of the file at `path`, read once straight into a block of
// `arena`, so that the bytes are copied once and cost no further memory. The block lives as
// long as the arena. A file that grows while it is read is still read to its end. Errors are
// the OS error text of the failing call ("No such file or directory (os error 2)"; a folder
// gives "Is a directory (os error 21)"; no memory gives "Cannot allocate memory (os error 12)").
#pragma once

#include <span>
#include <string>

#include "base/result.h"
#include "os/byte_arena.h"

namespace vellacor::os {

Result<std::span<const unsigned char>> read_file_into(const std::string& path, ByteArena& arena);

}  // namespace vellacor::os
