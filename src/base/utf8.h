// UTF-8 checks and lossy conversion for names that come from the file system, which are bytes
// and need not be valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vellacor {

// True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// `bytes` with each maximal ill-formed subsequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace vellacor
