// Bytes from the system's random source, for secrets that must not be guessed (the key that
// authenticates the page's bridge messages for one run).
#pragma once

#include <cstddef>
#include <string>

#include "base/result.h"

namespace vellacor::os {

// `count` random bytes written as lowercase hexadecimal (2 * count characters), or the OS
// error text when the system's source cannot be read.
Result<std::string> random_hex(std::size_t count);

}  // namespace vellacor::os
