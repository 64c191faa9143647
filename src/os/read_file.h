// Reading a file from its start to its end, with no limit on its size, piece by piece for a
// consumer that transforms the content as it goes (so that a large file never needs a second
// buffer of its own size). A path that names a folder fails like any other unreadable path.
// Errors are in the display form of os_error.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace vellacor::os {

// Calls `sized` once with the file's size as it stood when opened (a hint: the file may change
// while it is read), then `take` with the content in order, in pieces of exactly `piece_size`
// bytes except the last, which is shorter. An empty file gives no piece. On failure the pieces
// already taken are to be discarded.
Status read_file_pieces(const std::string& path, std::size_t piece_size,
                        const std::function<void(std::uint64_t size)>& sized,
                        const std::function<void(std::string_view piece)>& take);

}  // namespace vellacor::os
