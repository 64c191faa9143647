// Base64 of RFC 4648 with the standard alphabet (A-Z a-z 0-9 + /), padded with '=', on one line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellacor {

// Appends the Base64 text of `bytes` to `out`.
void base64_append(std::string& out, std::string_view bytes);

// The bytes of a padded Base64 text, or nullopt when `text` is not one.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace vellacor
